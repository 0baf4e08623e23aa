#!/bin/sh
# How pass2's time grows with the size of the program it checks.
#
# Generates record files of 10^3, 10^4, ... 10^MAX symbol records over
# modules of 100 records each (a header and 50 prototype lines, 50 function
# definitions and 50 uses of the next module's functions, so every name is
# defined once and used once and nothing is reported), scrambles them with
# make_records, runs pass2 on each (best of three) and prints the times,
# the ratio of each time to the one before (linear growth gives ratios
# near 10), the growth exponent and the peak memory.
#
#     bench/pass2_scale.sh [BUILD_DIR] [MAX]     (default: build, 6)
set -eu

build=${1:-build}
max=${2:-6}
prog="$build/pass2/pass2"
tool="$build/tests/make_records"
[ -x "$prog" ] || { echo "no pass2 at $prog; build first" >&2; exit 1; }
[ -x "$tool" ] || { echo "no make_records at $tool; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 - "$prog" "$tool" "$work" "$max" <<'PY'
import math, os, subprocess, sys, time
prog, tool, work = sys.argv[1:4]
max_exponent = int(sys.argv[4])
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
    """Best wall time of three runs and the largest resident set, in MB."""
    best = None
    peak = 0.0
    for _ in range(3):
        with open(os.path.join(work, "err.txt"), "w+") as err:
            t = time.perf_counter()
            p = subprocess.Popen([prog, "~conf~", rec], stdout=subprocess.DEVNULL, stderr=err)
            _, status, usage = os.wait4(p.pid, 0)
            elapsed = time.perf_counter() - t
            p.returncode = os.waitstatus_to_exitcode(status)
            err.seek(0)
            message = err.read()
        if p.returncode != 0 or message:
            sys.exit("pass2 failed (%d): %s" % (p.returncode, message[:200]))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss / 1024)
    return best, peak

previous = None
print("%10s %10s %10s %8s %9s %8s" % ("records", "MB", "seconds", "ratio", "exponent", "peak MB"))
for exponent in range(3, max_exponent + 1):
    records = 10 ** exponent
    text = os.path.join(work, "in%d.txt" % exponent)
    rec = os.path.join(work, "r%d.rec" % exponent)
    generate(records, text)
    subprocess.run([tool, text, rec], check=True)
    seconds, peak = run(rec)
    ratio = growth = ""
    if previous is not None:
        ratio = "%8.1f" % (seconds / previous)
        growth = "%9.2f" % math.log10(seconds / previous)
    print("%10d %10.1f %10.4f %8s %9s %8.1f" % (records, os.path.getsize(rec) / 1e6, seconds,
                                              ratio, growth, peak), flush=True)
    previous = seconds
    os.remove(text)
    os.remove(rec)
PY
