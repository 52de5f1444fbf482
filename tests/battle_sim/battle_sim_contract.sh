#!/bin/sh
# battle_sim_contract.sh BATTLE_SIM FIXTURES: runs battle-sim on the fixture
# dungeons and checks its lines, that they repeat, and its refusals.
sim="$1"
fixtures="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL $1"
    failed=1
}

# A run: its standard output, error output and status in $work/NAME.*
run() {
    name=$1
    shift
    "$sim" "$@" >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
}

status() { cat "$work/$1.status"; }

# The lines: "tick=T hash=H" for T = K, 2K, ..., then one "result=R tick=T score=S".
well_formed() {
    every=$2
    awk -v every="$every" '
        /^tick=[0-9]+ hash=[0-9a-f]+$/ {
            split($1, t, "="); split($2, h, "="); n++
            if (t[2] != n * every || length(h[2]) != 16 || done) bad = 1
            next
        }
        /^result=[0-4] tick=[0-9]+ score=[0-9]+$/ { if (done) bad = 1; done = 1; next }
        { bad = 1 }
        END { exit (bad || !done) }' "$work/$1.out"
}

dungeon="$fixtures/ten_invaders_rooms.DG"
orders="$fixtures/queen_orders.txt"

run help --help
[ "$(status help)" = 0 ] && grep -q "walk DIR" "$work/help.out" || fail "--help shows the input format"

run first "$dungeon" --seed 7 --hash-every 50
run second "$dungeon" --seed 7 --hash-every 50
[ "$(status first)" = 0 ] || { fail "a run ends with 0"; cat "$work/first.err"; }
well_formed first 50 || { fail "lines of a run"; cat "$work/first.out"; }
cmp -s "$work/first.out" "$work/second.out" || fail "the same seed prints the same lines"
tail -n 1 "$work/first.out" | grep -q '^result=[1-4] ' || fail "the battle ends with a result"

run other "$dungeon" --seed 8 --hash-every 50
well_formed other 50 || fail "lines of another seed"

run steered "$dungeon" --seed 7 --input "$orders" --hash-every 25
run steered2 "$dungeon" --seed 7 --input "$orders" --hash-every 25
well_formed steered 25 || { fail "lines of a run with orders"; cat "$work/steered.err"; }
cmp -s "$work/steered.out" "$work/steered2.out" || fail "the same orders print the same lines"
run unsteered "$dungeon" --seed 7 --hash-every 25
cmp -s "$work/unsteered.out" "$work/steered.out" && fail "the queen's orders change the battle"

run short "$dungeon" --seed 7 --ticks 30 --hash-every 10
[ "$(tail -n 1 "$work/short.out")" = "result=0 tick=30 score=0" ] || fail "--ticks stops a running battle"
[ "$(grep -c '^tick=' "$work/short.out")" = 3 ] || fail "--hash-every 10 over 30 ticks"
run long "$dungeon" --seed 7 --hash-every 10
[ "$(head -n 3 "$work/short.out")" = "$(head -n 3 "$work/long.out")" ] || fail "a shorter run prints the same first lines"
[ "$(tail -n 1 "$work/long.out")" = "$(tail -n 1 "$work/first.out")" ] || fail "the hash lines do not change the battle"

# The battles themselves: the lines of eight seeds and of one run with orders
# are kept beside the dungeon, so that work on speed cannot change a result
# unnoticed. A change of the game's rules writes them anew (the same loop
# into ten_invaders_rooms.lines) and says why in its commit.
for seed in 1 2 3 4 5 6 7 8; do
    echo "seed=$seed"
    "$sim" "$dungeon" --seed $seed --hash-every 10
done >"$work/kept.out"
echo "seed=7 input=queen_orders.txt" >>"$work/kept.out"
"$sim" "$dungeon" --seed 7 --input "$orders" --hash-every 10 >>"$work/kept.out"
cmp -s "$work/kept.out" "$fixtures/ten_invaders_rooms.lines" ||
    { fail "the battles' lines differ from ten_invaders_rooms.lines"; diff "$fixtures/ten_invaders_rooms.lines" "$work/kept.out" | head -n 5; }

run silent "$dungeon" --seed 7 --ticks 30 --hash-every 0
[ "$(cat "$work/silent.out")" = "result=0 tick=30 score=0" ] || fail "--hash-every 0 prints the result only"

head -c 3000 /dev/urandom >"$work/noise.DG"
run noise "$work/noise.DG" --seed 1
[ "$(status noise)" = 1 ] && [ ! -s "$work/noise.out" ] && [ "$(grep -c . "$work/noise.err")" = 1 ] ||
    fail "a file that is no dungeon is refused with one line"
run missing "$work/none.DG" --seed 1
[ "$(status missing)" = 1 ] && [ "$(grep -c . "$work/missing.err")" = 1 ] || fail "a missing file is refused"

printf '1 walk up\n5 fly away\n' >"$work/bad.txt"
run badinput "$dungeon" --seed 1 --input "$work/bad.txt"
[ "$(status badinput)" = 1 ] && grep -q "line 2" "$work/badinput.err" || fail "an order it cannot read is refused"

run noseed "$dungeon"
[ "$(status noseed)" = 1 ] || fail "the seed is required"

exit $failed
