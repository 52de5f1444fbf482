#!/bin/sh
# Installs what is missing, builds the game with its data set into build/,
# starts the local web service in the background and then the game; the
# service stops when the game ends.
set -e
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

# The service on 127.0.0.1, at the port of build/online.txt when it names one
# (else 8470), with the ranking check of that file; its data folder is kept
# between runs and seeded with the sample dungeons when new.
port=8470
settings=""
if [ -f build/online.txt ]; then
  settings="--settings build/online.txt"
  p=$(sed -n 's/^[[:space:]]*port[[:space:]]*=[[:space:]]*\([0-9][0-9]*\)[[:space:]]*$/\1/p' build/online.txt | tail -n 1)
  [ -n "$p" ] && port=$p
fi
python3 tools/webservice/webservice.py --port "$port" --data build/webservice-data \
  --seed build/webservice-seed $settings >build/webservice.log 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

status=0
build/morvane2 || status=$?
exit "$status"
