#!/usr/bin/env python3
"""Runs one end-to-end case against the built converter.

A case is a folder:
  args          the command-line arguments, one per line (absent: none); bytes that are not
                UTF-8 pass through as they are
  in/           the working directory's files before the run (links are kept as links)
  setup.py      optional; run in the working directory after in/ is laid out, to make inputs
                too large to keep (files it makes count as part of the starting state)
  stdout        the exact standard output expected; when it does not begin with the start
                lines, the harness puts them before it and the summary line after it, counting
                the "WARNING: Check code" and "ERROR:" lines of the file itself
  out/          the files the run is expected to add or change; a file named .keep stands
                for its directory alone
  expect.py     optional; run in an empty folder, where it writes `stdout` and `out/` for
                outputs too large to keep. A page too large to write out as well it names in a
                dict `streamed_out` instead: its path under out/ -> an iterable of the page's
                text in pieces (str, as UTF-8, or bytes), which is compared with the run's file
                as it comes, neither side held whole; a difference shows its line and the lines
                around it
  only          optional; "linux" or "windows" for a case that makes sense on one platform
                (device files, links, shell-expanded wildcards)
  console       optional; what standard output is, instead of a file outside the working
                directory that keeps everything:
                  closed           standard output and error are closed
                  full             the device /dev/full, on which every write fails
                  reader-closes N  a pipe whose reader takes N bytes and then closes its end
                  slow-reader      a non-blocking pipe whose reader takes small bites slowly
                  pipe             a pipe read to its end
                  file NAME        the file NAME in the working directory, emptied before the
                                   run as a shell's redirection does; it is the console, not
                                   one of the files compared, and neither is any other name
                                   of the same file (a hard link that setup.py made)
                  append NAME      the same, opened to append as a shell's ">>" does: the
                                   console must be what NAME held, then `stdout`
                  terminal         a pseudo-terminal, 200 columns wide, as standard input and
                                   output, and the converter's controlling terminal (what
                                   /dev/tty names); `stdout` is then the text a user sees on it:
                                   the bytes must be UTF-8, control sequences (ESC [ ...) are
                                   dropped and each line end is a line feed
                Where bytes arrive, they must be the start of `stdout` (all of it for a slow
                reader, a file or a terminal); the files must come out exactly as with an
                ordinary console.
  memory_limit  optional; the most address space the converter may take, in KiB, not applied
                under a launcher (which needs room of its own) nor with --no-memory-limit; a
                second word "needed" marks a case whose outcome depends on the limit, which is
                skipped where the limit cannot be applied
  typed         optional; standard input is then a terminal at which these bytes were typed,
                then an end of file (Ctrl-D); otherwise it is the null device
  file_size_limit  optional; the largest file the converter may write, in bytes (RLIMIT_FSIZE);
                a console file is then expected to hold the start of `stdout` that fits
  meanwhile.py  optional; standard input is then a pipe, and this script runs in the working
                directory once the converter has started, while the converter may be waiting
                on that pipe (another program changing the files in the middle of a run); the
                pipe ends, having carried nothing, when the script has finished
  env           optional; KEY=VALUE lines added to the converter's environment, and -KEY lines
                that remove KEY from it. Wine puts the registry's variables back into the
                environment of a program it starts, so with a launcher a removed variable is
                removed by wine's command processor, which then starts the converter.
The run happens in a fresh temporary directory. Afterwards the directory must hold exactly
in/ overlaid with out/, and the exit status must be 0. Nothing may reach standard error (with
a launcher, wine's own diagnostics are turned off for the run: WINEDEBUG=-all).

With --windows the converter is a Windows program, whose files and console are in text mode:
a carriage return before a line feed is dropped when a source is read, and every line feed
written becomes CR LF. The expected stdout and out/ files are translated accordingly.
With --no-memory-limit (for builds whose sanitizers reserve vast address space) no memory limit
is applied.

Usage: run_case.py EXECUTABLE CASE_DIR [--windows] [--launcher PROGRAM] [--no-memory-limit]
Exits 77 for a case that does not apply.
"""
import argparse
import difflib
import fcntl
import os
import re
import resource
import runpy
import select
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import time


