#!/usr/bin/env python3
"""Checks of the bundled C library.

  check_bundled.py headers BUILD SRC   pass1, every warning on, over the headers
  check_bundled.py gcc BUILD SRC       gcc -std=c89 -pedantic over the same
  check_bundled.py library BUILD SRC   the library record file and pass2
  check_bundled.py install BUILD SRC CMAKE   cmake --install into a scratch prefix

The headers must give pass1 no diagnostic at all: each header alone, each
included twice, all together under each memory model, and tests/bundled/uses.c
(which uses the macros).  gcc must accept the same with the DOS keywords
defined away.  The library record file must be one well-formed module of symbol records
that pass2 reads through the bundled configuration; a module that defines
printf must hear that it hides a library symbol and one that only calls it
must not hear that printf is never defined.  A record file without the
records these checks need is a failure, not a skip.
The installed layout must check a program with the installed configuration
alone, as the build tree does.  Exit 77 means skipped, and only gcc's check
skips, when there is no gcc (it says so).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MODELS = ["", "__TINY__", "__SMALL__", "__MEDIUM__", "__COMPACT__", "__LARGE__", "__HUGE__"]
DOS_KEYWORDS = ["near", "far", "huge", "cdecl", "pascal", "interrupt", "_fastcall",
                "_loadds", "_export", "_saveregs", "_seg"]
SKIP = 77
failures = []


def headers_of(src):
    root = os.path.join(src, "include")
    names = []
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith(".h"):
                names.append(os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/"))
    return sorted(names)


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60)


def expect(what, cond, detail=""):
    if not cond:
        failures.append(what + (":\n" + detail if detail else ""))


def sources(src, work):
    """(file name, extra -D) pairs: every header alone and twice, all headers
    under each model and with NDEBUG, the macro uses under each model."""
    cases = []
    names = headers_of(src)
    for i, h in enumerate(names):
        one = "h%d.c" % i
        with open(os.path.join(work, one), "w") as f:
            f.write("#include <%s>\nint main(void) { return 0; }\n" % h)
        twice = "t%d.c" % i
        with open(os.path.join(work, twice), "w") as f:
            f.write("#include <%s>\n#include <%s>\nint main(void) { return 0; }\n" % (h, h))
        cases += [(one, None), (twice, None)]
    with open(os.path.join(work, "all.c"), "w") as f:
        f.write("".join("#include <%s>\n" % h for h in names))
        f.write("int main(void) { return 0; }\n")
    shutil.copy(os.path.join(src, "tests", "bundled", "uses.c"), work)
    for m in MODELS + ["NDEBUG"]:
        cases.append(("all.c", m or None))
    for m in MODELS:
        cases.append(("uses.c", m or None))
    return cases


def check_headers(build, src):
    pass1 = os.path.join(build, "pass1", "pass1")
    conf = "~conf~" + os.path.join(build, "nerakstd.cfg")
    with tempfile.TemporaryDirectory() as work:
        for name, define in sources(src, work):
            extra = ["-D" + define] if define else []
            # A second inclusion is the user's doing; "inc" would report it.
            if name.startswith("t"):
                extra.append("-w-inc")
            label = "pass1 %s %s" % (name, " ".join(extra))
            r = run([pass1, conf, "1", name, "-wall", "-Z", "-e0", "-w0"] + extra, work)
            expect(label, r.returncode == 0 and r.stdout == (name + ":\r\n\r\n").encode()
                   and r.stderr == b"", (r.stdout + r.stderr).decode("latin-1"))
            r = run([pass1, conf, "1", name, "-wall", "-E", "-e0", "-w0"] + extra, work)
            ok = re.fullmatch(rb"%s:\r\nAvailable memory \d+\r\n" % re.escape(name.encode()), r.stderr)
            expect(label + " -E", r.returncode == 0 and ok, r.stderr.decode("latin-1"))
        # The data model macros select NULL and coreleft.
        with open(os.path.join(work, "m.c"), "w") as f:
            f.write("#include <stddef.h>\n#include <alloc.h>\nNULL coreleft()\n")
        near, far = b"0  coreleft()", b"0L  farcoreleft ()"
        for model, want in (("", near), ("__TINY__", near), ("__SMALL__", near), ("__MEDIUM__", near),
                            ("__COMPACT__", far), ("__LARGE__", far), ("__HUGE__", far)):
            extra = ["-D" + model] if model else []
            r = run([pass1, conf, "1", "m.c", "-E"] + extra, work)
            last = r.stdout.rstrip(b"\r\n").split(b"\r\n")[-1]
            expect("the data model %s selects %s" % (model or "(none)", want.decode()), last == want,
                   last.decode("latin-1"))
    return 0


def check_gcc(build, src):
    gcc = shutil.which("gcc")
    if not gcc:
        print("gcc not found: skipped")
        return SKIP
    flags = ["-fsyntax-only", "-std=c89", "-pedantic", "-fno-builtin", "-nostdinc",
             "-I", os.path.join(src, "include")] + ["-D%s=" % k for k in DOS_KEYWORDS]
    with tempfile.TemporaryDirectory() as work:
        for name, define in sources(src, work):
            extra = ["-D" + define] if define else []
            # Declarations alone must not even warn; the macro uses may (a
            # 16-bit far pointer cast is not a 64-bit one).
            strict = ["-Wall", "-Wextra", "-Werror"] if name != "uses.c" else []
            r = run([gcc] + flags + strict + extra + [name], work)
            expect("gcc %s %s" % (name, " ".join(extra)), r.returncode == 0,
                   r.stderr.decode("latin-1"))
    return 0


def decode(build, rec, work):
    """The record file as text, through make_records (scrambling is its own
    inverse)."""
    out = os.path.join(work, "decoded.txt")
    r = run([os.path.join(build, "tests", "make_records"), rec, out], work)
    expect("make_records decodes " + rec, r.returncode == 0, r.stderr.decode("latin-1"))
    with open(out, "rb") as f:
        return f.read()


def check_library(build, src):
    pass1 = os.path.join(build, "pass1", "pass1")
    pass2 = os.path.join(build, "pass2", "pass2")
    rec = os.path.join(build, "nerakstd.rec")
    cfg = os.path.join(build, "nerakstd.cfg")
    with open(cfg) as f:
        text = f.read()
    expect("the configuration names the headers and the records",
           ("-I%s\n" % os.path.join(build, "include")) in text and ("-l%s\n" % rec) in text, text)
    for d in ("pass1", "pass2"):
        beside = os.path.join(build, d, "nerakstd.cfg")
        expect("a copy of the configuration beside " + d,
               os.path.exists(beside) and open(beside).read() == text)
    with tempfile.TemporaryDirectory() as work:
        lines = decode(build, rec, work).split(b"\n")
        expect("the record file is one module: header, records, end of module",
               lines[0].startswith(b"#/* ") and lines[0].endswith(b"nerakstd.c */")
               and lines[-2:] == [b"\r", b""], repr(lines[:2] + lines[-2:]))
        symbols = [l for l in lines[1:-2] if not l.startswith(b"#")]
        expect("no prototype lines in the library", all(not l.startswith(b"#") for l in lines[1:-2]))

        # pass2 reads the library through the configuration: a malformed
        # record would end it with "file format error".
        with open(os.path.join(work, "none.rec"), "wb"):
            pass
        r = run([pass2, "~conf~" + cfg, "none.rec", "-Z"], work)
        expect("pass2 reads the bundled library", r.returncode == 0 and r.stdout == b""
               and r.stderr == b"", (r.stdout + r.stderr).decode("latin-1"))
        if not symbols:
            failures.append("the library record file holds no symbol records")
            return 0

        names = {l.split(b":", 1)[1].split(b",", 1)[0] for l in symbols}
        for want in (b"printf", b"malloc", b"int86", b"errno", b"farmalloc", b"getch"):
            expect("a library record for " + want.decode(), want in names)
        progs = {
            "defines.c": "int printf(const char *format, ...) { return format[0]; }\n"
                         "int main(void) { return printf(\"x\"); }\n",
            "calls.c": "#include <stdio.h>\nint main(void) { return printf(\"x\"); }\n",
        }
        for name, body in progs.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(body)
            mod = name[:-2] + ".rec"
            r = run([pass1, "~conf~" + cfg, "1", name, "-Z", "-sw" + mod], work)
            expect("pass1 " + name, r.returncode == 0, (r.stdout + r.stderr).decode("latin-1"))
            # Without a record of printf there is nothing for pass2 to match.
            if not any(b":printf," in l for l in decode(build, os.path.join(work, mod), work).split(b"\n")):
                failures.append("pass1 records no printf for " + name)
                continue
            r = run([pass2, "~conf~" + cfg, mod, "-Z"], work)
            out = r.stdout.decode("latin-1")
            if name == "defines.c":
                expect("defining printf hides a library symbol",
                       "'printf' definition in defines.c(1) hides a library symbol" in out, out)
            else:
                expect("calling printf needs no definition of the program's own",
                       r.returncode == 0 and out == "", out)
                r = run([pass2, "~conf~", mod, "-Z"], work)
                out = r.stdout.decode("latin-1")
                expect("without the configuration printf is never defined",
                       "'printf' is used but never defined" in out, out)
    return 0


def check_install(build, src):
    cmake = sys.argv[4]
    with tempfile.TemporaryDirectory() as prefix:
        r = run([cmake, "--install", build, "--prefix", prefix], build)
        expect("cmake --install", r.returncode == 0, (r.stdout + r.stderr).decode("latin-1"))
        bindir, data = os.path.join(prefix, "bin"), os.path.join(prefix, "share", "nerak")
        for f in [os.path.join(bindir, p) for p in ("pass1", "pass2", "msgfilter", "nerakstd.cfg")] + \
                 [os.path.join(data, "nerakstd.rec")] + \
                 [os.path.join(data, "include", h) for h in headers_of(src)]:
            expect("installed " + os.path.relpath(f, prefix), os.path.isfile(f))
        cfg = os.path.join(bindir, "nerakstd.cfg")
        if not os.path.isfile(cfg):
            return 0
        text = open(cfg).read()
        expect("the installed configuration names the installed files relative to itself",
               text.startswith("# nerak: paths relative to this file\n")
               and "-I../share/nerak/include\n" in text
               and "-l../share/nerak/nerakstd.rec\n" in text, text)
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(os.path.join(src, "examples", "hello.c"), work)
            r = run([os.path.join(bindir, "pass1"), "~conf~" + cfg, "1", "hello.c", "-Z", "-swhello.rec"], work)
            expect("the installed pass1 finds <stdio.h> and <dos.h>",
                   r.returncode == 0 and b"can't find" not in r.stdout, r.stdout.decode("latin-1"))
            r = run([os.path.join(bindir, "pass2"), "~conf~" + cfg, "hello.rec", "-Z"], work)
            expect("the installed pass2 reads the installed library", r.returncode == 0,
                   (r.stdout + r.stderr).decode("latin-1"))
    return 0


def main():
    mode, build, src = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    rc = {"headers": check_headers, "gcc": check_gcc, "library": check_library,
          "install": check_install}[mode](build, src)
    for f in failures:
        print("FAIL " + f)
    if failures:
        return 1
    return rc


if __name__ == "__main__":
    sys.exit(main())
