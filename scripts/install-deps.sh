#!/bin/sh
# Installs every Debian package the three builds and their tests need.
# Idempotent: packages already present are left alone, and apt is only
# asked when something is missing.
set -eu

PACKAGES="
  cmake ninja-build ccache g++ make pkg-config
  googletest libgtest-dev
  zlib1g-dev libz-mingw-w64-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine64 xvfb xauth x11-utils x11-apps libosmesa6
  libgl1-mesa-dri libglu1-mesa-dev
  clang libclang-rt-14-dev clang-format
  python3 python3-ephem python3-ezdxf
  ghostscript
"

# ./run bench also compares the DXF reader and the design-file filter with
# GDAL's (whose Python binding writes the large design file), the 3DS
# filter with assimp's reader and the VRML filter with Coin's.
if [ "${1:-}" = bench ]; then
  PACKAGES="$PACKAGES gdal-bin python3-gdal assimp-utils libcoin-dev"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "install-deps: installing:$missing"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # wine32 is never wanted: 32-bit programs cannot run on this machine and
  # once present /usr/bin/wine would pick it.
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
