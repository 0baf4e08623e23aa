#!/usr/bin/env python3
"""The shared corpus of real C code, checked with the bundled configuration.

  corpus_run.py BUILD SRC [--sanitized]

Runs the corpus runner (SRC/../shared/corpus) with pass1 of BUILD and the
build tree's nerakstd.cfg, so standard headers come from the bundled
library/include/ and from nowhere else.  Fails on a crash, a timeout, an internal
error, a sanitizer report (its exit code), an exit code outside pass1's
normal ones, or a bundled header that cannot be found.  The diagnostics
themselves are not pinned.  Exit 77 (skipped) when the corpus is absent.
--sanitized lifts the runner's address-space limit, which AddressSanitizer's
shadow memory would exceed.
"""
import csv
import glob
import os
import re
import subprocess
import sys
import tempfile

NORMAL_EXITS = {"0", "1", "12"}


def main():
    build, src = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    corpus = os.path.normpath(os.path.join(src, "..", "shared", "corpus"))
    runner = os.path.join(corpus, "runner.py")
    if not os.path.exists(runner):
        print("no corpus at %s: skipped" % corpus)
        return 77
    headers = set()
    for path in glob.glob(os.path.join(src, "library", "include", "**", "*.h"), recursive=True):
        headers.add(os.path.relpath(path, os.path.join(src, "library", "include")).replace(os.sep, "/"))

    failures = []
    with tempfile.TemporaryDirectory() as results:
        env = dict(os.environ, RESULTS=results, JOBS=os.environ.get("JOBS", "2"),
                   CONF="~conf~" + os.path.join(build, "nerakstd.cfg"))
        if "--sanitized" in sys.argv[3:]:
            env["MEM_MB"] = "0"
        r = subprocess.run([sys.executable, runner, os.path.join(build, "pass1", "pass1")],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print(r.stdout.decode("utf-8", "replace"))
        if r.returncode != 0:
            failures.append("the corpus runner ended with %d" % r.returncode)
        for tsv in sorted(glob.glob(os.path.join(results, "*.tsv"))):
            name = os.path.basename(tsv)[:-4]
            if name == "summary":
                continue
            with open(tsv, newline="") as f:
                for row in csv.DictReader(f, delimiter="\t"):
                    if row["status"] not in NORMAL_EXITS or row["internal_error_lines"] != "0":
                        failures.append("%s %s: %s %s" % (name, row["file"], row["status"],
                                                          row["first_message"]))
        missing = re.compile(r"can't find file \"([^\"]+)\"")
        for out in glob.glob(os.path.join(results, "out", "**", "*"), recursive=True):
            if not os.path.isfile(out):
                continue
            with open(out, encoding="latin-1") as f:
                for line in f:
                    m = missing.search(line)
                    if m and m.group(1).replace("\\", "/") in headers:
                        failures.append("%s: %s" % (os.path.relpath(out, results), line.strip()))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
