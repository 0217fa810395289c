#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qpdf poppler-utils
  qt6-base-dev libqt6opengl6-dev libgl-dev libvulkan-dev libxkbcommon-dev
  qt6-charts-dev qt6-svg-dev libssl-dev fonts-dejavu-core
  libxlsxwriter-dev libzip-dev python3-openpyxl
  libpq-dev postgresql
  libharfbuzz-dev fonts-droid-fallback
  # The Debian package: dpkg-shlibdeps (dpkg-dev) works out its dependencies
  # from the programs that file finds; the desktop files are checked by the
  # tools the desktop itself uses.
  dpkg-dev file desktop-file-utils appstream shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
