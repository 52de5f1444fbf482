#!/bin/sh
# Writes the sample dungeons the local web service publishes into a new data
# folder: story dungeons of the data set under Japanese file names, and the
# tests' battle fixture and sample player dungeon under ASCII ones. Each is
# checked with the game's own load check before it is kept.
#   make_seed.sh LE7 DG DATAF_LE7 SOURCE_DIR OUT_DIR
set -eu
le7=$1 dg=$2 archive=$3 src=$4 out=$5
work="$out.new"
rm -rf "$work"
mkdir -p "$work"
story() {  # archive entry, file name
  "$le7" cat "$archive" "DATAF\\$1" >"$work/$2"
}
story dg005N.DG "炎の迷宮.dg"
story dg006N.DG "三匹の蛇.dg"
story dg007N.DG "氷の迷宮.dg"
story dg008N.DG "石の迷宮.dg"
cp "$src/tests/fixtures/battle/ten_invaders_rooms.DG" "$work/ten_invaders_rooms.dg"
cp "$src/tests/fixtures/player_files/sample.DG" "$work/Sample-Dungeon.dg"
for f in "$work"/*; do
  "$dg" check "$f" >/dev/null
done
rm -rf "$out"
mv "$work" "$out"
