#!/usr/bin/env python3
"""nerak's HTML report opened in headless Chromium.

  html_browser_check.py BUILD SRC

Writes the report of a real program (the kernel files of
tests/corpus-mini/, or the directory $NERAK_HTML_KERNEL names, checked with
the kernel's flags: run it on the full FreeDOS kernel by hand) and of a
small program whose sources and file names try to break out of the page,
then has Chromium load the pages and checks the DOM it built:

- the index's totals and its files table hold what the gnu format of the
  same run reports (counts per file and in all), the cross-module section
  holds pass2's findings;
- its script ran (the Content-Security-Policy lets the page's own script
  through) and sorts the table: #sort=-total puts the rows in descending
  order of their totals, ties in name order, and without a fragment the
  rows are in name order;
- the page of the file with most findings has its lines numbered and each
  of its findings under its line;
- no page of the hostile program holds an element its sources or names
  brought in.

Screenshots of the index and of that file page are left in
BUILD/tests/html_browser/ with the reports.  Without Chromium the test is
skipped (exit 77) and says so.
"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
BROWSERS = ("chromium", "chromium-browser")
KERNEL_FLAGS = ["-I.", "-I../hdr", "-D__TURBOC__=0x0201", "-D__MSDOS__=1", "-D__SMALL__=1",
                "-D__PASCAL__=1", "-DKERNEL=", "-DI86=", "-DPROTO=", "-DASMSUPT="]
GNU_LINE = re.compile(r"^(.*?):(\d+)(?::\d+)?: (warning|error): (.*?)(?: \[[^\]]*\])?$")

HOSTILE = {
    # A header whose name holds markup, included by two files.
    "x<b>&'q.h": b"extern int shared;\nint </script><script>document.title='pwned'</script>;\n",
    'o"ne.c': b'#include "x<b>&\'q.h"\n'
             b"/* <img src=x onerror=\"document.title='pwned'\"> */\n"
             b"int f(void) { int unused; return \"\xff\xfe\" == 0; }\n",
    "two\xe9.c".encode("latin-1").decode("utf-8", "surrogateescape"):
        b'#include "x<b>&\'q.h"\nint g(int a) { return a; }\nint g(int a) { return a; }\n',
}


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def browser():
    for name in BROWSERS:
        path = shutil.which(name)
        if path:
            return path
    return None


def run_nerak(nerak, cwd, args):
    r = subprocess.run([nerak] + args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="86400"))
    if r.returncode not in (0, 1, 2):
        fail("nerak %s ended with %d: %s" % (" ".join(args), r.returncode,
                                             r.stderr.decode("utf-8", "replace")))
    return r.stdout.decode("utf-8", "surrogateescape")


class Chromium:
    def __init__(self, path, work):
        self.path, self.work = path, work

    def run(self, url, *extra):
        with tempfile.TemporaryDirectory(dir=self.work) as profile:
            r = subprocess.run([self.path, "--headless", "--no-sandbox", "--disable-gpu",
                                "--no-first-run", "--user-data-dir=" + profile,
                                "--window-size=1280,1600"] + list(extra) + [url],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                               cwd=self.work)
        if r.returncode != 0:
            fail("chromium on %s ended with %d: %s" % (url, r.returncode,
                                                       r.stderr.decode("utf-8", "replace")[-2000:]))
        return r.stdout.decode("utf-8", "replace")

    def dom(self, page, fragment=""):
        return self.run("file://" + page + fragment, "--dump-dom")

    def screenshot(self, page, png):
        self.run("file://" + page, "--screenshot=" + png)
        if not os.path.getsize(png):
            fail("no screenshot of " + page)


def gnu_findings(text):
    """(file, line, kind, message) of each line of the gnu format."""
    found = []
    for line in text.splitlines():
        m = GNU_LINE.match(line)
        if m:
            found.append((m.group(1), int(m.group(2)), m.group(3), m.group(4)))
    return found


def cell_number(dom, ident):
    m = re.search(r'id="%s">(\d+)<' % ident, dom)
    if not m:
        fail("the index has no %s" % ident)
    return int(m.group(1))


def file_rows(dom):
    """(number, errors, warnings, total, href, shown name) of the files table, in DOM order."""
    rows = re.findall(r'<tr data-name="(\d+)" data-errors="(\d+)" data-warnings="(\d+)" '
                      r'data-total="(\d+)"><td><a href="([^"]+)">(.*?)</a>', dom)
    return [(int(a), int(b), int(c), int(d), e, html.unescape(f)) for a, b, c, d, e, f in rows]


def shown_name(name):
    """A name of the gnu format as the report shows it: the passes carry a
    byte of a name that is not UTF-8 as its Latin-1 character, the report
    shows the byte as \\xNN."""
    return re.sub(r"[\x80-\xff]", lambda m: "\\x%02X" % ord(m.group(0)), name)


def check_index(dom, gnu, label):
    errors = sum(1 for f in gnu if f[2] == "error")
    warnings = len(gnu) - errors
    got = (cell_number(dom, "total-error"), cell_number(dom, "total-warning"))
    if got != (errors, warnings):
        fail("%s: the index counts %d errors, %d warnings; the gnu format has %d, %d"
             % ((label,) + got + (errors, warnings)))
    by_file = {}
    for f in gnu:
        if f[0] != "pass2":
            e, w = by_file.get(shown_name(f[0]), (0, 0))
            by_file[shown_name(f[0])] = (e + (f[2] == "error"), w + (f[2] == "warning"))
    rows = {name: (e, w) for _, e, w, _, _, name in file_rows(dom)}
    if rows != by_file:
        fail("%s: the files table %s is not the gnu format's %s" % (label, sorted(rows.items()),
                                                                   sorted(by_file.items())))
    return file_rows(dom)


def check_sort(chromium, index, label):
    plain = file_rows(chromium.dom(index))
    if [r[0] for r in plain] != sorted(r[0] for r in plain):
        fail("%s: without a fragment the files are not in name order" % label)
    dom = chromium.dom(index, "#sort=-total")
    if 'data-sorted="-total"' not in dom:
        fail("%s: the index's script did not run on #sort=-total" % label)
    rows = file_rows(dom)
    keys = [(-r[3], r[0]) for r in rows]
    if keys != sorted(keys) or len(rows) != len(plain):
        fail("%s: #sort=-total left the rows as %s" % (label, [(r[0], r[3]) for r in rows]))


def check_file_page(dom, findings, label):
    """findings: the gnu format's of this file."""
    boxes = re.findall(r'<div class="f (?:warning|error)">', dom)
    if len(boxes) != len(findings):
        fail("%s: %d findings on the page, %d in the gnu format" % (label, len(boxes), len(findings)))
    for _, line, _, message in findings:
        at = dom.find('id="L%d"' % line)
        if at < 0:
            fail("%s: no line %d" % (label, line))
        nxt = dom.find('<div class="l"', at + 1)
        under = dom[at:nxt if nxt >= 0 else len(dom)]
        if html.escape(message, quote=True).replace("&#x27;", "&#39;") not in under and \
                html.escape(message, quote=False) not in under:
            fail("%s: %r is not under line %d" % (label, message, line))
    if '<a class="n" href="#L1">1</a>' not in dom:
        fail("%s: the lines are not numbered" % label)


