#!/bin/sh
# The game's dialogs on the real backend (GTK 3) on a private X server without
# a window manager: the keyboard goes to a dialog as it opens, Japanese text
# typed through the toolkit comes back as Shift-JIS with CR LF lines, Esc
# cancels, Return in a one-line input presses OK, and the game's window has
# the keyboard again once the dialog is gone. A picture of each dialog is kept.
# Usage: dialogs.sh DIALOG_PROBE X11_SHOT ARTEFACTS
set -u
probe=$1
shooter=$2
artefacts=$3
needs="iconv"
. "$(dirname "$0")/common.sh"
start_xvfb
GDK_BACKEND=x11
export GDK_BACKEND
LC_ALL=C.UTF-8
LANGUAGE=
export LC_ALL LANGUAGE
mkdir -p "$artefacts"

passed=0
# open MODE CAPTION: starts the probe and waits for its dialog; sets $dlg.
open() {
  "$probe" "$1" "$work/out" 2>"$work/probe.log" &
  p=$!
  pids=$p
  dlg=""
  i=0
  while [ -z "$dlg" ]; do
    kill -0 "$p" 2>/dev/null || fail "$1: the probe ended before its dialog appeared"
    i=$((i + 1))
    [ $i -gt 150 ] && fail "$1: no dialog \"$2\" within 15 s"
    sleep 0.1
    dlg=$(window_titled "$2")
  done
  sleep 0.5
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(printf %d "$dlg")" ] || fail "$1: the dialog did not take the keyboard"
}
shot() {
  "$shooter" "$dlg" "$artefacts/dialog_$1.png" >/dev/null || fail "no picture of the $1 dialog"
}
# finish WANT_RESULT WANT_TEXT_UTF8: waits for the probe and compares what it
# gave back, the text as Shift-JIS bytes.
finish() {
  i=0
  while kill -0 "$p" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "the dialog is still open"
    sleep 0.1
  done
  wait "$p"
  pids=""
  read -r result focus <"$work/out"
  [ "$result" = "$1" ] || fail "result $result, not $1"
  [ "$focus" = focused ] || fail "the game's window did not get the keyboard back"
  tail -c +$(($(head -n 1 "$work/out" | wc -c) + 1)) "$work/out" >"$work/text"
  printf '%b' "$2" | iconv -f UTF-8 -t CP932 >"$work/want" || fail "the expected text has no Shift-JIS form"
  cmp -s "$work/text" "$work/want" || fail "the text came back as $(od -An -tx1 "$work/text"), not $(od -An -tx1 "$work/want")"
  passed=$((passed + 1))
}

# The editor holds "a=1" CR LF; typed at its end: Japanese, a tab, a new line.
open editor "MQ Language"
type_text "魔王の城"
xdotool key Tab
type_text "b=2"
xdotool key Return
sleep 0.3
shot editor
dialog_click 668 474 60 26  # OK
finish 0 'a=1\r\n魔王の城\tb=2\r\n'
echo "ok: the editor takes Japanese text, a tab and CR LF lines"

open editor "MQ Language"
type_text "元に戻す"
xdotool key ctrl+z
dialog_click 668 474 60 26  # OK
finish 0 'a=1\r\n'
echo "ok: Ctrl+Z takes the typing back"

open editor "MQ Language"
xdotool key ctrl+a
type_text "b=9"
dialog_click 668 474 60 26  # OK
finish 0 'b=9'
echo "ok: Ctrl+A selects the whole text"

open editor "MQ Language"
type_text "消える"
xdotool key Escape
finish -2 'a=1\r\n'
echo "ok: Esc cancels the editor and keeps the text from before"

open program "/tmp/Kestrel.txt"
shot program
dialog_click 668 474 60 26  # Save and Play
finish 0 'a=1\r\n'
echo "ok: the programming mode's editor"

# Twelve two-byte characters fit the ranking name; the thirteenth is cut.
open name "Webランキング用の登録名を入力"
type_text "あいうえおかきくけこさしす"
sleep 0.3
shot ranking_name
xdotool key Return
finish 1 'あいうえおかきくけこさし'
echo "ok: Return confirms the ranking name, cut after twelve two-byte characters"

open dungeon "Dungeon Name"
shot dungeon_name
xdotool key Escape
finish -1 'Dungeon'
echo "ok: Esc cancels the dungeon name"

open help "MQ Language"
shot help
xdotool key Escape
finish -2 ''
open samples "MQ Language Sample"
shot samples
xdotool key Escape
finish -2 ''
echo "ok: the help and the sample list open and close"
echo "$passed passed, 0 failed"