START = b"\nVUQ TO HTML CONVERTER STARTED\n" + b"-" * 37 + b"\n"


def with_start_and_summary(stdout):
    """The whole console of a run whose own lines are `stdout`: the start lines before them and
    the summary line after them, unless the case gives the whole console itself."""
    if stdout.startswith(START):
        return stdout
    lines = stdout.split(b"\n")
    warnings = lines.count(b"WARNING: Check code")
    errors = sum(1 for line in lines if line.startswith(b"ERROR:"))
    return START + stdout + b"WARNINGS : %d   ERRORS: %d\n\n" % (warnings, errors)


def read_case_file(case_dir, name):
    path = os.path.join(case_dir, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "surrogateescape")


def read_args(case_dir):
    text = read_case_file(case_dir, "args")
    if not text:
        return []
    if text.endswith("\n"):
        text = text[:-1]
    return text.split("\n")


def read_console_mode(case_dir):
    words = (read_case_file(case_dir, "console") or "file-outside").split()
    return (words[0], words[1] if len(words) > 1 else None)


class FileOnDisk:
    """A file of the run too large to read into memory: it is compared where it lies."""

    def __init__(self, path):
        self.path = path


class StreamedFile:
    """An expected file too large to write out: its text as expect.py yields it, in pieces."""

    def __init__(self, pieces, windows):
        self.pieces = pieces
        self.windows = windows


def snapshot(root, left_on_disk=()):
    """Maps each relative path under root to ('file', bytes), ('link', target), ('dir',),
    ('pipe',) or ('socket',); a file named in left_on_disk maps to ('file', FileOnDisk) and is
    not read."""
    tree = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            if os.path.islink(full):
                tree[rel] = ("link", os.readlink(full))
            elif os.path.isdir(full):
                tree[rel] = ("dir",)
            elif stat.S_ISFIFO(os.stat(full).st_mode):
                tree[rel] = ("pipe",)  # opening it to read would wait for a writer
            elif stat.S_ISSOCK(os.stat(full).st_mode):
                tree[rel] = ("socket",)  # no open() reads one
            elif rel in left_on_disk:
                tree[rel] = ("file", FileOnDisk(full))
            else:
                with open(full, "rb") as f:
                    tree[rel] = ("file", f.read())
        dirnames[:] = [d for d in dirnames if not os.path.islink(os.path.join(dirpath, d))]
    return tree


def names_of_the_same_file(root, name, tree):
    """The name, and every other path of the tree that is a hard link to the same file."""
    target = os.stat(os.path.join(root, name))
    names = [name]
    for rel, entry in tree.items():
        if entry[0] == "file" and rel != name:
            found = os.stat(os.path.join(root, rel))
            if (found.st_dev, found.st_ino) == (target.st_dev, target.st_ino):
                names.append(rel)
    return names


def text_mode(data):
    """What a Windows program writes for these bytes, read from a source and written back."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def expected_tree(case_dir, expect_dir, streamed, windows):
    tree = {}
    roots = [(os.path.join(case_dir, "in"), False), (os.path.join(case_dir, "out"), windows),
             (os.path.join(expect_dir, "out"), windows)]
    for root, translate in roots:
        if not os.path.isdir(root):
            continue
        for rel, entry in snapshot(root).items():
            if os.path.basename(rel) == ".keep":
                continue
            if translate and entry[0] == "file":
                entry = ("file", text_mode(entry[1]))
            tree[rel] = entry
    for rel, pieces in streamed.items():
        tree[rel] = ("file", StreamedFile(pieces, windows))
    # Every folder that holds an expected entry is expected too.
    for rel in list(tree):
        parent = os.path.dirname(rel)
        while parent:
            tree.setdefault(parent, ("dir",))
            parent = os.path.dirname(parent)
    return tree


def run_script(case_dir, name, cwd):
    script = os.path.join(case_dir, name)
    if os.path.exists(script):
        subprocess.run([sys.executable, script], cwd=cwd, check=True)


def run_expectation(case_dir, expect_dir):
    """Runs the case's expect.py, if any, in expect_dir; returns the pages it streams."""
    script = os.path.join(case_dir, "expect.py")
    if not os.path.exists(script):
        return {}
    # In this process, so that the streamed pages' generators can be handed over.
    here = os.getcwd()
    os.chdir(expect_dir)
    try:
        names = runpy.run_path(script, run_name="__main__")
    finally:
        os.chdir(here)
    return {os.path.normpath(rel): pieces
            for rel, pieces in names.get("streamed_out", {}).items()}


