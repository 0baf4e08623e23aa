#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, from the end-to-end cases.

pass1: the bytes of every `--- file NAME.c` section of tests/cases/*/*.case
go to tests/fuzz/corpus/<group>-<case file>-<n>.c.
pass2: the plain-text records of the pass2 cases (`--- file NAME.txt`, which
make_records scrambles) go to tests/fuzz/corpus_pass2/, behind a first byte
that asks fuzz_pass2 to scramble them (once with no options, once with -p+
and the file as a library too); the raw record files (`--- file NAME.rec`)
behind a byte that keeps them as they are.
msgfilter: the standard input of the msgfilter cases and the diagnostics
the pass1 and pass2 cases expect go to tests/fuzz/corpus_msgfilter/.

One file per distinct content (stale seeds are removed first).  Inputs above
8 KiB (the generated stress inputs) are left out: small seeds keep the
fuzzer fast.

    tests/fuzz/extract_seeds.py [pass1] [pass2] [msgfilter]   (default: all)
"""

import hashlib
import os
import sys

FUZZ_DIR = os.path.dirname(os.path.abspath(__file__))
TESTS_DIR = os.path.dirname(FUZZ_DIR)
sys.path.insert(0, TESTS_DIR)
import run_cases  # noqa: E402  (the case-file parser)

MAX_SEED = 8192


def sections(groups, want):
    """(group, case file, bytes) of the sections that want(kind, name) accepts."""
    cases_dir = os.path.join(TESTS_DIR, "cases")
    for group in sorted(os.listdir(cases_dir)):
        group_dir = os.path.join(cases_dir, group)
        if not os.path.isdir(group_dir) or group not in groups:
            continue
        for case_file in sorted(f for f in os.listdir(group_dir) if f.endswith(".case")):
            for case in run_cases.parse_case_file(os.path.join(group_dir, case_file)):
                for (kind, name), section in case.sections.items():
                    if want(kind, name):
                        yield group, case_file[:-5], section.data()


def write_corpus(directory, suffix, seeds):
    corpus = os.path.join(FUZZ_DIR, directory)
    os.makedirs(corpus, exist_ok=True)
    for name in os.listdir(corpus):
        os.remove(os.path.join(corpus, name))
    seen = set()
    counts = {}
    for stem, data in seeds:
        if len(data) > MAX_SEED:
            continue
        digest = hashlib.sha1(data).digest()
        if digest in seen:
            continue
        seen.add(digest)
        counts[stem] = counts.get(stem, 0) + 1
        with open(os.path.join(corpus, f"{stem}-{counts[stem]}{suffix}"), "wb") as f:
            f.write(data)
    print(f"{len(seen)} seeds in {corpus}")


def all_groups():
    return set(os.listdir(os.path.join(TESTS_DIR, "cases"))) - {"fuzz_regressions"}


def pass1_seeds():
    for group, case_file, data in sections(all_groups(), lambda k, n: k == "file" and n.endswith(".c")):
        yield f"{group}-{case_file}", data


# First bytes of fuzz_pass2's inputs (see fuzz_pass2.cpp).
PASS2_SCRAMBLED = [0x01, 0x01 | 0x04 | 0x10]
PASS2_RAW = 0x00


def pass2_seeds():
    for group, case_file, data in sections({"pass2"}, lambda k, n: k == "file" and n.endswith(".txt")):
        for pick in PASS2_SCRAMBLED:
            yield f"{case_file}", bytes([pick]) + data
    for group, case_file, data in sections({"pass2"}, lambda k, n: k == "file" and n.endswith(".rec")):
        yield f"{case_file}-raw", bytes([PASS2_RAW]) + data


def msgfilter_seeds():
    for group, case_file, data in sections({"msgfilter"}, lambda k, n: k == "stdin"):
        yield f"{case_file}", data
    for group, case_file, data in sections({"pass2", "driver", "preproc"}, lambda k, n: k == "stderr"):
        if data:
            yield f"{group}-{case_file}", data


def main():
    targets = sys.argv[1:] or ["pass1", "pass2", "msgfilter"]
    if "pass1" in targets:
        write_corpus("corpus", ".c", pass1_seeds())
    if "pass2" in targets:
        write_corpus("corpus_pass2", ".rec", pass2_seeds())
    if "msgfilter" in targets:
        write_corpus("corpus_msgfilter", ".txt", msgfilter_seeds())


if __name__ == "__main__":
    main()
