#!/usr/bin/env python3
"""Case text for inputs that fuzz_pass1 found, for tests/cases/fuzz_regressions.

For each input file, runs the built pass1 the two ways the fuzz target does
(the preprocessing run and the checking run, options from the first byte)
on the bytes as t.c and t.h with -I naming their directory, and prints two
cases: the source as a `py` section, the exit code, and the outputs, exact
when short and free of the directory's name, else ignored.  Review the
output before committing it: it records what pass1 does now.

    make_regression_case.py --bin BUILD_DIR [--title TEXT] INPUT...
"""

import argparse
import os
import subprocess
import sys
import tempfile

PREPROCESS_OPTIONS = [["-E"], ["-E", "-M"], ["-M"], ["-E", "-M1"]]
SHORT = 800  # bytes of output still written out exactly


def options_for(data):
    pick = data[0] if data else 0
    preprocess = list(PREPROCESS_OPTIONS[pick & 3])
    check = []
    if pick & 4:
        preprocess.append("-X")
        check.append("-X")
    return preprocess, check


def escape(data):
    out = []
    for b in data:
        c = chr(b)
        if c == "\n":
            out.append("\n")
        elif c == "\r":
            out.append("\\r")
        elif c == "\t":
            out.append("\\t")
        elif c == "\\":
            out.append("\\\\")
        elif 32 <= b < 127:
            out.append(c)
        else:
            out.append(f"\\x{b:02x}")
    return "".join(out)


def stream_section(name, data, memory_line):
    if memory_line:
        lines = data.split(b"\n")
        data = b"\n".join(b"Available memory {{any}}\r" if l.startswith(b"Available memory ")
                          else l for l in lines)
    text = escape(data)
    flags = "esc"
    if not data.endswith(b"\n"):
        flags += " noeol"
        text += "\n"
    return f"--- {name} {flags}\n{text}"


def exact(name, out, args, tmp):
    """Whether a stream is compared: short, no statistics, no case directory."""
    names = (tmp.encode(), tmp.replace("/", "\\").encode(), tmp.lower().encode(),
             tmp.lower().replace("/", "\\").encode())
    return (len(out) <= SHORT and not ("-X" in args and name == "stderr")
            and not any(n in out for n in names))


def case_text(title, data, args, result, tmp):
    lines = [f"=== {title}", "args: ~conf~ 1 t.c -I{dir} " + " ".join(args)]
    if result.returncode:
        lines.append(f"exit: {result.returncode}")
    streams = (("stdout", result.stdout), ("stderr", result.stderr))
    for name, out in streams:
        if out and not exact(name, out, args, tmp):
            lines.append(f"ignore-{name}: yes")
    for file in ("t.c", "t.h"):
        lines.append(f"--- file {file} py")
        lines.append(repr(bytes(data)))
    text = "\n".join(lines) + "\n"
    for name, out in streams:
        if out and exact(name, out, args, tmp):
            text += stream_section(name, out, name == "stderr")
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--title", default="")
    ap.add_argument("inputs", nargs="+")
    a = ap.parse_args()
    exe = os.path.join(os.path.abspath(a.bin), "pass1", "pass1")
    for path in a.inputs:
        with open(path, "rb") as f:
            data = f.read()
        title = a.title or os.path.basename(path)
        preprocess, check = options_for(data)
        for label, args in (("preprocessing", preprocess), ("checking", check)):
            with tempfile.TemporaryDirectory(prefix="nerak-case-") as tmp:
                for file in ("t.c", "t.h"):
                    with open(os.path.join(tmp, file), "wb") as f:
                        f.write(data)
                result = subprocess.run([exe, "~conf~", "1", "t.c", "-I" + tmp] + args, cwd=tmp,
                                        env={"PATH": "/usr/bin:/bin", "LC_ALL": "C"},
                                        stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            sys.stdout.write(case_text(f"{title}: {label} run", data, args, result, tmp))


if __name__ == "__main__":
    main()
