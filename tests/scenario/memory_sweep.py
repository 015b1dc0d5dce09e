#!/usr/bin/env python3
"""Runs the converter under every address-space limit from the smallest at which it starts up to
one at which it converts everything, over sources that allocate in every phase of a run:

  a missing source whose name is very long   (the name, the not-found message)
  a page with a very long line              (the line reader, the page line)
  a page with a deeply indented photo table  (the fields, a line of millions of blanks)
  a page that imports a file with a long line (the import's reader)
  an ordinary page

Under every limit the run must exit 0, write nothing to standard error, start its console with
the banner and end it with the summary, whose counts equal the "WARNING: Check code" and
"ERROR:" lines above it. Whatever runs out of memory is reported as an error; nothing aborts.

usage: memory_sweep.py EXECUTABLE [--step KIB]
Exits 1 when a limit breaks a rule.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile

BANNER = b"\nVUQ TO HTML CONVERTER STARTED\n" + b"-" * 37 + b"\n"
LONG_NAME = "p" * 100000


def write_sources(work):
    os.mkdir(os.path.join(work, "HTML"))
    with open(os.path.join(work, "long.txt"), "wb") as f:
        f.write(b"<p>" + b"x" * (3 << 20) + b"</p>\n")
    with open(os.path.join(work, "deep.txt"), "wb") as f:
        f.write(b"before\n" + b"\t" * (1 << 20) + b"VUQ_Link_Foto_Tab(a$,b$,t,c,2,3)\nafter\n")
    with open(os.path.join(work, "part.inc"), "wb") as f:
        f.write(b"y" * (2 << 20))
    with open(os.path.join(work, "import.txt"), "wb") as f:
        f.write(b"VUQ_Import(part.inc)\n")
    with open(os.path.join(work, "plain.txt"), "wb") as f:
        f.write(b"<p>plain</p>\n")
    return [LONG_NAME, "long.txt", "deep.txt", "import.txt", "plain.txt"]


def run(executable, work, args, limit_kib):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_kib * 1024, limit_kib * 1024))
    return subprocess.run([executable] + args, cwd=work, stdin=subprocess.DEVNULL,
                          capture_output=True, preexec_fn=limit, timeout=60)


def starts(result):
    """Whether the system could start the program at all (127: the loader gave up)."""
    return result.returncode != 127 and b"error while loading shared libraries" not in result.stderr


def broken_rules(result):
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    if result.stderr:
        problems.append("standard error: %r" % result.stderr[:200])
    console = result.stdout
    if not console.startswith(BANNER):
        problems.append("no banner")
    lines = console.split(b"\n")
    if len(lines) < 3 or lines[-1] != b"" or lines[-2] != b"":
        problems.append("no summary at the end")
        return problems
    warnings = lines.count(b"WARNING: Check code")
    errors = sum(1 for line in lines if line.startswith(b"ERROR:"))
    summary = b"WARNINGS : %d   ERRORS: %d" % (warnings, errors)
    if lines[-3] != summary:
        problems.append("summary %r, expected %r" % (lines[-3], summary))
    return problems


def error_count(result):
    return sum(1 for line in result.stdout.split(b"\n") if line.startswith(b"ERROR:"))


def lowest_start(executable, work):
    low, high = 1024, 65536  # KiB
    while high - low > 16:
        middle = (low + high) // 2
        if starts(run(executable, work, [], middle)):
            high = middle
        else:
            low = middle
    return high


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("executable")
    parser.add_argument("--step", type=int, default=16, help="KiB between limits near the floor")
    options = parser.parse_args()
    executable = os.path.abspath(options.executable)
    work = tempfile.mkdtemp(prefix="vuq-sweep-")
    failures = 0
    try:
        args = write_sources(work)
        limit = lowest_start(executable, work)
        # Everything but the missing source converts, so one error is the least a run can give.
        least_errors = 1
        tried = 0
        converted_at = None
        while converted_at is None and limit < 1 << 20:
            result = run(executable, work, args, limit)
            tried += 1
            if starts(result):
                problems = broken_rules(result)
                if problems:
                    failures += 1
                    print("limit %d KiB: %s" % (limit, "; ".join(problems)))
                elif error_count(result) == least_errors:
                    converted_at = limit
            # Fine steps near the floor, where the run starts to work; coarser ones above.
            limit += options.step if tried < 256 else options.step * 16
        print("%d limits tried from the lowest start up to %s KiB, where everything converts; "
              "%d broke a rule" % (tried, converted_at, failures))
        if converted_at is None:
            print("no limit up to 1 GiB converted everything")
            failures += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
