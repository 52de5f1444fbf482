#!/bin/sh
# A player's later start of the real game on a private X server, through
# clicks alone, from a save file whose progress opens the whole title menu:
# the launcher (OK), the splash, the title, its menu with every item enabled,
# "Dungeon Edit & Play", the first DG file of the list (an easy dungeon that
# make_save wrote beside the save), its build phase, the Human Settings with
# one more Fighter added and its dialog showing the program's lines, the
# battle started and won (the victory message) and the build phase again.
# Each screen is kept as a PNG in the artefacts folder.
# Usage: walk_edit.sh MORVANE2 MAKE_SAVE X11_SHOT ARTEFACTS
set -u
game=$1
make_save=$2
shooter=$3
artefacts=$4

needs=""
. "$(dirname "$0")/common.sh"
shot_prefix=edit

data=$(dirname "$game")/dt
[ -f "$data/dataf.le7" ] || { echo "SKIP: the data set is not built"; exit 77; }
mkdir -p "$work/game/dt" "$work/run" "$artefacts"
rm -f "$artefacts"/edit_*.png
cp "$game" "$work/game/morvane2"
cp "$data"/*.le7 "$work/game/dt/"
"$make_save" "$work/game" >"$work/make_save.log" 2>&1 || fail "no save file could be made"
[ -f "$work/game/save_mq2_1.dat" ] || fail "make_save wrote no save_mq2_1.dat"

start_xvfb
XDG_RUNTIME_DIR=$work/run
export XDG_RUNTIME_DIR
GDK_BACKEND=none
export GDK_BACKEND

(cd "$work/game" && exec ./morvane2) >"$work/game.log" 2>&1 &
g=$!
pids=$g
wait_window "$g"


sleep 1.5
game_click 490 451           # OK
sleep 4.2
shot splash
game_click 900 500
sleep 3.5
shot title
game_click 900 500
sleep 1.2
shot title_menu_open
game_click 480 158           # Dungeon Edit & Play, enabled by the save's progress
sleep 1.2
shot dg_files
game_click 480 85            # File No.1: "Smoke Walk"
sleep 4
shot build_phase
game_click 530 430           # Human Settings
sleep 2
shot human_settings
game_click 830 53            # the NEXT cell beside the file's Fighter: one more
sleep 1.5
game_click 830 53            # and its dialog
sleep 2
shot human_dialog
game_click 490 475           # OK
sleep 1.5
game_click 880 480           # back to the build phase
sleep 2
xdotool mousemove --window "$win" 508 37 2>/dev/null
sleep 0.5
game_click 508 37            # Start Battle: one click, as on the first visit
sleep 1.5
shot start_question
game_click 390 332           # OK
sleep 6
shot battle
# The two dragons and the queen end the Fighters' walk within half a minute;
# the victory message waits for a click.
sleep 30
shot victory
game_click 480 400
sleep 4
shot build_phase_again
kill -0 "$g" 2>/dev/null || fail "the game ended after the battle"
echo "1 passed, 0 failed"
