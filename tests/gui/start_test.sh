#!/usr/bin/env bash
# Starts the real program: without a display it must say so in one line and end with status 1;
# on a virtual X server its window "Verdalia" must appear, maximised, and its close box must end
# the program.
set -euo pipefail
program=$1

expected="tarvello: no display found; set DISPLAY or run it inside a desktop session"
set +e
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
set -e
if [ "$status" != 1 ] || [ "$said" != "$expected" ]; then
    echo "without a display: status $status, said: $said" >&2
    exit 1
fi

. "$(dirname "$0")/../../scripts/xvfb.sh"
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    xvfb_stop
}
trap cleanup EXIT
# With a window manager, so that maximising and the close box are real.
xvfb_start 1024x768 openbox

"$program" &
program_pid=$!
window=
for _ in $(seq 200); do
    window=$(xwininfo -name Verdalia 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
    sleep 0.05
done
[ -n "$window" ] || { echo "no window Verdalia within 10 seconds" >&2; exit 1; }
echo "the window Verdalia is up"

# It opens maximised.
for _ in $(seq 100); do
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null || true)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && break
    sleep 0.05
done
[[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] ||
    { echo "the window is not maximised: $state" >&2; exit 1; }
echo "it is maximised"

# Its close box ends the program, asking nothing.
wmctrl -i -c "$window"
for _ in $(seq 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        wait "$program_pid" && status=0 || status=$?
        [ "$status" = 0 ] || { echo "the program ended with status $status" >&2; exit 1; }
        echo "the close box ended it"
        exit 0
    fi
    sleep 0.05
done
echo "the program still runs after its close box" >&2
exit 1
