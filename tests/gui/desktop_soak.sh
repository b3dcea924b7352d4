#!/usr/bin/env bash
# The real program on a private X server with a window manager, drawn battle after battle by
# keys through the server (desktop_soak.py says how), as a user's desktop has it; it must end
# by End and Yes with status 0 (in the sanitizer build: with no leak at exit).
#   desktop_soak.sh PROGRAM [desktop_soak.py's options]
# TARVELLO_SOAK_PROFILE=heaptrack runs the program under heaptrack (apt-get install heaptrack)
# and ends it by a signal, so that what it still holds counts as leaked; the profile is left in
# $TARVELLO_SOAK_PROFILE_DIR (default: the current folder). heaptrack_print -f LONG -d SHORT
# then gives what a longer run added (docs/PERFORMANCE.md, "A long evening").
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb.sh"
xvfb_start 1280x1024 openbox

run=("$program")
profiled=
if [ "${TARVELLO_SOAK_PROFILE:-}" = heaptrack ]; then
    run=(heaptrack -o "${TARVELLO_SOAK_PROFILE_DIR:-$PWD}/tarvello.heaptrack" "$program")
    profiled=--end-by-signal
fi
"${run[@]}" >"$xvfb_dir/program.log" 2>&1 &
running=$!

status=0
/usr/bin/python3 "$here/desktop_soak.py" "$@" $profiled || status=$?
if [ "$status" = 0 ] && [ -n "$profiled" ]; then
    wait "$running" || true # ended by the signal; heaptrack writes its profile
elif [ "$status" = 0 ]; then
    wait "$running" || status=$?
    [ "$status" = 0 ] || echo "desktop_soak: the program ended with status $status" >&2
else
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
fi
if [ "$status" != 0 ]; then
    echo "--- the program said:" >&2
    cat "$xvfb_dir/program.log" >&2
fi
exit "$status"
