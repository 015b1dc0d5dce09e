#!/usr/bin/env python3
"""Has GNU make read back each name that `vuq2html-check --make-deps` writes.

Each case is a site of one source that imports one file, both with names that make or the
shell reads as syntax. The checker writes deps.mk; then make reads it through a Makefile whose
only recipe records, without a shell, the target and the prerequisites make understood:

    include deps.mk
    HTML/%.html:
    	$(file >>names.out,[$@][$^][$|])

A rule that is written must come back as exactly the page, the source and the import, with
nothing order-only, and make must exit 0. A rule that is left out must leave a comment in its
place that carries no line break and no '$', the checker must exit 2 with a line on standard
error, and make, reading deps.mk, must run nothing (a name that smuggles `$(shell ...)` leaves
no file behind). Either way nothing but deps.mk and names.out may appear in the site.

usage: make_deps_names.py CHECKER
"""
import os
import shutil
import subprocess
import sys
import tempfile

MAKEFILE = "include deps.mk\nHTML/%.html:\n\t$(file >>names.out,[$@][$^][$|])\n"

# (label, source, import, whether its rule is written)
CASES = [
    ("blank", "my page.txt", "parts/my head.inc", True),
    ("dollar in an import", "a.txt", "parts/price$.inc", True),
    ("hash", "a #1.txt", "parts/#1.inc", True),
    ("colon", "a:b.txt", "parts/c:d.inc", True),
    ("equals sign in an import", "a.txt", "=x.inc", True),
    ("percent sign in an import", "a.txt", "parts/100%.inc", True),
    ("wildcards in an import", "a.txt", "parts/[*?].inc", True),
    ("asterisk beside a file it would match", "a.txt", "parts/a*b.inc", True),
    ("bar alone as an import", "a.txt", "|", True),
    ("bar inside an import", "a.txt", "parts/x|y.inc", True),
    ("backslash before an ordinary byte", "a.txt", "parts/b\\x", True),
    ("backslashes before an escaped byte", "a.txt", "parts/b\\\\#x", True),
    ("backslash before a blank", "a.txt", "parts/b\\ x", True),
    ("parentheses not around a member", "a.txt", "parts/nav(2).inc", True),
    ("tilde inside a name", "a~1.txt", "parts/~x.inc", True),
    ("quote in an import", "a.txt", "parts/say\"hi\".inc", True),
    ("semicolon", "a.txt", "parts/a;b.inc", False),
    ("equals sign in a page", "a=b.txt", "parts/x.inc", False),
    ("percent sign in a page", "100%.txt", "parts/x.inc", False),
    ("member of an archive", "a.txt", "parts/nav(2)", False),
    ("member of an archive, short", "a.txt", "lib(mem)", False),
    ("home folder", "a.txt", "~/x.inc", False),
    ("backslash at the end", "a.txt", "parts/b\\", False),
    ("tab", "a.txt", "parts/a\tb.inc", False),
    ("carriage return", "a\rb.txt", "parts/x.inc", False),
    ("line feeds and an expansion", "z\n$(shell touch PWNED)\n.txt", "parts/x.inc", False),
    ("dollar in a source", "a$(shell touch PWNED).txt", "parts/x.inc", False),
    ("bar as a source", "|.txt", "parts/x.inc", False),
    ("parentheses in a source", "nav(2).txt", "parts/x.inc", False),
    ("asterisk in a source", "a*b.txt", "parts/x.inc", False),
    ("quote in a source", "a\"b.txt", "parts/x.inc", False),
    ("backquote in a source", "a`touch PWNED`.txt", "parts/x.inc", False),
]


def page_of(source):
    return "HTML/" + source[:source.rfind(".")] + ".html" if "." in source else \
        "HTML/" + source + ".html"


def write(folder, name, text):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def run_case(checker, label, source, imported, written):
    problems = []
    with tempfile.TemporaryDirectory(prefix="vuq-make-names-") as site:
        os.mkdir(os.path.join(site, "HTML"))
        write(site, imported, "<p>\n")
        write(site, source, "VUQ_Import(%s)\n" % imported)
        if label.startswith("asterisk beside"):
            write(site, "parts/aXb.inc", "<p>\n")  # what make's wildcard would also find
        write(site, "Makefile", MAKEFILE)
        before = set(os.listdir(site))
        result = subprocess.run([checker, "--make-deps", "--", source], cwd=site,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        with open(os.path.join(site, "deps.mk"), "wb") as f:
            f.write(result.stdout)
        env = {k: v for k, v in os.environ.items()
               if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEFILES")}
        env["LC_ALL"] = "C"
        made = subprocess.run(["make"], cwd=site, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        names_path = os.path.join(site, "names.out")
        names = open(names_path, "rb").read().decode("utf-8", "replace") \
            if os.path.exists(names_path) else ""
        if written:
            expected = "[%s][%s %s][]\n" % (page_of(source), source, imported)
            if result.returncode != 0 or result.stderr:
                problems.append("the checker exited %d: %r" % (result.returncode, result.stderr))
            if made.returncode != 0 or names != expected:
                problems.append("make exited %d and read %r, not %r: %s" % (
                    made.returncode, names, expected, made.stderr.decode("utf-8", "replace")))
        else:
            lines = result.stdout.split(b"\n")
            if result.returncode != 2 or result.stderr.count(b"\n") != 1:
                problems.append("the checker exited %d with %r on standard error" % (
                    result.returncode, result.stderr))
            if lines[-1] != b"" or not all(line.startswith(b"# ") for line in lines[:-1]) or \
                    b"$" in result.stdout or b"\r" in result.stdout:
                problems.append("deps.mk is not one safe comment: %r" % result.stdout)
            if names:
                problems.append("make ran a rule: %r" % names)
        appeared = set(os.listdir(site)) - before - {"deps.mk", "names.out"}
        if appeared:
            problems.append("files appeared: %s" % sorted(appeared))
    return ["%s: %s" % (label, problem) for problem in problems]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if shutil.which("make") is None:
        sys.exit("make not found: install make")
    checker = os.path.abspath(sys.argv[1])
    failures = []
    for label, source, imported, written in CASES:
        failures += run_case(checker, label, source, imported, written)
    for failure in failures:
        print(failure)
    print("%d names, %d problems" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
