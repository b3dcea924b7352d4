#!/usr/bin/env bash
# Runs the Wayland test program (wayland_test.cpp) under a headless compositor, and then reads
# what the program asked of the compositor: every window carries the program's id, which is how
# a Wayland desktop finds its menu entry and icon; every dialog stands over one of its windows;
# and the toolkit printed nothing. Then the real program, in the sessions that GNOME and KDE
# start, with an X server beside the compositor as those sessions have: it must choose Wayland.
#   wayland_run.sh TEST_PROGRAM PROGRAM
set -euo pipefail
program=$1
tarvello=$2

. "$(dirname "$0")/../../scripts/xvfb.sh"
# The caller's desktop does not choose for the program: the sessions below name their own.
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION QT_QPA_PLATFORMTHEME
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    xvfb_stop
    rm -rf "$runtime"
}
trap cleanup EXIT

# Under the sanitizers: Qt's Wayland platform leaves a few things of its own at exit, named in
# wayland_lsan.supp, which joins the suite's suppressions here. Its libraries keep no frame
# pointers, so the leaks' stacks are taken the slow way, or they would end before naming Qt. A
# failed assertion in a library shows its stack too.
. "$(dirname "$0")/suppressions.sh"
join_suppressions "$(dirname "$0")/wayland_lsan.supp" "$runtime"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0:handle_abort=1"

# The compositor's socket has the default name, which the toolkit tries in a Wayland session
# that names no WAYLAND_DISPLAY.
socket=wayland-0
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
    --width=1280 --height=1024 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 600); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "weston did not start: $(cat "$runtime/weston.log")" >&2; exit 1; }

# The headless compositor has no seat, no keyboard and no pointer, and the toolkit's Wayland
# input method crashes on a key or an opened list without one: the test's keys and clicks go to
# the widgets directly, with no input method (QT_IM_MODULE=none). Without a seat the opened list
# is a window of its own over the main window, where a desktop makes it a pop-up.
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    QT_IM_MODULE=none DBUS_SESSION_BUS_ADDRESS=disabled: WAYLAND_DEBUG=client \
    "$program" 2>"$runtime/said" || status=$?
# The protocol lines start with a time stamp; anything else is the toolkit or the program talking.
# Without a seat there is no clipboard, which the toolkit says once at the log's Copy.
talk=$(grep -v -e '^\[' -e "^qt.qpa.wayland: Can't set clipboard contents with no wl_seats available$" \
    "$runtime/said" || true)
if [ "$status" != 0 ]; then
    echo "the program failed with status $status: $talk" >&2
    exit 1
fi
[ -z "$talk" ] || { echo "the program printed: $talk" >&2; exit 1; }

# One line a window: its title, its id, and the window it stands over ("-" for none).
windows=$(awk '
    function report() { if (id != "") print title "|" app "|" parent }
    /-> xdg_surface@[0-9]+\.get_toplevel/ { report(); id = $0; title = ""; app = ""; parent = "-" }
    /-> xdg_toplevel@[0-9]+\.set_title\(/ { title = $0; sub(/.*set_title\("/, "", title); sub(/"\)$/, "", title) }
    /-> xdg_toplevel@[0-9]+\.set_app_id\(/ { app = $0; sub(/.*set_app_id\("/, "", app); sub(/"\)$/, "", app) }
    /-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel/ { parent = "yes" }
    END { report() }' "$runtime/said")
echo "$windows" | sed 's/^/window: /'
for title in Verdalia Attacker Defender Pursuit Close Help Tarvello; do
    grep -q "^$title|" <<<"$windows" || { echo "no window \"$title\" was shown" >&2; exit 1; }
done
while IFS='|' read -r title app parent; do
    [ "$app" = org.example.tarvello ] ||
        { echo "the window \"$title\" has the id \"$app\", not the menu entry's" >&2; exit 1; }
    case $title in
    Verdalia | Pursuit | Help) want=- ;;
    *) want=yes ;;
    esac
    [ "$parent" = "$want" ] ||
        { echo "the window \"$title\" stands over a window: $parent, not $want" >&2; exit 1; }
done <<<"$windows"
echo "wayland: every window carries the program's id, every dialog stands over its window"

# The sessions: the program left to choose its platform (QT_QPA_PLATFORM unset) opens its window
# on the compositor, not on the X server.
xvfb_start 1024x768
both="WAYLAND_DISPLAY=$socket DISPLAY=$DISPLAY"
while IFS='|' read -r session settings; do
    status=0
    # shellcheck disable=SC2086 # the settings are words for env
    env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP \
        -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" QT_IM_MODULE=none \
        TARVELLO_EXIT_AFTER_FIRST_PAINT=1 WAYLAND_DEBUG=client $settings \
        timeout 20 "$tarvello" >"$runtime/painted" 2>"$runtime/said" || status=$?
    if [ "$status" != 0 ] || [ "$(cat "$runtime/painted")" != painted ]; then
        echo "$session: status $status: $(grep -v '^\[' "$runtime/said")" >&2
        exit 1
    fi
    grep -qF -- '.set_title("Verdalia")' "$runtime/said" ||
        { echo "$session: the window did not open on the Wayland compositor" >&2; exit 1; }
    echo "$session: on Wayland"
done <<EOF
a GNOME session|$both XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
a KDE session|$both XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE
a Wayland session of another desktop|$both XDG_SESSION_TYPE=wayland
no session named|$both
a Wayland session that names no display|XDG_SESSION_TYPE=wayland
EOF

# Real keys: weston's X11 backend reads the keyboard on the X server, as a compositor nested in
# a desktop does, and hands each key to the window it gave the keyboard. The test types draws
# there (wayland_test.cpp's keys mode): a key typed as soon as a draw's last dialog has gone
# must act in the main window; each battle, played to its end, brings up the pursuit window with
# the keyboard; and a key typed as soon as its question, the pursuit window, the help window or
# the log has gone must act in the window behind.
kill "$weston_pid" 2>/dev/null || true
wait "$weston_pid" 2>/dev/null || true
socket=wayland-keys
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --socket=$socket \
    --idle-time=0 --width=900 --height=700 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
window=
for _ in $(seq 600); do
    window=$(sed -n 's/.*x11 output .* window id \([0-9]*\).*/\1/p' "$runtime/weston.log")
    [ -S "$runtime/$socket" ] && [ -n "$window" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
[ -S "$runtime/$socket" ] && [ -n "$window" ] ||
    { echo "weston on X did not start: $(cat "$runtime/weston.log")" >&2; exit 1; }
# The compositor's window has the X server's keyboard; the pointer rests outside it, where it
# moves nothing under the keys.
timeout 10 xdotool windowfocus --sync "$window"
xdotool mousemove 1000 750
status=0
env -u DISPLAY -u QT_IM_MODULE XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket \
    QT_QPA_PLATFORM=wayland DBUS_SESSION_BUS_ADDRESS=disabled: \
    timeout 180 "$program" keys "$DISPLAY" >"$runtime/keys" 2>"$runtime/said" || status=$?
if [ "$status" != 0 ] || [ -s "$runtime/said" ]; then
    echo "keys through the compositor: status $status: $(cat "$runtime/said")" >&2
    exit 1
fi
cat "$runtime/keys"
