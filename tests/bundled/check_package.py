#!/usr/bin/env python3
"""The Debian package: made, unpacked, moved, and used from where it lies.

  check_package.py BUILD SRC CPACK

Makes the .deb with cpack from the build tree's CPack configuration,
unpacks it with `dpkg -x` into a temporary root, moves that root elsewhere
(the installed tree must not depend on where it was put), and checks that:
the programs, the bundled configuration, headers and library records and
the manual pages are in the package; nerak from the moved root checks the
bundled example against the bundled headers (a missing header would be an
error) and gives the example's finding; the bundled configuration works for
pass1 run by hand from another directory; and every manual page renders
with `man -l` without a warning.
"""
import os
import shutil
import subprocess
import sys
import tempfile

EXPECTED_FILES = [
    "usr/bin/nerak", "usr/bin/pass1", "usr/bin/pass2", "usr/bin/msgfilter", "usr/bin/nerakstd.cfg",
    "usr/share/nerak/nerakstd.rec", "usr/share/nerak/include/stdio.h", "usr/share/nerak/include/dos.h",
    "usr/share/man/man1/nerak.1", "usr/share/man/man1/pass1.1", "usr/share/man/man1/pass2.1",
    "usr/share/man/man1/msgfilter.1",
]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def main():
    build, src, cpack = (os.path.abspath(a) for a in sys.argv[1:4])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out")
        r = run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
        if r.returncode != 0:
            print(r.stdout.decode(), r.stderr.decode())
            return 1
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        if len(debs) != 1:
            print("expected one .deb, found %s" % debs)
            return 1
        first = os.path.join(tmp, "first")
        r = run(["dpkg", "-x", os.path.join(out, debs[0]), first])
        if r.returncode != 0:
            print(r.stderr.decode())
            return 1
        root = os.path.join(tmp, "moved", "elsewhere")
        os.makedirs(os.path.dirname(root))
        shutil.move(first, root)
        for f in EXPECTED_FILES:
            if not os.path.isfile(os.path.join(root, f)):
                failures.append("not in the package: " + f)

        work = os.path.join(tmp, "work")
        os.makedirs(work)
        shutil.copy(os.path.join(src, "examples", "hello.c"), work)
        env = dict(os.environ, PATH=os.path.join(root, "usr", "bin") + ":/usr/bin:/bin")
        env.pop("NERAK", None)
        env["HOME"] = work
        r = run(["nerak", "--format=gnu", "--style", "hello.c"], cwd=work, env=env)
        text = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
        if r.returncode != 1 or "static 'unused_counter' declared but not used" not in text \
                or "can't find" in text:
            failures.append("nerak from the moved package (exit %d):\n%s" % (r.returncode, text))
        r = run(["pass1", "~conf~nerakstd.cfg", "1", "hello.c", "-Z"], cwd=work, env=env)
        text = r.stdout.decode("latin-1")
        if r.returncode != 0 or "can't find" in text or "unused_counter" not in text:
            failures.append("pass1 with the bundled configuration by name (exit %d):\n%s"
                            % (r.returncode, text))

        for page in ("nerak", "pass1", "pass2", "msgfilter"):
            path = os.path.join(root, "usr", "share", "man", "man1", page + ".1")
            r = run(["man", "--warnings", "-l", path], env=dict(os.environ, MANWIDTH="80", MANPAGER="cat",
                                                                PAGER="cat"))
            rendered = r.stdout.decode("utf-8", "replace")
            if r.returncode != 0 or r.stderr.strip() or "NAME" not in rendered:
                failures.append("man -l %s.1 (exit %d): %s" % (page, r.returncode,
                                                               r.stderr.decode("utf-8", "replace")))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
