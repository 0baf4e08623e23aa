#!/bin/bash
# Times a pass1 checking run against the syntax-only runs of gcc, clang and
# sparse on the same generated C input, in one run: the tools alternate,
# each is timed RUNS times, and the medians, the ratios to pass1 and the
# peak memory (maximum resident set) are printed.
#
#   bench/check_bench.sh [pass1 binary] [kind] [scale] [runs]
#
# REPEAT=n in the environment times n back-to-back runs of each tool as one
# sample (for small inputs, where one run is below the timer's resolution);
# REPEAT=auto takes as many as make the fastest tool's sample last a second.
#
# kind: decl  thousands of structs, unions, enums, typedefs, prototypes and
#             global definitions
#       expr  long initializer tables, deeply nested arithmetic, many casts
#       calls function bodies full of calls: printf, fprintf and sprintf with
#             format strings of every conversion, calls of prototyped
#             functions whose arguments convert, calls without prototype
#       body  thousands of functions with loops, switches, nested blocks,
#             gotos and calls
#       FILE  an existing C file (a path with a '/'), e.g. a corpus file
#             preprocessed beforehand; the DOS keywords are defined away for
#             the other tools
# scale multiplies the amount of generated text (default 5: about 120 000
# lines).  Tools that are not installed are skipped.
set -euo pipefail
PASS1=$(realpath "${1:-build/pass1/pass1}")
KIND=${2:-decl}
SCALE=${3:-5}
RUNS=${4:-7}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

