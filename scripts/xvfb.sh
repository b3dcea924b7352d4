# A private X server for the scripts and tests that need a real display. Source it, then:
#   xvfb_start SCREEN [openbox]        e.g. xvfb_start 1280x1024 openbox
# It exports DISPLAY, a private XDG_RUNTIME_DIR and a disabled session bus (otherwise one is
# launched and outlives the run), and names no desktop session. xvfb_stop ends the server and the window manager; it runs on
# exit, unless the caller sets a trap of its own, which must then call it.
xvfb_dir=$(mktemp -d)
xvfb_pids=()
xvfb_stop() {
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  xvfb_pids=()
  rm -rf "$xvfb_dir"
}
trap xvfb_stop EXIT

xvfb_start() {
  local screen=$1 wm=${2:-}
  # -noreset: no server reset between clients; -displayfd: the server picks a free display.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${screen}x24" 3>"$xvfb_dir/display" >/dev/null \
    2>"$xvfb_dir/xvfb.log" &
  xvfb_pids+=($!)
  for _ in $(seq 600); do [ -s "$xvfb_dir/display" ] && break; sleep 0.05; done
  if ! [ -s "$xvfb_dir/display" ]; then
    echo "Xvfb did not start: $(cat "$xvfb_dir/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -1 "$xvfb_dir/display")" DBUS_SESSION_BUS_ADDRESS=disabled:
  export XDG_RUNTIME_DIR="$xvfb_dir/runtime" QT_QPA_PLATFORM=xcb
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # No desktop's session either: the caller's desktop would choose the toolkit's platform theme
  # (on GNOME, with Qt's GTK theme installed, one that loads GTK).
  unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
    QT_QPA_PLATFORMTHEME
  [ "$wm" = openbox ] || return 0
  # A window manager, so that windows get real frames, maximising and close boxes.
  openbox --sm-disable >"$xvfb_dir/openbox.log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 600); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "openbox did not start: $(cat "$xvfb_dir/openbox.log")" >&2
  return 1
}
