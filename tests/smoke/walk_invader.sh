#!/bin/sh
# An invader's program written in the real editor and run in a battle, on a
# private X server without a window manager: from a save whose progress opens
# the whole title menu, the ranking name typed at the first start, Dungeon
# Edit & Play, Human Settings, a new Fighter's dialog, its AI button: the
# GTK editor takes the keyboard, a line with Japanese text is typed at the top
# of the Fighter's program (its message window says "魔王城へ突撃！" on each
# of the invader's turns), OK; the battle runs the program without an error
# box (the pictures show its message). Each screen is kept.
# Usage: walk_invader.sh MORVANE2 MAKE_SAVE X11_SHOT ARTEFACTS
set -u
game=$1
make_save=$2
shooter=$3
artefacts=$4

needs=""
. "$(dirname "$0")/common.sh"

mkdir -p "$artefacts"
rm -f "$artefacts"/invader_*.png
start_game_with_dialogs "$game" "$make_save"

shot_prefix=invader
shot() { moving_shot "$@"; }

to_title_menu "魔王"
game_click 480 158           # Dungeon Edit & Play
sleep 1.2
game_click 480 85            # File No.1: "Smoke Walk"
sleep 4
game_click 530 430           # Human Settings
sleep 2
game_click 830 53            # the NEXT cell beside the file's Fighter: one more
sleep 1.5
game_click 830 53            # and its dialog
sleep 2
game_click 450 360           # its AI button: the program editor
wait_dialog "MQ Language"
dlg=$found
xdotool key ctrl+Home
type_text '// 魔王城へ向かう'
xdotool key Return
type_text 'GW"魔王城へ突撃！";'
xdotool key Return
sleep 0.3
shot editor "$dlg"
dialog_click 668 474 60 26  # OK
sleep 1.5
[ "$(xdotool getwindowfocus)" = "$win" ] || fail "the game's window did not get the keyboard back"
shot human_dialog
game_click 490 475           # OK
sleep 1.5
game_click 880 480           # back to the build phase
sleep 2
xdotool mousemove --window "$win" 508 37 2>/dev/null
sleep 0.5
game_click 508 37            # Start Battle: one click, as on the first visit
sleep 1.5
game_click 390 332           # OK
# The invader's message window comes on its first turn (kept as pictures to
# look at); no error box stops its program.
for k in 01 02 03 04 05 06 07 08 09 10 11 12; do
  sleep 2
  shot battle_$k
  [ -z "$(window_titled "MQ Language")" ] || fail "the program was stopped with an error box"
done
kill -0 "$g" 2>/dev/null || fail "the game ended during the battle"
echo "1 passed, 0 failed"
