#!/usr/bin/env python3
"""How nerak scales with jobs, and what the front end itself costs.

    bench/nerak_bench.py [BUILD_DIR] [RUNS]      (defaults: build, 5)

Two programs: the shared corpus's FreeDOS kernel (every kernel* project of
corpus/projects.tsv, given to nerak as a compile_commands.json with each
project's directory and flags) and a generated program of 2000 files that
share a header of macros and prototypes.  For each, three commands run in
turn, RUNS times, alternating so that the load of the shared machine falls
on all of them alike:

  nerak -j1        one pass1 at a time
  nerak -jN        N = the number of processors
  plain            the same pass1 commands started one after another from
                   this script (posix_spawn, each run appending its module
                   to one record file with -sa), then pass2: the passes'
                   own cost with the least front end there can be

and the medians give the speed-up (-j1 / -jN) and the front end's overhead
in wall time ((-j1 - plain) / -j1), in CPU time (nerak with its passes,
less the passes alone, over the whole), and as nerak's own CPU time (its
process alone, read from /proc before it is reaped) over the run's.  The outputs are checked too: -j1 and -jN must be
byte for byte the same, and equal to the per-file passes' lines.
The corpus is found at $CORPUS, else ../shared/corpus beside the work tree.
"""

import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
NERAK = os.path.join(BUILD, "nerak", "nerak")
PASS1 = os.path.join(BUILD, "pass1", "pass1")
PASS2 = os.path.join(BUILD, "pass2", "pass2")
JOBS = len(os.sched_getaffinity(0))
# The configuration nerak hands on from the build tree: the bundled one.
BUNDLED = os.path.join(BUILD, "nerakstd.cfg")
CONF = "~conf~" + (BUNDLED if os.path.isfile(BUNDLED) else "")


def corpus_dir():
    for d in (os.environ.get("CORPUS", ""), os.path.join(HERE, "..", "..", "shared", "corpus"),
              "/work/shared/corpus"):
        if d and os.path.isfile(os.path.join(d, "projects.tsv")):
            return os.path.abspath(d)
    return None


def kernel_units(corpus):
    """(directory, file, flags) of every file of the kernel* projects."""
    units = []
    with open(os.path.join(corpus, "projects.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, d, flags, globs = line.rstrip("\n").split("\t")[:4]
            if not name.startswith("kernel"):
                continue
            d = os.path.join(corpus, "trees", d)
            flags = [] if flags == "-" else flags.split()
            for g in globs.split():
                for path in sorted(glob.glob(os.path.join(d, g))):
                    units.append((d, os.path.relpath(path, d), flags))
    return units


HEADER = "".join(f"#define M{i}(a, b) ((a) * {i} + (b))\nint proto{i}(int, long);\n" for i in range(200))


def generated_units(work, count=2000):
    src = os.path.join(work, "gen")
    os.makedirs(os.path.join(src, "include"))
    with open(os.path.join(src, "include", "common.h"), "w") as f:
        f.write("#ifndef COMMON_H\n#define COMMON_H\n" + HEADER + "#endif\n")
    units = []
    for n in range(count):
        name = f"m{n:04d}.c"
        with open(os.path.join(src, name), "w") as f:
            f.write(f'#include "common.h"\n#include <stdio.h>\n\n'
                    f"static int helper{n}(int x)\n{{\n    return M{n % 200}(x, {n});\n}}\n\n"
                    f"int func{n}(int a)\n{{\n    int i, s = 0;\n"
                    f"    for (i = 0; i < a; i++)\n        s += helper{n}(i);\n    return s;\n}}\n")
        units.append((src, name, ["-Iinclude"]))
    return units


def write_database(units, path):
    with open(path, "w") as f:
        json.dump([{"directory": d, "file": name, "arguments": ["cc"] + flags + ["-c", name]}
                   for d, name, flags in units], f)


TICK = os.sysconf("SC_CLK_TCK")
PLAIN_OWN = []  # this script's own CPU time in each plain run


def spawn_wait(cmd, cwd, out, own=None):
    """Runs cmd with standard output appended to out; (wall, cpu) seconds,
    cpu with the processes it waited for.  With own (a list), the process's
    own CPU time without them is appended to it: read from /proc while the
    ended process is not yet reaped."""
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
    null = os.open(os.devnull, os.O_RDWR)
    os.chdir(cwd)
    start = time.perf_counter()
    pid = os.posix_spawn(cmd[0], cmd, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, fd, 1),
                                       (os.POSIX_SPAWN_DUP2, null, 2)])
    if own is not None:
        os.waitid(os.P_PID, pid, os.WEXITED | os.WNOWAIT)
        try:  # nanoseconds on the processor; the clock-tick figures are coarse
            with open(f"/proc/{pid}/schedstat") as f:
                own.append(int(f.read().split()[0]) / 1e9)
        except OSError:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            own.append((int(fields[11]) + int(fields[12])) / TICK)  # utime, stime
    _, status, ru = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(fd)
    os.close(null)
    return wall, ru.ru_utime + ru.ru_stime


