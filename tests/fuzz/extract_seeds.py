#!/usr/bin/env python3
"""Seed corpus for fuzz_pass1: the C sources of the end-to-end cases.

Writes the bytes of every `--- file NAME.c` section of tests/cases/*/*.case
to tests/fuzz/corpus/<group>-<case file>-<n>.c, one file per distinct
content (stale seeds are removed first).  Sources above 8 KiB (the generated
stress inputs) are left out: small seeds keep the fuzzer fast.

    tests/fuzz/extract_seeds.py
"""

import hashlib
import os
import sys

FUZZ_DIR = os.path.dirname(os.path.abspath(__file__))
TESTS_DIR = os.path.dirname(FUZZ_DIR)
sys.path.insert(0, TESTS_DIR)
import run_cases  # noqa: E402  (the case-file parser)

MAX_SEED = 8192


def main():
    corpus = os.path.join(FUZZ_DIR, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for name in os.listdir(corpus):
        if name.endswith(".c"):
            os.remove(os.path.join(corpus, name))
    seen = set()
    cases_dir = os.path.join(TESTS_DIR, "cases")
    for group in sorted(os.listdir(cases_dir)):
        group_dir = os.path.join(cases_dir, group)
        if not os.path.isdir(group_dir) or group == "fuzz_regressions":
            continue
        for case_file in sorted(f for f in os.listdir(group_dir) if f.endswith(".case")):
            count = 0
            for case in run_cases.parse_case_file(os.path.join(group_dir, case_file)):
                for (kind, name), section in case.sections.items():
                    if kind != "file" or not name.endswith(".c"):
                        continue
                    data = section.data()
                    if len(data) > MAX_SEED:
                        continue
                    digest = hashlib.sha1(data).digest()
                    if digest in seen:
                        continue
                    seen.add(digest)
                    count += 1
                    out = f"{group}-{case_file[:-5]}-{count}.c"
                    with open(os.path.join(corpus, out), "wb") as f:
                        f.write(data)
    print(f"{len(seen)} seeds in {corpus}")


if __name__ == "__main__":
    main()
