#!/usr/bin/env bash
# Starts the real program: without a display, or with one it cannot reach, or on a platform
# that does not exist, it must say so in one line and end with status 1; on a virtual X server
# its window "Verdalia" must appear, maximised, and its close box must end the program.
set -euo pipefail
program=$1

# A display number with no server behind it, and a Wayland socket that does not exist.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# The one line: none found, or the unknown platform named with the platforms there are.
no_display="tarvello: no display found; set DISPLAY or run it inside a desktop session"
unknown() { echo "tarvello: unknown display platform \"$1\"; the platforms are: *xcb*"; }
# one_line CASE EXPECTED-PATTERN ENV-WORDS... -- ARGUMENTS... (a word "env" starts a second env)
one_line() {
    local case=$1 expected=$2 said status settings=() arguments=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    arguments=("$@")
    set +e
    said=$(env "${settings[@]}" "$program" "${arguments[@]}" 2>&1)
    status=$?
    set -e
    # shellcheck disable=SC2053 # the expected line may be a pattern
    if [ "$status" != 1 ] || [[ $said != $expected ]] || [ "$(wc -l <<<"$said")" != 1 ]; then
        echo "$case: status $status, said: $said" >&2
        exit 1
    fi
    echo "$case: the one line, status 1"
}

none="-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=$runtime"
while IFS='|' read -r case expected settings arguments; do
    # shellcheck disable=SC2086 # the settings and arguments are words
    one_line "$case" "$expected" $none $settings -- $arguments
done <<EOF
without a display|$no_display||
a dead X server|$no_display|DISPLAY=:$dead|
a dead X server on the X11 platform|$no_display|DISPLAY=:$dead QT_QPA_PLATFORM=xcb|
an unknown platform|$(unknown nosuch)|QT_QPA_PLATFORM=nosuch|
an unknown platform beside a display name|$(unknown nosuch)|DISPLAY=:$dead QT_QPA_PLATFORM=nosuch|
an unknown platform by the command line|$(unknown nosuch)||-platform nosuch
a dead Wayland socket|$no_display|WAYLAND_DISPLAY=tarvello-dead QT_QPA_PLATFORM=wayland|
Wayland without XDG_RUNTIME_DIR|$no_display|env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland|
EOF

. "$(dirname "$0")/../../scripts/xvfb.sh"
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    xvfb_stop
    rm -rf "$runtime"
}
trap cleanup EXIT
# With a window manager, so that maximising and the close box are real.
xvfb_start 1024x768 openbox

# A working display, and an unknown platform asked for: the platform is named.
while IFS='|' read -r case settings arguments; do
    # shellcheck disable=SC2086 # the settings and arguments are words
    one_line "$case" "$(unknown bogus)" $settings -- $arguments
done <<EOF
an unknown platform with a display there|QT_QPA_PLATFORM=bogus|
an unknown platform by the command line, with a display there|-u QT_QPA_PLATFORM|-platform bogus
the command line's unknown platform over a good one|QT_QPA_PLATFORM=xcb|-platform bogus
EOF

# A platform that fails before one that works: the program starts on the second, and what the
# toolkit said about the first still reaches the user, line for line.
said=$(WAYLAND_DISPLAY=tarvello-dead QT_QPA_PLATFORM="wayland;xcb" TARVELLO_EXIT_AFTER_FIRST_PAINT=1 \
    timeout 20 "$program" 2>&1) || { echo "with a failing platform first: $said" >&2; exit 1; }
for line in painted 'Failed to create wl_display (No such file or directory)' \
    'qt.qpa.plugin: Could not load the Qt platform plugin "wayland" in "" even though it was found.'; do
    grep -qxF "$line" <<<"$said" ||
        { echo "with a failing platform first, no line \"$line\" in: $said" >&2; exit 1; }
done
echo "a failing platform first: it starts on the next, the toolkit's lines shown"

"$program" &
program_pid=$!
window=
for _ in $(seq 600); do
    window=$(xwininfo -name Verdalia 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
    sleep 0.05
done
[ -n "$window" ] || { echo "no window Verdalia within 30 seconds" >&2; exit 1; }
echo "the window Verdalia is up"

# It opens maximised.
for _ in $(seq 600); do
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null || true)
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && break
    sleep 0.05
done
[[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] ||
    { echo "the window is not maximised: $state" >&2; exit 1; }
echo "it is maximised"

# Its close box ends the program, asking nothing.
wmctrl -i -c "$window"
for _ in $(seq 600); do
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
