#!/usr/bin/env python3
"""Checks the include graph of the sources.

    check_layers.py [ROOT]

ROOT is the repository (default: two levels above this script).  Reads the
#include "..." lines of every .h and .cpp under common/, pass1/, pass2/,
msgfilter/ and nerak/ and fails (exit 1, one line per finding) when:

- an included project header does not exist;
- headers include one another in a cycle;
- common/ includes anything of pass1/, pass2/ or msgfilter/;
- a pass1 header includes a header of a folder above its own.  The folders
  of pass1, bottom first: report, preproc, decl, expr, flow, stmt, driver.  A
  .cpp file may include any of them (the parsers call one another in both
  directions), but pass1/report/, the bottom layer, includes nothing of
  pass1 outside itself, not even from a .cpp file.
"""
import os
import re
import sys

SOURCE_DIRS = ["common", "pass1", "pass2", "msgfilter", "nerak"]
PASS1_LAYERS = ["report", "preproc", "decl", "expr", "flow", "stmt", "driver"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files(root):
    for top in SOURCE_DIRS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def resolve(root, including, target):
    """The repository path of an include, tried from the root, then beside the file."""
    for base in (root, os.path.join(root, os.path.dirname(including))):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            return os.path.relpath(path, root)
    return None


def pass1_layer(path):
    parts = path.split(os.sep)
    if len(parts) >= 3 and parts[0] == "pass1" and parts[1] in PASS1_LAYERS:
        return PASS1_LAYERS.index(parts[1])
    return None


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}  # 1 on the current path, 2 done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    findings = []
    graph = {}
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        edges = []
        for target in INCLUDE.findall(text):
            dep = resolve(root, path, target)
            if dep is None:
                findings.append(f"{path}: includes \"{target}\", which does not exist")
                continue
            edges.append(dep)
            top, dep_top = path.split(os.sep)[0], dep.split(os.sep)[0]
            if top == "common" and dep_top != "common":
                findings.append(f"{path}: common/ includes {dep}")
            layer, dep_layer = pass1_layer(path), pass1_layer(dep)
            if layer is None or dep_layer is None:
                continue
            if layer == 0 and dep_layer != 0:
                findings.append(f"{path}: the report layer includes {dep}")
            elif path.endswith(".h") and dep_layer > layer:
                findings.append(f"{path}: a {PASS1_LAYERS[layer]} header includes {dep}, a layer above")
        graph[path] = edges
    headers = {p: [d for d in deps if d.endswith(".h")] for p, deps in graph.items() if p.endswith(".h")}
    cycle = find_cycle(headers)
    if cycle:
        findings.append("include cycle: " + " -> ".join(cycle))
    return findings, len(graph)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    findings, count = check(root)
    for line in findings:
        print(line)
    if findings:
        return 1
    print(f"include graph of {count} files: no cycle, layers in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