def show(data):
    return data.decode("utf-8", "backslashreplace").splitlines(keepends=True)


def diff(name, expected, actual):
    if len(expected) + len(actual) > 1 << 20:
        at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
                  min(len(expected), len(actual)))
        return "%s: %d bytes expected, %d found, first difference at byte %d\n" % (
            name, len(expected), len(actual), at)
    lines = difflib.unified_diff(show(expected), show(actual), "expected " + name, "actual " + name)
    return "".join(line if line.endswith("\n") else line + "\\ (no line feed)\n" for line in lines)


BLOCK_SIZE = 1 << 20
CONTEXT_LINES = 3
SHOWN_BYTES = 160


def blocks_of_lines(pieces, windows):
    """The pieces joined into blocks of about BLOCK_SIZE bytes, each cut after a line feed but
    the last, and in text mode for a Windows run: a CR LF never falls across two blocks."""
    held, size = [], 0
    for piece in pieces:
        if isinstance(piece, str):
            piece = piece.encode("utf-8")
        held.append(piece)
        size += len(piece)
        # Only a piece with a line feed can end a block, so a long line is joined once.
        if size >= BLOCK_SIZE and b"\n" in piece:
            data = b"".join(held)
            cut = data.rindex(b"\n") + 1
            yield text_mode(data[:cut]) if windows else data[:cut]
            held, size = [data[cut:]], len(data) - cut
    data = b"".join(held)
    if data:
        yield text_mode(data) if windows else data


def split_lines(data):
    """The lines of data, each with its line feed, the last perhaps without."""
    parts = data.split(b"\n")
    return [part + b"\n" for part in parts[:-1]] + ([parts[-1]] if parts[-1] else [])


