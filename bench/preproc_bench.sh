#!/bin/bash
# Times `pass1 -E` against `gcc -E` on one generated C input, of one of
# two kinds:
#   macro  (the default) macro-heavy: nested includes, object- and
#          function-like macros with stringizing and pasting, long
#          comments, continuation lines, conditional groups;
#   plain  ordinary code without macros: function bodies with loops,
#          switches, calls, comments and strings, in one file of about the
#          same size.
#
# pass1 and gcc alternate through bench/compare.py (medians, ratio, peak
# memory, CPU time); pass1's throughput in MB/s of input follows, of wall
# time and of CPU time.  770000 lines per file make about 110 MB of source.
#
#   bench/preproc_bench.sh [pass1 binary] [lines per file] [runs] [kind]
set -euo pipefail
PASS1=${1:-build/pass1/pass1}
LINES=${2:-8000}
RUNS=${3:-5}
KIND=${4:-macro}
PASS1=$(realpath "$PASS1")
COMPARE=$(realpath "$(dirname "$0")/compare.py")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

if [[ $KIND == plain ]]; then
python3 - "$LINES" <<'PY'
import sys
# About as many bytes as the macro kind reads for the same line count.
target = int(sys.argv[1]) * 156
out = ["extern int printf(const char *, ...);", "struct node { int key; struct node *next; };", "int g, arr[16];"]
size, i = 0, 0
while size < target:
    f = [f"/* body {i}: walks the list and sums what it finds */",
         f"static int helper{i}(int v) {{ return v * {i % 9 + 1} + g; }}",
         f"int body{i}(int a, int b, struct node *list)",
         "{",
         "    int i, s = 0, n;",
         "    struct node *p;",
         "    for (i = 0; i < a; i++) {",
         "        if (i & 1) { s += arr[i & 15]; } else if (i % 3 == 0) { s -= b; } else { s ^= i; }",
         "        while (s > 1000) { s /= 2; if (s == 7) break; }",
         "    }",
         "    for (p = list, n = 0; p; p = p->next) {",
         "        if (p->key == b) { n++; continue; }  // counted",
         "        { int t = p->key * 2; s += t; }",
         "    }",
         "    switch (a) {"]
    f += [f"    case {k}: s += helper{i}({k}); break;" for k in range(6)]
    f += ["    default: { int t = s * 2; s = t + g; } break;",
          "    }",
          f"    printf(\"%d %d in body {i}\\n\", s, n);",
          "    return s + n;",
          "}"]
    text = "\n".join(f) + "\n"
    out.append(text)
    size += len(text)
    i += 1
open("main.c", "w").write("\n".join(out) + "\n")
open("common.h", "w").write("")
open("middle.h", "w").write("")
open("inner.h", "w").write("")
PY
else
python3 - "$LINES" <<'PY'
import sys
lines = int(sys.argv[1])
def body(tag, n):
    out = []
    for i in range(n):
        k = i % 12
        if k == 0:
            out.append(f"/* {tag} block {i}: a comment that runs over")
            out.append(" * several lines, with some words in it, /* nested opener,")
            out.append(" * and \"quotes\" and 'apostrophes' that mean nothing here */")
        elif k == 1:
            out.append(f"int {tag}_v{i} = ADD(MUL({i}, 3), SQR(x{i % 7}));")
        elif k == 2:
            out.append(f"const char* {tag}_s{i} = STR(value {i} + \"x\");")
        elif k == 3:
            out.append(f"int CAT({tag}_p, {i}) = CAT3(a, {i}, b) + MAX(LIMIT, {i});")
        elif k == 4:
            out.append(f"#define {tag.upper()}_M{i} (ADD({i}, \\")
            out.append(f"        {i + 1}))")
        elif k == 5:
            out.append(f"long {tag}_l{i} = {tag.upper()}_M{i - 1} * CLAMP(y, 0, {i}); // trailing {i}")
        elif k == 6:
            out.append(f"#if defined(FEATURE_{(i // 12) % 3}) && !defined(NOPE)")
            out.append(f"double {tag}_d{i} = 1.5e+3 * 0x{i:x}UL;")
            out.append("#else")
            out.append(f"double {tag}_d{i} = 2.0;")
            out.append("#endif")
        elif k == 7:
            out.append(f"static void {tag}_f{i}(int a, int b) {{ CALL3(g, a, b, {i}); }}")
        elif k == 8:
            out.append(f"char {tag}_c{i}[] = \"string with // not a comment and /* nor this */ {i}\";")
        elif k == 9:
            out.append(f"int {tag}_w{i} = WRAP(ADD(1, 2), MUL(3, 4), SQR({i}));")
        elif k == 10:
            out.append(f"#ifdef FEATURE_{(i // 12) % 4}")
            out.append(f"int {tag}_e{i} = LIMIT + VERSION;")
            out.append("#endif")
        else:
            out.append(f"int {tag}_x{i} = {i};  /* short comment */ int {tag}_y{i} = {i} + 1;")
    return "\n".join(out) + "\n"

common = """#ifndef COMMON_H
#define COMMON_H
#define ADD(a, b) ((a) + (b))
#define MUL(a, b) ((a) * (b))
#define SQR(x) MUL(x, x)
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define CLAMP(v, lo, hi) MAX(lo, ((v) < (hi) ? (v) : (hi)))
#define STR(x) #x
#define XSTR(x) STR(x)
#define CAT(a, b) a##b
#define CAT3(a, b, c) a##b##c
#define CALL3(f, a, b, c) f(a, b, c)
#define WRAP(a, b, c) { a, b, c, XSTR(a) }
#define LIMIT 100
#define VERSION 42
#define FEATURE_1 1
#define FEATURE_2 1
#endif
"""
open("common.h", "w").write(common)
open("inner.h", "w").write('#include "common.h"\n' + body("inner", lines // 4))
open("middle.h", "w").write('#include "inner.h"\n' + body("middle", lines // 2))
open("main.c", "w").write('#include "common.h"\n#include "middle.h"\n' + body("main", lines)
                          + '#include "inner.h"\n')
PY
fi

total=$(cat main.c middle.h inner.h common.h | wc -l)
# inner.h is read twice; common.h once (its guarded re-inclusions are skipped);
# the plain kind has main.c alone.
bytes=$(cat main.c middle.h inner.h inner.h common.h | wc -c)
"$PASS1" '~conf~' 1 main.c -E -w0 -e0 > out.i 2> err.txt || { echo "pass1 -E failed:"; head err.txt; exit 1; }
echo "input ($KIND): $total source lines, $bytes bytes read, $(wc -c < out.i) bytes of -E text"
python3 "$COMPARE" "$RUNS" "pass1=$PASS1 '~conf~' 1 main.c -E -w0 -e0" "gcc=gcc -E -P main.c" | tee times.txt
python3 - "$bytes" <<'PY'
import sys
bytes_read = int(sys.argv[1])
for line in open("times.txt"):
    f = line.split()
    if f[0] == "pass1" and float(f[1]) > 0 and float(f[4]) > 0:
        print("pass1 -E: %.0f MB/s of input in wall time, %.0f MB/s in CPU time"
              % (bytes_read / 1e6 / float(f[1]), bytes_read / 1e6 / float(f[4])))
PY
