#!/bin/sh
# Plays the real game on a private X server (Xvfb) with clicks and keys alone:
# from a first start through the launcher, the title and the prologue to the
# dungeon selection, a difficulty chosen, the build phase, a battle
# started and running. A screenshot of each of the three screens is kept as
# a build artefact; each must show a picture of its own.
# Usage: play_screens.sh MORVANE2 X11_SHOT ARTEFACT-FOLDER
set -u
game=$1
shot=$2
artefacts=$3

needs=""
. "$(dirname "$0")/common.sh"

data=$(dirname "$game")/dt
[ -f "$data/dataf.le7" ] || { echo "SKIP: no data set beside $game"; exit 77; }
mkdir -p "$work/game/dt" "$work/run" "$artefacts"
cp "$game" "$work/game/morvane2"
cp "$data"/*.le7 "$work/game/dt/"

start_xvfb
XDG_RUNTIME_DIR=$work/run
export XDG_RUNTIME_DIR
GDK_BACKEND=none
export GDK_BACKEND

"$work/game/morvane2" >"$work/game.log" 2>&1 &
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

click() {  # x y: a click in the window, then a pause for the screen to answer
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-1}"
}
snap() {  # name
  "$shot" "$win" "$artefacts/$1.png" >"$work/$1.shot" || fail "no screenshot of the $1"
  grep -q varied "$work/$1.shot" || fail "the $1 screenshot shows one colour only"
  echo "ok: $1 shown ($artefacts/$1.png)"
}
alive() { kill -0 "$g" 2>/dev/null || fail "the game ended during the $1"; }

# The selection opens with its first-visit notice; a click takes it away.
sleep 1.5
first_start_to_selection "$win"
click 480 300 2
alive selection
snap selection

# Easy (the first difficulty button) loads the first story dungeon: the build
# phase opens with the tutorial's balloons, each taken away with a click.
click 495 176 4
for n in 1 2; do click 480 300 1.5; done
alive "build phase"
snap build_phase

# The start button, then OK in the question: the battle begins with its own
# tutorial balloons; after them it runs for a while.
click 509 38 1.5
click 390 332 4
for n in 1 2 3 4; do click 480 300 1.5; done
sleep 4
alive battle
snap battle

cmp -s "$artefacts/selection.png" "$artefacts/build_phase.png" && fail "the build phase looks like the selection"
cmp -s "$artefacts/build_phase.png" "$artefacts/battle.png" && fail "the battle looks like the build phase"
echo "1 passed, 0 failed"
