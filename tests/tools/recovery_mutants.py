#!/usr/bin/env python3
"""Error recovery on broken real code: every run ends, and its output stays
in proportion to its input.

  recovery_mutants.py BUILD SRC [--mutants N] [--seed S] [--jobs J]
                      [--cpu SECONDS] [--corpus DIR] [--no-corpus]
                      [--only K] [--keep DIR]

Takes C files from the shared corpus (SRC/../shared/corpus, or --corpus;
skipped when absent) and from this repository (examples/*.c and the C
files of the cases under tests/cases), cuts each into tokens, and makes N
mutants (a fixed seed): one token deleted, or one of a list of punctuators
and keywords inserted in front of a token.  Each mutant is checked by pass1
with the bundled configuration, -e0 -w0 (no limits) and, for a corpus
file, its project's -I and -D flags.  A mutant fails when pass1 prints more
lines than max(50, 4 x the tokens of the file and of what it includes),
runs out of its CPU time, crashes, reports a sanitizer fault, or ends with
an exit code other than 0, 1 or 12.  The files as they are are checked as
well.  Each failure names the file, the mutant's number, the token (index,
line, text) and the mutation; --only K --keep DIR (with the same --seed and
--mutants) writes mutant K to DIR, to be checked by pass1 with the flags
the failure lists.
"""
import argparse
import glob
import os
import random
import re
import resource
import signal
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TESTS)
import run_cases  # noqa: E402  (the case-file parser)

NORMAL_EXITS = {0, 1, 12}
INSERTED = [":", ";", ")", "(", "}", "{", "?", ",", "]", "[", "=", "*", "case", "default",
            "else", "if", "int", "struct", "return", "do", "while", "typedef", "\"s\"", "#",
            "..."]
SANITIZER_RE = re.compile(rb"ERROR: (Address|Leak|Memory)Sanitizer|runtime error: ")
CHILD_ENV = dict(os.environ, LC_ALL="C",
                 ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=0:exitcode=99"),
                 UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "halt_on_error=1:exitcode=99"))
OUTPUT_CAP = 64 << 20  # bytes of output a child may write before it is stopped

TOKEN_RE = re.compile(rb"""
    (?P<skip> \s+ | /\*.*?\*/ | //[^\n]* )
  | (?P<tok> [A-Za-z_][A-Za-z_0-9]*
           | \.?[0-9](?:[eEpP][+-]|[A-Za-z_0-9.])*
           | "(?:\\.|[^"\\\n])*" | '(?:\\.|[^'\\\n])*'
           | \.\.\. | <<= | >>= | -> | \+\+ | -- | << | >> | <= | >= | == | != | && | \|\|
           | [-+*/%&|^]= | \#\# | . )
""", re.S | re.X)


def tokens_of(data):
    """The (start, end) offsets of the tokens of C text."""
    spans = []
    for m in TOKEN_RE.finditer(data):
        if m.group("tok") is not None:
            spans.append(m.span())
    return spans


class Source:
    """A C file to mutate: its bytes, the directory pass1 runs in, the
    extra arguments, and the files it needs beside it (case fixtures)."""

    def __init__(self, label, data, name, flags, siblings=None, cwd=None):
        self.label, self.data, self.name, self.flags = label, data, name, flags
        self.siblings = siblings or {}
        self.cwd = cwd
        self.spans = tokens_of(data)
        self.budget = 0


def corpus_sources(corpus):
    trees = os.path.join(corpus, "trees")
    table = os.path.join(corpus, "projects.tsv")
    if not os.path.isdir(trees) or not os.path.exists(table):
        return []
    out = []
    with open(table) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 4:
                continue
            name, rel, flags, globs = parts[:4]
            pdir = os.path.join(trees, rel)
            words = [] if flags == "-" else flags.split()
            # -I relative to the project's directory, since the mutant is
            # checked elsewhere.
            words = ["-I" + os.path.normpath(os.path.join(pdir, w[2:])) if w.startswith("-I") else w
                     for w in words]
            files = []
            for g in globs.split():
                files += sorted(glob.glob(os.path.join(pdir, g)))
            for path in dict.fromkeys(files):
                with open(path, "rb") as fh:
                    data = fh.read()
                here = os.path.dirname(os.path.abspath(path))
                out.append(Source("%s:%s" % (name, os.path.relpath(path, pdir)), data,
                                  os.path.basename(path), words + ["-I" + here], cwd=pdir))
    return out


