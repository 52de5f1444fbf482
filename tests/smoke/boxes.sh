#!/bin/sh
# The system message boxes of the real backend (GTK 3) on a private X server:
# their answers to the keyboard, to Escape and to the window manager's close
# request, and their owner when the game's window is open.
# Usage: boxes.sh BOX_PROBE X11_CLOSE
set -u
probe=$1
closer=$2
needs="xprop"
. "$(dirname "$0")/common.sh"
start_xvfb
GDK_BACKEND=x11
export GDK_BACKEND
# English button labels, whatever the machine's language.
LC_ALL=C
LANGUAGE=
export LC_ALL LANGUAGE

passed=0
# One box: TYPE OWNED EXPECTED ACTION...; an action is "key:KEYS", "close" or
# "still" (the box must still be open).
box() {
  type=$1 owned=$2 want=$3
  shift 3
  "$probe" "$type" "$owned" >"$work/answer" 2>"$work/probe.log" &
  p=$!
  pids=$p
  w=""
  i=0
  while [ -z "$w" ]; do
    kill -0 "$p" 2>/dev/null || fail "type $type: the probe ended before its box appeared"
    i=$((i + 1))
    [ $i -gt 150 ] && fail "type $type: no box within 15 s"
    sleep 0.1
    w=$(viewable_windows Morvane2 | head -n 1)
  done
  if [ "$owned" = 1 ]; then
    owner=$(viewable_windows 'Morvane2 window' | head -n 1)
    [ -n "$owner" ] || fail "type $type: the game's window is not there"
    got=$(xprop -id "$w" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ "$(printf '%d' "$got")" = "$owner" ] || fail "type $type: the box is not a transient of the game's window"
  fi
  sleep 0.3
  for action in "$@"; do
    case $action in
      key:*) xdotool windowfocus --sync "$w" 2>/dev/null; xdotool key --clearmodifiers "${action#key:}" ;;
      close) "$closer" "$w" || fail "type $type: the close request could not be sent" ;;
      still)
        sleep 0.5
        kill -0 "$p" 2>/dev/null || fail "type $type: the box went away after: $*" ;;
    esac
  done
  i=0
  while kill -0 "$p" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "type $type: the box is still open after: $*"
    sleep 0.1
  done
  wait "$p"
  pids=""
  answer=$(cat "$work/answer")
  [ "$answer" = "$want" ] || fail "type $type after $*: answer $answer, not $want"
  echo "ok: type $type owned $owned, $* -> $answer"
  passed=$((passed + 1))
}

# OK = 1, Cancel = 2, Yes = 6, No = 7; types 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
# 4 Yes/No, plus the icon in the high nibble.
box 0 0 1 key:Return
box 0x10 0 1 key:Escape
box 1 0 1 key:Return
box 1 0 2 key:Escape
box 1 0 2 close
box 0x24 0 6 key:Return
box 4 0 7 key:alt+n
box 4 0 6 key:Escape still close still key:Return
box 0x23 0 7 key:alt+n
box 3 0 2 key:Escape
box 0x30 1 1 key:Return
box 4 1 7 key:alt+n
echo "$passed passed, 0 failed"
