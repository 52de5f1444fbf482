#!/bin/sh
# story_dungeon_battles.sh LE7 BATTLE_SIM ARCHIVE SOURCES NUMBER: plays the
# story dungeon NUMBER (1..34) of the built archive at Easy, Normal and Hard,
# on seeds 1 and 2, once left alone and once with the simple defence of its
# source's "defence" lines (the queen's orders). Left alone the dungeon must be
# lost (the queen dies or the treasure is taken); defended it must be won (the
# invaders beaten or the time run out); neither may end in its first
# 300 ticks (15 seconds). Prints one line per battle.
le7="$1"
sim="$2"
archive="$3"
sources="$4"
number=$(printf '%03d' "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL $1"
    failed=1
}

# result=R tick=T score=S -> the value of one field
field() { sed -n "s/.*$1=\([0-9]*\).*/\1/p" "$2"; }

for letter in E N H; do
    name="dg$number$letter"
    "$le7" cat "$archive" "DATAF\\$name.DG" >"$work/$name.DG" || { fail "$name is not in the archive"; continue; }
    sed -n 's/^defence //p' "$sources/$name.txt" >"$work/$name.orders"
    [ -s "$work/$name.orders" ] || fail "$name.txt has no defence lines"
    for seed in 1 2; do
        for play in alone defended; do
            out="$work/$name.$seed.$play"
            if [ $play = alone ]; then
                "$sim" "$work/$name.DG" --seed $seed --hash-every 0 >"$out" 2>&1
            else
                "$sim" "$work/$name.DG" --seed $seed --hash-every 0 --input "$work/$name.orders" >"$out" 2>&1
            fi
            result=$(field result "$out")
            tick=$(field tick "$out")
            echo "$name seed $seed $play: $(tail -n 1 "$out")"
            [ -n "$result" ] || { fail "$name seed $seed $play: no result"; continue; }
            [ "$tick" -ge 300 ] || fail "$name seed $seed $play ends at tick $tick"
            if [ $play = alone ]; then
                [ "$result" = 1 ] || [ "$result" = 2 ] || fail "$name seed $seed left alone is not lost"
            else
                [ "$result" = 3 ] || [ "$result" = 4 ] || fail "$name seed $seed defended is not won"
            fi
        done
    done
done
exit $failed
