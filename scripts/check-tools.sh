#!/usr/bin/env bash
# Checks that every tool the test command uses is here and works, and says in
# one line per gap what is missing and how to get it. Exits 1 on any gap.
#   scripts/check-tools.sh
set -uo pipefail

gaps=0
missing() {
  echo "check-tools: $1 (install with: apt-get install --no-install-recommends $2, or run scripts/setup.sh)" >&2
  gaps=$((gaps + 1))
}

for program in g++ cmake ninja pkg-config Xvfb xclip xdotool dbus-run-session pdftotext clang++ update-mime-database desktop-file-validate; do
  command -v "$program" >/dev/null 2>&1 || missing "$program is not installed" "$(
    case "$program" in
      ninja) echo ninja-build ;;
      Xvfb) echo xvfb ;;
      dbus-run-session) echo dbus-daemon ;;
      pdftotext) echo poppler-utils ;;
      clang++) echo clang ;;
      update-mime-database) echo shared-mime-info ;;
      desktop-file-validate) echo desktop-file-utils ;;
      *) echo "$program" ;;
    esac)"
done

[ -x /usr/libexec/at-spi-bus-launcher ] || missing "the accessibility bus (at-spi-bus-launcher) is not installed" at-spi2-core
# Debian's pyatspi is built for the system Python.
/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || missing "the pyatspi accessibility client is not installed" python3-pyatspi

if command -v fc-list >/dev/null 2>&1; then
  for family in "DejaVu Sans" "DejaVu Serif" "DejaVu Sans Mono"; do
    fc-list ":family=$family" | grep -q . || missing "the font $family is not installed" fonts-dejavu-core
  done
else
  missing "fontconfig (fc-list) is not installed" fontconfig
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Linking is what failed on bare machines: the runtimes are separate packages.
if command -v clang++ >/dev/null 2>&1; then
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$scratch/fuzz.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$scratch/fuzz.cpp" -o "$scratch/fuzz" 2>/dev/null ||
    missing "clang cannot link libFuzzer and sanitizer programs: its runtime is missing" libclang-rt-dev
fi
if command -v g++ >/dev/null 2>&1; then
  printf 'int main() { return 0; }\n' >"$scratch/main.cpp"
  g++ -fsanitize=address,undefined "$scratch/main.cpp" -o "$scratch/main" 2>/dev/null ||
    missing "g++ cannot link sanitizer programs: libasan or libubsan is missing" "libgcc-12-dev"
fi

if [ "$gaps" -ne 0 ]; then
  echo "check-tools: $gaps missing; the tests were not run" >&2
  exit 1
fi
echo "check-tools: every tool the tests use is here"
