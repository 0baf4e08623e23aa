#!/usr/bin/env python3
"""nerak --lsp driven as an editor drives it.

Usage: lsp_session.py BUILD_DIR

Each session runs the server with a private $TMPDIR, which must be empty
again when the server has exited.  The sessions:
  editing   a workspace of two modules, a header and the root's nerak.cfg:
            the diagnostics of an opened file (its own only, not its
            header's; ranges of a line and of a token), cross-module
            findings once every file has records and again after a save,
            a debounced edit, the fix through didChange, the "ignore" code
            action applied, and framing and JSON errors that the server
            survives.
  failing   a stand-in pass1 beside a copy of nerak that crashes on one
            text and hangs on another: each becomes one error at line 1,
            and an edit stops the hanging check.
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WAIT = 60.0  # seconds for any one expected message (the sanitizer build is slow)
servers = []  # stopped when a check fails


class Server:
    def __init__(self, program, tmpdir, cwd, options=()):
        env = dict(os.environ, TMPDIR=tmpdir)
        self.proc = subprocess.Popen([program, "--lsp", *options], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=env, cwd=cwd)
        self.messages = queue.Queue()
        self.seen = []
        self.next_id = 0
        servers.append(self)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        out = self.proc.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    self.messages.put(None)
                    return
                if line in (b"\r\n", b"\n"):
                    break
                name, _, value = line.decode().partition(":")
                if name.lower() == "content-length":
                    length = int(value)
            self.messages.put(json.loads(out.read(length)))

    def raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc="2.0")).encode()
        self.raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def notify(self, method, params):
        self.send({"method": method, "params": params})

    def request(self, method, params):
        self.next_id += 1
        self.send({"id": self.next_id, "method": method, "params": params})
        return self.wait(lambda m: m.get("id") == self.next_id and "method" not in m, method)

    def wait(self, matches, what):
        for m in self.seen:
            if matches(m):
                self.seen.remove(m)
                return m
        end = time.time() + WAIT
        while time.time() < end:
            try:
                m = self.messages.get(timeout=max(0.01, end - time.time()))
            except queue.Empty:
                break
            if m is None:
                fail("the server ended while waiting for " + what + self.errors())
            if matches(m):
                return m
            self.seen.append(m)
        fail("no " + what + " in %.0f s; had: %s" % (WAIT, json.dumps(self.seen)[:2000]))

    def diagnostics(self, uri, matches=lambda d: True, what="diagnostics"):
        """The next published list for uri that matches."""
        m = self.wait(lambda m: m.get("method") == "textDocument/publishDiagnostics" and
                      m["params"]["uri"] == uri and matches(m["params"]), what + " of " + uri)
        return m["params"]

    def drain(self):
        """Keeps every message that has come so far."""
        while True:
            try:
                m = self.messages.get_nowait()
            except queue.Empty:
                return
            if m is not None:
                self.seen.append(m)

    def errors(self):
        if self.proc.poll() is None:
            return ""
        return "; stderr: " + self.proc.stderr.read().decode(errors="replace")

    def finish(self, tmpdir):
        check(self.request("shutdown", None).get("result", "missing") is None, "shutdown answers null")
        self.notify("exit", None)
        code = self.proc.wait(timeout=WAIT)
        err = self.proc.stderr.read().decode(errors="replace")
        check(code == 0, "exit after shutdown ends with 0, not %d; stderr: %s" % (code, err))
        check("ERROR: AddressSanitizer" not in err and "runtime error" not in err, "sanitizer report: " + err)
        left = os.listdir(tmpdir)
        check(not left, "temporary files left behind: %s" % left)


def fail(text):
    print("FAIL: " + text)
    for s in servers:
        if s.proc.poll() is None:
            s.proc.terminate()  # the server stops its passes and removes its files
            try:
                s.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                s.proc.kill()
    sys.exit(1)


def check(ok, text):
    if not ok:
        fail(text)


def uri(path):
    return "file://" + path


def codes(params):
    return sorted((d["range"]["start"]["line"], d["code"]) for d in params["diagnostics"])


def initialize(server, root, options):
    reply = server.request("initialize", {"processId": os.getpid(), "rootUri": uri(root), "capabilities": {},
                                          "initializationOptions": options})
    caps = reply["result"]["capabilities"]
    check(caps["textDocumentSync"]["change"] == 1, "full sync offered")
    server.notify("initialized", {})


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


HEADER = """#define LIMIT 2
int f(int x);
int in_header(void) { int z; return z; }
"""
FAULTY = """#include "inc.h"
#ifndef FROM_CONFIG
#error the root's nerak.cfg was not read
#endif
int g(void) { return LIMIT; }
int f(int x) {
    int y;
    if (x) return y;
    return 0;
}
"""
FIXED = FAULTY.replace("int y;", "int y = 0;")
CALLER = """int f(int x);
int g(void);
int h(void);
int main(void) { return f(1) + g() + h(); }
"""

UNDEFINED = """int main(void)
{
    int q = 1;
    return zzz + q;
}
"""


def editing_session(build, scratch):
    root = os.path.join(scratch, "ws")
    a, b = os.path.join(root, "src", "a.c"), os.path.join(root, "b.c")
    write(os.path.join(root, "nerak.cfg"), "-DFROM_CONFIG\n")
    write(os.path.join(root, "src", "inc.h"), HEADER)
    write(a, FAULTY)
    write(b, CALLER)
    tmpdir = os.path.join(scratch, "tmp")
    os.mkdir(tmpdir)
    # Started outside the workspace: the quoted include of src/a.c is found
    # only from the file's own directory.  One job at a time: b.c has its
    # records before src/a.c is checked.
    s = Server(os.path.join(build, "nerak", "nerak"), tmpdir, scratch, ["-j1"])
    initialize(s, root, {"debounceMs": 300})

    # The header's own finding (line 3 of inc.h) is not a.c's.
    s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(a), "languageId": "c", "version": 1,
                                                      "text": FAULTY}})
    got = s.diagnostics(uri(a), lambda p: p.get("version") == 1, "the opened text's")
    check(codes(got) == [(7, "P1-145")], "a.c's own finding only: %s" % codes(got))
    fault = got["diagnostics"][0]
    check(fault["severity"] == 2 and fault["source"] == "nerak", "fault: %s" % fault)
    check(fault["range"]["start"]["line"] == fault["range"]["end"]["line"] == 7, "range on the line: %s" % fault)

    # The range is the line's text, or the token where the column is known
    # (here in a file outside the workspace).
    check(fault["range"]["start"]["character"] == 4 and fault["range"]["end"]["character"] == 20,
          "the line's text: %s" % fault["range"])
    # A file outside the workspace is checked from its own directory, where
    # its quoted include is found.
    other = os.path.join(scratch, "other", "c.c")
    outside = '#include "near.h"\n' + UNDEFINED.replace("int q = 1;", "int q = NEAR;")
    write(os.path.join(scratch, "other", "near.h"), "#define NEAR 1\n")
    write(other, outside)
    s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(other), "languageId": "c", "version": 1,
                                                      "text": outside}})
    got = s.diagnostics(uri(other), what="the undefined name")["diagnostics"]
    check([(d["code"], d["severity"], d["range"]) for d in got] ==
          [("P1-046", 1, {"start": {"line": 4, "character": 11}, "end": {"line": 4, "character": 14}})],
          "the undefined name's token: %s" % got)

    # The extended checks nerak turns on for a command-line run are on
    # in the editor too (identical operands, P1-228).
    twin = os.path.join(scratch, "other", "twin.c")
    twin_text = "int k(int a)\n{\n    return a - a;\n}\n"
    write(twin, twin_text)
    s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(twin), "languageId": "c", "version": 1,
                                                      "text": twin_text}})
    got = s.diagnostics(uri(twin), what="the identical operands")
    check(codes(got) == [(2, "P1-228")], "nerak's default extended checks: %s" % codes(got))

    # Cross-module: h is defined nowhere, and g (defined in a.c) is never
    # said to be undefined, since pass2 waits for every file's records.
    cross = s.diagnostics(uri(b), what="pass2's findings")
    check(codes(cross) == [(2, "P2-7")] and "'h'" in cross["diagnostics"][0]["message"],
          "b.c's cross-module finding: %s" % cross)

    # Two quick edits: only the last is checked.
    broken = FAULTY.replace("return 0;", "return 0")
    s.notify("textDocument/didChange", {"textDocument": {"uri": uri(a), "version": 2},
                                        "contentChanges": [{"text": broken}]})
    time.sleep(0.1)
    s.notify("textDocument/didChange", {"textDocument": {"uri": uri(a), "version": 3},
                                        "contentChanges": [{"text": FIXED}]})
    got = s.diagnostics(uri(a), lambda p: p.get("version") != 1, "the fixed text's")
    check(got["version"] == 3 and got["diagnostics"] == [], "the fixed text checked, clean: %s" % got)

    # The code action on the fault, applied, silences it: a comment at the
    # line's end, or on a line of its own where the line ends in a comment.
    version = 3
    for tail, start, text in [("", {"line": 7, "character": 20}, " /* nerak: ignore def */"),
                              (" // early", {"line": 7, "character": 0}, "    /* nerak: ignore def */\n")]:
        lines = FAULTY.split("\n")
        lines[7] += tail
        version += 1
        s.notify("textDocument/didChange", {"textDocument": {"uri": uri(a), "version": version},
                                            "contentChanges": [{"text": "\n".join(lines)}]})
        got = s.diagnostics(uri(a), lambda p: p.get("version") == version, "the fault again")
        check(codes(got) == [(7, "P1-145")], "the fault is back: %s" % codes(got))
        # A copy of the finding, and copies on no line of any file, add no
        # action of their own.
        offered = got["diagnostics"] * 2
        for row in (-1, 1 << 31):
            offered.append(json.loads(json.dumps(got["diagnostics"][0])))
            offered[-1]["range"]["start"]["line"] = row
        actions = s.request("textDocument/codeAction", {"textDocument": {"uri": uri(a)}, "range": fault["range"],
                                                        "context": {"diagnostics": offered}})["result"]
        check(len(actions) == 1, "one action: %s" % actions)
        edit = actions[0]["edit"]["changes"][uri(a)][0]
        check(edit["newText"] == text and edit["range"]["start"] == start == edit["range"]["end"],
              "the ignore comment: %s" % edit)
        if start["character"]:
            lines[7] += text
        else:
            lines[7] = text + lines[7]
        version += 1
        s.notify("textDocument/didChange", {"textDocument": {"uri": uri(a), "version": version},
                                            "contentChanges": [{"text": "\n".join(lines)}]})
        got = s.diagnostics(uri(a), lambda p: p.get("version") == version, "the ignored fault")
        check(got["diagnostics"] == [], "the comment silences the finding: %s" % got)

    # Saving b.c with h defined refreshes its records: pass2's finding goes.
    s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(b), "languageId": "c", "version": 1,
                                                      "text": CALLER}})
    write(b, CALLER + "int h(void) { return 0; }\n")
    s.notify("textDocument/didSave", {"textDocument": {"uri": uri(b)}, "text": open(b).read()})
    got = s.diagnostics(uri(b), lambda p: not any(d["code"] == "P2-7" for d in p["diagnostics"]), "the saved b.c")
    check(got["diagnostics"] == [], "b.c clean once saved: %s" % got)

    # Framing and JSON errors are answered or passed over; the server goes on.
    s.raw(b"Content-Length: many\r\n\r\n")
    s.raw(b"Content-Length: 5\r\n\r\n{oops")
    err = s.wait(lambda m: m.get("error", {}).get("code") == -32700, "a parse error")
    check(err["id"] is None, "parse error without id: %s" % err)
    reply = s.request("no/such", {})
    check(reply["error"]["code"] == -32601, "unknown method: %s" % reply)
    s.finish(tmpdir)
    check(open(a).read() == FAULTY and sorted(os.listdir(os.path.dirname(a))) == ["a.c", "inc.h"],
          "nothing written beside the user's file")


FAKE_PASS1 = """#!/bin/sh
# Stands in for pass1: crashes on a file holding "crash", hangs on one
# holding "hang".
for a; do f=$a; case $a in *.c) break;; esac; done
if grep -q hang "$f"; then exec sleep 60; fi
kill -SEGV $$
"""


def failing_session(build, scratch):
    bin_dir = os.path.join(scratch, "bin")
    os.mkdir(bin_dir)
    shutil.copy(os.path.join(build, "nerak", "nerak"), bin_dir)
    os.symlink(os.path.join(build, "pass2", "pass2"), os.path.join(bin_dir, "pass2"))
    write(os.path.join(bin_dir, "pass1"), FAKE_PASS1)
    os.chmod(os.path.join(bin_dir, "pass1"), 0o755)
    root = os.path.join(scratch, "ws2")
    crash, hang = os.path.join(root, "crash.c"), os.path.join(root, "hang.c")
    write(crash, "int crash;\n")
    write(hang, "int hang;\n")
    tmpdir = os.path.join(scratch, "tmp2")
    os.mkdir(tmpdir)
    s = Server(os.path.join(bin_dir, "nerak"), tmpdir, scratch)
    # A document opened before the server is initialised is not checked.
    early = os.path.join(scratch, "elsewhere", "early.c")
    write(early, "int early;\n")
    s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(early), "languageId": "c", "version": 1,
                                                      "text": "int early;\n"}})
    initialize(s, root, {"timeoutMs": 1500})

    def opened(path, text):
        s.notify("textDocument/didOpen", {"textDocument": {"uri": uri(path), "languageId": "c", "version": 1,
                                                          "text": text}})

    def changed(path, version, text):
        s.notify("textDocument/didChange", {"textDocument": {"uri": uri(path), "version": version},
                                            "contentChanges": [{"text": text}]})

    def one_error(path, version, why):
        got = s.diagnostics(uri(path), lambda p: p.get("version") == version, "version %d" % version)
        d = got["diagnostics"]
        check(len(d) == 1 and d[0]["range"]["start"]["line"] == 0 and d[0]["severity"] == 1 and why in d[0]["message"],
              "one error at line 1 saying '%s': %s" % (why, got))

    opened(crash, "int crash;\n")
    one_error(crash, 1, "killed by signal 11")
    opened(hang, "int hang;\n")
    one_error(hang, 1, "longer than 1500 ms")
    # An edit stops the check in flight: the hanging one is never reported.
    changed(hang, 2, "int hang2;\n")
    time.sleep(0.8)
    changed(hang, 3, "int crash;\n")
    one_error(hang, 3, "killed by signal 11")
    time.sleep(1.5)
    s.drain()
    late = [m for m in s.seen if m.get("method") == "textDocument/publishDiagnostics" and
            m["params"]["uri"] == uri(hang)]
    check(not late, "the stopped check was reported: %s" % late)
    early_seen = [m for m in s.seen if m.get("method") == "textDocument/publishDiagnostics" and
                  m["params"]["uri"] == uri(early)]
    check(not early_seen, "a document opened before initialize was checked: %s" % early_seen)
    s.finish(tmpdir)


def main():
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as scratch:
        editing_session(build, scratch)
        failing_session(build, scratch)
    print("ok")


main()
