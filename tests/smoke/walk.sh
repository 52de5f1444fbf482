#!/bin/sh
# A player's first start of the real game on a private X server, through
# clicks and keys alone: the System Settings launcher (OK), the logo, the
# splash, the title, its menu, "Game Start", the three prologue pages, the
# pact (accepted) and the last page, into the dungeon selection, and Easy into
# the first story dungeon's build phase with its tutorial balloons. F8 there
# writes "scr_shot.bmp" of 1,555,254 bytes. The battle, defended as the
# dungeon's source says a player would (zombies summoned, then magic cast up
# the corridor): the new invader's notice, the victory, the score sheet, the
# clear reward, the first achievement and the selection with the best score.
# Then Ctrl+S saves the game, the window is closed, the game starts again
# (launcher, splash, title, "Game Start" straight to the selection: the save
# was read, the prologue is not shown again) and Ctrl+L loads the save. Each
# screen is kept as a PNG in the artefacts folder; each must show a picture
# and differ from the one before.
# Usage: walk.sh MORVANE2 X11_CLOSE X11_SHOT ARTEFACTS
set -u
game=$1
closer=$2
shooter=$3
artefacts=$4

needs=""
. "$(dirname "$0")/common.sh"
shot_prefix=walk

data=$(dirname "$game")/dt
[ -f "$data/dataf.le7" ] || { echo "SKIP: the data set is not built"; exit 77; }
mkdir -p "$work/game/dt" "$work/run" "$artefacts"
rm -f "$artefacts"/walk_*.png
cp "$game" "$work/game/morvane2"
cp "$data"/*.le7 "$work/game/dt/"

start_xvfb
XDG_RUNTIME_DIR=$work/run
export XDG_RUNTIME_DIR
GDK_BACKEND=none
export GDK_BACKEND

# start_game: the game from its folder, its window in $win.
start_game() {
  (cd "$work/game" && exec ./morvane2) >>"$work/game.log" 2>&1 &
  g=$!
  pids=$g
  wait_window "$g"
}
# close_game: the window's close request; the game must end with status 0.
close_game() {
  "$closer" "$win" || fail "the close request could not be sent"
  i=0
  while kill -0 "$g" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "the game still runs 10 s after the close request"
    sleep 0.1
  done
  wait "$g"
  status=$?
  pids=""
  [ $status = 0 ] || fail "the game ended with status $status"
}
# ctrl_key KEY: KEY pressed with Ctrl held.
ctrl_key() {
  xdotool keydown ctrl 2>/dev/null
  sleep 0.1
  xdotool keydown "$1" 2>/dev/null
  sleep 0.2
  xdotool keyup "$1" 2>/dev/null
  xdotool keyup ctrl 2>/dev/null
}

start_game

sleep 1.5
shot settings
game_click 490 451           # OK: the launcher closes, the boot begins
sleep 0.9
shot logo
sleep 3
shot splash
game_click 900 500
sleep 3.5
shot title
game_click 900 500
sleep 1.2
shot title_menu
game_click 480 100           # Game Start
sleep 3
shot prologue_1
game_click 900 500
sleep 1.5
shot prologue_2
game_click 900 500
sleep 1.5
shot prologue_3
game_click 900 500
sleep 1.2
shot pact
game_click 619 161           # the pact accepted
sleep 1.8
shot prologue_4
game_click 900 500
sleep 4
shot dungeon_selection
game_click 480 300           # the first visit's notice goes
sleep 2
game_click 495 176           # Easy: the first story dungeon
sleep 4
shot build_phase_tutorial
for k in 1 2; do
  game_click 480 300         # each of its two tutorial balloons goes with a click
  sleep 1.5
done
shot first_dungeon_build_phase

rm -f "$work/game/scr_shot.bmp"
xdotool mousemove --window "$win" 900 520 2>/dev/null
xdotool keydown F8 2>/dev/null
sleep 0.2
xdotool keyup F8 2>/dev/null
i=0
while [ ! -f "$work/game/scr_shot.bmp" ]; do
  i=$((i + 1))
  [ $i -gt 50 ] && fail "F8 wrote no scr_shot.bmp"
  sleep 0.1
done
sleep 0.3
size=$(wc -c <"$work/game/scr_shot.bmp")
[ "$size" = 1555254 ] || fail "scr_shot.bmp holds $size bytes, not 1555254"
echo "ok: F8 wrote scr_shot.bmp of 1555254 bytes"

# wait_still SECONDS: until two pictures of the window 0.4 s apart are the
# same (a screen that waits for a click; a running battle always moves).
wait_still() {
  t=0
  while [ $t -lt "$1" ]; do
    "$shooter" "$win" "$work/still_a.png" >/dev/null || fail "no picture of the window"
    sleep 0.4
    "$shooter" "$win" "$work/still_b.png" >/dev/null || fail "no picture of the window"
    cmp -s "$work/still_a.png" "$work/still_b.png" && return 0
    sleep 1
    t=$((t + 2))
  done
  return 1
}
# aim_and_cast: the pointer up the corridor, on cell (5, 6) of the view the
# battle shows, and the right button held: she casts there.
aim_and_cast() {
  xdotool mousemove --window "$win" 120 126 2>/dev/null
  sleep 0.2
  xdotool mousedown 3 2>/dev/null
}

xdotool mousemove --window "$win" 509 38 2>/dev/null
sleep 0.5
game_click 509 38            # Start Battle
sleep 1.5
shot start_question
game_click 390 332           # OK
sleep 4
for k in 1 2 3; do
  game_click 480 300         # the battle's three tutorial balloons
  sleep 1.5
done
shot battle
xdotool mousemove --window "$win" 120 126 2>/dev/null
sleep 0.2
xdotool keydown z 2>/dev/null   # Z summons her zombies beside her
sleep 1.6
xdotool keyup z 2>/dev/null
aim_and_cast
wait_still 90 || fail "no new invader's notice within 90 s"
xdotool mouseup 3 2>/dev/null
shot new_invader
game_click 480 300
sleep 1
aim_and_cast
wait_still 240 || fail "the battle did not end within 240 s"
xdotool mouseup 3 2>/dev/null
shot victory
game_click 480 400
sleep 1
wait_still 10
shot score_sheet
game_click 480 400
sleep 1
wait_still 10
shot clear_reward
game_click 480 400
sleep 1
wait_still 10
shot first_achievement
game_click 480 400
sleep 3
shot selection_after_victory
game_click 480 400           # the tip of a cleared Easy goes
sleep 2

save="$work/game/save_mq2_1.dat"
before=$(cksum <"$save" 2>/dev/null)
ctrl_key s
sleep 1.2
shot save_question
game_click 390 292           # OK (the question stands 40 pixels above the centre)
sleep 2
after=$(cksum <"$save" 2>/dev/null)
[ -n "$after" ] && [ "$after" != "$before" ] || fail "Ctrl+S and OK wrote no save file"
echo "ok: Ctrl+S saved the game"
close_game
echo "ok: the game ended on the close request"

start_game
sleep 1.5
game_click 490 451           # OK in the launcher
sleep 4.2
shot splash_again
game_click 900 500
sleep 3.5
game_click 900 500
sleep 1.2
game_click 480 100           # Game Start: the selection, no prologue
sleep 4
shot selection_after_restart
ctrl_key l
sleep 1.2
shot load_question
game_click 390 332           # OK
sleep 4
shot loaded
close_game
echo "1 passed, 0 failed"
