#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a source file of the tree does not name its licence in its first
lines ("SPDX-License-Identifier: MIT", after a #! line where there is one).

Usage: tools/check-licence.py [ROOT]
"""
import os
import re
import sys

SOURCE = re.compile(r"\.(cpp|h|py|sh|js|cmake|in)$|(^|/)CMakeLists\.txt$|^\.ci/run$")
SKIPPED = re.compile(r"^(\.git|build[^/]*|out)(/|$)|(^|/)node_modules$")
LINE = "SPDX-License-Identifier: MIT"


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    missing = []
    for directory, folders, names in os.walk(root):
        relative = os.path.relpath(directory, root)
        folders[:] = [f for f in folders if not SKIPPED.match(os.path.normpath(os.path.join(relative, f)))]
        for name in names:
            path = os.path.normpath(os.path.join(relative, name))
            if not SOURCE.search(path):
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                head = [source.readline() for _ in range(2)]
            if not any(LINE in line for line in head):
                missing.append(path)
    for path in sorted(missing):
        print(f"{path}: no '{LINE}' line at the top", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
