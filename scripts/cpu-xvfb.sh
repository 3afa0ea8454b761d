#!/usr/bin/env bash
# Plays a shipped demo in real time in a window on a virtual X display (Xvfb)
# and prints the CPU time the game and the X server took over the run.
#   scripts/cpu-xvfb.sh [-w WIDTHxHEIGHT] [-s smooth|integer|nearest]
#                       [-r auto|gpu|software] [-d DEMO] [-t SECONDS]
#                       [-p PICTURE.png] [GAME-FOLDER]
# Defaults: 1440x1080, smooth, auto, 640x480-FASE3, 15 s, build/game. The game
# runs from a folder of links to GAME-FOLDER, so its settings stay untouched.
# -p saves the screen as it is at the end. Without a GPU, Mesa's GL runs on the
# CPU (LIBGL_ALWAYS_SOFTWARE=1 makes sure of it).
set -euo pipefail
size=1440x1080 scaling=smooth renderer=auto demo=640x480-FASE3 secs=15 picture=
while getopts "w:s:r:d:t:p:" o; do
    case $o in
    w) size=$OPTARG ;;
    s) scaling=$OPTARG ;;
    r) renderer=$OPTARG ;;
    d) demo=$OPTARG ;;
    t) secs=$OPTARG ;;
    p) picture=$(realpath -m "$OPTARG") ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
game=$(realpath "${1:-$(dirname "$0")/../build/game}")
if [ ! -x "$game/ZOLTAM" ] || [ ! -f "$game/DEMOS/$demo.dem" ]; then
    echo "no game or no DEMOS/$demo.dem in $game (build ZOLTAM, gamedata, gamedemos)" >&2
    exit 1
fi
w=${size%x*} h=${size#*x}

work=$(mktemp -d)
xpid='' gpid=''
cleanup() {
    if [ -n "$gpid" ]; then kill "$gpid" 2>/dev/null || true; fi
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for f in "$game"/*; do ln -s "$f" "$work/"; done
printf 'fullscreen = 0\nwindow = 0 0 %s %s\nscaling = %s\nvsync = 1\nmouse_capture = 0\nrenderer = %s\n' \
    "$w" "$h" "$scaling" "$renderer" >"$work/zoltamires.cfg"

# a display of its own, at least as large as the window
Xvfb -displayfd 3 -nolisten tcp -screen 0 "$((w > 1920 ? w : 1920))x$((h > 1080 ? h : 1080))x24" \
    3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

cd "$work"
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ./ZOLTAM -playdemo "DEMOS/$demo.dem" \
    >"$work/game.log" 2>&1 &
gpid=$!

# CPU seconds (user + system, all threads) of a process
cpu() { awk -v t="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat"; }
sleep 2 # start-up and the window's first pictures are not counted
g0=$(cpu "$gpid") x0=$(cpu "$xpid")
sleep "$secs"
if ! kill -0 "$gpid" 2>/dev/null; then
    echo "the game ended before the measurement did:" >&2
    cat "$work/game.log" >&2
    exit 1
fi
g1=$(cpu "$gpid") x1=$(cpu "$xpid")
if [ -n "$picture" ]; then import -window root "$picture"; fi
awk -v g0="$g0" -v g1="$g1" -v x0="$x0" -v x1="$x1" -v s="$secs" \
    -v what="$demo, ${w}x${h} $scaling, renderer $renderer, $secs s" 'BEGIN {
    g = g1 - g0; x = x1 - x0
    printf "%s\n", what
    printf "game      %6.2f s CPU  %5.1f %% of a core\n", g, 100 * g / s
    printf "X server  %6.2f s CPU  %5.1f %% of a core\n", x, 100 * x / s
    printf "together  %6.2f s CPU  %5.1f %% of a core\n", g + x, 100 * (g + x) / s
}'
