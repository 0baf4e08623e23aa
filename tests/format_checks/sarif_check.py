#!/usr/bin/env python3
"""nerak --format=sarif against the SARIF 2.1.0 schema.

    sarif_check.py BUILD_DIR

Runs nerak on findings of pass1 (names with blanks and non-ASCII bytes, a
message quoting a byte that is not UTF-8), of pass2 (with a related place)
and on a failed pass, then validates each log with Python's jsonschema
against the schema that the SARIF Multitool's npm package ships, and with
the Multitool's own `validate` when it is installed.  Exits 77 (skipped)
when neither the schema nor jsonschema can be found: .ci/run installs both.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def find_schema():
    """The schema file and the Multitool binary of the npm package, if any."""
    roots = [os.environ.get("NERAK_SARIF_TOOLS", "")]
    try:
        roots.append(subprocess.run(["npm", "root", "-g"], capture_output=True, text=True,
                                    timeout=60).stdout.strip())
    except (OSError, subprocess.TimeoutExpired):
        pass
    for root in filter(None, roots):
        for pkg in (os.path.join(root, "@microsoft", "sarif-multitool-linux"),
                    os.path.join(root, "@microsoft", "sarif-multitool", "node_modules", "@microsoft",
                                 "sarif-multitool-linux")):
            schema = os.path.join(pkg, "sarif-2.1.0.json")
            if os.path.isfile(schema):
                tool = os.path.join(pkg, "Sarif.Multitool")
                return schema, tool if os.access(tool, os.X_OK) else None
    return None, None


def validator(schema_path):
    try:
        import jsonschema
    except ImportError:
        # The interpreter ctest found may lack it; Debian's python3 may not.
        if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        return None
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    return jsonschema.Draft202012Validator(schema)


STAND_IN = """#!/bin/sh
for a; do case $a in -s?*) rec=${a#-s?};; esac; done
[ "$3" = crash.c ] && kill -SEGV $$
if [ -f "$3.rec" ]; then printf '%s:\\r\\n' "$3"; cat "$3.rec" >> "$rec"; exit 0; fi
exec "$(dirname "$0")/real-pass1" "$@"
"""


def make_fixtures(build, tmp):
    os.makedirs(os.path.join(tmp, "bin"))
    os.makedirs(os.path.join(tmp, "inc"))
    shutil.copy(os.path.join(build, "nerak", "nerak"), os.path.join(tmp, "bin"))
    shutil.copy(os.path.join(build, "pass2", "pass2"), os.path.join(tmp, "bin"))
    shutil.copy(os.path.join(build, "pass1", "pass1"), os.path.join(tmp, "bin", "real-pass1"))
    with open(os.path.join(tmp, "bin", "pass1"), "w") as f:
        f.write(STAND_IN)
    os.chmod(os.path.join(tmp, "bin", "pass1"), 0o755)
    files = {
        "w.c": b"/* ??= */\n#foo\n#include \"inc/h.h\"\n#if 1\n#else\n#else\n#endif\n\x81\n",
        "inc/h.h": b"/* a /* b */\n",
        b"my f\xc3\xafle #1.c".decode("utf-8"): b"#bar\n",
        "crash.c": b"\n",
        "inc/g.h": b"#ifndef G_H\n#define G_H\nint g(void) { return 0 }\n#endif\n",
        "col.c": b"#include \"inc/g.h\"\n#include \"inc/g.h\"\nint main(void) { return 1 $ 2; }\n",
        "col2.c": b"#include \"inc/g.h\"\n",
        "a.c": b"\n",
        "b.c": b"\n",
    }
    for name, data in files.items():
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(data)
    for name, text in (("a.c", "#/* a.c */\na.c,3:f,160,768,0,0\na.c,4:v,32,6,0,0\n\n"),
                       ("b.c", "#/* b.c */\nb.c,4:f,32,768,0,0\nb.c,5:g,128,0,0,0\n\n")):
        with open(os.path.join(tmp, name + ".txt"), "w") as f:
            f.write(text)
        subprocess.run([os.path.join(build, "tests", "make_records"), name + ".txt", name + ".rec"],
                       cwd=tmp, check=True)


RUNS = {
    "pass1 findings": ["w.c", "my f\xefle #1.c", "-wspc"],
    "columns, a header's finding once": ["col.c", "col2.c", "-wall"],
    "a header's finding once also with --per-unit": ["col.c", "col2.c", "-wall", "--per-unit"],
    "pass2 findings": ["a.c", "b.c"],
    "nothing found": ["-w-all", "w.c", "--no-pass2"],
    "findings silenced by file": ["w.c", "--no-pass2", "--suppress=com:inc/*", "--disable=P1-117"],
    "a failed pass": ["crash.c", "a.c"],
}


# What validate may say: that the tool and its rules name no web address,
# which Nerak has none of.
ADDRESS_REQUESTS = re.compile(r"does not provide (a help URI|'informationUri')")


def unasked_reports(output):
    """validate's warnings, errors and notes other than the requests for addresses."""
    return [line for line in output.splitlines()
            if re.search(r": (error|warning|note) SARIF\d+:", line) and not ADDRESS_REQUESTS.search(line)]


def code_scanning_problems(log):
    """What code scanning needs beyond the schema: each finding once, URIs
    relative to a declared root, a fingerprint on every result."""
    problems, seen = [], set()
    run = log["runs"][0]
    bases = run.get("originalUriBaseIds", {})
    for i, r in enumerate(run["results"]):
        loc = r.get("locations", [{}])[0].get("physicalLocation", {})
        art, region = loc.get("artifactLocation", {}), loc.get("region", {})
        key = (r["ruleId"], art.get("uri"), region.get("startLine"), region.get("startColumn"),
               r["message"].get("text"))
        if key in seen:
            problems.append(f"result {i} repeats an earlier one: {key}")
        seen.add(key)
        uri = art.get("uri", "file:")
        if not uri.startswith("file:") and art.get("uriBaseId") not in bases:
            problems.append(f"result {i}: relative URI {uri} without a declared uriBaseId")
        if not r.get("partialFingerprints"):
            problems.append(f"result {i}: no partialFingerprints")
    return problems


def main():
    build = os.path.abspath(sys.argv[1])
    schema, tool = find_schema()
    if not schema:
        print("skipped: no SARIF 2.1.0 schema (npm package @microsoft/sarif-multitool)")
        return SKIP
    check = validator(schema)
    if check is None:
        print("skipped: Python's jsonschema is not installed")
        return SKIP
    if not tool:
        print("no runnable Sarif.Multitool beside the schema: its own validate is left out")
    tmp = tempfile.mkdtemp(prefix="nerak-sarif-")
    failed = 0
    try:
        make_fixtures(build, tmp)
        for label, args in RUNS.items():
            p = subprocess.run([os.path.join(tmp, "bin", "nerak"), "--format=sarif"] + args,
                               cwd=tmp, capture_output=True, timeout=120)
            try:
                log = json.loads(p.stdout)
            except ValueError as e:
                print(f"FAIL {label}: not JSON: {e}")
                failed += 1
                continue
            errors = [f"{list(e.absolute_path)}: {e.message}" for e in check.iter_errors(log)]
            results = log["runs"][0]["results"]
            if not results and label not in ("nothing found", "a failed pass"):
                errors.append("no results")
            errors += code_scanning_problems(log)
            if tool:
                path = os.path.join(tmp, "out.sarif")
                with open(path, "wb") as f:
                    f.write(p.stdout)
                v = subprocess.run([tool, "validate", path], capture_output=True, text=True, timeout=300)
                if v.returncode != 0:
                    errors.append("Sarif.Multitool validate:\n" + v.stdout + v.stderr)
                errors += [f"Sarif.Multitool: {line}" for line in unasked_reports(v.stdout + v.stderr)]
            if errors:
                failed += 1
                print(f"FAIL {label}:\n  " + "\n  ".join(errors))
            else:
                print(f"ok {label}: {len(results)} results")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print(f"{len(RUNS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