def shown_line(line, column=0):
    """A line of a page for a diff, cut to SHOWN_BYTES around the column."""
    start = max(0, column - SHOWN_BYTES // 2)
    part = line[start:start + SHOWN_BYTES]
    text = part.rstrip(b"\n").decode("utf-8", "backslashreplace")
    if start:
        text = "..." + text
    if start + len(part) < len(line):
        return text + "... (%d bytes more)\n" % (len(line) - start - len(part))
    return text + ("\n" if line.endswith(b"\n") else "\n\\ (no line feed)\n")


def line_feeds_before(actual, offset):
    """The number of line feeds in the first offset bytes of the open file actual."""
    actual.seek(0)
    count = 0
    while offset > 0:
        data = actual.read(min(offset, BLOCK_SIZE))
        count += data.count(b"\n")
        offset -= len(data)
    return count


def streamed_difference(name, expected_blocks, actual):
    """Reads the seekable open file actual against the expected blocks, a block at a time;
    returns "" if they are equal, else a diff of the first differing line and the lines around
    it."""
    # Every block begins a line, so the differing line begins in the block or the one before.
    offset, earlier, block = 0, b"", b""
    for block in expected_blocks:
        found = actual.read(len(block))
        if found != block:
            break
        offset += len(block)
        earlier, block = block, b""
    else:
        found = actual.read(BLOCK_SIZE)
        if not found:
            return ""
    # Enough of both sides past the difference for the lines that follow it.
    block += next(expected_blocks, b"")
    found += actual.read(BLOCK_SIZE)
    at = next((i for i, (a, b) in enumerate(zip(block, found)) if a != b),
              min(len(block), len(found)))
    equal = earlier + block[:at]
    line_start = equal.rfind(b"\n") + 1
    column = len(equal) - line_start
    context = split_lines(equal[:line_start])[-CONTEXT_LINES:]
    wanted = split_lines(equal[line_start:] + block[at:])[:CONTEXT_LINES]
    got = split_lines(equal[line_start:] + found[at:])[:CONTEXT_LINES]
    # Lines are counted only now: a file that matches is read once, and only compared.
    line_number = 1 + line_feeds_before(actual, offset) + block.count(b"\n", 0, at)
    header = "--- expected %s\n+++ actual %s\n@@ line %d, column %d (byte %d) @@\n" % (
        name, name, line_number, column + 1, offset + at)
    return header + "".join(
        [" " + shown_line(line) for line in context] +
        ["-" + shown_line(line, column if i == 0 else 0) for i, line in enumerate(wanted)] +
        ["+" + shown_line(line, column if i == 0 else 0) for i, line in enumerate(got)])


def file_difference(name, expected, actual):
    """A diff of an expected and an actual file: both bytes, or a StreamedFile and the
    FileOnDisk it is compared with."""
    if not isinstance(expected, StreamedFile):
        return diff(name, expected, actual)
    with open(actual.path, "rb") as f:
        return streamed_difference(name, blocks_of_lines(expected.pieces, expected.windows), f)


def windows_path(path):
    """The name of a Linux path under wine, whose drive Z: is the root folder."""
    return "Z:" + path.replace("/", "\\")


class Converter:
    """How the converter is started: its command, folder, environment and limits."""

    def __init__(self, launcher, executable, args, work, case_dir, limited):
        self.command = launcher + [executable] + args
        self.work = work
        self.env = dict(os.environ)
        removed = []
        for line in (read_case_file(case_dir, "env") or "").splitlines():
            if line.startswith("-"):
                removed.append(line[1:])
                self.env.pop(line[1:], None)
                continue
            key, _, value = line.partition("=")
            self.env[key] = value
        if launcher:
            # Wine's diagnostics would reach the converter's standard error.
            self.env["WINEDEBUG"] = "-all"
            if removed:
                # A full path: a cmd.exe in the working folder must not stand in for it.
                # No blank before "&": it would become the variable's value.
                removing = "".join("set %s=&" % key for key in removed)
                self.command = launcher + [
                    "C:\\windows\\system32\\cmd.exe", "/c",
                    removing + windows_path(executable)] + args
        limit = read_case_file(case_dir, "memory_limit")
        self.memory_limit = int(limit.split()[0]) * 1024 if limit and limited else None
        size_limit = read_case_file(case_dir, "file_size_limit")
        self.file_size_limit = int(size_limit) if size_limit else None
        meanwhile = os.path.join(case_dir, "meanwhile.py")
        self.meanwhile = meanwhile if os.path.exists(meanwhile) else None

    def start(self, close_console=False, controlling_terminal=False, **streams):
        def prepare_child():
            if self.memory_limit:
                resource.setrlimit(resource.RLIMIT_AS, (self.memory_limit, self.memory_limit))
            if self.file_size_limit is not None:
                limit = self.file_size_limit
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            if close_console:
                os.close(1)
                os.close(2)
            if controlling_terminal:
                # In a session of its own (start_new_session), standard input becomes the
                # terminal that /dev/tty names.
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        if not self.meanwhile:
            return subprocess.Popen(self.command, cwd=self.work, env=self.env,
                                    preexec_fn=prepare_child,
                                    start_new_session=controlling_terminal, **streams)
        read_end, write_end = os.pipe()
        streams["stdin"] = read_end
        try:
            process = subprocess.Popen(self.command, cwd=self.work, env=self.env,
                                       preexec_fn=prepare_child,
                                       start_new_session=controlling_terminal, **streams)
            os.close(read_end)
            subprocess.run([sys.executable, self.meanwhile], cwd=self.work, check=True,
                           timeout=600)
        finally:
            os.close(write_end)
        return process


def typed_terminal(typed):
    """A terminal as standard input, at which `typed` has been typed and then Ctrl-D; returns the
    side that the converter reads and the side that must stay open while it runs."""
    primary, secondary = os.openpty()
    os.write(primary, typed + b"\x04")
    return secondary, primary


def run_converter(converter, scratch, console, typed):
    """Runs the converter with the console the case asks for; returns its exit status, the
    bytes that reached the console's reader, and what it wrote on standard error (None when
    that is not kept)."""
    mode, value = console
    stderr_path = os.path.join(scratch, "stderr")
    keyboard = None
    stdin = subprocess.DEVNULL
    if typed is not None:
        stdin, keyboard = typed_terminal(typed)
    with open(stderr_path, "wb") as stderr:
        plain = dict(stdin=stdin, stderr=stderr)
        if mode in ("file-outside", "file", "append"):
            # A file, not a pipe: helper processes that a launcher such as wine leaves running
            # would hold a pipe open after the converter has ended.
            path = os.path.join(scratch if mode == "file-outside" else converter.work,
                                value or "stdout")
            with open(path, "ab" if mode == "append" else "wb") as out:
                status = converter.start(stdout=out, **plain).wait(timeout=600)
            with open(path, "rb") as f:
                received = f.read()
        elif mode == "closed":
            status = converter.start(close_console=True, stdin=subprocess.DEVNULL).wait(600)
            received = b""
        elif mode == "full":
            with open("/dev/full", "wb") as full:
                status = converter.start(stdout=full, **plain).wait(timeout=600)
            received = b""
        elif mode in ("reader-closes", "slow-reader", "pipe"):
            status, received = run_with_pipe(converter, mode, value, plain)
        elif mode == "terminal":
            status, received = run_with_terminal(converter, stderr)
        else:
            sys.exit("unknown console mode: %s" % mode)
    if keyboard is not None:
        os.close(stdin)
        os.close(keyboard)
    with open(stderr_path, "rb") as f:
        errors = f.read()
    return status, received, errors if mode != "closed" else None


def run_with_pipe(converter, mode, value, streams):
    read_end, write_end = os.pipe()
    if mode == "slow-reader":
        os.set_blocking(write_end, False)
    process = converter.start(stdout=write_end, **streams)
    os.close(write_end)
    received = b""
    with os.fdopen(read_end, "rb", buffering=0) as reader:
        if mode == "reader-closes":
            while len(received) < int(value):
                chunk = reader.read(int(value) - len(received))
                if not chunk:
                    break
                received += chunk
        else:
            while True:
                chunk = reader.read(4096)
                if not chunk:
                    break
                received += chunk
                if mode == "slow-reader":
                    time.sleep(0.001)
    return process.wait(timeout=600), received


def run_with_terminal(converter, stderr):
    """Runs the converter on a pseudo-terminal; returns its exit status and the text the
    terminal shows, or the bytes it received when they are not UTF-8."""
    primary, secondary = os.openpty()
    fcntl.ioctl(secondary, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
    process = converter.start(stdin=secondary, stdout=secondary, stderr=stderr,
                              controlling_terminal=True)
    os.close(secondary)
    received = b""
    while True:
        # Helper processes of a launcher may hold the terminal open after the converter has
        # ended; once it has, a second without output ends the reading.
        ready, _, _ = select.select([primary], [], [], 1 if process.poll() is not None else 60)
        if not ready:
            if process.poll() is not None:
                break
            continue
        try:
            chunk = os.read(primary, 4096)
        except OSError:  # every writer has gone
            break
        if not chunk:
            break
        received += chunk
    os.close(primary)
    return process.wait(timeout=600), terminal_screen(received)


def terminal_screen(received):
    """The text a terminal shows for these bytes, its lines ended by line feeds."""
    try:
        text = received.decode("utf-8")
    except UnicodeDecodeError:
        return received
    # Showing and hiding the cursor, and the like: control sequences that place no character.
    text = re.sub(r"\x1b\[[0-?]*[ -/]*[@-~]", "", text)
    lines = []
    for line in text.split("\n"):
        # A carriage return goes back to the start of the line, and what follows overwrites.
        shown = ""
        for part in line.split("\r"):
            shown = part + shown[len(part):]
        lines.append(shown)
    return "\n".join(lines).encode("utf-8")


def run(executable, case_dir, launcher, windows, memory_limits):
    failures = []
    scratch = tempfile.mkdtemp(prefix="vuq-e2e-")
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    try:
        in_dir = os.path.join(case_dir, "in")
        if os.path.isdir(in_dir):
            shutil.copytree(in_dir, work, symlinks=True, dirs_exist_ok=True)
            for dirpath, _, filenames in os.walk(work):
                for name in filenames:
                    if name == ".keep":
                        os.remove(os.path.join(dirpath, name))
        run_script(case_dir, "setup.py", work)
        before = snapshot(work)

        console = read_console_mode(case_dir)
        converter = Converter(launcher, os.path.abspath(executable), read_args(case_dir), work,
                              case_dir, memory_limits and not launcher)
        typed = read_case_file(case_dir, "typed")
        typed = typed.encode("utf-8", "surrogateescape") if typed else None
        status, received, errors = run_converter(converter, scratch, console, typed)
        if status != 0:
            failures.append("exit status %d, expected 0" % status)
        if errors:
            failures.append("standard error is not empty:\n" + errors.decode("latin-1"))

        expect_dir = os.path.join(scratch, "expect")
        os.mkdir(expect_dir)
        streamed = run_expectation(case_dir, expect_dir)
        stdout_path = os.path.join(case_dir, "stdout")
        if not os.path.exists(stdout_path):
            stdout_path = os.path.join(expect_dir, "stdout")
        with open(stdout_path, "rb") as f:
            expected_stdout = with_start_and_summary(f.read())
        if windows and console[0] != "terminal":
            expected_stdout = text_mode(expected_stdout)
        if console[0] == "reader-closes":
            expected_stdout = expected_stdout[:int(console[1])]
        if console[0] == "append":
            # What the file held before the run stays in front of the report.
            expected_stdout = before.get(console[1], ("file", b""))[1] + expected_stdout
        if console[0] in ("file", "file-outside", "append") and \
                converter.file_size_limit is not None:
            expected_stdout = expected_stdout[:converter.file_size_limit]
        if console[0] in ("closed", "full"):
            expected_stdout = b""
        if received != expected_stdout:
            failures.append("standard output differs:\n" +
                            diff("stdout", expected_stdout, received))

        expected = expected_tree(case_dir, expect_dir, streamed, windows)
        # Files that setup.py made belong to the starting state as well.
        for rel, entry in before.items():
            expected.setdefault(rel, entry)
        actual = snapshot(work, left_on_disk=set(streamed))
        if console[0] in ("file", "append"):
            for rel in names_of_the_same_file(work, console[1], actual):
                expected.pop(rel, None)
                actual.pop(rel, None)
        for rel in sorted(set(expected) | set(actual)):
            want, got = expected.get(rel), actual.get(rel)
            if want == got:
                continue
            if want is None:
                failures.append("unexpected %s: %s" % (got[0], rel))
            elif got is None:
                failures.append("missing %s: %s" % (want[0], rel))
            elif want[0] == got[0] == "file":
                difference = file_difference(rel, want[1], got[1])
                if difference:
                    failures.append("file %s differs:\n%s" % (rel, difference))
            else:
                failures.append("%s: expected %r, found %r" % (rel, want[:1], got[:1]))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return failures


def case_arguments(usage=None):
    """The arguments of a runner of the checker's or the site builder's cases, and the case's
    folder, made absolute."""
    parser = argparse.ArgumentParser(usage=usage)
    parser.add_argument("executable")
    parser.add_argument("case_dir")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--launcher")
    parser.add_argument("--no-memory-limit", action="store_true")  # no limit is applied there
    options = parser.parse_args()
    return options, os.path.abspath(options.case_dir)


def only_elsewhere(case_dir, windows):
    """The platform a case is written for, when it is not this one; else None."""
    only = (read_case_file(case_dir, "only") or "").strip()
    return only if only and only != ("windows" if windows else "linux") else None


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("executable")
    parser.add_argument("case_dir")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("--no-memory-limit", action="store_true")
    options = parser.parse_args()
    case_dir = os.path.abspath(options.case_dir)
    name = os.path.basename(os.path.normpath(case_dir))
    only = only_elsewhere(case_dir, options.windows)
    if only:
        print("case %s skipped: %s only" % (name, only))
        sys.exit(77)
    if options.no_memory_limit and "needed" in (read_case_file(case_dir, "memory_limit") or ""):
        print("case %s skipped: it needs a memory limit, which this build cannot take" % name)
        sys.exit(77)
    failures = run(options.executable, case_dir, options.launcher, options.windows,
                   not options.no_memory_limit)
    if failures:
        print("case %s FAILED" % name)
        for failure in failures:
            print(failure)
        sys.exit(1)
    print("case %s passed" % name)


if __name__ == "__main__":
    main()
