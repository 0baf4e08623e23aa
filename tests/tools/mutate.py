#!/usr/bin/env python3
"""Mutation check of the test suite: how many realistic bugs the tests catch.

  tests/tools/mutate.py [--count N] [--seed S] [--build DIR] [--jobs J]
                        [--timeout SECONDS] [--list] FOLDER_OR_FILE...

Makes N random single-point mutants of the C++ sources under the given
folders (or files), one at a time: a comparison or logical operator turned
into its neighbour, a bound moved by one, a condition dropped or forced, an
arithmetic operator swapped, a constant 0/1 flipped, a statement removed.
For each it rebuilds the build tree DIR (default build-mutate, configured
with tests on when it does not exist) and runs ctest there; a mutant is
killed when the build still works and some test fails, and survives when
every test passes.  Mutants that do not compile are replaced by others.
The source file is restored after each mutant, also on Ctrl-C.

Prints the score (killed / compiled mutants) and every survivor with its
file, line and change, so that a developer can write the test that would
have caught it or judge it equivalent.  A tool for developers, not part of
ctest: it runs the whole suite once per mutant.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (name, pattern, replacement): each match of the pattern on a code line is
# one possible mutant.  Patterns avoid templates, includes and shifts.
MUTATIONS = [
    ("<= to <", r"(?<![<>=!])<=(?!=)", "<"),
    ("< to <=", r"(?<![<>=!-])<(?![<=])(?=\s)", "<="),
    (">= to >", r"(?<![<>=!])>=(?!=)", ">"),
    ("> to >=", r"(?<![<>=!-])>(?![>=])(?=\s)", ">="),
    ("== to !=", r"(?<![<>=!])==(?!=)", "!="),
    ("!= to ==", r"!=", "=="),
    ("&& to ||", r"&&", "||"),
    ("|| to &&", r"\|\|", "&&"),
    ("+ 1 to - 1", r"\+ 1\b", "- 1"),
    ("- 1 to + 1", r"(?<=\s)- 1\b", "+ 1"),
    ("+ to -", r"(?<=\w) \+ (?=\w)", " - "),
    ("true to false", r"\btrue\b", "false"),
    ("false to true", r"\bfalse\b", "true"),
    ("return 0 to return 1", r"\breturn 0;", "return 1;"),
    ("return 1 to return 0", r"\breturn 1;", "return 0;"),
    ("drop negation", r"(?<=\()!(?=[\w(])", ""),
    ("condition forced false", r"\bif \(", "if (false && "),
    ("condition forced true", r"\bif \(", "if (true || "),
    ("break dropped", r"^\s*break;\s*$", ""),
    ("++ to --", r"\+\+", "--"),
]


def code_part(line):
    """The line without a // comment and outside string literals roughly."""
    i = line.find("//")
    return line if i < 0 else line[:i]


def candidates(path):
    out = []
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    in_block_comment = False
    for n, line in enumerate(lines):
        s = line.strip()
        if in_block_comment:
            if "*/" in s:
                in_block_comment = False
            continue
        if s.startswith("/*"):
            in_block_comment = "*/" not in s
            continue
        if not s or s.startswith("#") or s.startswith("//") or s.startswith("*") or '"' in s:
            continue
        if "static_assert" in s or "template" in s or "#include" in s:
            continue
        code = code_part(line)
        for name, pat, rep in MUTATIONS:
            flags = re.M if pat.startswith("^") else 0
            for m in re.finditer(pat, code, flags):
                out.append((path, n, m.start(), m.end(), rep, name))
    return out


def sources(targets):
    files = []
    for t in targets:
        t = os.path.join(ROOT, t) if not os.path.isabs(t) else t
        if os.path.isfile(t):
            files.append(t)
            continue
        for d, _, names in os.walk(t):
            for n in sorted(names):
                if n.endswith(".cpp"):
                    files.append(os.path.join(d, n))
    return sorted(set(files))


def apply(mutant):
    path, n, a, b, rep, _ = mutant
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.splitlines(keepends=True)
    line = lines[n]
    lines[n] = line[:a] + rep + line[b:]
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(lines))
    return text, line.rstrip("\n"), lines[n].rstrip("\n")


def run(cmd, timeout):
    try:
        return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("targets", nargs="+")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-mutate"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=600)
    ap.add_argument("--list", action="store_true", help="print the candidate count per file and stop")
    args = ap.parse_args()

    files = sources(args.targets)
    pool = [c for f in files for c in candidates(f)]
    if args.list:
        for f in files:
            print("%6d %s" % (sum(1 for c in pool if c[0] == f), os.path.relpath(f, ROOT)))
        print("%6d candidates" % len(pool))
        return 0
    if not pool:
        print("no mutation sites in", args.targets)
        return 1
    rng = random.Random(args.seed)
    rng.shuffle(pool)

    if not os.path.exists(os.path.join(args.build, "CMakeCache.txt")):
        if run(["cmake", "-S", ROOT, "-B", args.build, "-DNERAK_TESTS=ON"], args.timeout) != 0:
            print("cannot configure", args.build)
            return 1
    build = ["cmake", "--build", args.build, "-j", str(args.jobs)]
    test = ["ctest", "--test-dir", args.build, "-j", str(args.jobs), "--stop-on-failure",
            "--timeout", "300"]
    if run(build, args.timeout) != 0 or run(test, args.timeout) != 0:
        print("the unmutated tree does not build or pass its tests in", args.build)
        return 1

    killed, survivors, tried = 0, [], 0
    start = time.time()
    for mutant in pool:
        if tried >= args.count:
            break
        original, before, after = apply(mutant)
        try:
            if run(build, args.timeout) != 0:
                continue
            tried += 1
            rc = run(test, args.timeout)
        finally:
            with open(mutant[0], "w", encoding="utf-8") as f:
                f.write(original)
        where = "%s:%d" % (os.path.relpath(mutant[0], ROOT), mutant[1] + 1)
        if rc == 0:
            survivors.append((where, mutant[5], before.strip(), after.strip()))
            status = "SURVIVED"
        else:
            killed += 1
            status = "killed"
        print("%3d %-8s %s (%s)" % (tried, status, where, mutant[5]), flush=True)
    run(build, args.timeout)  # leave the build matching the restored sources

    print("\nscore: %d of %d mutants killed (%.0f%%) in %.0f s" %
          (killed, tried, 100.0 * killed / max(tried, 1), time.time() - start))
    for where, name, before, after in survivors:
        print("survivor %s (%s)\n    - %s\n    + %s" % (where, name, before, after))
    return 0


if __name__ == "__main__":
    sys.exit(main())
