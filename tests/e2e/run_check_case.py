#!/usr/bin/env python3
"""Runs one case of the checker, vuq2html-check, as a user runs it: in a site folder.

A case is a folder:
  args            the command-line arguments, one per line
  site            optional; a folder of the project (examples, say) that is the site instead,
                  without the pages that a conversion in the source tree may have left in it
  in/             the site folder before the run (links are kept as links; a file named .keep
                  stands for its folder alone)
  setup.py        optional; run in the site folder after in/ is laid out (links, pipes)
  stdout          the exact standard output expected
  stdout.windows  optional; what the Windows program prints instead, where it differs
  status          optional; the exit status expected (0 without the file)
  console         optional; "closed" (standard output closed, as `>&-` leaves it) or "full" (the
                  full device, /dev/full), for a case that nothing can be shown to
  only            optional; "linux" or "windows" for a case that makes sense on one platform
Afterwards the site folder must be as it was: the checker writes nothing. Nothing may reach
standard error unless the status is 2, and then a line must, saying why.

With --windows the checker is a Windows program, whose console is in text mode: each line feed
it writes arrives as CR LF.

Usage: run_check_case.py EXECUTABLE CASE_DIR [--windows] [--launcher PROGRAM]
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
    read_case_file, run_script, snapshot)


def main():
    options, case_dir = case_arguments()
    only = only_elsewhere(case_dir, options.windows)
    if only:
        print("case for %s only" % only)
        return 77
    expected = read_case_file(case_dir, "stdout") or ""
    if options.windows and read_case_file(case_dir, "stdout.windows") is not None:
        expected = read_case_file(case_dir, "stdout.windows")
    status = int((read_case_file(case_dir, "status") or "0").strip())

    with tempfile.TemporaryDirectory(prefix="vuq-check-") as scratch:
        site = os.path.join(scratch, "site")
        in_dir = os.path.join(case_dir, "in")
        project_site = (read_case_file(case_dir, "site") or "").strip()
        if project_site:
            root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
            # The README's first command converts examples/ where it stands.
            shutil.copytree(os.path.join(root, project_site), site, symlinks=True,
                            ignore=lambda folder, names: ["HTML"] if folder.endswith(project_site)
                            else [])
        elif os.path.isdir(in_dir):
            shutil.copytree(in_dir, site, symlinks=True)
        else:
            os.mkdir(site)
        for dirpath, _, filenames in os.walk(site):
            if ".keep" in filenames:
                os.remove(os.path.join(dirpath, ".keep"))
        run_script(case_dir, "setup.py", site)
        before = snapshot(site)
        command = [os.path.abspath(options.executable)] + read_args(case_dir)
        if options.launcher:
            command = [options.launcher] + command
        env = dict(os.environ, WINEDEBUG="-all")
        console = (read_case_file(case_dir, "console") or "").strip()
        if console == "full":
            with open("/dev/full", "wb") as full:
                result = subprocess.run(command, cwd=site, stdin=subprocess.DEVNULL, stdout=full,
                                        stderr=subprocess.PIPE, env=env, timeout=240)
            result.stdout = b""
        elif console == "closed":
            result = subprocess.run(command, cwd=site, stdin=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, env=env, timeout=240,
                                    preexec_fn=lambda: os.close(1))
            result.stdout = b""
        else:
            result = subprocess.run(command, cwd=site, stdin=subprocess.DEVNULL,
                                    capture_output=True, env=env, timeout=240)
        out = result.stdout.decode("utf-8", "surrogateescape")
        if options.windows:
            out = out.replace("\r\n", "\n")
        failures = []
        if out != expected:
            failures.append(diff("stdout", expected.encode("utf-8", "surrogateescape"),
                                 out.encode("utf-8", "surrogateescape")))
        if result.returncode != status:
            failures.append("exit status %d, expected %d\n" % (result.returncode, status))
        if result.stderr and status != 2:
            failures.append("standard error: %r\n" % result.stderr)
        if status == 2 and not result.stderr.endswith(b"\n"):
            failures.append("exit status 2 without a line on standard error: %r\n" %
                            result.stderr)
        if snapshot(site) != before:
            failures.append("the site folder changed\n")
        if failures:
            sys.stdout.write("".join(failures))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
