#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvello need.
# Quick when everything is already there: it asks dpkg first and installs only what is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev qt6-wayland libwayland-dev
  fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth
)
# Extra tools for the full test run (the layout check, fuzzing, packaging checks, window-manager
# tests, a headless Wayland compositor).
if [ "${TARVELLO_SETUP_RUN_ONLY:-}" != 1 ]; then
  packages+=(clang-format clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file openbox lintian x11-utils strace imagemagick wmctrl xdotool weston)
  # The accessibility bus and a client of it (which reads the clipboard through GTK), for the
  # screen-reader tests; Orca itself and the speech server it talks to (its dummy voice is
  # enough: the test reads Orca's log).
  packages+=(dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0 orca speech-dispatcher)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  echo "(through sudo)"
  sudo=(sudo)
else
  echo "error: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
