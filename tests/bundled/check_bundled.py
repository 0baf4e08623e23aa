#!/usr/bin/env python3
"""Checks of the bundled C library.

  check_bundled.py headers BUILD SRC   pass1, every warning on, over the headers
  check_bundled.py gcc BUILD SRC       gcc -std=c89 -pedantic over the same
  check_bundled.py library BUILD SRC   the library record file and pass2
  check_bundled.py install BUILD SRC CMAKE   cmake --install into a scratch prefix

The headers must give pass1 no diagnostic at all: each header alone, each
included twice, all together under each memory model, and tests/bundled/uses.c
(which uses the macros) under each model and each compiler family of
library/families.txt.  gcc must accept the same with the DOS keywords
defined away.  The library record file must hold one well-formed module of
symbol records for each compiler family, which pass2 reads through the
bundled configuration; a module that defines printf must hear that it hides
a library symbol and one that only calls it must not hear that printf is
never defined.  A record file without the records these checks need is a
failure, not a skip.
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
    root = os.path.join(src, "library", "include")
    names = []
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith(".h"):
                names.append(os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/"))
    return sorted(names)


def families(src):
    """(name, [-D words]) for each compiler family of library/families.txt."""
    out = []
    with open(os.path.join(src, "library", "families.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                words = line.split()
                out.append((words[0], ["-D" + w for w in words[1:]]))
    return out


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60)


def expect(what, cond, detail=""):
    if not cond:
        failures.append(what + (":\n" + detail if detail else ""))


def sources(src, work):
    """(file name, [extra -D]) pairs: every header alone and twice, all
    headers under each model and with NDEBUG, the macro uses under each model
    and each family."""
    cases = []
    names = headers_of(src)
    for i, h in enumerate(names):
        one = "h%d.c" % i
        with open(os.path.join(work, one), "w") as f:
            f.write("#include <%s>\nint main(void) { return 0; }\n" % h)
        twice = "t%d.c" % i
        with open(os.path.join(work, twice), "w") as f:
            f.write("#include <%s>\n#include <%s>\nint main(void) { return 0; }\n" % (h, h))
        cases += [(one, []), (twice, [])]
    with open(os.path.join(work, "all.c"), "w") as f:
        f.write("".join("#include <%s>\n" % h for h in names))
        f.write("int main(void) { return 0; }\n")
    shutil.copy(os.path.join(src, "tests", "bundled", "uses.c"), work)
    for m in MODELS + ["NDEBUG"]:
        cases.append(("all.c", ["-D" + m] if m else []))
    # A C99 reading: the headers' C99 parts (gcc gets -std=c99 for -A99).
    cases += [("all.c", ["-A99"]), ("all.c", ["-A99", "-D__WATCOMC__=1290"])]
    for m in MODELS:
        cases.append(("uses.c", ["-D" + m] if m else []))
    for _, defines in families(src)[1:]:
        cases.append(("uses.c", defines))
    return cases


def check_headers(build, src):
    pass1 = os.path.join(build, "pass1", "pass1")
    conf = "~conf~" + os.path.join(build, "nerakstd.cfg")
    with tempfile.TemporaryDirectory() as work:
        for name, defines in sources(src, work):
            extra = list(defines)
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
        # The data model macros select NULL and Turbo C's coreleft.
        with open(os.path.join(work, "m.c"), "w") as f:
            f.write("#include <stddef.h>\n#include <alloc.h>\nNULL coreleft()\n")
        near, far = b"0  coreleft()", b"0L  farcoreleft ()"
        for model, want in (("", near), ("__TINY__", near), ("__SMALL__", near), ("__MEDIUM__", near),
                            ("__COMPACT__", far), ("__LARGE__", far), ("__HUGE__", far)):
            extra = ["-D__TURBOC__=0x0201"] + (["-D" + model] if model else [])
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
             "-I", os.path.join(src, "library", "include")] + ["-D%s=" % k for k in DOS_KEYWORDS]
    with tempfile.TemporaryDirectory() as work:
        for name, defines in sources(src, work):
            extra = ["-std=c99" if d == "-A99" else d for d in defines]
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
        # Each module: a header line, its records, an end-of-module line.
        modules, current = [], None
        for l in lines[:-1]:
            if current is None:
                current = [l]
            elif l == b"\r":
                modules.append(current)
                current = None
            else:
                current.append(l)
        expect("the record file is one module for each family, then nothing",
               len(modules) == len(families(src)) and current is None and lines[-1] == b""
               and all(m[0].startswith(b"#/* ") and m[0].endswith(b"nerakstd.c */") for m in modules),
               repr([m[0] for m in modules]) + repr(lines[-2:]))
        bodies = [l for m in modules for l in m[1:]]
        symbols = [l for l in bodies if not l.startswith(b"#")]
        expect("no prototype lines in the library", all(not l.startswith(b"#") for l in bodies))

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
        # pass2 compares a program's declaration with the first library
        # record of the name: a name whose type differs between families
        # would be "a different declaration" for every family but the first.
        types = {}
        for l in symbols:
            name, _, type_fields = l.split(b":", 1)[1].split(b",", 2)
            types.setdefault(name, set()).add(type_fields.rstrip(b"\r"))
        expect("each library name has one type in every family",
               all(len(t) == 1 for t in types.values()),
               repr({n: t for n, t in types.items() if len(t) > 1}))
        # One name of each family besides the common ones: no family's
        # function is "used but never defined".
        for want in (b"printf", b"malloc", b"int86", b"errno", b"getch", b"farmalloc", b"getvect",
                     b"_dos_getftime", b"_fstrcpy", b"_dos_findclose", b"_fmalloc", b"locking"):
            expect("a library record for " + want.decode(), want in names)
        progs = {
            "defines.c": "int printf(const char *format, ...) { return format[0]; }\n"
                         "int main(void) { return printf(\"x\"); }\n",
            "calls.c": "#include <stdio.h>\nint main(void) { return printf(\"x\"); }\n",
        }
        # A program for each family calls the family's own functions, which
        # the library records of that family's module define.
        family_calls = {
            "turboc-2.01": "#include <dos.h>\n#include <dir.h>\nint main(void) { struct ffblk f;\n"
                           "    return getvect(8) != 0 && findfirst(\"*.*\", &f, FA_ARCH) == 0; }\n",
            "openwatcom-1.9": "#include <dos.h>\n#include <i86.h>\nint main(void) { struct find_t f;\n"
                              "    union REGPACK r; r.w.ax = 0; intr(0x21, &r);\n"
                              "    return (int)_dos_findclose(&f); }\n",
            "msc-6.0": "#include <string.h>\n#include <malloc.h>\nint main(void) {\n"
                       "    return (int)_fstrlen(_fmalloc(4)); }\n",
        }
        defines = dict(families(src))
        for family, body in family_calls.items():
            name = family.replace(".", "_").replace("-", "_") + ".c"
            with open(os.path.join(work, name), "w") as f:
                f.write(body)
            mod = name[:-2] + ".rec"
            r = run([pass1, "~conf~" + cfg, "1", name, "-Z", "-sw" + mod] + defines[family], work)
            expect("pass1 " + name, r.returncode == 0, (r.stdout + r.stderr).decode("latin-1"))
            r = run([pass2, "~conf~" + cfg, mod, "-Z"], work)
            expect("the library defines what a program for %s calls" % family,
                   r.returncode == 0 and r.stdout == b"", r.stdout.decode("latin-1"))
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
