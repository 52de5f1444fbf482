#!/bin/sh
# Installs what is missing, builds the game with its data set into build/ and starts it.
set -e
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
exec build/morvane2
