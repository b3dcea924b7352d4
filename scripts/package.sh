#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it: its contents and
# dependencies, the desktop entry, the AppStream metadata, lintian, and that the program it
# installs starts and shows its window. Under CI as root it also installs the package with apt
# and purges it again afterwards.
#   bash scripts/package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
id=org.example.tarvello

fail() {
  echo "package: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || fail "cpack failed: $(cat "$build/cpack.log")"
deb=$(ls "$build"/tarvello_*_amd64.deb)
echo "package: built $deb"

. scripts/xvfb.sh
scratch=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$scratch"
}
trap cleanup EXIT

# Contents: every file a desktop needs, in the places where it looks for them.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
want=(/usr/games/tarvello /usr/games/tarvello-odds /usr/share/applications/$id.desktop
  /usr/share/metainfo/$id.metainfo.xml /usr/share/man/man6/tarvello.6.gz
  /usr/share/man/man6/tarvello-odds.6.gz
  /usr/share/doc/tarvello/copyright /usr/share/doc/tarvello/changelog.gz)
if [ -e app/images/icon.svg ]; then
  want+=(/usr/share/icons/hicolor/scalable/apps/$id.svg)
  for n in 16 22 24 32 48 64 128 256; do want+=(/usr/share/icons/hicolor/${n}x$n/apps/$id.png); done
fi
for f in "${want[@]}"; do
  grep -qxF "$f" "$scratch/contents" || fail "missing from the package: $f"
done

# Dependencies: the Qt libraries as dpkg-shlibdeps found them, the font and the Wayland platform
# by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation2 qt6-wayland libqt6widgets6 libc6; do
  [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "AppStream metadata invalid: $(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml")"
if ! out=$(lintian --fail-on error,warning --pedantic "$deb" 2>&1); then
  fail "lintian found problems: $out"
fi
# The PNG icons must be the size their folder says.
if [ -e app/images/icon.svg ]; then
  for n in 16 22 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${n}x$n/apps/$id.png" | grep -q "PNG image data, $n x $n" ||
      fail "icon ${n}x$n is not a $n x $n PNG"
  done
fi
echo "package: contents, Depends ($depends), desktop entry, AppStream and lintian all pass"

# The companion runs from the package: its help, and one small question of each kind.
odds="$root/usr/games/tarvello-odds"
"$odds" --help >"$scratch/odds-help" || fail "tarvello-odds --help failed"
grep -q '^Usage: tarvello-odds setup' "$scratch/odds-help" || fail "tarvello-odds --help shows no usage"
"$odds" advise --attacker "Probe,Reserve" --defender "Flank Left" --attacker-rating 3 \
  --defender-rating 2 >"$scratch/odds-advise" || fail "tarvello-odds advise failed"
"$odds" setup --attacker-cards 5 --attacker-rating 3 --defender-cards 5 --defender-rating 3 \
  --battles 1000 --seed 1 --json >"$scratch/odds-setup" || fail "tarvello-odds setup failed"
status=0
"$odds" setup --attacker-cards 21 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "tarvello-odds gave status $status, not 2, for a count out of range"
echo "package: tarvello-odds runs from the package (help, advise, setup, a bad argument)"

# Starts the program, waits for its main window, closes it by the frame's close box (through
# the window manager) and expects the program to end by itself with status 0.
start_and_close() {
  local program=$1 pid status
  "$program" >"$scratch/program.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do wmctrl -l | grep -q ' Verdalia$' && break; sleep 0.05; done
  if ! wmctrl -l | grep -q ' Verdalia$'; then
    kill "$pid" 2>/dev/null
    fail "$program showed no main window: $(cat "$scratch/program.log")"
  fi
  wmctrl -c Verdalia
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "$program still runs after its main window was closed"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$program ended with status $status: $(cat "$scratch/program.log")"
}

# On a display with a window manager, so that the window gets a real frame.
xvfb_start 1280x1024 openbox
start_and_close "$root/usr/games/tarvello"
echo "package: the packaged program starts, shows its window and ends on its close box"

# On CI, as root on a throwaway machine: install with apt as a user would, run the installed
# program, and take the package away again.
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  if dpkg-query -W -f='${Status}' tarvello 2>/dev/null | grep -q 'install ok installed'; then
    fail "tarvello is already installed here; not touching it"
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
    >"$scratch/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$scratch/apt.log")"
  installed_ok=0
  (start_and_close /usr/games/tarvello) && /usr/games/tarvello-odds --help >/dev/null &&
    installed_ok=1
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarvello >>"$scratch/apt.log" 2>&1
  [ "$installed_ok" -eq 1 ] || fail "the programs installed by apt did not start and close, or tarvello-odds did not run"
  echo "package: installed with apt, started, closed and purged again"
fi
