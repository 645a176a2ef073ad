#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building and testing Tabula needs.
set -euo pipefail

# Installed without their recommendations, so everything the build and the tests
# use is named here: clang's runtime (libFuzzer, the sanitizers) is only a
# recommendation of clang; libclang-rt-dev follows Debian's default clang. The
# reader test needs the session bus (dbus-daemon's dbus-run-session), the
# accessibility bus (at-spi2-core) and the client (python3-pyatspi, which
# brings the toolkit adaptor and GObject bindings); Qt's side is libqt6dbus6,
# which qt6-base-dev already pulls in.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip fonts-dejavu-core fontconfig
  clang libclang-rt-dev poppler-utils
  shared-mime-info desktop-file-utils
  xdotool dbus-daemon at-spi2-core python3-pyatspi
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: every package is already installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
