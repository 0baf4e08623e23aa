#!/usr/bin/env python3
"""Mutation check of the test suite: how many realistic bugs the tests catch.

  tests/tools/mutate.py [--count N] [--seed S] [--build DIR] [--jobs J]
                        [--timeout SECONDS] [--test-timeout SECONDS] [--list]
                        [--exclude FILE:LINE]... [--equivalent LIST]
                        [--sanitized DIR] [--shard K/N] FOLDER_OR_FILE...
  tests/tools/mutate.py --recheck LOG [--build DIR] [--jobs J] ...

Makes N random single-point mutants of the C++ sources under the given
folders (or files), one at a time: a comparison or logical operator turned
into its neighbour, a bound moved by one, a condition dropped or forced, an
arithmetic operator swapped, a constant 0/1 flipped, a statement removed.
For each it rebuilds the build tree DIR (default build-mutate, configured
with tests on when it does not exist) and runs ctest there; a mutant is
killed when the build still works and some test fails, and survives when
every test passes.  Mutants that do not compile are replaced by others.
The source file is restored after each mutant, also on Ctrl-C.
Lines with a string literal, comments, preprocessor lines and lines that
only call the sanitizer build's poisoning macros or a prefetch hint are
never mutated.

Mutants known to change no behaviour (a cache that only saves time, a
bound that another limit always reaches first) are left out, so that the
score measures the tests: --exclude FILE:LINE leaves out every mutant of
one line, and the list tests/tools/mutate_equivalent.txt (--equivalent
LIST for another, --equivalent '' for none) names known ones by file,
mutation (or the text it gives the line, where a line has several sites
of one mutation) and the text of the line (and of the line above it,
where the text alone is not unique), so that an entry holds while the
line moves.  --list prints how many were left out.

--recheck LOG runs again the survivors that an earlier run printed to LOG
(a "FILE:LINE (mutation)" line followed by its "- before" and "+ after"
lines), each on the line that now reads as before, so that the tests
written for them are seen to kill them; listed equivalent ones are left
out.

With --sanitized DIR a mutant that every test of the normal build passes
is tried again in that sanitizer build (made with NERAK_SANITIZE when it
does not exist), whose reports CI counts as failures: an overrun the
normal build runs through is caught there.

--shard K/N draws only every Nth mutant of the seed's order, starting at
the Kth (1 <= K <= N), and tries COUNT/N of them: N runs of one seed in N
copies of the tree (each with its own build) share out one sample of COUNT
mutants, and their scores add up.

Prints the score (killed / compiled mutants) and every survivor with its
file, line and change, so that a developer can write the test that would
have caught it or judge it equivalent.  A tool for developers, not part of
ctest: it runs the whole suite once per mutant.
"""
import argparse
import os
import random
import re
import signal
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


# Calls that compile to nothing in the build the tests run (the poisoning
# of the sanitizer build) or that only hint the processor: a mutant of a
# line that makes one cannot change what the tests see.
NO_BEHAVIOUR = re.compile(r"\b(HEAP_POISON|HEAP_UNPOISON|RECORD_POISON|RECORD_UNPOISON|__builtin_prefetch)\s*\(")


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
        if NO_BEHAVIOUR.search(s):
            continue
        code = code_part(line)
        for name, pat, rep in MUTATIONS:
            flags = re.M if pat.startswith("^") else 0
            for m in re.finditer(pat, code, flags):
                out.append((path, n, m.start(), m.end(), rep, name))
    return out


def read_equivalent(path):
    """(file, mutation, stripped line text) triples; '*' as mutation matches all."""
    entries = set()
    if not path:
        return entries
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split(" | ", 3)
            if len(parts) < 3:
                sys.exit("%s: expected 'FILE | MUTATION | LINE TEXT [| PREVIOUS LINE]': %s" % (path, line))
            entries.add(tuple(p.strip() for p in parts) + (("",) if len(parts) == 3 else ()))
    return entries


def is_equivalent(equivalent, rel, name, text, previous, after):
    """Whether a list entry names this mutant: by its mutation's name, '*'
    for any, or '-> TEXT' for the one that makes the line read TEXT."""
    names = (name, "*", "-> " + after)
    return any((rel, n, text, p) in equivalent for n in names for p in (previous, ""))


def previous_line(texts, index):
    """The stripped text of the nearest non-blank line above index."""
    for i in range(index - 1, -1, -1):
        if texts[i].strip():
            return texts[i].strip()
    return ""


def left_out(c, excluded_lines, equivalent, texts):
    rel = os.path.relpath(c[0], ROOT)
    if (rel, c[1] + 1) in excluded_lines:
        return True
    lines = texts[c[0]]
    line = lines[c[1]]
    after = (line[:c[2]] + c[4] + line[c[3]:]).strip()
    return is_equivalent(equivalent, rel, c[5], line.strip(), previous_line(lines, c[1]), after)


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


