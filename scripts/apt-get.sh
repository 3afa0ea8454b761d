#!/usr/bin/env bash
# apt-get with root rights, waiting up to ten minutes for the package lock when
# another apt holds it (a fresh machine often runs its upgrades at boot).
#   scripts/apt-get.sh [apt-get arguments...]
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
deadline=$((SECONDS + 600))
said=""
err=$(mktemp)
trap 'rm -f "$err"' EXIT
# dpkg's lock is waited for by apt itself; the package lists' lock is not.
until $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$err"; do
    rc=$?
    if ! grep -q "Could not get lock\|Unable to lock" "$err" || [ $SECONDS -ge $deadline ]; then
        cat "$err" >&2
        exit $rc
    fi
    [ -n "$said" ] || echo "waiting for the package lock: $(grep -m1 "lock" "$err")" >&2
    said=1
    sleep 5
done
cat "$err" >&2
