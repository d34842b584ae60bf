#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config clang-format
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth
  libpugixml-dev libsqlite3-dev libssl-dev libfmt-dev
  libenet-dev libcpp-httplib-dev nlohmann-json3-dev redis-server libhiredis-dev
  libgtest-dev libgmock-dev libbenchmark-dev liblzf-dev
  vorbis-tools
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