def run_plain(units, work):
    """The least front end there can be: pass1 on each file in turn, every
    run appending its module to one record file, then pass2.  Returns the
    wall time, the passes' CPU time and their output."""
    rec, out = os.path.join(work, "plain.rec"), os.path.join(work, "plain.out")
    for f in (rec, out):
        if os.path.exists(f):
            os.unlink(f)
    start = time.perf_counter()
    self_start = os.times()
    cpu = 0.0
    for n, (d, name, flags) in enumerate(units, 1):
        source = os.path.normpath(os.path.join(d, name))
        cpu += spawn_wait([PASS1, CONF, str(n), source, "-Z", "-sa" + rec] + flags, d, out)[1]
    cpu += spawn_wait([PASS2, CONF, rec, "-Z"], work, out)[1]
    wall = time.perf_counter() - start
    self_end = os.times()
    PLAIN_OWN.append(self_end.user - self_start.user + self_end.system - self_start.system)
    with open(out, "rb") as f:
        return wall, cpu, f.read().replace(b"\r\n", b"\n")


def run_nerak(args, work, own):
    out = os.path.join(work, "nerak.out")
    if os.path.exists(out):
        os.unlink(out)
    wall, cpu = spawn_wait([NERAK] + args, work, out, own)
    with open(out, "rb") as f:
        return wall, cpu, f.read()


def bench(label, units, work):
    db = os.path.join(work, label + ".json")
    write_database(units, db)
    own = []
    commands = {
        "nerak -j1": lambda: run_nerak(["-j1", "--compile-commands", db], work, own),
        f"nerak -j{JOBS}": lambda: run_nerak([f"-j{JOBS}", "--compile-commands", db], work, []),
        "plain": lambda: run_plain(units, work),
    }
    times = {k: [] for k in commands}
    cpus = {k: [] for k in commands}
    outputs = {}
    for _ in range(RUNS):
        for k, run in commands.items():
            wall, cpu, outputs[k] = run()
            times[k].append(wall)
            cpus[k].append(cpu)
    j1, jn, plain = (statistics.median(times[k]) for k in commands)
    cpu_nerak, cpu_plain = statistics.median(cpus["nerak -j1"]), statistics.median(cpus["plain"])
    same_jobs = outputs["nerak -j1"] == outputs[f"nerak -j{JOBS}"]
    same_passes = outputs["nerak -j1"] == outputs["plain"]
    print(f"{label}: {len(units)} files, medians of {RUNS} alternating runs")
    for k in commands:
        print(f"  {k:12s} wall {statistics.median(times[k]):8.3f} s   cpu {statistics.median(cpus[k]):8.3f} s")
    print(f"  speed-up -j1 / -j{JOBS}: {j1 / jn:.2f}")
    print(f"  front-end overhead, wall (-j1 - plain) / -j1: {100 * (j1 - plain) / j1:+.1f} %")
    print(f"  front-end overhead, cpu (nerak and its passes - the passes alone) / total: "
          f"{100 * (cpu_nerak - cpu_plain) / cpu_nerak:+.1f} %")
    print(f"  nerak's own cpu time / the run's, -j1: {100 * statistics.median(own) / cpu_nerak:.1f} %"
          f" (the plain loop's own: {100 * statistics.median(PLAIN_OWN) / cpu_plain:.1f} %)")
    PLAIN_OWN.clear()
    print(f"  same output for -j1 and -j{JOBS}: {same_jobs}; same findings as the per-file passes: {same_passes}")


def main():
    for prog in (NERAK, PASS1, PASS2):
        if not os.access(prog, os.X_OK):
            sys.exit(f"no {prog}; build first")
    work = tempfile.mkdtemp(prefix="nerak-bench-")
    try:
        corpus = corpus_dir()
        if corpus:
            bench("kernel", kernel_units(corpus), work)
        else:
            print("kernel: no corpus found (set CORPUS)")
        bench("generated", generated_units(work), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
