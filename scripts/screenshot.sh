#!/usr/bin/env bash
# Takes a screenshot of the real program on a virtual X server into docs/screenshot.png.
# The screen is about the window's restored size, so the maximised window shows as it does
# on a desktop, with a window manager's frame around it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarvello >/dev/null

. scripts/xvfb.sh
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    xvfb_stop
}
trap cleanup EXIT
xvfb_start 760x600 openbox
./build/tarvello &
program_pid=$!
for _ in $(seq 200); do
    xwininfo -name Verdalia >/dev/null 2>&1 && break
    sleep 0.05
done
sleep 1 # let the first paint finish

# Play a little, as a user would: draw by a left click on the head (5 attacker cards rated 3,
# 7 defender cards rated 2, the general with the attacker), show the defender's hand, and open
# the attacker's list.
window=$(xdotool search --name '^Verdalia$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 350 120 click 1
for entry in 5 3 7 2; do
    sleep 0.4
    xdotool key ctrl+a
    xdotool type --delay 20 "$entry"
    xdotool key Return
done
sleep 0.4
xdotool key Return # Yes: the general is with the attacker
sleep 0.4
xdotool mousemove --window "$window" 59 10 click 1 # the Play menu
sleep 0.4
xdotool key Down Down Down Return # View Defender
sleep 0.4
xdotool mousemove --window "$window" 76 272 click 1 # open the attacker's list
sleep 0.8
mkdir -p docs
import -window root docs/screenshot.png
echo "docs/screenshot.png written"
