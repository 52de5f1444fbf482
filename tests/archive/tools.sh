#!/bin/sh
# The le7 and lzss tools as other checks use them: exit codes, the listing
# format, entry bytes, and the codec on standard input and output.
# Usage: tools.sh LE7 LZSS
set -u
le7=$1
lzss=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
tab=$(printf '\t')

# A tree with nested folders, an empty file, packable and unpackable data and a Japanese name.
src=$work/src
mkdir -p "$src/snd/voice" "$src/img" "$src/emptydir"
printf '170 2\r\n' >"$src/ver.txt"
: >"$src/empty.bin"
i=0
while [ $i -lt 300 ]; do printf 'the queen guards her dungeon\n'; i=$((i + 1)); done >"$src/img/title.txt"
head -c 3000 /dev/urandom >"$src/snd/noise.bin"
printf 'x' >"$src/snd/voice/v1.ogg"
printf 'kana' >"$src/迷宮.txt"

"$le7" pack "$work/a.le7" DATAF "$src" || fail "pack exited with $?"

# Files of a folder before its subfolders, each in byte order of the names.
cat >"$work/expected" <<END
DATAF\\empty.bin${tab}0${tab}stored
DATAF\\ver.txt${tab}7${tab}stored
DATAF\\迷宮.txt${tab}4${tab}stored
DATAF\\img\\title.txt${tab}8700${tab}lzss
DATAF\\snd\\noise.bin${tab}3000${tab}stored
DATAF\\snd\\voice\\v1.ogg${tab}1${tab}stored
END
"$le7" list "$work/a.le7" >"$work/listed" || fail "list exited with $?"
cmp -s "$work/expected" "$work/listed" || { fail "list output differs:"; diff "$work/expected" "$work/listed"; }

check_cat() {  # archive path, entry path, expected file
  if "$le7" cat "$1" "$2" >"$work/out"; then
    cmp -s "$work/out" "$3" || fail "cat $2 gives other bytes"
  else
    fail "cat $2 exited with $?"
  fi
}
check_cat "$work/a.le7" 'DATAF\ver.txt' "$src/ver.txt"
check_cat "$work/a.le7" 'DATAF\empty.bin' "$src/empty.bin"
check_cat "$work/a.le7" 'DATAF\img\title.txt' "$src/img/title.txt"
check_cat "$work/a.le7" 'dataf\IMG\Title.TXT' "$src/img/title.txt"
check_cat "$work/a.le7" 'DATAF\snd\noise.bin' "$src/snd/noise.bin"
check_cat "$work/a.le7" 'DATAF\snd\voice\v1.ogg' "$src/snd/voice/v1.ogg"
check_cat "$work/a.le7" 'DATAF\迷宮.txt' "$src/迷宮.txt"

expect_exit1() {  # description, command...
  what=$1
  shift
  "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ $status = 1 ] || fail "$what: exit $status, not 1"
  [ -s "$work/stderr" ] || fail "$what: no message on standard error"
}
expect_exit1 "cat of an absent entry" "$le7" cat "$work/a.le7" 'DATAF\nothing.txt'
[ -s "$work/stdout" ] && fail "cat of an absent entry wrote to standard output"
expect_exit1 "cat of a folder" "$le7" cat "$work/a.le7" 'DATAF\snd'
expect_exit1 "cat of a partial name" "$le7" cat "$work/a.le7" 'DATAF\ver.tx'
expect_exit1 "list of a missing file" "$le7" list "$work/none.le7"
printf 'not an archive at all, only text\n' >"$work/text.le7"
expect_exit1 "list of a text file" "$le7" list "$work/text.le7"
expect_exit1 "pack of a missing folder" "$le7" pack "$work/b.le7" DATAF "$work/none"
[ -e "$work/b.le7" ] && fail "a failed pack left an archive"
long=$(printf '%0300d' 0)
expect_exit1 "pack with a root name over 255 bytes" "$le7" pack "$work/b.le7" "$long" "$src"
expect_exit1 "pack without its arguments" "$le7" pack "$work/b.le7"
expect_exit1 "unknown command" "$le7" unpack "$work/a.le7"

# The same tree packs to the same bytes.
"$le7" pack "$work/c.le7" DATAF "$src" && cmp -s "$work/a.le7" "$work/c.le7" || fail "packing twice gives other bytes"

# lzss: the golden stream of "abc", round trips, and the size check of decode.
printf 'abc' | "$lzss" encode >"$work/abc.lz" || fail "encode exited with $?"
[ "$(od -An -tx1 "$work/abc.lz" | tr -d ' \n')" = "07616263" ] || fail "abc does not pack to 07 61 62 63"
for f in "$src/img/title.txt" "$src/snd/noise.bin" "$src/empty.bin" "$src/ver.txt"; do
  size=$(wc -c <"$f" | tr -d ' ')
  "$lzss" encode <"$f" >"$work/p.lz" || fail "encode of $f exited with $?"
  "$lzss" decode "$size" <"$work/p.lz" >"$work/u" || fail "decode of $f exited with $?"
  cmp -s "$f" "$work/u" || fail "round trip of $f gives other bytes"
done
size=$(wc -c <"$src/img/title.txt" | tr -d ' ')
"$lzss" encode <"$src/img/title.txt" >"$work/t.lz"
expect_exit1 "decode expecting one byte less" sh -c "\"$lzss\" decode $((size - 1)) <\"$work/t.lz\""
expect_exit1 "decode expecting one byte more" sh -c "\"$lzss\" decode $((size + 1)) <\"$work/t.lz\""
expect_exit1 "decode with a size that is not a number" "$lzss" decode 12x
expect_exit1 "decode without its size" "$lzss" decode
expect_exit1 "unknown command" "$lzss" pack

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all tool checks passed"
