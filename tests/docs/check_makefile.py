#!/usr/bin/env python3
"""Runs the Makefile that the README shows, with make, on a copy of the example site.

The Makefile is the fenced block after the comment `<!-- makefile: ... -->` in the README; the
manual page of the checker shows the same one after `.\\" makefile: ...`, and the two must
agree. The site is the example site with a third page, `about.txt`, which alone imports
`parts/about.inc`. The built converter and checker are put first on PATH.

To tell which pages a `make` converted, every page and `deps.mk` are given one modification
time after each step, a time in the past that grows by a fixed amount; a file touched for the
next step gets a time between that one and the next. A page whose time is no longer the one
it was given was converted again. No clock is read to decide anything, so a coarse file-system
clock cannot blur a step.

usage: check_makefile.py CONVERTER CHECKER README MANUAL
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_examples import ROOT, roff_text  # noqa: E402

STEP = 100 * 10**9  # nanoseconds between the times given after two steps
PAGES = ["HTML/index.html", "HTML/gallery.html", "HTML/about.html"]


def fenced_block(path, marker, opening, closing, shown):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    starts = [i for i, line in enumerate(lines) if line.startswith(marker)]
    if len(starts) != 1:
        sys.exit("%s: %d lines begin with %r, not one" % (path, len(starts), marker))
    start = next(i for i in range(starts[0] + 1, len(lines)) if lines[i].startswith(opening))
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith(closing))
    return "".join(shown(line) + "\n" for line in lines[start + 1:end])


class Site:
    def __init__(self, work, converter, checker):
        self.folder = os.path.join(work, "site")
        shutil.copytree(os.path.join(ROOT, "examples"), self.folder,
                        ignore=shutil.ignore_patterns("HTML"))
        binaries = os.path.join(work, "bin")
        os.mkdir(binaries)
        os.symlink(converter, os.path.join(binaries, "vuq2html"))
        os.symlink(checker, os.path.join(binaries, "vuq2html-check"))
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEFILES")}
        self.env["PATH"] = binaries + os.pathsep + os.environ.get("PATH", "")
        self.env["LC_ALL"] = "C"
        self.given = time.time_ns() - 1000 * STEP
        self.failures = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        self.touch(name)

    def touch(self, name):
        """Makes the file newer than every page and deps.mk, and older than they will be after
        the next step."""
        os.utime(self.path(name), ns=(self.given + STEP // 2,) * 2)

    def make(self, *arguments):
        result = subprocess.run(["make"] + list(arguments), cwd=self.folder, env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return result.returncode, result.stdout.decode("utf-8", "replace")

    def made(self):
        """The pages and deps.mk that exist."""
        names = [os.path.relpath(os.path.join(d, f), self.folder)
                 for d, _, files in os.walk(self.path("HTML")) for f in files]
        return sorted(names + (["deps.mk"] if os.path.exists(self.path("deps.mk")) else []))

    def settle(self):
        """Gives every page and deps.mk the next step's time."""
        self.given += STEP
        for name in self.made():
            os.utime(self.path(name), ns=(self.given, self.given))

    def step(self, label, expected, *arguments):
        """Runs make; `expected` is the set of pages (and deps.mk) it must remake."""
        status, output = self.make(*arguments)
        remade = {name for name in self.made() if os.stat(self.path(name)).st_mtime_ns != self.given}
        if status != 0 or remade != set(expected):
            self.failures.append("%s: make %s exited %d and remade %s, not %s:\n%s" % (
                label, " ".join(arguments), status, sorted(remade), sorted(expected), output))
        self.settle()
        status, output = self.make("-q", *arguments)
        if status != 0:
            self.failures.append("%s: afterwards make -q %s exited %d: not up to date:\n%s" % (
                label, " ".join(arguments), status, output))


def reference_pages(work, site, converter):
    """The pages that `vuq2html *.txt` makes of a copy of the site."""
    folder = os.path.join(work, "reference")
    shutil.copytree(site.folder, folder, ignore=shutil.ignore_patterns("HTML", "Makefile"))
    sources = sorted(name for name in os.listdir(folder) if name.endswith(".txt"))
    subprocess.run([converter] + sources, cwd=folder, stdout=subprocess.DEVNULL, check=True)
    pages = {}
    for page in PAGES:
        with open(os.path.join(folder, page), "rb") as f:
            pages[page] = f.read()
    return pages


