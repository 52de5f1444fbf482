# Shared by the smoke scripts: a work folder, a private X server, failing
# with the logs. Source it after setting "needs" to the tools required.
for tool in Xvfb xdotool xwininfo $needs; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (tools/deps.sh test installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xpid=""
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }
  done
  exit 1
}

# The local web service on a free port of 127.0.0.1, with its data in the work
# folder and any further options given (a seed folder, a day); sets $port once
# it listens. Its log (every request) is $work/service.log.
start_service() {
  mkdir -p "$work/service"
  python3 "$(dirname "$0")/../../tools/webservice/webservice.py" --port 0 --data "$work/service/data" --verbose "$@" \
    >"$work/service.log" 2>&1 &
  pids="$pids $!"
  i=0
  until grep -q '^PORT=' "$work/service.log" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "the web service did not start"
    sleep 0.1
  done
  port=$(sed -n 's/^PORT=//p' "$work/service.log" | head -n 1)
}

# A private X server on a free display number.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  i=0
  while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "Xvfb did not start"
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  # Everything on that X server, even inside a Wayland session.
  unset WAYLAND_DISPLAY
  SDL_VIDEODRIVER=x11
  export SDL_VIDEODRIVER
}

# The top-level window titled exactly $1, by the tree of the X server (also
# for titles the toolkit sets only in UTF-8, which a name search misses).
window_titled() {
  xwininfo -root -tree | grep -F "\"$1\":" | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | head -n 1
}

# The viewable windows whose title is exactly $1.
viewable_windows() {
  for w in $(xdotool search --name "^$1\$" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"
  done
}

# wait_window PID: the viewable window titled Morvane2 of the game started
# as PID, into $win; fails when the game ends first or after 20 s.
wait_window() {
  win=""
  i=0
  while [ -z "$win" ]; do
    kill -0 "$1" 2>/dev/null || { wait "$1"; fail "the game ended (status $?) before its window appeared"; }
    i=$((i + 1))
    [ $i -gt 200 ] && fail "no window titled Morvane2 within 20 s"
    sleep 0.1
    win=$(viewable_windows Morvane2 | head -n 1)
  done
}

# A first start's way from the System Settings launcher to the dungeon
# selection, by clicks alone: OK, the splash, the title, "Game Start", the
# three prologue pages, the pact accepted, the last page. $1 is the window.
first_start_to_selection() {
  win=$1
  for step in "490 451 4.2" "900 500 3.5" "900 500 1.2" "480 100 3" "900 500 1.5" "900 500 1.5" \
    "900 500 1.2" "619 161 1.8" "900 500 4"; do
    set -- $step
    game_click "$1" "$2"
    sleep "$3"
  done
}

# The real game with its toolkit dialogs, from a save whose progress opens the
# whole title menu: copies GAME and its data set into the work folder, writes
# the save with MAKE_SAVE, starts an X server and the game, and waits for its
# window (in $win; the game's process in $g). Skips without the data set.
start_game_with_dialogs() {
  data=$(dirname "$1")/dt
  [ -f "$data/dataf.le7" ] || { echo "SKIP: the data set is not built"; exit 77; }
  mkdir -p "$work/game/dt" "$work/run"
  cp "$1" "$work/game/morvane2"
  cp "$data"/*.le7 "$work/game/dt/"
  "$2" "$work/game" >"$work/make_save.log" 2>&1 || fail "no save file could be made"
  start_xvfb
  XDG_RUNTIME_DIR=$work/run
  GDK_BACKEND=x11
  LC_ALL=C.UTF-8
  export XDG_RUNTIME_DIR GDK_BACKEND LC_ALL
  (cd "$work/game" && exec ./morvane2) >"$work/game.log" 2>&1 &
  g=$!
  pids="$pids $g"
  wait_window "$g"
}

# wait_dialog CAPTION: the window of that caption once it is there (in
# $found), which must hold the keyboard: without a window manager only the
# toolkit's own request gives it.
wait_dialog() {
  found=""
  i=0
  while [ -z "$found" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "no window \"$1\""
    sleep 0.1
    found=$(window_titled "$1")
  done
  sleep 0.5
  [ "$(xdotool getwindowfocus)" = "$(printf %d "$found")" ] || fail "\"$1\" did not take the keyboard"
}

# shot NAME: the window $win as the PNG artefact
# "$artefacts/${shot_prefix}_NN_NAME.png", which must show a picture that
# differs from the screen before (walks whose screens keep moving define a
# shot of their own).
n=0
last=""
shot() {
  kill -0 "$g" 2>/dev/null || fail "the game ended before the $1 screen"
  n=$((n + 1))
  out="$artefacts/${shot_prefix}_$(printf %02d $n)_$1.png"
  result=$("$shooter" "$win" "$out") || fail "no picture of the $1 screen"
  case "$result" in *varied) ;; *) fail "the $1 screen is blank" ;; esac
  if [ -n "$last" ] && cmp -s "$last" "$out"; then fail "the $1 screen looks like the one before"; fi
  last=$out
  echo "ok: $1 ($out)"
}

# moving_shot NAME [WINDOW]: as shot, of WINDOW ($win unless given), for
# screens that keep moving (not compared with the one before).
moving_shot() {
  kill -0 "$g" 2>/dev/null || fail "the game ended before the $1 screen"
  n=$((n + 1))
  out="$artefacts/${shot_prefix}_$(printf %02d $n)_$1.png"
  "$shooter" "${2:-$win}" "$out" >/dev/null || fail "no picture of the $1 screen"
  echo "ok: $1 ($out)"
}

# dialog_click CLIENT_W CLIENT_H X Y: a click at a point of the client area of
# the dialog $dlg (the toolkit's caption bar lies above it, its frame around it).
dialog_click() {
  geo=$(xwininfo -id "$dlg")
  w=$(echo "$geo" | sed -n 's/.*Width: //p')
  h=$(echo "$geo" | sed -n 's/.*Height: //p')
  b=$(((w - $1) / 2))
  xdotool mousemove --window "$dlg" $((b + $3)) $((h - b - $2 + $4)) click 1
}

# game_click X Y: a left click at a point of the game's picture in $win.
game_click() {
  xdotool mousemove --window "$win" "$1" "$2" 2>/dev/null
  sleep 0.1
  xdotool mousedown 1 2>/dev/null
  sleep 0.15
  xdotool mouseup 1 2>/dev/null
}

# Text typed into the focused dialog. xdotool types a character that the
# keyboard map lacks by remapping a spare key for it; a dialog that reads the
# map late (a loaded machine) misses that character, so the keys go slowly.
type_text() {
  xdotool type --delay 120 "$1"
  sleep 0.3
}

# The launcher's OK, then the ranking name of a first start typed into its
# dialog and confirmed.
launch_and_name() {
  game_click 490 451
  wait_dialog "Webランキング用の登録名を入力"
  type_text "$1"
  xdotool key Return
  wait_dialog "登録名の確認"
  xdotool key Return
}

# From the game's start to its title menu: the launcher's OK (with the ranking
# name NAME typed when one is given: the save holds none), then the splash and
# the title clicked away.
to_title_menu() {
  sleep 1.5
  if [ -n "${1:-}" ]; then launch_and_name "$1"; else game_click 490 451; fi
  sleep 4.2
  game_click 900 500
  sleep 3.5
  game_click 900 500
  sleep 1.2
}