def check_rule_page(nerak, chromium, out, fdom, label):
    """The first rule linked from the file page: its page has the
    description that --list-checks gives the rule."""
    m = re.search(r'<a class="r" href="\.\./(rules/([^"]+)\.html)">', fdom)
    if not m:
        fail("%s: the file page links no rule" % label)
    listing = run_nerak(nerak, out, ["--list-checks"]).splitlines()
    described = [line.split(None, 4)[4] for line in listing if line.split(None, 1)[0] == m.group(2)]
    rdom = chromium.dom(os.path.join(out, m.group(1)))
    text = html.unescape(re.sub(r"<[^>]*>", "", rdom))
    if described and described[0].replace("`", "") not in text:
        fail("%s: the page of %s lacks its description %r" % (label, m.group(2), described[0]))
    if "<h1>%s</h1>" % m.group(2) not in rdom:
        fail("%s: the page of %s is not about it" % (label, m.group(2)))


def check_program(nerak, chromium, tree, args, out, label, shots):
    gnu = gnu_findings(run_nerak(nerak, tree, ["--format=gnu"] + args))
    run_nerak(nerak, tree, ["--format=html", "--output=" + out] + args)
    index = os.path.join(out, "index.html")
    dom = chromium.dom(index)
    rows = check_index(dom, gnu, label)
    if not rows:
        fail("%s: no file has findings" % label)
    pass2 = len(gnu) - len(gnu_findings(run_nerak(nerak, tree, ["--format=gnu", "--no-pass2"] + args)))
    program = re.search(r'<table id="program">(.*?)</table>', dom, re.S)
    shown = len(re.findall(r"<tr class=", program.group(1))) if program else 0
    if shown != pass2:
        fail("%s: %d cross-module findings on the index, pass2 reports %d" % (label, shown, pass2))
    check_sort(chromium, index, label)
    busiest = max(rows, key=lambda r: (r[3], -r[0]))
    page = os.path.join(out, busiest[4])
    fdom = chromium.dom(page)
    check_file_page(fdom, [f for f in gnu if shown_name(f[0]) == busiest[5]], label + " " + busiest[5])
    check_rule_page(nerak, chromium, out, fdom, label)
    if shots:
        chromium.screenshot(index, os.path.join(os.path.dirname(out), label + "-index.png"))
        chromium.screenshot(page, os.path.join(os.path.dirname(out), label + "-file.png"))
    print("%s: %d findings (%d across modules) in %d files; the busiest, %s, has %d"
          % (label, len(gnu), pass2, len(rows), busiest[5], busiest[3]))
    return out


