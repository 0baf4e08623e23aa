#!/usr/bin/env python3
"""End-to-end case runner.

Runs the built programs on small fixtures and compares their output
byte for byte.  See tests/README.md for the case-file format.

    run_cases.py --bin BUILD_DIR [--filter SUBSTR] PATH...

PATH is a case file or a directory of *.case files.  Prints one line per
failing case with a readable diff, and closes with "N passed, N failed".
"""

import argparse
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = {
    "pass1": "pass1/pass1",
    "pass2": "pass2/pass2",
    "msgfilter": "msgfilter/msgfilter",
    "nerak": "nerak/nerak",
}
TESTS_DIR = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = float(os.environ.get("NERAK_CASE_TIMEOUT", "60"))
ANY = b"{{any}}"


class Section:
    def __init__(self, kind, name, flags, lines):
        self.kind, self.name, self.flags, self.lines = kind, name, flags, lines

    def data(self):
        text = "".join(self.lines)
        if "py" in self.flags:
            value = eval(text, {"__builtins__": __builtins__})
            return value.encode("latin-1") if isinstance(value, str) else bytes(value)
        if "noeol" in self.flags and text.endswith("\n"):
            text = text[:-1]
        if "esc" in self.flags:
            data = decode_escapes(text)
        else:
            data = text.encode("utf-8")
        if "crlf" in self.flags:
            data = data.replace(b"\n", b"\r\n")
        return data


def decode_escapes(text):
    out = bytearray()
    i = 0
    simple = {"r": 13, "n": 10, "t": 9, "0": 0, "\\": 92, "e": 27, "f": 12, "v": 11}
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            if n == "\n":  # backslash-newline: join, emit nothing
                i += 2
                continue
            if n in simple:
                out.append(simple[n])
                i += 2
                continue
        out.extend(c.encode("utf-8"))
        i += 1
    return bytes(out)


class Case:
    def __init__(self, name, path):
        self.name, self.path = name, path
        self.keys = {}          # prog, args, env, exit, cwd
        self.pre = []           # list of (prog, args) run first, output ignored
        self.sections = {}      # (kind, name) -> Section

    def inherit(self, base):
        self.keys = dict(base.keys)
        self.pre = list(base.pre)
        self.sections = dict(base.sections)


KEY_RE = re.compile(r"^([a-z][a-z-]*):\s?(.*)$")
SECTION_RE = re.compile(r"^--- (\S+)(?: (\S+))?((?: \S+)*)\s*$")
SECTION_KINDS = {"file", "stdout", "stderr", "stdin", "written", "absent", "dir", "empty"}


def parse_case_file(path):
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    base = Case("(defaults)", path)
    cases = []
    current = base
    section = None
    for lineno, line in enumerate(lines, 1):
        if line.startswith("=== "):
            section = None
            current = Case(line[4:].strip(), path)
            current.inherit(base)
            cases.append(current)
            continue
        m = SECTION_RE.match(line.rstrip("\n"))
        if m and m.group(1) in SECTION_KINDS:
            kind, name = m.group(1), m.group(2) or ""
            flags = set(m.group(3).split())
            if kind in ("stdout", "stderr", "stdin") and name and name not in (
                    "crlf", "esc", "noeol", "py"):
                raise SystemExit(f"{path}:{lineno}: unexpected name after --- {kind}")
            if kind in ("stdout", "stderr", "stdin") and name:
                flags.add(name)
                name = ""
            section = Section(kind, name, flags, [])
            current.sections[(kind, name)] = section
            continue
        if section is not None:
            section.lines.append(line)
            continue
        if line.startswith("#") or not line.strip():
            continue
        m = KEY_RE.match(line.rstrip("\n"))
        if not m:
            raise SystemExit(f"{path}:{lineno}: cannot parse line: {line!r}")
        key, value = m.group(1), m.group(2)
        if key == "pre":
            words = shlex.split(value)
            current.pre.append((words[0], words[1:]))
        else:
            current.keys[key] = value
    return cases if cases else [base] if base.keys or base.sections else []


BIN_DIR = ""  # the build directory, for {bin}


def expand_args(case, value, tmp):
    value = value.replace("{dir}", tmp).replace("{tests}", TESTS_DIR).replace("{bin}", BIN_DIR)
    return shlex.split(value)


def args_of(case, tmp):
    if "args-py" in case.keys:
        args = eval(case.keys["args-py"], {"dir": tmp, "tests": TESTS_DIR})
        return [a.encode("latin-1") if isinstance(a, str) else a for a in args]
    return expand_args(case, case.keys.get("args", ""), tmp)


def environment(case, tmp):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if k in os.environ:
            env[k] = os.environ[k]
    for word in expand_args(case, case.keys.get("env", ""), tmp):
        k, _, v = word.partition("=")
        env[k] = v
    return env


def matches(expected, actual):
    if ANY not in expected:
        return expected == actual
    pattern = b"[^\n]*".join(re.escape(p) for p in expected.split(ANY))
    return re.fullmatch(pattern, actual, re.S) is not None


def show_diff(label, expected, actual):
    exp = [repr(l)[2:-1] for l in expected.splitlines(True)]
    act = [repr(l)[2:-1] for l in actual.splitlines(True)]
    out = [f"    {label} differs:"]
    for d in difflib.unified_diff(exp, act, "expected", "actual", lineterm="", n=2):
        out.append("      " + d[:300])
    return "\n".join(out)


