#!/usr/bin/env python3
"""Runs one case of the site builder, vuq2html-site, as a user runs it: in a folder.

A case is a folder:
  args            the command-line arguments, one per line
  site            optional; a folder of the project (examples, say) that is the folder instead,
                  without the pages that a conversion in the source tree may have left in it
  in/             the folder before the run (a file named .keep stands for its folder alone)
  stdout          the exact standard output expected
  stderr          optional; the exact standard error expected (empty without the file)
  status          optional; the exit status expected (0 without the file)
  out/            optional; the files the run adds or changes, as they must be afterwards
  then/           optional; a second run of the same arguments, after a change: then/in/ laid
                  over the folder, the paths in then/remove removed (one a line), and then/stdout,
                  then/stderr and then/status expected of it; out/ is the folder after it
  only            optional; "linux" or "windows" for a case that makes sense on one platform
Afterwards the folder holds what it held before, with out/ laid over it, and nothing else: no
page that the case does not expect, and no temporary file. The build's state file,
HTML/.vuq2html-site.state, is compared by its first line alone (the format): the rest is stamps
of files that differ from run to run.

With --windows the program is a Windows program, whose console and pages are in text mode: each
line feed it writes arrives as CR LF.

Usage: run_site_case.py EXECUTABLE CASE_DIR [--windows] [--launcher PROGRAM]
Exits 77 for a case that does not apply.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_case import (  # noqa: E402
    case_arguments, diff, only_elsewhere, read_args,
    read_case_file, snapshot)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lay_out(case_dir, folder):
    project_site = (read_case_file(case_dir, "site") or "").strip()
    in_dir = os.path.join(case_dir, "in")
    if project_site:
        # The README's first command converts examples/ where it stands.
        shutil.copytree(os.path.join(ROOT, project_site), folder, symlinks=True,
                        ignore=lambda at, names: ["HTML"] if at.endswith(project_site) else [])
    elif os.path.isdir(in_dir):
        shutil.copytree(in_dir, folder, symlinks=True)
    else:
        os.mkdir(folder)
    for dirpath, _, filenames in os.walk(folder):
        if ".keep" in filenames:
            os.remove(os.path.join(dirpath, ".keep"))


STATE_FILE = ".vuq2html-site.state"


def without_stamps(tree):
    """The tree with each state file cut to its first line, which alone is the same every run."""
    for name, entry in tree.items():
        if os.path.basename(name) == STATE_FILE and entry[0] == "file":
            tree[name] = ("file", entry[1].split(b"\n", 1)[0] + b"\n")
    return tree


def change_between_runs(case_dir, folder):
    """Lays then/in/ over the folder and removes the files then/remove names; returns those."""
    then_in = os.path.join(case_dir, "then", "in")
    if os.path.isdir(then_in):
        shutil.copytree(then_in, folder, symlinks=True, dirs_exist_ok=True)
    removed = [name.strip() for name in
               (read_case_file(os.path.join(case_dir, "then"), "remove") or "").split("\n")
               if name.strip()]
    for name in removed:
        os.remove(os.path.join(folder, name))
    return [os.path.normpath(name) for name in removed]


def run(command, folder, windows):
    """The exit status, standard output and standard error of one run, line ends as on Linux."""
    env = dict(os.environ, WINEDEBUG="-all")
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL,
                            capture_output=True, env=env, timeout=240)
    out = result.stdout.decode("utf-8", "surrogateescape")
    err = result.stderr.decode("utf-8", "surrogateescape")
    if windows:
        out = out.replace("\r\n", "\n")
        err = err.replace("\r\n", "\n")
    return result.returncode, out, err


def compare_run(case_dir, label, result):
    """A failure line or diff for each of status, stdout and stderr that is not as expected."""
    status, out, err = result
    failures = []
    for name, actual in (("stdout", out), ("stderr", err)):
        expected = read_case_file(case_dir, name) or ""
        if actual != expected:
            failures.append(diff(label + name, expected.encode("utf-8", "surrogateescape"),
                                 actual.encode("utf-8", "surrogateescape")))
    expected_status = int((read_case_file(case_dir, "status") or "0").strip())
    if status != expected_status:
        failures.append("%sexit status %d, expected %d\n" % (label, status, expected_status))
    return failures


def as_text_mode(tree, windows):
    """The files of the tree as the Linux program writes them: CR LF back to LF."""
    if not windows:
        return tree
    return {name: (entry[0], entry[1].replace(b"\r\n", b"\n")) if entry[0] == "file" else entry
            for name, entry in tree.items()}


def main():
    options, case_dir = case_arguments()
    only = only_elsewhere(case_dir, options.windows)
    if only:
        print("case for %s only" % only)
        return 77

    with tempfile.TemporaryDirectory(prefix="vuq-site-") as scratch:
        folder = os.path.join(scratch, "site")
        lay_out(case_dir, folder)
        expected_tree = snapshot(folder)
        command = [os.path.abspath(options.executable)] + read_args(case_dir)
        if options.launcher:
            command = [options.launcher] + command
        failures = compare_run(case_dir, "", run(command, folder, options.windows))
        then_dir = os.path.join(case_dir, "then")
        if os.path.isdir(then_dir):
            # What the change makes of the folder as it was laid out: out/ then says everything
            # the two runs add, the first run's pages that still stand among them.
            removed = change_between_runs(case_dir, folder)
            if os.path.isdir(os.path.join(then_dir, "in")):
                expected_tree.update(snapshot(os.path.join(then_dir, "in")))
            for name in removed:
                expected_tree.pop(name, None)
            failures += compare_run(then_dir, "second run: ",
                                    run(command, folder, options.windows))
        out_dir = os.path.join(case_dir, "out")
        if os.path.isdir(out_dir):
            expected_tree.update(snapshot(out_dir))
        expected_tree = without_stamps(expected_tree)
        tree = without_stamps(as_text_mode(snapshot(folder), options.windows))
        for name in sorted(set(tree) | set(expected_tree)):
            if name not in tree:
                failures.append("%s: missing after the run\n" % name)
            elif name not in expected_tree:
                failures.append("%s: left by the run, not expected\n" % name)
            elif tree[name] != expected_tree[name]:
                if tree[name][0] == "file" and expected_tree[name][0] == "file":
                    failures.append(diff(name, expected_tree[name][1], tree[name][1]))
                else:
                    failures.append("%s: %r, expected %r\n" % (name, tree[name][0],
                                                                expected_tree[name][0]))
        if failures:
            sys.stdout.write("".join(failures))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