def check_hostile(nerak, chromium, work):
    tree = os.path.join(work, "hostile")
    os.makedirs(tree)
    for name, text in HOSTILE.items():
        with open(os.path.join(tree, name).encode("utf-8", "surrogateescape"), "wb") as f:
            f.write(text)
    out = os.path.join(work, "hostile-report")
    check_program(nerak, chromium, tree, ["--style", 'o"ne.c', "two\xe9.c".encode("latin-1").decode(
        "utf-8", "surrogateescape")], out, "hostile", False)
    pages = [os.path.join(out, "index.html")] + sorted(
        os.path.join(out, d, p) for d in ("files", "rules") for p in os.listdir(os.path.join(out, d)))
    for page in pages:
        dom = chromium.dom(page)
        # Text is serialized with < escaped: "<img" or "<script" is an element.
        scripts = len(re.findall(r"<script", dom))
        if "<title>pwned</title>" in dom or "<img" in dom or scripts > page.endswith("index.html"):
            fail("hostile: %s holds markup of the sources:\n%s" % (page, dom))
    header = [p for p in pages if "files" in p and "<h1>x&lt;b&gt;" in open(p, encoding="utf-8").read()]
    if not header or len(re.findall(r'<li><a href="../files/\d+.html">',
                                    open(header[0], encoding="utf-8").read())) != 2:
        fail("hostile: the header's page does not list the two files that read it")


def main():
    build, src = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    path = browser()
    if not path:
        print("skipped: no Chromium (%s) on PATH; tests/setup.sh installs Debian's chromium as root"
              % " or ".join(BROWSERS))
        return SKIP
    nerak = os.path.join(build, "nerak", "nerak")
    work = os.path.join(build, "tests", "html_browser")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    chromium = Chromium(path, work)
    kernel = os.environ.get("NERAK_HTML_KERNEL") or os.path.join(src, "tests", "corpus-mini", "kernel",
                                                                   "kernel")
    files = sorted(f for f in os.listdir(kernel) if f.endswith(".c"))
    check_program(nerak, chromium, kernel, KERNEL_FLAGS + files, os.path.join(work, "kernel-report"),
                  "kernel", True)
    check_hostile(nerak, chromium, work)
    print("screenshots and reports in " + work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