def repository_sources(src):
    out = []
    for path in sorted(glob.glob(os.path.join(src, "examples", "*.c"))):
        with open(path, "rb") as f:
            out.append(Source(os.path.relpath(path, src), f.read(), os.path.basename(path), []))
    for path in sorted(glob.glob(os.path.join(src, "tests", "cases", "*", "*.case"))):
        for case in run_cases.parse_case_file(path):
            files = {}
            for (kind, name), section in case.sections.items():
                if kind != "file" or not name or "py" in section.flags:
                    continue
                files[name] = section.data()
            for name, data in files.items():
                if not name.endswith(".c") or os.path.isabs(name) or ".." in name:
                    continue
                label = "%s: %s: %s" % (os.path.relpath(path, src), case.name, name)
                siblings = {n: d for n, d in files.items() if n != name}
                out.append(Source(label, data, name, [], siblings=siblings))
    return out


def mutate(source, rng):
    """A mutant of source: (description, bytes)."""
    spans = source.spans
    i = rng.randrange(len(spans))
    start, end = spans[i]
    line = source.data.count(b"\n", 0, start) + 1
    where = "token %d (line %d, %r)" % (i, line, source.data[start:end].decode("latin-1"))
    if rng.random() < 0.4:
        # A blank keeps the neighbours apart.
        return "delete " + where, source.data[:start] + b" " + source.data[end:]
    word = rng.choice(INSERTED)
    return ("insert %r before %s" % (word, where),
            source.data[:start] + word.encode() + b" " + source.data[start:])


def limit_child(cpu):
    def apply():
        resource.setrlimit(resource.RLIMIT_CPU, (cpu, cpu + 5))
        resource.setrlimit(resource.RLIMIT_FSIZE, (OUTPUT_CAP, OUTPUT_CAP))
    return apply


