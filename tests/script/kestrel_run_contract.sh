#!/bin/sh
# kestrel_run_contract.sh PROGRAM: runs kestrel-run on small program files and
# compares what it prints and its exit status.
run="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT ARGS...
check() {
    name=$1 want_status=$2 want=$3
    shift 3
    got=$("$run" "$@" 2>/dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL $name: status $status (want $want_status)"
        echo "--- got";  echo "$got"
        echo "--- want"; echo "$want"
        failed=1
    fi
}

printf 'a=5 b=a b*3 // comment\nD b;\nDb;\n' > "$work/ok.txt"
check "boxes and cells" 0 "Kestrel Language:  b
Kestrel Language: 15
a0=5
b0=15
z999=0" "$work/ok.txt" --mem a0,b0,z999

printf 'a=1 Q;\nD2;' > "$work/error.txt"
check "error stops the program" 1 "Kestrel Language: Non code (pos=2): 1Q;D2;
a0=1" "$work/error.txt" --mem a0

printf 'a1000=1' > "$work/double.txt"
check "double report" 1 "Kestrel Language: Error: Mem number [ 1000 ]
Kestrel Language: Error(pos=4): 0=1
Kestrel Language: Error(pos=4): 0=1" "$work/double.txt"

# Shift-JIS text in the program is printed as UTF-8: D"迷宮"
printf 'D"\226\300\213\173";' > "$work/sjis.txt"
check "Shift-JIS text" 0 "Kestrel Language: \"迷宮\"" "$work/sjis.txt"

printf '' > "$work/empty.txt"
check "empty program" 0 "" "$work/empty.txt"

check "missing file" 2 "Kestrel Language: Error: Not file [ $work/missing.txt ]" "$work/missing.txt"

head -c 1048577 /dev/zero | tr '\0' ' ' > "$work/big.txt"
check "file too long" 2 "Kestrel Language: Error: File size (1048577 / 1048576)" "$work/big.txt"

check "bad cell list" 2 "" "$work/ok.txt" --mem a1000
check "no file" 2 ""

exit $failed
