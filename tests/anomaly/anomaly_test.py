#!/usr/bin/env python3
"""Fails each system call of the converter, or of the checker, in turn, and checks what must
hold whatever fails.

A small site is converted once as it is, with the fault injector preloaded but idle, to count
the calls of each kind; then once for every call of a kind and every error tried on it, with
that call failing (or that call and every later one, for the errors that could repeat for
ever). Each run must:
  - end (within its time), with exit status 0 and nothing on standard error;
  - leave every file outside HTML/ as it was, and close every descriptor it opened;
  - put no console line into a page;
  - when the console itself took every line: end with a summary whose counts equal the
    warning and error lines printed, and report every failed read or write of a source, an
    imported file or a page, a failed close or emptying of a page, and a failed open that
    cost a page, by an error line that names the file;
  - for an interrupted call (EINTR) or a short read or write: make the very pages and report
    of the run without a fault, since such a call is to be made again, never reported.
The sites: pages with imports and both photo directives converted where HTML/ is still to be
made; the same with a page in a sub-folder of HTML/, with the console a file and with it a
pipe; and that site over old pages longer than the new ones, with a missing source and a
missing import.

With --checker the program is vuq2html-check, run on the same sites for findings and with
--make-deps. Each run must:
  - end, write nothing to the disk, and close every descriptor it opened;
  - for an interrupted call or a short read or write: print what the run without a fault
    prints, with its status;
  - exit 0 only with the very output of the run without a fault; with findings, exit 1 only
    when every finding of the run without a fault is printed or an error finding says what
    could not be read, and never after a write to standard output failed; with --make-deps,
    never exit 1;
  - exit 2 only with a line on standard error saying what was lost, where it can be written;
  - never abort, whichever allocation fails.

usage: anomaly_test.py PROGRAM FAULT_LIBRARY [--checker] [--jobs N] [--sanitized]
  --checker    PROGRAM is the checker
  --sanitized  for a program built with AddressSanitizer, whose allocator the injector must
               leave alone: allocation failures are not tried
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
from run_case import snapshot  # noqa: E402  (the e2e harness's: files, folders, links, pipes)

SITE = {
    "parts/header.inc": "<html><head><link rel=\"stylesheet\" href=\"../style.css\"></head>\n"
                        "<body><nav><a href=\"index.html\">Home</a></nav>\n",
    "parts/footer.inc": "<footer>made here</footer>\n</body></html>\n",
    "index.txt": "VUQ_Import(parts/header.inc)\n<h1>Home</h1>\n"
                 "  VUQ_Exclude(<p class=\"note\">passed through</p>)\n"
                 "VUQ_Import(parts/footer.inc)\n",
    "gallery.txt": "VUQ_Import(parts/header.inc)\n"
                   "  VUQ_Foto_Link(../img/$.png, ../img/t$.png, thumb, 2, 3)\n"
                   "  VUQ_Link_Foto_Tab(../img/$.png, ../img/t$.png, gallery, thumb, 2, 3)\n"
                   "VUQ_Import(parts/footer.inc)\n",
    "trips/alps.txt": "<p>one folder down</p>\nVUQ_Import(parts/footer.inc)\n",
}
OLD_PAGES = {
    "HTML/index.html": "an old page, longer than the new one\n" * 40,
    "HTML/gallery.html": "an old gallery\n" * 100,
    "HTML/trips/alps.html": "old\n" * 30,
}
SOURCES = ["index.txt", "gallery.txt", "trips/alps.txt"]


def scenarios():
    fresh = dict(SITE)
    fresh["HTML/trips/.keep"] = ""
    rebuild = dict(SITE)
    rebuild.update(OLD_PAGES)
    rebuild["broken.txt"] = "VUQ_Import(parts/gone.inc)\n<p>after</p>\n"
    first = {name: text for name, text in SITE.items() if not name.startswith("trips")}
    return [
        ("first run, no HTML/ yet", first, ["index.txt", "gallery.txt"], "file"),
        ("fresh, console a file", fresh, SOURCES, "file"),
        ("fresh, console a pipe", fresh, SOURCES, "pipe"),
        ("rebuild", rebuild, SOURCES + ["missing.txt", "broken.txt"], "file"),
    ]


# The errors tried on each kind of call: (error, persistent, kind of outcome), where the outcome
# "same" must equal the run without a fault and "reported" need only be reported.
ERRORS = {
    "open": [("EINTR", False, "same"), ("EMFILE", False, "reported"), ("EIO", False, "reported")],
    "read": [("EINTR", False, "same"), ("EIO", False, "reported"), ("short", False, "same"),
             ("short", True, "same")],
    "write": [("EINTR", False, "same"), ("ENOSPC", False, "reported"), ("EIO", True, "reported"),
              ("short", False, "same"), ("short", True, "same"), ("zero", False, "reported"),
              ("zero", True, "reported")],
    "close": [("EIO", False, "reported")],
    "fstat": [("EIO", False, "reported")],
    "ftruncate": [("EINTR", False, "same"), ("EIO", False, "reported")],
    "mkdir": [("EINTR", False, "same"), ("EIO", False, "reported")],
    "malloc": [("ENOMEM", False, "reported"), ("ENOMEM", True, "reported")],
}
TIME_LIMIT = 20


def lay_out(folder, files):
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if not name.endswith(".keep"):
            with open(path, "w") as f:
                f.write(text)


def run(command, library, files, console, fault, sanitized):
    """One run of the command in a fresh site: (status, stderr, console, tree, log, ended)."""
    with tempfile.TemporaryDirectory(prefix="vuq-anomaly-") as scratch:
        site = os.path.join(scratch, "site")
        os.makedirs(site)
        lay_out(site, files)
        log = os.path.join(scratch, "log")
        env = dict(os.environ, LD_PRELOAD=library, VUQ_FAULT_LOG=log)
        if sanitized:
            env["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        call, at, error, persistent = fault
        env.update(VUQ_FAULT_CALL=call, VUQ_FAULT_AT=str(at), VUQ_FAULT_ERROR=error,
                   VUQ_FAULT_PERSIST="1" if persistent else "0")
        console_path = os.path.join(scratch, "console")
        ended = True
        try:
            if console == "file":
                with open(console_path, "wb") as out:
                    result = subprocess.run(command, cwd=site, env=env, stdout=out,
                                            stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                            timeout=TIME_LIMIT)
                with open(console_path, "rb") as f:
                    report = f.read()
            else:
                result = subprocess.run(command, cwd=site, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, timeout=TIME_LIMIT)
                report = result.stdout
        except subprocess.TimeoutExpired:
            return None, b"", b"", {}, "", False
        log_text = ""
        if os.path.exists(log):
            with open(log) as f:
                log_text = f.read()
        return result.returncode, result.stderr, report, snapshot(site), log_text, ended


def parse_log(text):
    calls, descriptors, failed = 0, 0, []
    for line in text.splitlines():
        words = line.split(" ", 3)
        if words[0] == "calls":
            calls = int(words[1])
        elif words[0] == "descriptors":
            descriptors = int(words[1])
        elif words[0] == "failed":
            failed.append((words[1], int(words[2]), words[3] if len(words) > 3 else "-"))
    return calls, descriptors, failed


def summary_counts(report):
    for line in report.splitlines():
        if line.startswith(b"WARNINGS : "):
            words = line.split()
            return int(words[2]), int(words[4])
    return None


def reported(report, path):
    """Whether an error line of the report names the file (by its last component)."""
    name = os.path.basename(path).encode()
    return any(line.startswith(b"ERROR") and name in line for line in report.splitlines())


def check_run(baseline, outcome, fault, expected):
    status, stderr, report, tree, log_text, ended = outcome
    problems = []
    if not ended:
        return ["the run did not end within %d s" % TIME_LIMIT]
    if status != 0:
        problems.append("exit status %s" % status)
    if stderr:
        problems.append("standard error: %r" % stderr[:300])
    base_tree, base_report = baseline
    outside = {k: v for k, v in tree.items() if not k.startswith("HTML")}
    if outside != {k: v for k, v in base_tree.items() if not k.startswith("HTML")}:
        problems.append("files outside HTML/ changed")
    _, descriptors, failed = parse_log(log_text)
    if descriptors != 0:
        problems.append("%d descriptors left open" % descriptors)
    for name, entry in tree.items():
        content = entry[1] if entry[0] == "file" else b""
        if name.startswith("HTML") and (b"CONVERTER STARTED" in content or
                                        b"Found Command" in content):
            problems.append("the page %s holds console lines" % name)
    if expected == "same":
        if report != base_report:
            problems.append("the report differs from the run without a fault")
        if tree != base_tree:
            problems.append("the pages differ from the run without a fault")
        return problems
    console_intact = not any(kind in ("write", "close") and descriptor == 1
                             for kind, descriptor, _ in failed)
    if fault[0] == "malloc" or not console_intact:
        return problems
    counts = summary_counts(report)
    lines = report.splitlines()
    if counts is None:
        problems.append("no summary line")
    else:
        warnings = sum(1 for line in lines if line.startswith(b"WARNING:"))
        errors = sum(1 for line in lines if line.startswith(b"ERROR"))
        if counts != (warnings, errors):
            problems.append("the summary counts %s, the report shows %s" % (counts,
                                                                           (warnings, errors)))
    nothing_lost = tree == base_tree
    for kind, descriptor, path in failed:
        if kind == "mkdir":
            if not nothing_lost and not any(line.startswith(b"ERROR") for line in lines):
                problems.append("a failed mkdir of %s is not reported" % path)
            continue
        # Closing a file that was only read, or a folder held to open pages in, loses nothing;
        # an open that fails once may be tried again and succeed.
        closes_no_page = not path.startswith("HTML") or tree.get(path, ("",))[0] == "dir"
        if (kind == "close" and closes_no_page) or (kind == "open" and nothing_lost):
            continue
        if path not in ("-", "/dev/null") and descriptor != 1 and not reported(report, path):
            problems.append("a failed %s of %s is not reported" % (kind, path))
    return problems


def laid_out(files):
    """The snapshot of a site as lay_out leaves it."""
    with tempfile.TemporaryDirectory(prefix="vuq-anomaly-") as scratch:
        lay_out(scratch, files)
        return snapshot(scratch)


def checker_scenarios():
    fresh = dict(SITE)
    fresh["HTML/trips/.keep"] = ""
    rebuild = dict(fresh)
    rebuild.update(OLD_PAGES)
    broken = dict(rebuild)
    broken["broken.txt"] = "VUQ_Import(parts/gone.inc)\n<p>after</p>\n"
    return [
        ("make rules, fresh", fresh, ["--make-deps"] + SOURCES),
        ("make rules, over old pages", rebuild, ["--make-deps"] + SOURCES),
        ("findings, fresh", fresh, SOURCES),
        ("findings, a missing source and import", broken, SOURCES + ["missing.txt", "broken.txt"]),
    ]


def is_abort(status):
    return status in (134, -6)


def check_checker_run(baseline, outcome, fault, expected, make_rules):
    """What must hold for one faulty run of the checker; (problems, aborted)."""
    status, stderr, report, tree, log_text, ended = outcome
    if not ended:
        return ["the run did not end within %d s" % TIME_LIMIT], False
    base_status, base_report, base_tree = baseline
    problems = []
    if tree != base_tree:
        problems.append("the run wrote to the disk")
    _, descriptors, failed = parse_log(log_text)
    if descriptors != 0:
        problems.append("%d descriptors left open" % descriptors)
    if is_abort(status):
        problems.append("the run aborted")
        return problems, True
    lost_output = any(kind == "write" and descriptor == 1 for kind, descriptor, _ in failed)
    # A line for standard error that cannot be written is no line missing.
    error_closed = any(kind == "write" and descriptor == 2 for kind, descriptor, _ in failed)
    if expected == "same":
        if (status, report, stderr) != (base_status, base_report, b""):
            problems.append("exit status %s and output unlike the run without a fault" % status)
    elif status == 2:
        if not stderr.endswith(b"\n") and not error_closed:
            problems.append("exit status 2 without a line on standard error")
    elif status == 0:
        if report != base_report or base_status != 0 or stderr:
            problems.append("exit status 0, and results were lost")
    elif status == 1 and not make_rules:
        lines, base_lines = report.splitlines(), base_report.splitlines()
        lost = set(base_lines[:-1]) - set(lines)  # the summary aside
        added = set(lines[:-1]) - set(base_lines)
        reported = any(b": error: " in line for line in added)
        if stderr or lost_output or (lost and not reported):
            problems.append("exit status 1, and findings were lost")
        # A fault may add an error that says what could not be done, never another finding.
        wrong = [line for line in added if b": error: " not in line and b": note: " not in line]
        if wrong:
            problems.append("exit status 1 with a finding the run without a fault does not give: "
                            + wrong[0].decode("utf-8", "replace"))
    else:
        problems.append("exit status %s" % status)
    return problems, False


def main_checker(checker, library, kinds, jobs, sanitized):
    tried, aborted, failures = 0, 0, []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for name, files, arguments in checker_scenarios():
            command = [checker] + arguments
            make_rules = "--make-deps" in arguments
            counts = {}
            for kind in kinds:
                outcome = run(command, library, files, "file", (kind, 0, "EIO", False), sanitized)
                counts[kind] = parse_log(outcome[4])[0]
                if outcome[0] not in ((0,) if make_rules else (0, 1)) or outcome[1] or \
                        outcome[3] != laid_out(files):
                    sys.exit("%s: the run without a fault failed: %r" % (name, outcome[1]))
                baseline = (outcome[0], outcome[2], outcome[3])
            jobs_of = {}
            for kind in kinds:
                for error, persistent, expected in ERRORS[kind]:
                    for at in range(1, counts[kind] + 1):
                        fault = (kind, at, error, persistent)
                        future = pool.submit(run, command, library, files, "file", fault,
                                             sanitized)
                        jobs_of[future] = (fault, expected)
            for future in concurrent.futures.as_completed(jobs_of):
                fault, expected = jobs_of[future]
                tried += 1
                problems, abort = check_checker_run(baseline, future.result(), fault, expected,
                                                    make_rules)
                aborted += abort
                for problem in problems:
                    failures.append("%s: %s call %d fails with %s%s: %s" % (
                        name, fault[0], fault[1], fault[2],
                        " from then on" if fault[3] else "", problem))
            print("%s: %s" % (name, ", ".join("%d %s" % (counts[kind], kind) for kind in kinds)))
    for failure in sorted(failures):
        print(failure)
    print("%d faulty runs, %d problems, %d of them aborts" % (tried, len(failures), aborted))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("library")
    parser.add_argument("--checker", action="store_true")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--sanitized", action="store_true")
    options = parser.parse_args()
    converter = os.path.abspath(options.program)
    library = os.path.abspath(options.library)
    kinds = [kind for kind in ERRORS if not (options.sanitized and kind == "malloc")]
    if options.checker:
        return main_checker(converter, library, kinds, options.jobs, options.sanitized)

    tried, failures = 0, []
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for name, files, sources, console in scenarios():
            counts = {}
            for kind in kinds:
                outcome = run([converter] + sources, library, files, console,
                              (kind, 0, "EIO", False), options.sanitized)
                counts[kind] = parse_log(outcome[4])[0]
                if outcome[0] != 0 or outcome[1]:
                    sys.exit("%s: the run without a fault failed: %r" % (name, outcome[1]))
                baseline = (outcome[3], outcome[2])
            jobs = {}
            for kind in kinds:
                for error, persistent, expected in ERRORS[kind]:
                    for at in range(1, counts[kind] + 1):
                        fault = (kind, at, error, persistent)
                        future = pool.submit(run, [converter] + sources, library, files,
                                             console, fault, options.sanitized)
                        jobs[future] = (fault, expected)
            for future in concurrent.futures.as_completed(jobs):
                fault, expected = jobs[future]
                tried += 1
                for problem in check_run(baseline, future.result(), fault, expected):
                    failures.append("%s: %s call %d fails with %s%s: %s" % (
                        name, fault[0], fault[1], fault[2],
                        " from then on" if fault[3] else "", problem))
            print("%s: %s" % (name, ", ".join("%d %s" % (counts[kind], kind) for kind in kinds)))
    for failure in sorted(failures):
        print(failure)
    print("%d faulty runs, %d problems" % (tried, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