def run_pass1(build, source, data, cpu, workdir):
    """Runs pass1 on data written as source's file in workdir: (exit code,
    output lines, command)."""
    for name, content in source.siblings.items():
        path = os.path.join(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    target = os.path.join(workdir, source.name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)
    cmd = [os.path.join(build, "pass1", "pass1"), "~conf~" + os.path.join(build, "nerakstd.cfg"),
           "1", target, "-Z", "-e0", "-w0"] + source.flags
    out_path = os.path.join(workdir, ".out")
    with open(out_path, "wb") as out:
        r = subprocess.run(cmd, cwd=source.cwd or workdir, stdout=out, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, env=CHILD_ENV, preexec_fn=limit_child(cpu))
    with open(out_path, "rb") as f:
        text = f.read()
    if SANITIZER_RE.search(text):
        return "sanitizer report", text.count(b"\n"), cmd
    return r.returncode, text.count(b"\n"), cmd


def included_tokens(build, source, workdir):
    """The tokens pass1 reads for the unmutated file: its -E text, the file
    with its headers."""
    for name, content in list(source.siblings.items()) + [(source.name, source.data)]:
        path = os.path.join(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    cmd = [os.path.join(build, "pass1", "pass1"), "~conf~" + os.path.join(build, "nerakstd.cfg"),
           "1", os.path.join(workdir, source.name), "-E"] + source.flags
    r = subprocess.run(cmd, cwd=source.cwd or workdir, stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=CHILD_ENV)
    return len(tokens_of(r.stdout))


def check(build, source, description, data, cpu):
    with tempfile.TemporaryDirectory() as workdir:
        code, lines, cmd = run_pass1(build, source, data, cpu, workdir)
    if code == "sanitizer report":
        fault = code
    elif code in (-signal.SIGXCPU, -signal.SIGKILL):
        fault = "CPU limit of %d s reached" % cpu
    elif code == -signal.SIGXFSZ:
        fault = "more than %d MB of output" % (OUTPUT_CAP >> 20)
    elif code < 0:
        fault = "killed by signal %d" % -code
    elif code not in NORMAL_EXITS:
        fault = "exit code %d" % code
    elif lines > source.budget:
        fault = "%d output lines, more than %d" % (lines, source.budget)
    else:
        return None, lines
    flags = " ".join(cmd[4:])
    return "FAIL %s: %s: %s\n  pass1 flags: %s" % (source.label, description, fault, flags), lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("src")
    ap.add_argument("--mutants", type=int, default=1500)
    ap.add_argument("--seed", type=int, default=19)
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", "2")))
    ap.add_argument("--cpu", type=int, default=30, help="CPU seconds per run")
    ap.add_argument("--corpus", help="the corpus directory (default SRC/../shared/corpus)")
    ap.add_argument("--no-corpus", action="store_true")
    ap.add_argument("--keep", help="a directory to write each failing mutant to")
    ap.add_argument("--only", type=int, help="check only mutant K (with --keep: write it out)")
    args = ap.parse_args()
    build, src = os.path.abspath(args.build), os.path.abspath(args.src)

    sources = repository_sources(src)
    if not args.no_corpus:
        corpus = args.corpus or os.path.normpath(os.path.join(src, "..", "shared", "corpus"))
        found = corpus_sources(corpus)
        print("%d corpus files from %s" % (len(found), corpus) if found else
              "no corpus at %s: only this repository's files" % corpus)
        sources += found
    sources = [s for s in sources if s.spans]
    print("%d files, %d mutants, seed %d" % (len(sources), args.mutants, args.seed))

    rng = random.Random(args.seed)
    order = list(range(len(sources)))
    rng.shuffle(order)
    plan = []
    for k in range(args.mutants):
        s = sources[order[k % len(order)]]
        description, data = mutate(s, rng)
        if args.only is None or args.only == k:
            plan.append((s, "mutant %d: %s" % (k, description), data))

    used = {id(s): s for s, _, _ in plan}

    def set_budget(s):
        with tempfile.TemporaryDirectory() as workdir:
            seen = max(len(s.spans), included_tokens(build, s, workdir))
        s.budget = max(50, 4 * seen)

    # Each file as it is, then its mutants.
    if args.only is None:
        plan = [(s, "unmutated", s.data) for s in used.values()] + plan
    failures = []
    fullest = (0.0, "")
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        list(pool.map(set_budget, used.values()))
        results = pool.map(lambda p: (p, check(build, p[0], p[1], p[2], args.cpu)), plan)
        for (s, description, data), (f, lines) in results:
            fullest = max(fullest, (lines / s.budget, "%d lines of %d allowed, %s: %s" % (
                lines, s.budget, s.label, description)))
            if f:
                failures.append(f)
            if args.keep and (f or args.only is not None):
                os.makedirs(args.keep, exist_ok=True)
                name = "%s-%s" % (description.split(":")[0].replace(" ", ""),
                                  s.name.replace("/", "_"))
                with open(os.path.join(args.keep, name), "wb") as out:
                    out.write(data)
    for f in failures:
        print(f)
    if failures:
        print("mutant K is written to DIR by: %s %s %s%s --seed %d --mutants %d --only K --keep DIR"
              % (sys.argv[0], build, src, " --corpus " + args.corpus if args.corpus else "",
                 args.seed, args.mutants))
    print("fullest output: " + fullest[1])
    mutants = sum(1 for _, d, _ in plan if d.startswith("mutant"))
    print("%d mutants of %d files checked, %d failed" % (mutants, len(used), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
