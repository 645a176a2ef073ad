#!/usr/bin/env bash
# Debian's pyatspi is built for the system Python, not for one a user installed.
# Starts the real program on a private X display and D-Bus session with its
# accessibility on, and reads it with a real accessibility client.
#   tests/a11y/run-reader-test.sh path/to/tabula
# Exits 77 (skipped) with one line when a needed package is missing.
set -uo pipefail

tabula="$1"
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "SKIP: $1 (install with: apt-get install --no-install-recommends $2, or run scripts/setup.sh)"
  exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed" xvfb
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed" xdotool
command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session is not installed" dbus-daemon
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed" at-spi2-core
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "the pyatspi client is not installed" python3-pyatspi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/run"
chmod 700 "$scratch/run"

export TABULA_TEST_TABULA="$tabula" TABULA_TEST_HERE="$here" TABULA_TEST_SCRATCH="$scratch"
exec dbus-run-session -- bash -c '
  set -u
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$TABULA_TEST_SCRATCH/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$TABULA_TEST_SCRATCH/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$TABULA_TEST_SCRATCH/display")"
  export HOME="$TABULA_TEST_SCRATCH/home" XDG_CONFIG_HOME="$TABULA_TEST_SCRATCH/config"
  export XDG_DATA_HOME="$TABULA_TEST_SCRATCH/data"
  export XDG_RUNTIME_DIR="$TABULA_TEST_SCRATCH/run"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$TABULA_TEST_TABULA" \
    >"$TABULA_TEST_SCRATCH/tabula.log" 2>&1 &
  tabula=$!
  /usr/bin/python3 "$TABULA_TEST_HERE/read_sheet.py"
  result=$?
  kill "$tabula" 2>/dev/null
  wait "$tabula" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  exit $result
'
