#!/usr/bin/env bash
# The program in a window on a virtual X server, played by keys alone
# (xdotool): title -> map -> stage 1 -> pause -> home -> shop -> back -> stage 1, each
# step checked by the scene it prints; F12 screenshots show the focus marker,
# and one taken after the window is resized is as wide as the new window.
set -u
program=$1
work=$2
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "FAIL: $*"; echo "--- program output:"; cat "$work/out.txt" 2>/dev/null; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
[ "$DISPLAY" != ":" ] || fail "Xvfb did not start"

SDL_AUDIODRIVER=dummy "$program" --size 960x640 --data-dir "$work/data" --print-scenes \
    --screenshot "$work/shot.png" >"$work/out.txt" 2>"$work/err.txt" &
app=$!

# Waits until the program has printed `line` `count` times.
wait_for() {
    local line=$1 count=${2:-1}
    for _ in $(seq 300); do
        [ "$(grep -c -x -- "$line" "$work/out.txt")" -ge "$count" ] && return 0
        kill -0 "$app" 2>/dev/null || fail "the program ended waiting for '$line'"
        sleep 0.1
    done
    fail "no '$line' (x$count)"
}
key() { xdotool key --delay 120 "$@"; sleep 0.4; }

wait_for "scene: TitleScene"
wid=$(xdotool search --sync --name Quimbarra | head -n1)
[ -n "$wid" ] || fail "no window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 2.5                    # the side buttons fly in
key Right                    # shows the focus, on play
key F12
wait_for "screenshot: $work/shot-1.png"
key Return
wait_for "scene: MapScene"
sleep 1
key Return
wait_for "scene: GameScene"
sleep 4                      # the level-start banner
key Escape                   # pause
sleep 1
key Down Down                # continue -> replay -> home
key F12
wait_for "screenshot: $work/shot-2.png"
key Return
wait_for "scene: MapScene" 2
sleep 1
key Up Right Return          # the top bar's shop
sleep 1
key F12
wait_for "screenshot: $work/shot-3.png"
key Escape                   # leaves the shop
sleep 1
xdotool windowsize --sync "$wid" 1280 640 2>/dev/null || xdotool windowsize "$wid" 1280 640
sleep 1
key F12
wait_for "screenshot: $work/shot-4.png"
key Down Return              # stage 1 again: the shop has gone
wait_for "scene: GameScene" 2

# The fourth picture is the resized window's: 1280 pixels wide (PNG header).
width=$(od -An -tu1 -j16 -N4 "$work/shot-4.png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
[ "$width" = 1280 ] || fail "the picture after the resize is $width pixels wide"
echo "window loop done; pictures in $work"
