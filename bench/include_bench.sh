#!/bin/bash
# Include-heavy input: HEADERS guarded headers in two include directories,
# each included from FANOUT places, preprocessed by pass1 -E and gcc -E on
# the same files (alternating, medians, peak memory), then the system calls
# of one pass1 run counted with strace when it is installed.  One run of
# either takes some tens of milliseconds, so each timed sample runs it
# REPEAT times in a row: the times printed are for REPEAT runs.
#
#   bench/include_bench.sh [pass1 binary] [headers] [fanout] [runs] [repeat]
set -euo pipefail
PASS1=$(realpath "${1:-build/pass1/pass1}")
HEADERS=${2:-500}
FANOUT=${3:-60}
RUNS=${4:-7}
REPEAT=${5:-20}
HERE=$(dirname "$(realpath "$0")")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
mkdir -p inc1 inc2
python3 - "$HEADERS" "$FANOUT" <<'PY'
import sys
headers, fanout = int(sys.argv[1]), int(sys.argv[2])
for h in range(headers):
    with open(f"inc2/h{h}.h", "w") as f:
        f.write(f"#ifndef H{h}_H\n#define H{h}_H\n")
        for k in range(20):
            f.write(f"#define H{h}_M{k} ({k} + {h})\n")
        for k in range(30):
            f.write(f"extern int h{h}_fn{k}(int a, long b); /* declaration {k} */\n")
        f.write("#endif\n")
with open("main.c", "w") as f:
    for r in range(fanout):
        for h in range(headers):
            f.write(f"#include <h{(h * 7 + r) % headers}.h>\n")
        f.write(f"int use{r} = H{r % headers}_M1;\n")
PY
echo "input: $HEADERS headers, each included $FANOUT times ($((HEADERS * FANOUT)) includes), two -I directories"
echo "each sample: $REPEAT runs in a row"
repeated() { echo "for i in \$(seq $REPEAT); do $1; done"; }
python3 "$HERE/compare.py" "$RUNS" \
    "pass1 -E=$(repeated "$PASS1 '~conf~' 1 main.c -E -w0 -e0 -Iinc1 -Iinc2")" \
    "gcc -E=$(repeated "gcc -E -P -Iinc1 -Iinc2 main.c")"
if command -v strace >/dev/null; then
    strace -f -c -o strace.txt "$PASS1" '~conf~' 1 main.c -E -w0 -e0 -Iinc1 -Iinc2 >/dev/null 2>&1 || true
    echo "system calls of one pass1 run:"
    grep -wE "openat|open|getdents64|read|lstat|newfstatat|fstat|close|write|total" strace.txt || true
fi
