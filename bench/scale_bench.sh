#!/bin/sh
# How a pass1 checking run grows with the size of its input.
#
# Two series of generated files, each checked with the bundled configuration
# (BUILD_DIR/nerakstd.cfg) and -Z -e0 -w0:
#   names  one file of N distinct global names (a definition of each and a
#          use of each inside functions), N = 10^4 ... 10^MAX
#   repeat a unit of about 20 000 lines (structs, typedefs, prototypes,
#          globals, functions with loops, switches and calls, printf calls
#          through <stdio.h>) repeated 1x, 4x, 16x, 64x and 256x with every
#          identifier renamed in each copy (256x is about 100 MB)
# For each size it prints the seconds (best of RUNS), the peak resident
# memory, and the growth exponent against the size before
# (log(time ratio) / log(size ratio); linear growth gives 1.0).
#
#     bench/scale_bench.sh [BUILD_DIR] [names|repeat|both] [MAX] [RUNS]
#         defaults: build, both, 6 (names up to 10^6; repeat up to 256x), 1
#     bench/scale_bench.sh build names 7 checks 10^7 names (about 255 MB of
#         source and 2.3 GB of memory, past the first arena of the heap)
set -eu

build=$(realpath "${1:-build}")
series=${2:-both}
max=${3:-6}
runs=${4:-1}
prog="$build/pass1/pass1"
conf="$build/nerakstd.cfg"
[ -x "$prog" ] || { echo "no pass1 at $prog; build first" >&2; exit 1; }
[ -f "$conf" ] || { echo "no $conf; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$prog" "$conf" "$work" "$series" "$max" "$runs" <<'PY'
import math, os, subprocess, sys, time
prog, conf, work, series, max_exponent, runs = sys.argv[1:7]
max_exponent, runs = int(max_exponent), int(runs)


def names_file(n, path):
    """n distinct globals, each defined once and read once."""
    per_function = 50
    with open(path, "w") as f:
        for i in range(n):
            f.write("int g%d;\n" % i)
        for k in range(0, n, per_function):
            uses = " + ".join("g%d" % i for i in range(k, min(n, k + per_function)))
            f.write("int use%d(void)\n{\n    return %s;\n}\n" % (k, uses))


def unit(r):
    """About 20 000 lines; every file-scope name carries the suffix r."""
    out = []
    w = out.append
    for i in range(400):
        s = "%d_%d" % (i, r)
        w("struct node%s { int key; long weight; char tag[8]; struct node%s *next; };" % (s, s))
        w("typedef struct node%s Node%s_t;" % (s, s))
        w("enum colour%s { RED%s, GREEN%s = %d, BLUE%s };" % (s, s, s, i % 50, s))
        w("extern int lookup%s(Node%s_t *list, int key, const char *why);" % (s, s))
        w("static long total%s;" % s)
        w("int table%s[%d] = { %d, %d, %d };" % (s, i % 9 + 3, i, i + 1, i + 2))
        w("")
        w("int lookup%s(Node%s_t *list, int key, const char *why)" % (s, s))
        w("{")
        w("    Node%s_t *p;" % s)
        w("    int n = 0, i;")
        w("    for (p = list; p; p = p->next) {")
        w("        if (p->key == key) { n++; continue; }")
        w("        total%s += p->weight;" % s)
        w("    }")
        w("    for (i = 0; i < %d; i++)" % (i % 9 + 3))
        w("        n += table%s[i] * (int)(total%s & 7);" % (s, s))
        w("    switch (n & 3) {")
        w("    case 0: n += RED%s; break;" % s)
        w("    case 1: n += GREEN%s; break;" % s)
        w("    default: n -= BLUE%s; break;" % s)
        w("    }")
        w("    if (why && n > 100)")
        w('        printf("%%s: %%d %%ld\\n", why, n, total%s);' % s)
        w("    return n;")
        w("}")
        w("")
        w("long sum%s(Node%s_t *list)" % (s, s))
        w("{")
        w("    long t = 0;")
        w("    int k;")
        w("    for (k = 0; k < 4; k++) {")
        w('        t += lookup%s(list, k, "sum") + (long)strlen("sum");' % s)
        w("        while (t > 1000L) t /= 2;")
        w("    }")
        w("    do { t--; } while (t > 50);")
        w("    return t + total%s;" % s)
        w("}")
        w("")
        w("int main%s(void)" % s)
        w("{")
        w("    Node%s_t a, b;" % s)
        w("    a.key = 1; a.weight = 2L; a.next = &b;")
        w("    b.key = 2; b.weight = 3L; b.next = 0;")
        w("    return (int)sum%s(&a) + lookup%s(&b, 2, (char *)0);" % (s, s))
        w("}")
        w("")
    return "\n".join(out) + "\n"


def repeat_file(copies, path):
    with open(path, "w") as f:
        f.write("#include <stdio.h>\n#include <string.h>\n")
        for r in range(copies):
            f.write(unit(r))


def run(path):
    """Best wall time of the runs and the largest resident set in MB."""
    best, peak = None, 0.0
    for _ in range(runs):
        t = time.perf_counter()
        p = subprocess.Popen([prog, "~conf~" + conf, "1", path, "-Z", "-e0", "-w0"],
                             cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - t
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss / 1024)
    return best, peak, os.waitstatus_to_exitcode(status)


def table(title, sizes, make):
    print(title)
    print("%12s %9s %9s %9s %8s %5s" % ("size", "MB", "seconds", "exponent", "peak MB", "exit"))
    previous = None
    for size in sizes:
        path = os.path.join(work, "input.c")
        make(size, path)
        mb = os.path.getsize(path) / 1e6
        seconds, peak, code = run(path)
        growth = ""
        if previous is not None:
            growth = "%9.2f" % (math.log(seconds / previous[1]) / math.log(size / previous[0]))
        print("%12d %9.1f %9.3f %9s %8.1f %5d" % (size, mb, seconds, growth, peak, code), flush=True)
        previous = (size, seconds)
        os.remove(path)


if series in ("names", "both"):
    sizes = []
    for e in range(4, max_exponent + 1):
        sizes.append(10 ** e)
        if e < max_exponent:
            sizes.append(3 * 10 ** e)
    table("distinct names", sizes, names_file)
if series in ("repeat", "both"):
    copies = [c for c in (1, 4, 16, 64, 256) if c <= 4 ** max(0, max_exponent - 2)]
    table("copies of a 20 000-line unit", copies, repeat_file)
PY
