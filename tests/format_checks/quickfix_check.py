#!/usr/bin/env python3
"""nerak --format=gnu read back by Vim's quickfix list (vim -q).

    quickfix_check.py BUILD_DIR

Every finding must become a valid quickfix entry with the file, the line
and the text after "file:line: ", also for file names with blanks and for
messages that hold colons.  Exits 77 (skipped) when vim is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77

FILES = {
    "w.c": b"/* ??= */\n#foo\n#include \"inc/h.h\"\n#if 1\n#else\n#else\n#endif\n",
    "inc/h.h": b"/* a /* b */\n",
    "my file.c": b"\n\n#define A(x: y) x\n",
}

EXPECTED = [
    ("w.c", 1, "warning: trigraph '??=' [-w-tri]"),
    ("w.c", 2, "error: unknown directive #foo"),
    ("inc/h.h", 1, "warning: '/*' in comment started in 1 [-w-com]"),
    ("w.c", 6, "error: #else after #else (matches 4)"),
    ("my file.c", 3, "error: badly punctuated parameter list in #define"),
]

VIM_DUMP = ('call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . "|" . e.lnum . "|" '
            '. e.valid . "|" . e.text}), "qf.txt")')


def main():
    vim = shutil.which("vim")
    if not vim:
        print("skipped: vim is not installed")
        return SKIP
    build = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="nerak-qf-")
    try:
        for name, data in FILES.items():
            os.makedirs(os.path.join(tmp, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(data)
        p = subprocess.run([os.path.join(build, "nerak", "nerak"), "--format=gnu", "--no-pass2",
                            "w.c", "my file.c"], cwd=tmp, capture_output=True, timeout=60)
        with open(os.path.join(tmp, "gnu.txt"), "wb") as f:
            f.write(p.stdout)
        subprocess.run([vim, "-u", "NONE", "-N", "-es", "-q", "gnu.txt", "-c", VIM_DUMP, "-c", "qa!"],
                       cwd=tmp, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        with open(os.path.join(tmp, "qf.txt"), encoding="utf-8") as f:
            got = [line.rstrip("\n").split("|", 3) for line in f]
        got = [(g[0], int(g[1]), g[3].strip()) for g in got if g[2] == "1"]
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if got != EXPECTED:
        print("FAIL quickfix entries differ:\n  expected", EXPECTED, "\n  got     ", got,
              "\n  nerak wrote:", p.stdout.decode("latin-1"))
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
