#!/usr/bin/env bash
# Starts the real program: without a display it must say so in one line and end with status 1;
# on a virtual X server its window "Verdalia" must appear, maximised, and its close box must end
# the program (these two where a window manager is installed).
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

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -noreset -nolisten tcp -screen 0 1024x768x24 -displayfd 3 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work" DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A window manager, when installed, so that maximising and the close box are real.
wm=
if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    wm=openbox
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

"$program" &
program_pid=$!
pids+=("$program_pid")
window=
for _ in $(seq 200); do
    window=$(xwininfo -name Verdalia 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
    sleep 0.05
done
[ -n "$window" ] || { echo "no window Verdalia within 10 seconds" >&2; exit 1; }
echo "the window Verdalia is up"
[ -n "$wm" ] || exit 0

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
command -v wmctrl >/dev/null || exit 0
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
