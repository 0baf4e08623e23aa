#!/bin/sh
# How pass2's time grows with the size of the program it checks.
#
# Generates record files of 10^3, 10^4, 10^5 and 10^6 symbol records over
# modules of 100 records each (a header and 50 prototype lines, 50 function
# definitions and 50 uses of the next module's functions, so every name is
# defined once and used once and nothing is reported), scrambles them with
# make_records, runs pass2 on each (best of three) and prints the times and
# the ratio of each time to the one before.  Linear growth gives ratios
# near 10.
#
#     bench/pass2_scale.sh [BUILD_DIR]     (default: build)
set -eu

build=${1:-build}
prog="$build/pass2/pass2"
tool="$build/tests/make_records"
[ -x "$prog" ] || { echo "no pass2 at $prog; build first" >&2; exit 1; }
[ -x "$tool" ] || { echo "no make_records at $tool; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$prog" "$tool" "$work" <<'PY'
import os, subprocess, sys, time
prog, tool, work = sys.argv[1:4]
per_module = 100
half = per_module // 2

def generate(records, path):
    modules = records // per_module
    with open(path, "w") as f:
        for m in range(modules):
            f.write("#/* src\\mod%d.c */\n" % m)
            for k in range(half):
                f.write("#int m%d_f%d(int, char *);\n" % (m, k))
            for k in range(half):
                f.write("src\\mod%d.c,%d:m%d_f%d,32,768,0,0\n" % (m, 10 + k, m, k))
            n = (m + 1) % modules
            for k in range(half):
                f.write("src\\mod%d.c,%d:m%d_f%d,128,768,0,0\n" % (m, 100 + k, n, k))
            f.write("\n")

def run(rec):
    best = None
    for _ in range(3):
        t = time.perf_counter()
        p = subprocess.run([prog, "~conf~", rec], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - t
        if p.returncode != 0 or p.stderr:
            sys.exit("pass2 failed (%d): %s" % (p.returncode, p.stderr[:200]))
        best = elapsed if best is None else min(best, elapsed)
    return best

previous = None
print("%10s %10s %10s %8s" % ("records", "MB", "seconds", "ratio"))
for exponent in range(3, 7):
    records = 10 ** exponent
    text = os.path.join(work, "in%d.txt" % exponent)
    rec = os.path.join(work, "r%d.rec" % exponent)
    generate(records, text)
    subprocess.run([tool, text, rec], check=True)
    seconds = run(rec)
    ratio = "" if previous is None else "%8.1f" % (seconds / previous)
    print("%10d %10.1f %10.4f %8s" % (records, os.path.getsize(rec) / 1e6, seconds, ratio))
    previous = seconds
    os.remove(text)
    os.remove(rec)
PY
