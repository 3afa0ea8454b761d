#!/usr/bin/env bash
# Checks the system installation and the Debian package of a built tree, as a
# new user would meet them:
#   - the installed desktop entry and metainfo pass their validators;
#   - the package is built, installed with apt-get, the installed `zoltamires`
#     started from an empty folder under a virtual X display reaches its start
#     menu and quits on an injected Esc, leaving its options in the player's
#     folder; `zoltamires-setup` saves kivor.cfg there;
#   - the package is removed again.
#   scripts/package-check.sh [build-dir]     (needs root or sudo for apt-get)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
apt=$PWD/scripts/apt-get.sh
$apt install -y -qq --no-install-recommends \
    desktop-file-utils appstream xvfb xauth xdotool >/dev/null

work=$(mktemp -d)
cleanup() {
    if dpkg -s zoltamires >/dev/null 2>&1; then $apt remove -y -qq zoltamires >/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "-- validators on the installed files"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
desktop-file-validate "$work"/prefix/share/applications/*.desktop
appstreamcli validate --no-net "$work"/prefix/share/metainfo/*.metainfo.xml

echo "-- Debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/zoltamires_*.deb)
dpkg-deb -f "$deb" Depends
$apt install -y -qq "$deb" >/dev/null
command -v zoltamires zoltamires-setup zoltamires-install zoltamires-launcher

# A new player: an empty home and an empty current folder, a real window under
# Xvfb, keys from xdotool.
home="$work/home"
mkdir -p "$home" "$work/empty"
cd "$work/empty"
run_x() { # program, then the keys script run once its window is up
    env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_CONFIG_HOME HOME="$home" \
        timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" >"$2/out.txt" 2>"$2/err.txt" & pid=$!
        for _ in $(seq 100); do
            w=$(xdotool search --pid $pid 2>/dev/null | head -1) && [ -n "$w" ] && break
            sleep 0.2
        done
        [ -n "$w" ] || { echo "no window"; kill $pid; exit 1; }
        sleep 1
        xdotool windowfocus "$w" 2>/dev/null || true
        eval "$3"
        for _ in $(seq 150); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
        kill $pid 2>/dev/null && { echo "still running"; exit 1; }
        wait $pid' _ "$1" "$work" "$2"
}

echo "-- the installed game from an empty folder"
# Esc held: the presentation ends, the start menu is left, the credits skipped.
run_x zoltamires 'xdotool keydown Escape
    for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
    xdotool keyup Escape'
cat "$work/out.txt"
grep -q "Thanx for Playing ZOLTAMIRES." "$work/out.txt"
test -f "$home/.config/zoltamires/Options.cfg" # saved after the start menu
test -z "$(ls -A "$work/empty")"               # nothing written to the current folder

echo "-- the installed setup program saves into the player's folder"
# Up twice from the first item is Salvar; the default file's keys are kept.
run_x zoltamires-setup 'for k in Up Up Return; do xdotool keydown $k; sleep 0.15; xdotool keyup $k; sleep 0.4; done'
grep -q $'^P2CHANGESPECIAL: [0-9]*\r$' "$home/.config/zoltamires/kivor.cfg"

echo "-- removing the package"
cd /
$apt remove -y -qq zoltamires >/dev/null
if command -v zoltamires || test -e /usr/share/zoltamires; then
    echo "the package left files behind"
    exit 1
fi
echo "package check passed"
