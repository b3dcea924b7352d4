#!/usr/bin/env bash
# The program under Orca, the screen reader itself: a private X server with a window manager,
# a private session bus and accessibility bus, speech-dispatcher speaking to nowhere (its dummy
# module, sound sent to a null device), Orca writing every utterance to its debug log, and the
# program. orca_client.py plays by keys and reads the log.   orca_test.sh PROGRAM
# Every process it starts ends with it, the buses' and the speech server's helpers included.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in /usr/bin/orca /usr/bin/speech-dispatcher /usr/bin/xdotool; do
    [ -x "$tool" ] || { echo "no $tool (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
. "$here/atspi_bus.sh"

xvfb_start 1280x1024 openbox

# A home of its own: Orca's settings, the speech server's sound and runtime files.
export HOME="$xvfb_dir/home"
mkdir -p "$HOME/orca" "$HOME/speech"
# The dummy voice still opens a sound device: a null one.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$HOME/speech/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
LogLevel 1
LogDir "$HOME/speech"
CONF
# The debug log complete at every moment, so the client reads each utterance as it is made.
cat >"$HOME/orca/orca-customizations.py" <<'PY'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
PY

atspi_bus_start

speech-dispatcher -s -t 0 -C "$HOME/speech" >"$xvfb_dir/speech.log" 2>&1 &
started+=($!)
for _ in $(seq 600); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.05
done

export ORCA_DEBUG="$xvfb_dir/orca-debug.log"
# Orca will not start while another Orca of this user runs anywhere on the machine: the user's
# own screen reader, or this test run twice at once. As root it gets a process namespace of its
# own, where it sees no other; otherwise the test gives way to a running one.
orca=(/usr/bin/orca)
if [ "$(id -u)" = 0 ] && unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    orca=(unshare --pid --fork --mount-proc --kill-child /usr/bin/orca)
elif pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "orca_test: another Orca runs for this user; skipped" >&2
    exit 77
fi
# In English whatever the machine's language: the client knows Orca's English words.
LANGUAGE= LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    "${orca[@]}" -u "$HOME/orca" --debug-file="$ORCA_DEBUG" >"$xvfb_dir/orca.log" 2>&1 &
started+=($!)
# Orca may take its time to shut down, and the clean-up may have to kill it: quietly.
disown $!

export TARVELLO_PROGRAM=$program TARVELLO_PROGRAM_LOG="$xvfb_dir/program.log"
status=0
# Debian's own Python, which has the GObject bindings (another one may stand first on the PATH).
timeout 150 /usr/bin/python3 "$here/orca_client.py" &
started+=($!)
wait $! || status=$?
if [ "$status" != 0 ]; then
    for log in program orca speech launcher; do
        echo "--- $log said:" >&2
        tail -30 "$xvfb_dir/$log.log" >&2 || true
    done
fi
exit "$status"
