#!/bin/sh
# The help texts as a player meets them in the real game on a private X
# server: a first start into the first story dungeon's build phase, F1 for the
# help menu, the operation manual's three entries (the battle's two pages, the
# build page, the Human Settings page) and the game hints' two pages, each
# page dismissed with a click. Every page is kept as a PNG in the artefacts
# folder; each must show a picture and differ from the page before.
# Usage: help_pages.sh MORVANE2 X11_SHOT ARTEFACTS
set -u
game=$1
shooter=$2
artefacts=$3

needs=""
. "$(dirname "$0")/common.sh"

data=$(dirname "$game")/dt
[ -f "$data/dataf.le7" ] || { echo "SKIP: the data set is not built"; exit 77; }
mkdir -p "$work/game/dt" "$work/run" "$artefacts"
rm -f "$artefacts"/help_*.png
cp "$game" "$work/game/morvane2"
cp "$data"/*.le7 "$work/game/dt/"

start_xvfb
XDG_RUNTIME_DIR=$work/run
export XDG_RUNTIME_DIR
GDK_BACKEND=none
export GDK_BACKEND

(cd "$work/game" && exec ./morvane2) >"$work/game.log" 2>&1 &
g=$!
pids=$g
win=""
i=0
while [ -z "$win" ]; do
  kill -0 "$g" 2>/dev/null || fail "the game ended before its window appeared"
  i=$((i + 1))
  [ $i -gt 200 ] && fail "no window titled Morvane2 within 20 s"
  sleep 0.1
  win=$(viewable_windows Morvane2 | head -n 1)
done

click() {  # x y [pause]
  xdotool mousemove --window "$win" "$1" "$2" 2>/dev/null
  sleep 0.1
  xdotool mousedown 1 2>/dev/null
  sleep 0.15
  xdotool mouseup 1 2>/dev/null
  sleep "${3:-1.5}"
}
last=""
snap() {  # name
  kill -0 "$g" 2>/dev/null || fail "the game ended before the $1 page"
  out="$artefacts/help_$1.png"
  result=$("$shooter" "$win" "$out") || fail "no picture of the $1 page"
  case "$result" in *varied) ;; *) fail "the $1 page is blank" ;; esac
  if [ -n "$last" ] && cmp -s "$last" "$out"; then fail "the $1 page looks like the one before"; fi
  last=$out
  echo "ok: $1 ($out)"
}

sleep 1.5
first_start_to_selection "$win"
click 480 300 2         # the selection's first-visit notice
click 495 176 4         # Easy: the build phase with its three balloons
for n in 1 2 3; do click 480 300; done

xdotool mousemove --window "$win" 480 300 2>/dev/null
xdotool keydown F1 2>/dev/null
sleep 0.3
xdotool keyup F1 2>/dev/null
sleep 2
snap menu
click 480 155 2         # Operation manual
snap manual
click 480 182 2         # the battle
snap battle_1
click 900 480 2
snap battle_2
click 900 480 2
click 480 240 2         # building
snap build
click 900 480 2
click 480 298 2         # Human Settings
snap humans
click 900 480 2
xdotool mousemove --window "$win" 480 300 2>/dev/null
xdotool click 3 2>/dev/null  # back to the help menu
sleep 1.5
click 480 270 2         # Game Hints
snap hints_1
click 900 480 2
snap hints_2
click 900 480 2
kill -0 "$g" 2>/dev/null || fail "the game ended after the hints"
echo "1 passed, 0 failed"
