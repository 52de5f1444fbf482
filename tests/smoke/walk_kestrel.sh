#!/bin/sh
# The Kestrel programming mode in the real game on a private X server without
# a window manager: from a save whose progress opens the whole title menu,
# "Kestrel Language Programming", its note, the real editor on a small
# "Kestrel.txt" of the test's own, a Japanese comment typed at its end, "Save
# and Play": the file holds the typed text in Shift-JIS, the compacted copy
# lies beside it, the program draws its frames, and the title menu follows
# with the game's window holding the keyboard. Each screen is kept as a PNG.
# Usage: walk_kestrel.sh MORVANE2 MAKE_SAVE X11_SHOT ARTEFACTS
set -u
game=$1
make_save=$2
shooter=$3
artefacts=$4

needs="iconv"
. "$(dirname "$0")/common.sh"

mkdir -p "$artefacts"
rm -f "$artefacts"/kestrel_*.png
# 240 frames of an orange box with a line of text, then the end.
mkdir -p "$work/game"
printf 'n=240 [ GC; x0=300 y0=200 x1=360 y1=140 r0=255 g0=128 b0=0 GB; GT330,250,"Kestrel test"; GF; n-1 n]' \
  >"$work/game/Kestrel.txt"
start_game_with_dialogs "$game" "$make_save"

shot_prefix=kestrel
shot() { moving_shot "$@"; }

to_title_menu "魔王"
game_click 480 332           # Kestrel Language Programming
sleep 2
shot note "$win"
game_click 480 270           # the note read
wait_dialog "$work/game/Kestrel.txt"
dlg=$found
xdotool key ctrl+End Return
type_text "// 魔王の試験"
sleep 0.3
shot editor "$dlg"
dialog_click 668 474 60 26  # Save and Play
sleep 1.5
shot running "$win"
[ "$(xdotool getwindowfocus)" = "$win" ] || fail "the game's window did not get the keyboard back"

printf 'n=240 [ GC; x0=300 y0=200 x1=360 y1=140 r0=255 g0=128 b0=0 GB; GT330,250,"Kestrel test"; GF; n-1 n]\r\n// 魔王の試験' |
  iconv -f UTF-8 -t CP932 >"$work/want"
cmp -s "$work/game/Kestrel.txt" "$work/want" || fail "Kestrel.txt holds $(od -An -c "$work/game/Kestrel.txt")"
echo "ok: Kestrel.txt holds the typed Japanese comment in Shift-JIS"
[ "$(cat "$work/game/tmp_Kestrel.txt.txt")" = 'n=240[GC;x0=300y0=200x1=360y1=140r0=255g0=128b0=0GB;GT330,250,"Kestrel test";GF;n-1n]' ] ||
  fail "the compacted copy holds $(cat "$work/game/tmp_Kestrel.txt.txt")"
echo "ok: the compacted copy beside it"
sleep 4
shot back_to_title "$win"
kill -0 "$g" 2>/dev/null || fail "the game ended after the program"
echo "3 passed, 0 failed"
