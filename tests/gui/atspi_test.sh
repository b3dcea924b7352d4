#!/usr/bin/env bash
# The real program on a real accessibility bus: a private session bus, the accessibility bus
# launcher and the program on a private X server, and atspi_client.py listening and driving
# as a screen reader would.   atspi_test.sh PROGRAM
# Every process it starts ends with it, the buses' own helpers included.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/atspi_bus.sh"

xvfb_start 1280x1024 openbox
atspi_bus_start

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