if [[ $KIND == */* ]]; then cp "$KIND" input.c; else
python3 - "$KIND" "$SCALE" > input.c <<'PY'
import sys
kind, scale = sys.argv[1], int(sys.argv[2])
out = []
w = out.append
if kind == "decl":
    for i in range(2000 * scale):
        w(f"struct s{i} {{ int a; long b; char name[{i % 31 + 1}]; struct s{i} *next; unsigned f1 : 3, f2 : 5; }};")
        w(f"union u{i} {{ int i; long l; char c[4]; struct s{i} *p; }};")
        w(f"enum e{i} {{ E{i}_A, E{i}_B = {i % 100}, E{i}_C, E{i}_D = E{i}_B + 4 }};")
        w(f"typedef struct s{i} S{i}_t;")
        w(f"typedef int (*handler{i}_t)(S{i}_t *, const char *, unsigned long);")
        w(f"extern int func{i}(S{i}_t *self, union u{i} value, enum e{i} kind, const char *fmt, ...);")
        w(f"static long table{i}[{i % 17 + 2}][4];")
        w(f"int global{i} = {i};")
        w(f"char *names{i}[] = {{ \"one\", \"two\", \"three\" }};")
        w(f"extern handler{i}_t handlers{i}[8];")
        w(f"unsigned long counter{i}(void);")
        w(f"int use{i}(void) {{ return global{i} + (int)table{i}[0][1]; }}")
elif kind == "expr":
    n = 400 * scale
    for t in range(n):
        w(f"int tab{t}[] = {{")
        for r in range(8):
            w("    " + ", ".join(f"({c} * {r} + {t}) % 97 - (({c} << 2) | {r})" for c in range(8)) + ",")
        w("};")
    for t in range(n):
        depth = 12
        e = "x"
        for d in range(depth):
            e = f"((({e}) + {d}) * (y - {d}) / ({d} + 1) ^ (long)(short)(char)({e} & {d}))" if d < 3 else f"(({e}) + (long)(unsigned)({d} * y))"
        w(f"long calc{t}(long x, long y) {{ return {e}; }}")
        w(f"double conv{t}(int i, long l) {{ return (double)(float)(long)(unsigned char)(i + l) * 1.5 + (double)l / 3.0; }}")
elif kind == "calls":
    w("typedef struct file FILE; extern FILE *out;")
    w("int printf(const char *fmt, ...); int fprintf(FILE *fp, const char *fmt, ...);")
    w("int sprintf(char *buf, const char *fmt, ...); void exit(int status);")
    for t in range(400 * scale):
        w(f"long mix{t}(int a, long b, char *s, double d, unsigned u);")
        w(f"int show{t}(int i, long l, char *s, double d, short h, unsigned u)")
        w("{")
        w("    char buf[64];")
        for r in range(4):
            w(f'    printf("%d %ld %s %5.2f %hd %u %x %c %%\\n", i, l, s, d, h, u, i + {r}, \'c\');')
            w(f'    fprintf(out, "%-8s|%08lx|%*d|%.*s|%e|%p\\n", s, l, i, {r}, i, s, d, (void *)s);')
            w(f'    sprintf(buf, "%i/%o/%X/%g/%lu/%n", i, u, i, d, (unsigned long)l, &i);')
            w(f"    l += mix{t}(i, l, s, d, u) + mix{t}(h, i, buf, l, i);")
            w(f"    undeclared{t % 50}(i, l, s);")
        w("    if (l < 0) exit(1);")
        w("    return i;")
        w("}")
elif kind == "body":
    w("extern int printf(const char *, ...);")
    w("int g, arr[16];")
    w("struct node { int key; struct node *next; };")
    for i in range(600 * scale):
        w(f"static int helper{i}(int v) {{ return v * {i % 7 + 1} + g; }}")
        w(f"int body{i}(int a, int b, struct node *list)")
        w("{")
        w("    int i, s = 0, n;")
        w("    struct node *p;")
        w("    for (i = 0; i < a; i++) {")
        w("        if (i & 1) { s += arr[i & 15]; } else if (i % 3 == 0) { s -= b; } else { s ^= i; }")
        w("        while (s > 1000) { s /= 2; if (s == 7) break; }")
        w("    }")
        w("    for (p = list, n = 0; p; p = p->next) {")
        w("        if (p->key == b) { n++; continue; }")
        w("        { int t = p->key * 2; s += t; }")
        w("    }")
        w("    switch (a) {")
        for c in range(8):
            w(f"    case {c}: s += helper{i}({c}); break;")
        w("    default: { int t = s * 2; s = t + g; } break;")
        w("    }")
        w("    do { s--; if (s < -100) goto out; } while (s > 50);")
        w(f"    printf(\"%d %d\\n\", s, n);")
        w("out:")
        w("    return s + n;")
        w("}")
else:
    sys.exit("kind must be decl, expr, calls, body or a file")
print("\n".join(out))
PY
fi
echo "input: $KIND, $(wc -l < input.c) lines, $(( $(wc -c < input.c) / 1024 )) KiB"

tools=(pass1)
command -v gcc >/dev/null && tools+=(gcc)
command -v clang >/dev/null && tools+=(clang)
command -v sparse >/dev/null && tools+=(sparse)

run_tool() {
    case $1 in
        pass1) "$PASS1" '~conf~' 1 input.c -Z -e0 -w0 >/dev/null 2>&1 || true ;;
        gcc) gcc -fsyntax-only -std=gnu89 -w $DOS_WORDS input.c >/dev/null 2>&1 || true ;;
        clang) clang -fsyntax-only -std=gnu89 -w $DOS_WORDS input.c >/dev/null 2>&1 || true ;;
        sparse) sparse $DOS_WORDS input.c >/dev/null 2>&1 || true ;;
    esac
}
DOS_WORDS=""
for k in far near huge cdecl pascal interrupt _far _near _huge _cdecl _pascal _interrupt _seg; do
    DOS_WORDS+=" -D$k="
done
export -f run_tool
export PASS1 DOS_WORDS

for t in "${tools[@]}"; do run_tool "$t"; done   # warm the caches
if [[ ${REPEAT:-1} == auto ]]; then
    fastest=""
    for t in "${tools[@]}"; do
        start=$(date +%s%N)
        for ((i = 0; i < 5; i++)); do run_tool "$t"; done
        ns=$(( ($(date +%s%N) - start) / 5 ))
        [[ -z $fastest || $ns -lt $fastest ]] && fastest=$ns
    done
    REPEAT=$(( (1000000000 + fastest - 1) / (fastest > 0 ? fastest : 1) ))
    echo "each sample: $REPEAT runs in a row"
fi
for ((r = 0; r < RUNS; r++)); do
    for t in "${tools[@]}"; do
        /usr/bin/time -f "%e %U %S %M" -o time.out bash -c "for ((i = 0; i < ${REPEAT:-1}; i++)); do run_tool $t; done"
        echo "$t $(cat time.out)" >> times.txt
    done
done

python3 - <<'PY'
import statistics
rows = {}
for line in open("times.txt"):
    t, sec, user, system, kb = line.split()
    rows.setdefault(t, []).append((float(sec), float(user) + float(system), int(kb)))
def median(t, k):
    return statistics.median(r[k] for r in rows[t])
base, base_cpu = median("pass1", 0), median("pass1", 1)
peers = [t for t in rows if t != "pass1"]
print(f"{'tool':8} {'median s':>9} {'ratio':>7} {'cpu s':>8} {'cpu ratio':>9} {'peak MB':>8}")
for t in rows:
    m, c = median(t, 0), median(t, 1)
    print(f"{t:8} {m:9.3f} {m / base if base else 0:7.2f} {c:8.3f} {c / base_cpu if base_cpu else 0:9.2f} "
          f"{max(r[2] for r in rows[t]) / 1024:8.1f}")
if peers:
    fastest = min(peers, key=lambda t: median(t, 0))
    fastest_cpu = min(peers, key=lambda t: median(t, 1))
    def ratio(a, b):
        return f"{a / b:.2f}" if b else "n/a"
    print(f"pass1 / fastest peer: {ratio(base, median(fastest, 0))} in wall time, "
          f"{ratio(base_cpu, median(fastest_cpu, 1))} in CPU time")
PY
