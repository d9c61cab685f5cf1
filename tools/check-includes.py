#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the #include "..." lines between the source folders of the tree
against the order of the folders in tools/layers.txt (bottom layer first): a
folder includes only itself and the folders listed above it. It fails on an
include of a folder listed below, on a source folder or an included folder
that the table does not list, on a cycle between folders, and on the few
pairs that the order alone allows but the layering does not (FORBIDDEN,
ONLY_FILES). With --print it lists each folder's includes first.

Usage: tools/check-includes.py [--print] [ROOT]
"""
import os
import re
import sys

LAYERS = os.path.join("tools", "layers.txt")
# A folder and the folders it must not include although they are listed above
# it (prefixes: hostapi/kit covers its subfolders).
FORBIDDEN = {"hostapi/records": ["hostapi/json", "hostapi/services", "hostapi/files"],
             # The back-test engine runs on worker threads with Qt Core only.
             "backtest": ["hostapi/kit", "hostapi/services", "hostapi/store", "strategysetting",
                          "revolve", "strategyparam", "shell"]}
# A folder that may include only these headers of another folder: the engine
# links the grid ladder library, not the module with the grid editors.
ONLY_FILES = {("backtest", "gridparam"): ["gridparam/CGridOrderPreview.h", "gridparam/CTradingUnits.h"]}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_layers(root):
    """The folders of tools/layers.txt in their order, and the table's own faults."""
    order, faults = [], []
    with open(os.path.join(root, LAYERS), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            folder = line.split("#", 1)[0].strip().rstrip("/")
            if not folder:
                continue
            if folder in order:
                faults.append(f"{LAYERS}:{number}: {folder} is listed twice")
            elif not os.path.isdir(os.path.join(root, folder)):
                faults.append(f"{LAYERS}:{number}: {folder} is no folder of the tree")
            else:
                order.append(folder)
    return order, faults


def source_files(root, tops):
    for top in tops:
        for directory, subdirectories, names in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), root)


def folder_edges(root, tops):
    """Each folder's includes of other folders: {here: {there: [(path, target)]}}, and the folders with sources."""
    edges, folders = {}, set()
    for path in source_files(root, tops):
        here = os.path.dirname(path)
        folders.add(here)
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()
        for target in INCLUDE.findall(text):
            there = os.path.dirname(target)
            if there and here != there:
                edges.setdefault(here, {}).setdefault(there, []).append((path, target))
    return edges, folders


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


def layer_failures(edges, folders, rank):
    failures = [f"{folder} holds sources but is not in {LAYERS}" for folder in sorted(folders) if folder not in rank]
    for here in sorted(edges):
        if here not in rank:
            continue
        for there, lines in sorted(edges[here].items()):
            if there not in rank:
                failures += [f"{path} includes {target} ({there} is not in {LAYERS})" for path, target in lines]
            elif rank[there] > rank[here]:
                failures += [f"{path} includes {target} ({here} is below {there})" for path, target in lines]
    return failures


def rule_failures(edges):
    failures = []
    for folder, forbidden in FORBIDDEN.items():
        for there, lines in sorted(edges.get(folder, {}).items()):
            if any(there == f or there.startswith(f + "/") for f in forbidden):
                failures += [f"{path} includes {target} ({folder} stays below {there})" for path, target in lines]
    for (folder, there), allowed in ONLY_FILES.items():
        for path, target in edges.get(folder, {}).get(there, []):
            if target not in allowed:
                failures.append(f"{path} includes {target} ({folder} includes of {there} only "
                                + ", ".join(allowed) + ")")
    return failures


def main(argv):
    show = "--print" in argv
    args = [a for a in argv if a != "--print"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    order, failures = read_layers(root)
    rank = {folder: position for position, folder in enumerate(order)}
    tops = sorted({folder.split("/", 1)[0] for folder in order})
    edges, folders = folder_edges(root, tops)
    if show:
        for folder in sorted(edges):
            print(f"{folder} -> {' '.join(sorted(edges[folder]))}")
    failures += layer_failures(edges, folders, rank)
    for component in cycles(edges):
        failures.append("include cycle between " + ", ".join(component) + ":")
        for folder in component:
            for there, lines in sorted(edges.get(folder, {}).items()):
                if there in component:
                    failures += [f"  {path} includes {target}" for path, target in lines]
    failures += rule_failures(edges)
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