def run(converter, checker, makefile):
    work = tempfile.mkdtemp(prefix="vuq-make-")
    try:
        site = Site(work, converter, checker)
        with open(site.path("Makefile"), "w", encoding="utf-8") as f:
            f.write(makefile)
        site.write("about.txt", "VUQ_Import(parts/header.inc)\n  <h1>About</h1>\n"
                                "VUQ_Import(parts/about.inc)\nVUQ_Import(parts/footer.inc)\n")
        site.write("parts/about.inc", "<p>Made by hand.</p>\n")
        for directory, _, files in os.walk(site.folder):
            for name in files:
                os.utime(os.path.join(directory, name), ns=(site.given, site.given))

        site.step("the first make", PAGES + ["deps.mk"])
        reference = reference_pages(work, site, converter)
        for page in PAGES:
            with open(site.path(page), "rb") as f:
                if f.read() != reference[page]:
                    site.failures.append("%s differs from what vuq2html *.txt makes" % page)

        site.step("make with nothing changed", [])
        site.touch("parts/about.inc")
        site.step("parts/about.inc touched", ["HTML/about.html"])
        site.touch("parts/header.inc")
        site.step("parts/header.inc touched", PAGES)
        site.touch("index.txt")
        site.step("index.txt touched", ["HTML/index.html", "deps.mk"])

        with open(site.path("gallery.txt"), encoding="utf-8") as f:
            gallery = f.read()
        site.write("gallery.txt", gallery.replace(
            "VUQ_Import(parts/footer.inc)", "VUQ_Import(parts/credits.inc)\nVUQ_Import(parts/footer.inc)"))
        site.write("parts/credits.inc", "<p>Photos: the authors.</p>\n")
        site.step("gallery.txt imports a new file", ["HTML/gallery.html", "deps.mk"])
        site.touch("parts/credits.inc")
        site.step("the new import touched", ["HTML/gallery.html"])
        with open(site.path("HTML/gallery.html"), encoding="utf-8") as f:
            if "<p>Photos: the authors.</p>" not in f.read():
                site.failures.append("HTML/gallery.html lacks the text of parts/credits.inc")

        every = "SOURCES=$(wildcard *.txt docs/*.txt)"
        site.write("docs/help.txt", "VUQ_Import(parts/about.inc)\n")
        site.step("a source in a sub-folder", ["HTML/docs/help.html", "deps.mk"], every)
        site.touch("parts/about.inc")
        site.step("an import of a page in a sub-folder touched",
                  ["HTML/about.html", "HTML/docs/help.html"], every)

        for arguments, summary in (([], "3 sources checked: 0 errors, 0 warnings"),
                                   ([every], "4 sources checked: 0 errors, 0 warnings")):
            status, output = site.make("check", *arguments)
            if status != 0 or summary not in output.splitlines():
                site.failures.append("make check %s exited %d, and its output lacks %r:\n%s" % (
                    " ".join(arguments), status, summary, output))
        site.write("about.txt", "VUQ_import(parts/about.inc)\n")
        status, output = site.make("check")
        if status == 0 or "[unknown-directive]" not in output:
            site.failures.append("make check on a mistyped directive exited %d:\n%s" % (status,
                                                                                    output))

        # A checker that cannot run: make stops before converting, and leaves no deps.mk.
        stand_in = os.path.join(work, "bin", "vuq2html-check")
        os.remove(stand_in)
        with open(stand_in, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\necho 'HTML/about.html: about.txt'\nexit 2\n")
        os.chmod(stand_in, 0o755)
        site.settle()
        site.touch("about.txt")
        status, output = site.make()
        converted = os.stat(site.path("HTML/about.html")).st_mtime_ns != site.given
        if status == 0 or os.path.exists(site.path("deps.mk")) or converted:
            site.failures.append("with a checker that cannot run, make exited %d, %s deps.mk and "
                                 "%s about.txt:\n%s" % (
                                     status, "kept" if os.path.exists(site.path("deps.mk"))
                                     else "removed", "converted" if converted else "left",
                                     output))
        return site.failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    converter, checker = (os.path.abspath(p) for p in sys.argv[1:3])
    readme, manual = sys.argv[3:5]
    if shutil.which("make") is None:
        sys.exit("make not found: install make")
    makefile = fenced_block(readme, "<!-- makefile:", "```", "```", lambda line: line)
    failures = []
    if fenced_block(manual, '.\\" makefile:', ".EX", ".EE", roff_text) != makefile:
        failures.append("the Makefile of %s differs from the README's" % manual)
    failures += run(converter, checker, makefile)
    for failure in failures:
        print(failure)
    print("the README's Makefile", "FAILED" if failures else "passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
