#!/usr/bin/env bash
# Set-up, build and run for Debian 12.
#   ./build.sh run    install what the system needs, build the program folder, start zul_start
#   ./build.sh test   install what the system and its tests need, build everything, run every test
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build_dir="${ZUL_BUILD_DIR:-$here/build}"

# Debian packages the system needs to build and run.
run_packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6svg6
  libsqlite3-dev zlib1g-dev qtkeychain-qt6-dev libzip-dev libcurl4-openssl-dev libc-ares-dev libical-dev tzdata
  fonts-liberation2 gnome-keyring xdg-utils
)
# Further packages that only the tests use.
test_packages=(
  xvfb xauth xdotool imagemagick poppler-utils python3 python3-aiosmtpd dnsmasq-base
  dbus dbus-x11 zip unzip sqlite3 python3-icalendar clang libclang-rt-14-dev openssl
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures, then builds the given target (the whole tree without one).
configure_and_build() {
  cmake -S "$here" -B "$build_dir" -G Ninja
  cmake --build "$build_dir" ${1:+--target "$1"}
}

case "${1:-}" in
  run)
    install_packages "${run_packages[@]}"
    # The programs, their libraries and data files; no tests or benchmarks.
    configure_and_build zul_system
    shift
    exec "$build_dir/bin/zul_start" "$@"
    ;;
  test)
    install_packages "${run_packages[@]}" "${test_packages[@]}"
    configure_and_build
    cd "$build_dir"
    ctest --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