def run(cmd, timeout, env=None):
    """The command's exit code, or "timeout".  It runs in a process group of
    its own, which is killed whole at the time limit: a mutant that hangs
    pass1 under a test or under the build leaves no process running on."""
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=env, start_new_session=True)
    try:
        return p.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timeout"
    finally:
        # The tests' own children too: a test that ctest's timeout ended may
        # leave a hanging pass1 behind it.
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()


# The sanitizer options CI runs the sanitizer build with.
SANITIZER_ENV = {"ASAN_OPTIONS": "detect_leaks=0:abort_on_error=0:exitcode=99",
                 "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=99"}


def sanitized_commands(args):
    """Build and test commands of the sanitizer build (--sanitized), or None."""
    if not args.sanitized:
        return None
    if not os.path.exists(os.path.join(args.sanitized, "CMakeCache.txt")):
        if run(["cmake", "-S", ROOT, "-B", args.sanitized, "-DCMAKE_BUILD_TYPE=Debug",
                "-DNERAK_SANITIZE=ON", "-DNERAK_TESTS=ON"], args.timeout) != 0:
            sys.exit("cannot configure " + args.sanitized)
    build = ["cmake", "--build", args.sanitized, "-j", str(args.jobs)]
    test = ["ctest", "--test-dir", args.sanitized, "-j", str(args.jobs), "--stop-on-failure",
            "--timeout", str(args.test_timeout * 3)]
    return build, test


def test_mutant(args, build, test, sanitized):
    """0 when every test passed (the mutant survived), else the failing code;
    None when the mutant does not build.  A mutant that the normal build's
    tests miss is tried in the sanitizer build too, where one is given, as CI
    runs both: an overrun the normal build survives is caught there."""
    built = run(build, args.timeout)
    if built == "timeout":
        return built  # the build runs pass1 over the bundled library: a hang there is caught
    if built != 0:
        return None
    rc = run(test, args.timeout)
    if rc == 0 and sanitized:
        if run(sanitized[0], args.timeout * 2) != 0:
            return 0
        rc = run(sanitized[1], args.timeout * 2, dict(os.environ, **SANITIZER_ENV))
        if rc != 0:
            rc = "sanitizer"
    return rc


def logged_survivors(path):
    """(file, line, mutation, before, after) of each survivor a run printed."""
    found, seen = [], set()
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    for i, line in enumerate(lines[:-2]):
        m = re.search(r"(\S+):(\d+) \((.+)\)$", line)
        b, a = lines[i + 1].strip(), lines[i + 2].strip()
        if not m or not b.startswith("- ") or not (a.startswith("+ ") or a == "+"):
            continue
        entry = (m.group(1), int(m.group(2)), m.group(3), b[2:].strip(), a[1:].strip())
        if entry[:3] not in seen:
            seen.add(entry[:3])
            found.append(entry)
    return found


def locate(entry):
    """The index of the line that reads as the survivor's before text, the
    one nearest its old place; None when no line does."""
    rel, line, _, before, _ = entry
    path = os.path.join(ROOT, rel)
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        texts = f.read().splitlines()
    hits = [i for i, t in enumerate(texts) if t.strip() == before]
    return min(hits, key=lambda i: abs(i + 1 - line)) if hits else None


def apply_text(path, index, after):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.splitlines(keepends=True)
    old = lines[index]
    indent = old[:len(old) - len(old.lstrip())]
    lines[index] = indent + after + ("\n" if old.endswith("\n") else "")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(lines))
    return text


def recheck(args):
    equivalent = read_equivalent(args.equivalent)
    build, test = commands(args)
    if build is None:
        return 1
    sanitized = sanitized_commands(args)
    killed = tried = 0
    for entry in logged_survivors(args.recheck):
        rel, line, name, before, after = entry
        where = "%s:%d (%s)" % (rel, line, name)
        index = locate(entry)
        if index is None:
            print("gone        %s: no line reads %r" % (where, before), flush=True)
            continue
        path = os.path.join(ROOT, rel)
        with open(path, encoding="utf-8") as f:
            texts = f.read().splitlines()
        if is_equivalent(equivalent, rel, name, before, previous_line(texts, index), after):
            print("equivalent  %s" % where, flush=True)
            continue
        original = apply_text(path, index, after)
        try:
            rc = test_mutant(args, build, test, sanitized)
            if rc is None:
                print("no build    %s" % where, flush=True)
                continue
            tried += 1
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        killed += rc != 0
        status = "SURVIVED" if rc == 0 else "killed" if rc != "sanitizer" else "killed (san)"
        print("%-11s %s, now line %d\n    - %s\n    + %s" %
              (status, where, index + 1, before, after), flush=True)
    run(build, args.timeout)
    if sanitized:
        run(sanitized[0], args.timeout * 2)
    print("\nrecheck: %d of %d survivors now killed" % (killed, tried))
    return 0


