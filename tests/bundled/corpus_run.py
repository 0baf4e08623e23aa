#!/usr/bin/env python3
"""Real C code, checked with the bundled configuration.

  corpus_run.py BUILD SRC [--sanitized]

Runs pass1 of BUILD with the build tree's nerakstd.cfg, so standard headers
come from the bundled library/include/ and from nowhere else, over one of two
corpora:

- the shared corpus, SRC/../shared/corpus (or $NERAK_CORPUS when set, which
  must then exist), through its own runner;
- otherwise tests/corpus-mini/, a few real files kept in the project,
  through the small runner below (the shared runner is not there either),
  on a scratch copy so that nothing pass1 writes lands in the source tree.

Fails on a crash, a timeout, an internal error, a sanitizer report (its
exit code), an exit code outside pass1's normal ones, a bundled header that
cannot be found, or a corpus with no file in it.  The diagnostics
themselves are not pinned.  It never skips: the mini corpus is always
there.  --sanitized lifts the address-space limit, which AddressSanitizer's
shadow memory would exceed.
"""
import csv
import glob
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

NORMAL_EXITS = {"0", "1", "12"}
MISSING = re.compile(r"can't find file \"([^\"]+)\"")
TIMEOUT = 60  # seconds per file; the slowest takes well under one
MEM_MB = 4096


def bundled_headers(src):
    root = os.path.join(src, "library", "include")
    return {os.path.relpath(p, root).replace(os.sep, "/")
            for p in glob.glob(os.path.join(root, "**", "*.h"), recursive=True)}


def missing_headers(text, headers):
    """Lines saying that a bundled header cannot be found."""
    return [line.strip() for line in text.splitlines()
            if (m := MISSING.search(line)) and m.group(1).replace("\\", "/") in headers]


def run_shared(corpus, build, sanitized, headers):
    failures = []
    with tempfile.TemporaryDirectory() as results:
        env = dict(os.environ, RESULTS=results, JOBS=os.environ.get("JOBS", "2"),
                   CONF="~conf~" + os.path.join(build, "nerakstd.cfg"))
        if sanitized:
            env["MEM_MB"] = "0"
        r = subprocess.run([sys.executable, os.path.join(corpus, "runner.py"),
                            os.path.join(build, "pass1", "pass1")],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print(r.stdout.decode("utf-8", "replace"))
        if r.returncode != 0:
            failures.append("the corpus runner ended with %d" % r.returncode)
        files = 0
        for tsv in sorted(glob.glob(os.path.join(results, "*.tsv"))):
            name = os.path.basename(tsv)[:-4]
            if name == "summary":
                continue
            with open(tsv, newline="") as f:
                for row in csv.DictReader(f, delimiter="\t"):
                    files += 1
                    if row["status"] not in NORMAL_EXITS or row["internal_error_lines"] != "0":
                        failures.append("%s %s: %s %s" % (name, row["file"], row["status"],
                                                          row["first_message"]))
        if files == 0:
            failures.append("the corpus runner checked no file")
        for out in glob.glob(os.path.join(results, "out", "**", "*"), recursive=True):
            if os.path.isfile(out):
                with open(out, encoding="latin-1") as f:
                    for line in missing_headers(f.read(), headers):
                        failures.append("%s: %s" % (os.path.relpath(out, results), line))
    return failures


def limits(sanitized):
    def apply():
        if not sanitized:
            size = MEM_MB << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def projects(mini):
    """(name, directory, flags, globs) of each line of projects.tsv."""
    with open(os.path.join(mini, "projects.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, directory, flags, globs = line.rstrip("\n").split("\t")[:4]
            yield name, directory, [] if flags == "-" else flags.split(), globs.split()


def run_one(cmd, cwd, sanitized):
    """(status, output, seconds): status is the exit code as text, SIGxxx or TIMEOUT."""
    start = time.monotonic()
    try:
        r = subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=TIMEOUT, preexec_fn=limits(sanitized),
                           env=dict(os.environ, LC_ALL="C"))
    except subprocess.TimeoutExpired as e:
        return "TIMEOUT", (e.output or b"").decode("latin-1"), time.monotonic() - start
    status = str(r.returncode) if r.returncode >= 0 else "SIG%d" % -r.returncode
    return status, r.stdout.decode("latin-1"), time.monotonic() - start


def run_mini(mini, build, sanitized, headers):
    failures = []
    pass1 = os.path.join(build, "pass1", "pass1")
    conf = "~conf~" + os.path.join(build, "nerakstd.cfg")
    print("%-12s %5s %6s %6s %8s %8s %8s" % ("project", "files", "exit0", "exit1", "errors",
                                              "warnings", "seconds"))
    with tempfile.TemporaryDirectory() as work:
        tree = os.path.join(work, "corpus")
        shutil.copytree(mini, tree)
        total = 0
        for name, directory, flags, globs in projects(mini):
            cwd = os.path.join(tree, directory)
            files = [f for g in globs for f in sorted(glob.glob(g, root_dir=cwd))]
            if not files:
                failures.append("%s: no file matches %s" % (name, " ".join(globs)))
            exits = {}
            errors = warnings = 0
            seconds = 0.0
            for n, f in enumerate(files, 1):
                status, out, secs = run_one([pass1, conf, str(n), f, "-Z", "-e0", "-w0"] + flags,
                                            cwd, sanitized)
                seconds += secs
                exits[status] = exits.get(status, 0) + 1
                lines = out.splitlines()
                errors += sum(1 for line in lines if line.startswith("Error"))
                warnings += sum(1 for line in lines if "Warning" in line)
                internal = [line for line in lines if line.startswith("Internal error")]
                if status not in NORMAL_EXITS or internal:
                    first = (internal or lines or [""])[0]
                    failures.append("%s %s: %s %s" % (name, f, status, first[:200]))
                for line in missing_headers(out, headers):
                    failures.append("%s %s: %s" % (name, f, line))
            total += len(files)
            print("%-12s %5d %6d %6d %8d %8d %8.2f" % (name, len(files), exits.get("0", 0),
                                                      exits.get("1", 0), errors, warnings, seconds))
        if total == 0:
            failures.append("the mini corpus has no file")
    return failures


def main():
    build, src = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sanitized = "--sanitized" in sys.argv[3:]
    headers = bundled_headers(src)
    chosen = os.environ.get("NERAK_CORPUS")
    shared = os.path.abspath(chosen) if chosen else os.path.normpath(os.path.join(src, "..", "shared", "corpus"))
    if os.path.exists(os.path.join(shared, "runner.py")):
        print("the shared corpus at %s" % shared)
        failures = run_shared(shared, build, sanitized, headers)
    elif chosen:
        failures = ["NERAK_CORPUS=%s holds no runner.py" % chosen]
    else:
        mini = os.path.join(src, "tests", "corpus-mini")
        print("no shared corpus at %s: the mini corpus at %s" % (shared, mini))
        failures = run_mini(mini, build, sanitized, headers)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
