#!/usr/bin/env python3
"""Converts the example site twice, with vuq2html and with vuq2html-site build, each in its own
copy, and fails unless the two HTML/ trees are the same byte for byte.

vuq2html is given the sources in the order in which vuq2html-site converts them, the byte order
of their paths, and the folders below HTML/ that it does not make itself.

Usage: site_matches_converter.py VUQ2HTML VUQ2HTML_SITE SITE_DIR [--launcher PROGRAM]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_case import diff, snapshot  # noqa: E402


def copy_site(site, folder):
    shutil.copytree(site, folder, symlinks=True,
                    ignore=lambda at, names: ["HTML"] if os.path.samefile(at, site) else [])


def sources_of(folder, excluded):
    found = []
    for dirpath, dirnames, filenames in os.walk(folder):
        if os.path.samefile(dirpath, folder):
            dirnames[:] = [d for d in dirnames if d != "HTML"]
        dirnames[:] = [d for d in dirnames if not d.startswith(".")]
        for name in filenames:
            path = os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/")
            if name.endswith(".txt") and path not in excluded:
                found.append(path)
    return sorted(found, key=lambda path: path.encode("utf-8", "surrogateescape"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("converter")
    parser.add_argument("site_builder")
    parser.add_argument("site")
    parser.add_argument("--launcher")
    options = parser.parse_args()
    launcher = [options.launcher] if options.launcher else []
    env = dict(os.environ, WINEDEBUG="-all")
    with tempfile.TemporaryDirectory(prefix="vuq-site-match-") as scratch:
        by_converter = os.path.join(scratch, "by-converter")
        by_site = os.path.join(scratch, "by-site")
        copy_site(options.site, by_converter)
        copy_site(options.site, by_site)
        # The example's site file excludes these two; no other file of it ends in .txt.
        sources = sources_of(by_converter, {"robots.txt", "README.txt"})
        for source in sources:
            os.makedirs(os.path.join(by_converter, "HTML", os.path.dirname(source)),
                        exist_ok=True)
        subprocess.run(launcher + [os.path.abspath(options.converter)] + sources,
                       cwd=by_converter, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       env=env, check=True, timeout=240)
        built = subprocess.run(launcher + [os.path.abspath(options.site_builder), "build"],
                               cwd=by_site, stdin=subprocess.DEVNULL, capture_output=True,
                               env=env, timeout=240)
        failures = []
        if built.returncode != 0:
            failures.append("vuq2html-site build exited %d: %r\n" % (built.returncode,
                                                                       built.stdout + built.stderr))
        expected = snapshot(os.path.join(by_converter, "HTML"))
        actual = snapshot(os.path.join(by_site, "HTML"))
        # The record of what the build wrote is its own, beside the pages.
        actual.pop(".vuq2html-site.state", None)
        if not any(entry[0] == "file" for entry in expected.values()):
            failures.append("vuq2html made no page of %s\n" % ", ".join(sources))
        for name in sorted(set(expected) | set(actual)):
            if name not in actual:
                failures.append("HTML/%s: made by vuq2html, not by vuq2html-site\n" % name)
            elif name not in expected:
                failures.append("HTML/%s: made by vuq2html-site, not by vuq2html\n" % name)
            elif actual[name] != expected[name]:
                failures.append(diff("HTML/" + name, expected[name][1], actual[name][1]))
        if failures:
            sys.stdout.write("".join(failures))
            return 1
    print("%d pages the same" % sum(1 for entry in expected.values() if entry[0] == "file"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
