#!/bin/sh
# The dg tool as players and checks use it: the header listing with the title
# in UTF-8, images unpacked and packed again, every refusal listed, exit codes,
# and nothing written for a refused file.
# Usage: dg_tool.sh DG FIXTURES
set -u
dg=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
tab=$(printf '\t')

expect_exit1() {  # description, command...
  what=$1
  shift
  "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ $status = 1 ] || fail "$what: exit $status, not 1"
  [ "$(wc -l <"$work/stderr" | tr -d ' ')" = 1 ] || fail "$what: not one line on standard error"
}

# Writes the bytes (octal escapes) at an offset of a file, in place.
poke() {  # file, offset, bytes
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

# info: the header's fields and the title.
"$dg" info "$fixtures/sample.DG" >"$work/info" || fail "info exited with $?"
size=$(wc -c <"$fixtures/sample.DG" | tr -d ' ')
for line in "magic${tab}0C 0A 64" "plain size${tab}942692" "stored length${tab}$((size - 96))" "title${tab}迷宮"; do
  grep -qx "$line" "$work/info" || fail "info has no line '$line'"
done
for field in "start index" "sum A" "sum B" "random word 1" "random word 2"; do
  grep -q "^$field$tab" "$work/info" || fail "info has no $field"
done

# unpack, pack, unpack: the same image; the new file differs but checks out.
"$dg" unpack "$fixtures/sample.DG" "$work/a.img" || fail "unpack exited with $?"
[ "$(wc -c <"$work/a.img" | tr -d ' ')" = 942692 ] || fail "the image is not 942692 bytes"
"$dg" pack "$work/a.img" "$work/b.DG" || fail "pack exited with $?"
"$dg" unpack "$work/b.DG" "$work/b.img" || fail "unpack of the packed file exited with $?"
cmp -s "$work/a.img" "$work/b.img" || fail "pack and unpack give another image"
"$dg" info "$work/b.DG" | grep -qx "title${tab}迷宮" || fail "the packed file lost the title"
"$dg" check "$work/b.DG" >"$work/out" || fail "check of a packed file exited with $?"
"$dg" check "$fixtures/sample.dat" >"$work/out" || fail "check of a save file exited with $?"

# Refused files: one line and exit 1; nothing written.
cp "$fixtures/sample.DG" "$work/damaged.DG"
poke "$work/damaged.DG" 5000 '\000\377\000'
cmp -s "$fixtures/sample.DG" "$work/damaged.DG" && fail "the damaged copy is unchanged"
expect_exit1 "info of a damaged file" "$dg" info "$work/damaged.DG"
grep -q "check sums" "$work/stderr" || fail "info of a damaged file does not name the sums"
[ -s "$work/stdout" ] && fail "info of a damaged file printed fields"
expect_exit1 "unpack of a damaged file" "$dg" unpack "$work/damaged.DG" "$work/c.img"
[ -e "$work/c.img" ] && fail "unpack of a damaged file wrote an image"
expect_exit1 "check of a damaged file" "$dg" check "$work/damaged.DG"
head -c 96 "$fixtures/sample.DG" >"$work/header.DG"
expect_exit1 "info of a header alone" "$dg" info "$work/header.DG"
expect_exit1 "info of a missing file" "$dg" info "$work/none.DG"
expect_exit1 "check of a text file" sh -c "printf 'hello\n' >\"$work/t.txt\"; \"$dg\" check \"$work/t.txt\""

# The load check: info names the first refusal, unpack refuses, check lists every one.
expect_exit1 "info of a file with bad fields" "$dg" info "$fixtures/bad_fields.DG"
grep -q "dungeon type 7" "$work/stderr" || fail "info does not name the first refusal"
expect_exit1 "unpack of a file with bad fields" "$dg" unpack "$fixtures/bad_fields.DG" "$work/d.img"
[ -e "$work/d.img" ] && fail "unpack of a refused file wrote an image"
expect_exit1 "check of a DG file with bad fields" "$dg" check "$fixtures/bad_fields.DG"
grep -qx "image: dungeon type 7" "$work/stdout" || fail "check does not list the dungeon type"
grep -qx "cell (4, 5): occupant 2 is actor 6000" "$work/stdout" || fail "check does not list the occupant"
expect_exit1 "check of a save file with bad fields" "$dg" check "$fixtures/bad_fields.dat"
grep -qx "save: difficulty 9" "$work/stdout" || fail "check does not list the difficulty"
grep -qx "humans: count 200" "$work/stdout" || fail "check does not list the human count"
cp "$fixtures/sample.dat" "$work/damaged.dat"
poke "$work/damaged.dat" 40 '\000\377\000'
expect_exit1 "check of a damaged save file" "$dg" check "$work/damaged.dat"

# pack refuses images the load check refuses, and images of another size.
cp "$work/a.img" "$work/bad.img"
poke "$work/bad.img" 196 '\007'
expect_exit1_multi() {  # as expect_exit1, but the refusals come first on standard error
  what=$1
  shift
  "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ $status = 1 ] || fail "$what: exit $status, not 1"
}
expect_exit1_multi "pack of a refused image" "$dg" pack "$work/bad.img" "$work/e.DG"
grep -q "dungeon type 7" "$work/stderr" || fail "pack does not name the refusal"
[ -e "$work/e.DG" ] && fail "pack of a refused image wrote a file"
head -c 1000 "$work/a.img" >"$work/short.img"
expect_exit1 "pack of a short image" "$dg" pack "$work/short.img" "$work/f.DG"
[ -e "$work/f.DG" ] && fail "pack of a short image wrote a file"

expect_exit1 "no command" "$dg"
expect_exit1 "unknown command" "$dg" list "$fixtures/sample.DG"
expect_exit1 "pack without its output" "$dg" pack "$work/a.img"

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all dg checks passed"
