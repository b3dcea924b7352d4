#!/usr/bin/env bash
# The real program on a real accessibility bus: a private session bus, the accessibility bus
# launcher and the program on a private X server, and atspi_client.py listening and driving
# as a screen reader would.   atspi_test.sh PROGRAM
# Every process it starts ends with it, the buses' own helpers included.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "no $launcher (at-spi2-core)" >&2; exit 1; }

. "$here/../../scripts/xvfb.sh"
started=()
# The processes started here and everything they started in turn (the accessibility bus and
# its registry), each after its children.
family() {
    local pid child
    for pid in "$@"; do
        for child in $(pgrep -P "$pid" || true); do family "$child"; done
        echo "$pid"
    done
}
cleanup() {
    local pids pid alive
    pids=$(family "${started[@]}")
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do
        alive=0
        for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" = 0 ] && break
        sleep 0.1
    done
    for pid in $pids; do kill -9 "$pid" 2>/dev/null || true; done
    xvfb_stop
}
trap cleanup EXIT

xvfb_start 1280x1024 openbox

# This test needs the session bus that the X helper disables: a private one, for this run only.
# No settings daemon either: the launcher reads its settings from memory.
export GSETTINGS_BACKEND=memory
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$xvfb_dir/bus" &
started+=($!)
for _ in $(seq 100); do [ -s "$xvfb_dir/bus" ] && break; sleep 0.05; done
[ -s "$xvfb_dir/bus" ] || { echo "the session bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$xvfb_dir/bus")

"$launcher" --launch-immediately >"$xvfb_dir/launcher.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.05
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$xvfb_dir/program.log" 2>&1 &
started+=($!)

status=0
# Debian's own Python, which has the GObject bindings (another one may stand first on the PATH).
timeout 90 /usr/bin/python3 "$here/atspi_client.py" || status=$?
if [ "$status" != 0 ]; then
    echo "--- the program said:" >&2
    cat "$xvfb_dir/program.log" >&2
    echo "--- the launcher said:" >&2
    cat "$xvfb_dir/launcher.log" >&2
fi
exit "$status"