def commands(args):
    """The build and test commands, after checking the unmutated tree passes."""
    if not os.path.exists(os.path.join(args.build, "CMakeCache.txt")):
        if run(["cmake", "-S", ROOT, "-B", args.build, "-DNERAK_TESTS=ON"], args.timeout) != 0:
            print("cannot configure", args.build)
            return None, None
    build = ["cmake", "--build", args.build, "-j", str(args.jobs)]
    test = ["ctest", "--test-dir", args.build, "-j", str(args.jobs), "--stop-on-failure",
            "--timeout", str(args.test_timeout)]
    # The first build of a new tree compiles everything.
    if run(build, args.timeout * 10) != 0 or run(test, args.timeout) != 0:
        print("the unmutated tree does not build or pass its tests in", args.build)
        return None, None
    return build, test


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("targets", nargs="*")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-mutate"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    # The whole suite runs in under a minute on three cores; a mutant that
    # makes the build or a test hang is caught at this limit.
    ap.add_argument("--timeout", type=int, default=180, help="seconds the build or the suite may take")
    # The suite runs in seconds; a mutant that makes a test hang is killed
    # by this limit rather than by a wait of minutes.
    ap.add_argument("--test-timeout", type=int, default=60, help="seconds one test may take")
    ap.add_argument("--list", action="store_true", help="print the candidate count per file and stop")
    ap.add_argument("--exclude", action="append", default=[], metavar="FILE:LINE",
                    help="leave out the mutants of this line (repeatable)")
    ap.add_argument("--equivalent", default=os.path.join(ROOT, "tests", "tools", "mutate_equivalent.txt"),
                    metavar="LIST", help="the list of known equivalent mutants ('' for none)")
    ap.add_argument("--recheck", metavar="LOG", help="run again the survivors printed to LOG")
    ap.add_argument("--sanitized", metavar="DIR",
                    help="also try each survivor in this sanitizer build (configured when new)")
    ap.add_argument("--shard", metavar="K/N", help="draw every Nth mutant from the Kth, COUNT/N of them")
    args = ap.parse_args()
    if args.recheck:
        return recheck(args)

    excluded_lines = set()
    for e in args.exclude:
        f, _, n = e.rpartition(":")
        if not f or not n.isdigit():
            sys.exit("--exclude wants FILE:LINE, not " + e)
        excluded_lines.add((os.path.relpath(os.path.join(ROOT, f), ROOT), int(n)))
    equivalent = read_equivalent(args.equivalent)
    if not args.targets:
        ap.error("name the folders or files to mutate")
    files = sources(args.targets)
    texts = {}
    for f in files:
        with open(f, encoding="utf-8") as fh:
            texts[f] = fh.read().splitlines()
    every = [c for f in files for c in candidates(f)]
    pool = [c for c in every if not left_out(c, excluded_lines, equivalent, texts)]
    if args.list:
        for f in files:
            print("%6d %s" % (sum(1 for c in pool if c[0] == f), os.path.relpath(f, ROOT)))
        print("%6d candidates (%d left out as equivalent)" % (len(pool), len(every) - len(pool)))
        return 0
    if not pool:
        print("no mutation sites in", args.targets)
        return 1
    # Shuffled before the known equivalent ones are left out, so that a seed
    # draws the same mutants whatever the list holds.
    rng = random.Random(args.seed)
    rng.shuffle(every)
    pool = [c for c in every if not left_out(c, excluded_lines, equivalent, texts)]
    if args.shard:
        m = re.fullmatch(r"(\d+)/(\d+)", args.shard)
        if not m or not 1 <= int(m.group(1)) <= int(m.group(2)):
            sys.exit("--shard wants K/N with 1 <= K <= N, not " + args.shard)
        k, n = int(m.group(1)), int(m.group(2))
        pool = pool[k - 1::n]
        args.count = (args.count + n - k) // n

    build, test = commands(args)
    if build is None:
        return 1
    sanitized = sanitized_commands(args)

    killed, survivors, tried = 0, [], 0
    start = time.time()
    for mutant in pool:
        if tried >= args.count:
            break
        original, before, after = apply(mutant)
        try:
            rc = test_mutant(args, build, test, sanitized)
            if rc is None:
                continue
            tried += 1
        finally:
            with open(mutant[0], "w", encoding="utf-8") as f:
                f.write(original)
        where = "%s:%d" % (os.path.relpath(mutant[0], ROOT), mutant[1] + 1)
        if rc == 0:
            survivors.append((where, mutant[5], before.strip(), after.strip()))
            status = "SURVIVED"
        else:
            killed += 1
            status = "killed" if rc != "sanitizer" else "killed (sanitizer build)"
        print("%3d %-8s %s (%s)" % (tried, status, where, mutant[5]), flush=True)
        if rc == 0:
            print("    - %s\n    + %s" % (before.strip(), after.strip()), flush=True)
    run(build, args.timeout)  # leave the builds matching the restored sources
    if sanitized:
        run(sanitized[0], args.timeout * 2)

    print("\nscore: %d of %d mutants killed (%.0f%%) in %.0f s" %
          (killed, tried, 100.0 * killed / max(tried, 1), time.time() - start))
    for where, name, before, after in survivors:
        print("survivor %s (%s)\n    - %s\n    + %s" % (where, name, before, after))
    return 0


if __name__ == "__main__":
    sys.exit(main())
