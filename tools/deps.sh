#!/bin/sh
# Installs the Debian packages the build needs (through sudo when not root).
#   tools/deps.sh        what building and playing need
#   tools/deps.sh test   also what the tests, sanitizers and fuzzers need
set -e
pkgs="build-essential cmake ninja-build pkg-config libsdl2-dev libgtk-3-dev libvorbis-dev
      libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev unifont fonts-noto-cjk python3"
if [ "$1" = test ]; then
  pkgs="$pkgs xvfb xdotool x11-utils libx11-dev lua5.4 liblua5.4-dev clang libclang-rt-14-dev"
fi
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
