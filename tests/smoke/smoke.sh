#!/bin/sh
# Runs the real game on a private X server (Xvfb):
#   - its window titled "Morvane2" appears with a 960 x 540 client area;
#   - a second copy started meanwhile ends at once with status 0 and no window;
#   - Alt+F4 does not close the game;
#   - a close request of the window manager (WM_DELETE_WINDOW) ends it with 0;
#   - without a display it reports that no window could be made and ends with 0;
#   - it ends by itself when its X server goes away.
# The game runs from a copy of its folder with the data archives of the build
# when they exist, else a minimal "dt/dataf.le7" packed with the le7 tool that
# holds the version stamp the start-up checks.
# Usage: smoke.sh MORVANE2 X11_CLOSE LE7
set -u
game=$1
closer=$2
le7=$3

needs=""
. "$(dirname "$0")/common.sh"

mkdir -p "$work/game/dt" "$work/run"
cp "$game" "$work/game/morvane2"
data=$(dirname "$game")/dt
if [ -f "$data/dataf.le7" ]; then
  cp "$data"/*.le7 "$work/game/dt/"
else
  mkdir -p "$work/data"
  printf '170 2\r\n' >"$work/data/ver.txt"
  # The sheets the start-up loads, empty: no palettes, no cells; the font's
  # advance table all 0.
  for sheet in font_alf00.v12 font_alf01.v12 font_alf02.v12 font_alf03.v12 font_alf04.v12 font_alf05.v12 \
    font_num.v12 font_kana.v12 FONT_PLUM3.V12 curs.v12 mes_box.v12 trap.v12 effect.v12; do
    printf '\0\0\0\0\0\0\0\0' >"$work/data/$sheet"
  done
  head -c 65536 /dev/zero >"$work/data/pf_PLUM3.pff"
  "$le7" pack "$work/game/dt/dataf.le7" DATAF "$work/data" || fail "le7 could not pack the minimal data archive"
fi

start_xvfb
# The instance lock lives in the runtime folder: keep it private to this run.
XDG_RUNTIME_DIR=$work/run
export XDG_RUNTIME_DIR
# No toolkit display for message boxes: a box the start-up shows is written to
# standard error and answered with its first button instead of waiting.
GDK_BACKEND=none
export GDK_BACKEND

game_windows() {
  xdotool search --name '^Morvane2$' 2>/dev/null
}
g1=""

"$work/game/morvane2" >"$work/game1.log" 2>&1 &
g1=$!
pids=$g1

win=""
i=0
while [ -z "$win" ]; do
  kill -0 "$g1" 2>/dev/null || { wait "$g1"; fail "the game ended (status $?) before its window appeared"; }
  i=$((i + 1))
  [ $i -gt 200 ] && fail "no window titled Morvane2 within 20 s"
  sleep 0.1
  win=$(viewable_windows Morvane2 | head -n 1)
done
info=$(xwininfo -id "$win")
width=$(echo "$info" | sed -n 's/^ *Width: *//p')
height=$(echo "$info" | sed -n 's/^ *Height: *//p')
[ "$width" = 960 ] && [ "$height" = 540 ] || fail "client area is ${width} x ${height}, not 960 x 540"
echo "ok: window $win titled Morvane2, client 960 x 540"

# A second copy ends at once, silently, with 0, and opens no window.
start=$(date +%s)
timeout 10 "$work/game/morvane2" >"$work/game2.log" 2>&1
status=$?
[ $status = 0 ] || fail "the second copy ended with status $status"
[ $(( $(date +%s) - start )) -le 5 ] || fail "the second copy took more than 5 s"
[ "$(game_windows | wc -l)" = 1 ] || fail "the second copy opened a window"
kill -0 "$g1" 2>/dev/null || fail "the first copy ended when the second started"
echo "ok: second copy ended with 0"

# Alt+F4 is swallowed by the game.
xdotool windowfocus "$win" 2>/dev/null
xdotool key --clearmodifiers alt+F4 2>/dev/null
sleep 1
kill -0 "$g1" 2>/dev/null || fail "Alt+F4 ended the game"
echo "ok: Alt+F4 ignored"

# The window manager's close request ends the game with 0.
"$closer" "$win" || fail "the close request could not be sent"
i=0
while kill -0 "$g1" 2>/dev/null; do
  i=$((i + 1))
  [ $i -gt 100 ] && fail "the game still runs 10 s after the close request"
  sleep 0.1
done
wait "$g1"
status=$?
pids=""
[ $status = 0 ] || fail "the game ended with status $status after the close request"
[ -z "$(game_windows)" ] || fail "the window is still there after the game ended"
echo "ok: close request ended the game with 0"

# Without any display the game says it could not make its window and ends with 0.
DISPLAY= timeout 20 "$work/game/morvane2" >"$work/nodisplay.log" 2>&1
status=$?
[ $status = 0 ] || fail "without a display the game ended with status $status"
grep -q 'The window could not be produced' "$work/nodisplay.log" || fail "without a display no window-failure message"
echo "ok: without a display the game reports it and ends with 0"

# When the X server goes away the game ends by itself.
"$work/game/morvane2" >"$work/lost.log" 2>&1 &
g1=$!
pids=$g1
i=0
while [ -z "$(viewable_windows Morvane2)" ]; do
  kill -0 "$g1" 2>/dev/null || { wait "$g1"; fail "the game ended (status $?) before its window appeared again"; }
  i=$((i + 1))
  [ $i -gt 200 ] && fail "no window titled Morvane2 within 20 s"
  sleep 0.1
done
sleep 0.5
kill "$xpid"
wait "$xpid" 2>/dev/null
xpid=""
i=0
while kill -0 "$g1" 2>/dev/null; do
  i=$((i + 1))
  [ $i -gt 100 ] && fail "the game still runs 10 s after its X server went away"
  sleep 0.1
done
pids=""
echo "ok: the game ends when its display goes away"
echo "1 passed, 0 failed"
