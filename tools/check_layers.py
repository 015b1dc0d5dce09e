#!/usr/bin/env python3
"""Fails when a file under src/ includes from a folder above its own.

The folders of src/ form a ladder, lowest first; each may include only from itself and the
folders below it:"""
import os
import re
import sys

LADDER = ["platform", "io", "language", "directives", "converter", "checker"]
__doc__ += "\n  " + " <- ".join(LADDER) + "\n\nusage: tools/check_layers.py [SRC_DIR]"

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"/]+)/')


def violations(src):
    found = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in LADDER:
            found.append("%s: a folder that is not on the ladder %s" % (path, LADDER))
            continue
        allowed = set(LADDER[:LADDER.index(folder) + 1])
        for name in sorted(os.listdir(path)):
            file_path = os.path.join(path, name)
            with open(file_path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in LADDER and match.group(1) not in allowed:
                        found.append("%s:%d: %s includes from %s/, which is above it" %
                                     (file_path, number, folder, match.group(1)))
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src")
    found = violations(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