def run_program(bin_dir, prog, args, env, tmp, stdin, redirect={}):
    exe = os.path.join(bin_dir, PROGRAMS.get(prog, prog))
    streams = {}
    try:
        for stream in ("stdout", "stderr"):
            if stream in redirect:
                streams[stream] = open(os.path.join(tmp, redirect[stream]), "wb")
            else:
                streams[stream] = subprocess.PIPE
        p = subprocess.run([exe] + args, cwd=tmp, env=env, input=stdin,
                           timeout=TIMEOUT, **streams)
    except subprocess.TimeoutExpired:
        return None
    finally:
        for f in streams.values():
            if f is not subprocess.PIPE:
                f.close()
    p.stdout = p.stdout or b""
    p.stderr = p.stderr or b""
    return p


def has_sanitizer_report(stderr):
    return b"Sanitizer" in stderr or b"runtime error:" in stderr


def run_case(bin_dir, case):
    tmp = tempfile.mkdtemp(prefix="nerak-case-")
    problems = []
    try:
        for (kind, name), sec in case.sections.items():
            if kind in ("dir", "empty"):
                os.makedirs(os.path.join(tmp, name), exist_ok=True)
            elif kind == "file":
                path = os.path.join(tmp, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(sec.data())
        env = environment(case, tmp)
        for prog, args in case.pre:
            words = [a.replace("{dir}", tmp).replace("{tests}", TESTS_DIR) for a in args]
            p = run_program(bin_dir, prog, words, env, tmp, b"")
            if p is None:
                return [f"    pre-step {prog} timed out"]
            # A step that fails would leave the case checking the wrong input.
            if p.returncode != 0 or has_sanitizer_report(p.stderr):
                return [f"    pre-step {prog} {' '.join(args)} exited {p.returncode}:\n"
                        + p.stderr.decode("latin-1")[:3000]]
        stdin_sec = case.sections.get(("stdin", ""))
        stdin = stdin_sec.data() if stdin_sec else b""
        prog = case.keys.get("prog", "pass1")
        redirect = {s: case.keys[s + "-to"] for s in ("stdout", "stderr")
                    if s + "-to" in case.keys}
        p = run_program(bin_dir, prog, args_of(case, tmp), env, tmp, stdin, redirect)
        if p is None:
            return [f"    timed out after {TIMEOUT:.0f}s"]
        if has_sanitizer_report(p.stderr):
            problems.append("    sanitizer report:\n" + p.stderr.decode("latin-1")[:3000])
        want_exit = int(case.keys.get("exit", "0"))
        if p.returncode != want_exit:
            problems.append(f"    exit code {p.returncode}, expected {want_exit}")
        for stream, actual in (("stdout", p.stdout), ("stderr", p.stderr)):
            sec = case.sections.get((stream, ""))
            if sec is None and case.keys.get("ignore-" + stream) == "yes":
                continue
            expected = sec.data() if sec else b""
            if not matches(expected, actual):
                problems.append(show_diff(stream, expected, actual))
        for (kind, name), sec in case.sections.items():
            path = os.path.join(tmp, name)
            if kind == "absent" and os.path.exists(path):
                problems.append(f"    {name} exists, expected it absent")
            if kind == "empty":
                if not os.path.isdir(path):
                    problems.append(f"    directory {name} is missing")
                elif os.listdir(path):
                    problems.append(f"    {name} holds {sorted(os.listdir(path))}, expected it empty")
            if kind != "written":
                continue
            if not os.path.isfile(path):
                problems.append(f"    {name} was not written")
                continue
            with open(path, "rb") as f:
                actual = f.read()
            if not matches(sec.data(), actual):
                problems.append(show_diff(name, sec.data(), actual))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return problems


def sanitizer_build(bin_dir):
    """True for a build made with NERAK_SANITIZE (its CMake cache says so)."""
    try:
        with open(os.path.join(bin_dir, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            return any(line.startswith("NERAK_SANITIZE:BOOL=ON") for line in f)
    except OSError:
        return False


def can_run(command):
    """True when the shell command of a skip-unless key succeeds here."""
    try:
        return subprocess.run(["/bin/sh", "-c", command], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=TIMEOUT).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def collect(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            files += sorted(os.path.join(p, f) for f in os.listdir(p) if f.endswith(".case"))
        else:
            files.append(p)
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--filter", default="")
    ap.add_argument("paths", nargs="+")
    opts = ap.parse_args()
    global BIN_DIR
    BIN_DIR = os.path.abspath(opts.bin)
    passed = failed = skipped = 0
    sanitized = sanitizer_build(BIN_DIR)
    for path in collect(opts.paths):
        for case in parse_case_file(path):
            label = f"{os.path.relpath(path, TESTS_DIR)}: {case.name}"
            if opts.filter and opts.filter not in label:
                continue
            if sanitized and case.keys.get("skip-sanitized") == "yes":
                skipped += 1
                continue
            if "skip-unless" in case.keys and not can_run(case.keys["skip-unless"]):
                skipped += 1
                continue
            problems = run_case(os.path.abspath(opts.bin), case)
            if problems:
                failed += 1
                print(f"FAIL {label}")
                print("\n".join(problems))
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed or not (passed or skipped) else 0


if __name__ == "__main__":
    sys.exit(main())
