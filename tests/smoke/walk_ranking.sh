#!/bin/sh
# A story dungeon's web ranking in the real game on a private X server,
# against the local web service started here on a free port: three other
# players have scores for the first story dungeon. From a save whose progress
# opens the whole title menu, the ranking name typed at the first start,
# "Game Start" into the dungeon selection (its first-visit notice clicked
# away) and the ranking button: the "Waiting..." banner, then the table with
# the three players and the player's own row (no score yet: rank 101)
# highlighted below them. The second button closes it; the achievement of
# the first ranking seen follows, and a click brings the selection back.
# Each screen is kept as a picture, and the service must have been asked
# for dungeon 0 under the name typed.
# Usage: walk_ranking.sh MORVANE2 MAKE_SAVE X11_SHOT ARTEFACTS
set -u
game=$1
make_save=$2
shooter=$3
artefacts=$4

needs="python3"
. "$(dirname "$0")/common.sh"
shot_prefix=ranking

mkdir -p "$artefacts"
rm -f "$artefacts"/ranking_*.png

# The service, its port read from its first line.
start_service --day 20261219

# Three players of the first story dungeon (row 0), sent as the game sends
# them, with the service's default check.
python3 - "$port" >"$work/seed.log" 2>&1 <<'EOF' || fail "the players could not be entered"
import sys, urllib.parse, urllib.request
port = int(sys.argv[1])
def check(i, s, k):
    a, b, c, d, e, f, g, h, m = 7919, 31, 104729, 1234567, 13, 17, 19, 4242, 9973
    inner = e * i + f * s + g * k + h
    r = abs(inner) % m
    total = a * i + b * s + c * k + d + (-r if inner < 0 else r)
    return abs(total)
for ident, name, score in ((11, "Lilith", 41350), (12, "ベルゼ", 30762), (13, "Astaroth", 19200)):
    key = 77
    q = "dg=0&nan=0&sc=%d&id=%d&nm=%s&etc=0&chk=%d&key=%d" % (score, ident, urllib.parse.quote(name), check(ident, score, key), key)
    body = urllib.request.urlopen("http://127.0.0.1:%d/mq2/rankb.php?%s" % (port, q)).read().decode()
    if not body.startswith("$"):
        sys.exit("refused: " + body)
EOF

mkdir -p "$work/game"
printf 'host=127.0.0.1\nport=%s\n' "$port" >"$work/game/online.txt"
start_game_with_dialogs "$game" "$make_save"

to_title_menu "魔王 ranking"  # the space of the name is sent as '_'
game_click 480 100           # Game Start: the prologue was seen, the selection follows
sleep 3
game_click 480 300           # the selection's first-visit notice
sleep 2
shot selection
game_click 480 337           # the web ranking of the first story dungeon
sleep 3
shot table
xdotool mousemove --window "$win" 480 100 2>/dev/null
sleep 0.2
xdotool click 3 2>/dev/null  # the second button on a row closes the table
sleep 2
shot achievement             # the first table seen: "registered in the web ranking"
game_click 480 300
sleep 2
shot after                   # the selection again
# The game asked for dungeon 0's table under the name typed, made safe.
grep -q 'rankb\.php?dg=0&nan=0&sc=0&id=4242&nm=.*_ranking&etc=0&chk=[0-9]*&key=[0-9]' "$work/service.log" ||
  fail "the service was not asked for the first dungeon's table under the name typed"
# The service's table is still the three players.
python3 - "$port" >>"$work/seed.log" 2>&1 <<'EOF' || fail "the service's table is not the one expected"
import sys, urllib.request
port = int(sys.argv[1])
body = urllib.request.urlopen("http://127.0.0.1:%d/mq2/rankb.php?dg=0&nan=0&sc=0&id=1&nm=x&etc=0&chk=%d&key=0"
                              % (port, abs(7919 + 1234567 + (13 + 4242) % 9973))).read().decode()
print(body)
if body != "$41350,Lilith,30762,ベルゼ,19200,Astaroth,P0":
    sys.exit("unexpected table: " + body)
EOF
echo "1 passed, 0 failed"
