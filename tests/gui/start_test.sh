#!/usr/bin/env bash
# Starts the real program: without a display it must say so in one line and end with status 1;
# on a virtual X server its window "Verdalia" must appear.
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

"$program" &
program_pid=$!
pids+=("$program_pid")
for _ in $(seq 200); do
    if xwininfo -root -tree | grep -q '"Verdalia"'; then
        kill -0 "$program_pid" || { echo "the program ended early" >&2; exit 1; }
        echo "the window Verdalia is up"
        exit 0
    fi
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
    sleep 0.05
done
echo "no window Verdalia within 10 seconds" >&2
exit 1
