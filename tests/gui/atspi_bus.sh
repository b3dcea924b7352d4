# The private session bus and accessibility bus that the tests of the program's accessibility
# need, on a private X server (scripts/xvfb.sh, sourced from here). Source it, then:
#   atspi_bus_start      a session bus for this run only and the accessibility bus launcher on it
#   started+=($!)        after each process the test starts itself, so that it ends with the test
# On exit every started process ends, the latest started first, so that a client ends while the
# buses it talks through are still there; each together with everything it started in turn
# (the accessibility bus and its registry), then the X server.
atspi_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$atspi_launcher" ] || { echo "no $atspi_launcher (at-spi2-core)" >&2; exit 1; }

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
. "$(dirname "${BASH_SOURCE[0]}")/suppressions.sh"
started=()
# The processes given and all their descendants, each after its children.
atspi_family() {
    local pid child
    for pid in "$@"; do
        for child in $(pgrep -P "$pid" || true); do atspi_family "$child"; done
        echo "$pid"
    done
}
atspi_cleanup() {
    local i pids pid alive
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pids=$(atspi_family "${started[i]}")
        for pid in $pids; do kill "$pid" 2>/dev/null || true; done
        for _ in $(seq 50); do
            alive=0
            for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive=1; done
            [ "$alive" = 0 ] && break
            sleep 0.1
        done
        for pid in $pids; do kill -9 "$pid" 2>/dev/null || true; done
    done
    xvfb_stop
}
trap atspi_cleanup EXIT

# The X helper disables the session bus: a private one takes its place. No settings daemon
# either: the launcher reads its settings from memory. The launcher's output goes to
# "$xvfb_dir/launcher.log".
atspi_bus_start() {
    # Under the sanitizers: what the toolkit's accessibility bridge leaves at exit
    # (atspi_lsan.supp) joins the suite's suppressions.
    join_suppressions "$(dirname "${BASH_SOURCE[0]}")/atspi_lsan.supp" "$xvfb_dir"
    export GSETTINGS_BACKEND=memory
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$xvfb_dir/bus" &
    started+=($!)
    for _ in $(seq 600); do [ -s "$xvfb_dir/bus" ] && break; sleep 0.05; done
    [ -s "$xvfb_dir/bus" ] || { echo "the session bus did not start" >&2; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$xvfb_dir/bus")
    export DBUS_SESSION_BUS_ADDRESS

    "$atspi_launcher" --launch-immediately >"$xvfb_dir/launcher.log" 2>&1 &
    started+=($!)
    for _ in $(seq 600); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
        sleep 0.05
    done
}
