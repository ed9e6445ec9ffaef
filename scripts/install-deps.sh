#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests, benchmarks and the scenarios
# (an X server, a window manager, input events, screenshots) need.
# Only what is missing is installed, so a second run is quick. With --fuzz also clang and its
# libFuzzer, which only scripts/fuzz.sh needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev qt6-svg-dev
  qt6-translations-l10n qt6-qpa-plugins
  libsqlite3-dev sqlite3
  libpq-dev postgresql
  libxlsxwriter-dev libsodium-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils
  mdbtools-dev mdbtools python3
  desktop-file-utils appstream dpkg-dev lintian
  xvfb openbox xdotool imagemagick x11-utils x11-xserver-utils
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
