#!/bin/sh
# Other players' dungeons in the real game on a private X server, against the
# local web service started here on a free port and seeded with the sample
# dungeons the build writes. From a save whose progress opens the whole title
# menu: "Dungeon Download & Play", the question (YES), the list of the
# service's dungeons, the first row downloaded (the achievement's notice, then
# NO to downloading more), the play list of the "UserDG" folder and the build
# phase of the chosen dungeon. Each screen is kept as a picture; the file must
# arrive byte for byte and the service must have counted its download.
# Usage: walk_download.sh MORVANE2 MAKE_SAVE X11_SHOT ARTEFACTS SEED
set -u
game=$1
make_save=$2
shooter=$3
artefacts=$4
seed=$5

needs="python3"
. "$(dirname "$0")/common.sh"
shot_prefix=download

[ -d "$seed" ] && ls "$seed"/*.dg >/dev/null 2>&1 || { echo "SKIP: no sample dungeons in $seed"; exit 77; }
data=$(dirname "$game")/dt
[ -f "$data/dataf.le7" ] || { echo "SKIP: the data set is not built"; exit 77; }
mkdir -p "$artefacts"
rm -f "$artefacts"/download_*.png

# The service, its port read from its first line.
start_service --seed "$seed" --day 20261219

mkdir -p "$work/game/dt" "$work/run"
cp "$game" "$work/game/morvane2"
cp "$data"/*.le7 "$work/game/dt/"
"$make_save" "$work/game" >"$work/make_save.log" 2>&1 || fail "no save file could be made"
printf 'host=127.0.0.1\nport=%s\n' "$port" >"$work/game/online.txt"

start_xvfb
XDG_RUNTIME_DIR=$work/run
GDK_BACKEND=none
export XDG_RUNTIME_DIR GDK_BACKEND
(cd "$work/game" && exec ./morvane2) >"$work/game.log" 2>&1 &
g=$!
pids="$pids $g"
wait_window "$g"

to_title_menu
shot title_menu
game_click 480 216           # Dungeon Download & Play
sleep 1.5
shot question
game_click 390 332           # YES
sleep 3
shot list
game_click 480 112           # the first row's dungeon
sleep 3
shot achievement             # the first download: its notice
game_click 480 300
sleep 2
shot more_question           # downloaded; more?
game_click 570 332           # NO: the table closes, the play list follows
sleep 5
shot play_list
game_click 400 112           # the downloaded dungeon
sleep 5
shot build_phase
kill -0 "$g" 2>/dev/null || fail "the game ended in the build phase"

# The one downloaded file is the service's file, byte for byte, and was counted once.
files=$(ls "$work/game/UserDG" | grep -iv '^sc\.dat$')
[ "$(printf '%s\n' "$files" | grep -c .)" = 1 ] || fail "UserDG holds not one dungeon: $files"
cmp -s "$work/game/UserDG/$files" "$seed/$files" || fail "$files differs from the service's file"
grep -q 'GET http://127.0.0.1:[0-9]*/mq2/dlcnt.php?f=' "$work/service.log" || fail "the download was not counted"
[ -f "$work/game/UserDG/sc.dat" ] || fail "the play list wrote no sc.dat"
[ "$(wc -c <"$work/game/UserDG/sc.dat" | tr -d ' ')" = 260 ] || fail "sc.dat does not hold one record"
echo "1 passed, 0 failed"
