#!/usr/bin/env python3
"""Runs the zip's batch file convert-here.bat as a double-click would, under wine.

Three site folders, each started from another folder (as Explorer may start a batch file), with
a key fed on standard input for its pause:
  zip layout   the site is a folder named in Greek beside vuq2html.exe's folder, as examples\\ is
               in the zip; its sources are named in Latin and Greek letters, and one imports a
               part named in Greek: every page must be made in the site's HTML folder, the report
               must name them and count no error, and the batch file must end with its pause
               (the key given) and exit 0
  on PATH      the converter lies only in a folder on PATH: the page must be made
  not found    no converter anywhere: the batch file says so, converts nothing, and pauses
Nothing may be written in the folder the batch file was started from.

usage: convert_here.py --launcher WINE CONVERTER BATCH_FILE
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
from run_case import windows_path  # noqa: E402  (the e2e harness's name of a path under wine)

PROMPT = "Press any key to continue"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def double_click(launcher, batch, started_in, env_extra):
    """Runs the batch file from `started_in` with a key on standard input; returns its exit
    status and console text (CR LF read as line feeds)."""
    env = dict(os.environ, WINEDEBUG="-all")
    env.update(env_extra)
    console = os.path.join(started_in, "..", "console-%s.log" % os.path.basename(started_in))
    with open(console, "wb") as out:
        # A file, not a pipe: helper processes that wine leaves running would hold a pipe open.
        process = subprocess.Popen(launcher + ["cmd", "/c", windows_path(batch)],
                                   cwd=started_in, env=env, stdin=subprocess.PIPE, stdout=out,
                                   stderr=subprocess.STDOUT)
        process.communicate(b"\r\n", timeout=600)
    return process.returncode, read(console).replace("\r\n", "\n")


def expect(failures, label, condition, detail):
    if not condition:
        failures.append("%s: %s" % (label, detail))


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("converter")
    parser.add_argument("batch")
    options = parser.parse_args()
    failures = []
    root = tempfile.mkdtemp(prefix="vuq-bat-")
    try:
        started_in = os.path.join(root, "elsewhere")
        os.mkdir(started_in)

        # The zip's layout: the program above the site folder.
        program = os.path.join(root, "vuq2html-windows")
        site = os.path.join(program, "Ιστότοπος")
        os.makedirs(site)
        shutil.copy(options.converter, os.path.join(program, "vuq2html.exe"))
        shutil.copy(options.batch, site)
        write(os.path.join(site, "index.txt"), "<p>home</p>\r\nVUQ_Import(μέρη/μενού.inc)\r\n")
        write(os.path.join(site, "Φωτογραφίες.txt"), "<p>φωτογραφίες</p>\r\n")
        write(os.path.join(site, "μέρη", "μενού.inc"), "<nav>μενού</nav>")
        status, console = double_click(options.launcher, os.path.join(site, "convert-here.bat"),
                                       started_in, {})
        label = "zip layout"
        expect(failures, label, status == 0, "exit status %d" % status)
        for line in ["Converting File index.txt", "VUQ_Import: μέρη/μενού.inc Imported ",
                     "Converting File Φωτογραφίες.txt", "WARNINGS : 0   ERRORS: 0"]:
            expect(failures, label, line in console.split("\n"), "the report lacks %r" % line)
        expect(failures, label, console.rstrip().split("\n")[-1].startswith(PROMPT),
               "the console does not end with the pause")
        pages = {"index.html": "<p>home</p>\n<nav>μενού</nav>\n\n",
                 "Φωτογραφίες.html": "<p>φωτογραφίες</p>\n\n"}
        for name, content in pages.items():
            path = os.path.join(site, "HTML", name)
            if not os.path.exists(path):
                failures.append("%s: HTML\\%s was not made" % (label, name))
                continue
            expect(failures, label, read(path) == content.replace("\n", "\r\n"),
                   "HTML\\%s holds %r" % (name, read(path)))

        # The program only on PATH.
        label = "on PATH"
        tools = os.path.join(root, "tools")
        os.mkdir(tools)
        shutil.copy(options.converter, os.path.join(tools, "vuq2html.exe"))
        site = os.path.join(root, "sites", "path-site")
        os.makedirs(site)
        shutil.copy(options.batch, site)
        write(os.path.join(site, "page.txt"), "<p>page</p>\r\n")
        status, console = double_click(options.launcher, os.path.join(site, "convert-here.bat"),
                                       started_in, {"WINEPATH": windows_path(tools)})
        expect(failures, label, status == 0, "exit status %d" % status)
        expect(failures, label, "WARNINGS : 0   ERRORS: 0" in console.split("\n"),
               "the report lacks its clean summary:\n" + console)
        expect(failures, label, os.path.exists(os.path.join(site, "HTML", "page.html")),
               "HTML\\page.html was not made")

        # No program anywhere.
        label = "not found"
        site = os.path.join(root, "sites", "lone-site")
        os.makedirs(site)
        shutil.copy(options.batch, site)
        write(os.path.join(site, "page.txt"), "<p>page</p>\r\n")
        status, console = double_click(options.launcher, os.path.join(site, "convert-here.bat"),
                                       started_in, {})
        expect(failures, label, "vuq2html.exe was found neither" in console,
               "no word that the program is missing:\n" + console)
        expect(failures, label, console.rstrip().split("\n")[-1].startswith(PROMPT),
               "the console does not end with the pause:\n" + console)
        expect(failures, label, not os.path.exists(os.path.join(site, "HTML")),
               "an HTML folder was made")

        expect(failures, "started elsewhere", os.listdir(started_in) == [],
               "the folder it was started from holds %s" % os.listdir(started_in))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print(failure)
    print("convert-here.bat:", "FAILED" if failures else "passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
