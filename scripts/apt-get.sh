#!/usr/bin/env bash
# apt-get with root rights, waiting up to ten minutes for the package lock when
# another apt holds it (a fresh machine often runs its upgrades at boot).
#   scripts/apt-get.sh [apt-get arguments...]
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
deadline=$((SECONDS + 600))
said=""
err=$(mktemp)
trap 'rm -f "$err"' EXIT
# apt itself waits for dpkg's lock, not for the package lists' one. The
# variables are passed through env: sudo would drop them.
until $SUDO env DEBIAN_FRONTEND=noninteractive LC_ALL=C \
    apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$err"; do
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
