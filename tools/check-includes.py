#!/usr/bin/env python3
"""Counts the #include "..." lines between the source folders of the tree and
fails when the folders include each other in a cycle, or when the host's plain
records (hostapi/records/) include the JSON, service or file folders above
them. With --print it lists each folder's includes first.

Usage: tools/check-includes.py [--print] [ROOT]
"""
import os
import re
import sys

SOURCE_FOLDERS = ["hostapi", "strategytrade", "gridparam", "strategysetting", "revolve",
                  "strategyparam", "shell", "backtest"]
# A folder and the folders it must not include (prefixes: json/ covers its subfolders).
FORBIDDEN = {"hostapi/records": ["hostapi/json", "hostapi/services", "hostapi/files"],
             # The back-test engine runs on worker threads with Qt Core only.
             "backtest": ["hostapi/kit", "hostapi/services", "hostapi/store", "strategysetting",
                          "revolve", "strategyparam", "shell"]}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_edges(root):
    edges = {}
    for top in SOURCE_FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    text = source.read()
                for target in INCLUDE.findall(text):
                    here, there = os.path.dirname(path), os.path.dirname(target)
                    if there and here != there:
                        edges.setdefault(here, {}).setdefault(there, []).append((path, target))
    return edges


def cycles(graph):
    """The strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in graph.get(node, ()):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            component = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                component.append(other)
                if other == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main(argv):
    show = "--print" in argv
    args = [a for a in argv if a != "--print"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    edges = folder_edges(root)
    if show:
        for folder in sorted(edges):
            print(f"{folder} -> {' '.join(sorted(edges[folder]))}")
    failures = []
    for component in cycles(edges):
        failures.append("include cycle between " + ", ".join(component) + ":")
        for folder in component:
            for there, lines in sorted(edges.get(folder, {}).items()):
                if there in component:
                    failures += [f"  {path} includes {target}" for path, target in lines]
    for folder, forbidden in FORBIDDEN.items():
        for there, lines in sorted(edges.get(folder, {}).items()):
            if any(there == f or there.startswith(f + "/") for f in forbidden):
                failures += [f"{path} includes {target} ({folder} stays below {there})" for path, target in lines]
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
