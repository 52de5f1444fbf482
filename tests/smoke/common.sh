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
  for step in "490 451 4.2" "900 500 3.5" "900 500 1.2" "480 100 3" "900 500 1.5" "900 500 1.5" \
    "900 500 1.2" "619 161 1.8" "900 500 4"; do
    set -- "$1" $step
    xdotool mousemove --window "$1" "$2" "$3" 2>/dev/null
    sleep 0.1
    xdotool mousedown 1 2>/dev/null
    sleep 0.15
    xdotool mouseup 1 2>/dev/null
    sleep "$4"
  done
}
