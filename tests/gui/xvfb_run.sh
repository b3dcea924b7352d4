#!/usr/bin/env bash
# Runs a command on a private Xvfb display with openbox as its window manager, so that windows
# get real frames; both go away afterwards.   xvfb_run.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
xvfb_start 1280x1024 openbox
"$@"
