#!/usr/bin/env python3
"""Fails when a file under src/ includes from a folder that is not below its own.

The folders of src/ form a ladder with two ground floors: the operating system with byte I/O
above it, and the directive language, which needs neither. Each folder may include only from
itself and the folders below it, as its library links only theirs:"""
import os
import re
import sys

# Each folder, lowest first, with the folders directly below it.
BELOW = {
    "platform": [],
    "io": ["platform"],
    "language": [],
    "directives": ["io", "language"],
    "converter": ["directives"],
    "checker": ["converter"],
    "site": ["checker"],
}
LADDER = list(BELOW)


def reachable(folder):
    """The folder and every folder below it."""
    found = {folder}
    for lower in BELOW[folder]:
        found |= reachable(lower)
    return found


__doc__ += "".join("\n  %-10s on %s" % (folder, ", ".join(below) or "(ground)")
                   for folder, below in BELOW.items())
__doc__ += "\n\nusage: tools/check_layers.py [SRC_DIR]"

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
        allowed = reachable(folder)
        for name in sorted(os.listdir(path)):
            file_path = os.path.join(path, name)
            with open(file_path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in LADDER and match.group(1) not in allowed:
                        found.append("%s:%d: %s includes from %s/, which is not below it" %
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
