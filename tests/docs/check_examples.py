#!/usr/bin/env python3
"""Runs the examples of the README and the manual pages through the converter, the checker and
the site builder.

An example is a set of marked blocks that share a name. In Markdown a marker is an HTML
comment on the line before a fenced block, `<!-- example NAME: KIND ARGUMENT -->`; in the
manual page it is a comment before an .EX/.EE block, `.\\" example NAME: KIND ARGUMENT`; in an
HTML document (the Windows manuals) it is the Markdown's comment on the line before a line that
opens a <pre> block, whose text is read with its character references resolved.
The kinds:
  source FILE            the block is FILE, written into the example's working directory
  utf16-source FILE      the same, saved as UTF-16 with a byte-order mark
  ansi-source FILE       the same, saved in Windows-1252 (what Windows calls ANSI)
  numbered-source FILE   the same, with every line shown after its number ("1  text")
  excerpt-of FILE        the block is a run of whole lines of FILE as it stands in the site
  output FILE            after the run, FILE holds exactly the block
  numbered-output FILE   the same, with every line shown after its number
  output-excerpt FILE    after the run, the block is a run of whole lines of FILE
  console                the run's console report is exactly the block
  console-excerpt        the block is a run of whole lines of the console report
  check-stdout           the checker's standard output is exactly the block
  check-stdout-excerpt   the block is a run of whole lines of the checker's standard output
  check-stderr           the checker's standard error is exactly the block
  script                 the block is a shell script, run by sh in the working directory with
                         the converter's and the checker's folders first on PATH, after the
                         converter and the checker
  script-stdout          the script's standard output is exactly the block
  build-stdout           the site builder's standard output is exactly the block
  build-stderr           the site builder's standard error is exactly the block
Eleven kinds stand without a block:
  copy FILE NAME         the project's FILE is copied into the working directory as NAME
  only PLATFORM          the example runs only against a "windows" or only a "linux" program
  site FOLDER            the working directory starts as a copy of this folder of the project
  empty FILE             FILE is made, empty
  folder DIR             the folder DIR is made, with the folders above it
  link NAME TARGET       NAME is made a symbolic link to TARGET
  run ARGUMENTS...       the converter's arguments (without it: every source, in order)
  check ARGUMENTS...     run the checker too, with these arguments, split as a shell splits
                         them (a backslash kept for a Windows program) and with `*` patterns
                         expanded in the working directory (with none: no argument at all)
  check-status N         the checker's exit status is N (without it: 0)
  build ARGUMENTS...     run the site builder, with these arguments split at blanks
  build-status N         the site builder's exit status is N (without it: 0)
An example without `check`, `script` or `build` runs the converter; one with any of them runs
the converter only when it has `run`, and then first, so that the checker finds the pages
made. The site builder runs after the converter and before the checker. A script must
exit with status 0. The checker must leave
the working directory exactly as it found it, and write to standard error only what
`check-stderr` shows.
Every example runs in a fresh temporary directory; a failure prints the example's name, the
document and a diff.

The manual page is also checked as a reader sees it: rendered by groff as `man` renders it,
every marked block must stand there line for line, and no block may begin or end with an
empty line, which would melt into the paragraph spacing (number its lines instead).

With --windows the programs are Windows programs (under the --launcher, such as wine, when one
is given): the CR LF line ends of their console and of the pages they write are read as line
feeds.

usage: check_examples.py [--windows] [--launcher PROGRAM] [--checker CHECKER]
                         [--site-builder SITE_BUILDER] CONVERTER DOCUMENT...
(an example that runs the checker or the site builder fails when it is not given)
"""
import difflib
import glob
import hashlib
import html
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARKDOWN_MARKER = re.compile(r"<!-- example ([\w-]+): (\S+)\s*(.*?)\s*-->$")
ROFF_MARKER = re.compile(r'\.\\" example ([\w-]+): (\S+)\s*(.*?)\s*$')
BLOCKLESS = ("site", "copy", "empty", "folder", "link", "run", "check", "check-status", "only",
             "build", "build-status")
NUMBERED = "numbered-"
SOURCE_ENCODINGS = {"source": "utf-8", "utf16-source": "utf-16", "ansi-source": "cp1252"}
NUMBERED_LINE = re.compile(r"(\d+)(?:  (.*))?$")


def roff_text(line):
    """The text a line of an .EX block shows."""
    line = line.replace("\\&", "").replace("\\-", "-").replace("\\(dq", '"')
    return line.replace("\\e", "\\")


# For each kind of document: its marker, how its blocks open and close, and what a block's
# line shows.
MARKDOWN = (MARKDOWN_MARKER, "```", "```", lambda line: line)
ROFF = (ROFF_MARKER, ".EX", ".EE", roff_text)
HTML = (MARKDOWN_MARKER, "<pre", "</pre>", html.unescape)


def marked_blocks(lines, syntax):
    """Yields (marker match, block text or None) for every marker of a document."""
    marker_pattern, opening, closing, shown = syntax
    for number, line in enumerate(lines):
        marker = marker_pattern.match(line)
        if not marker:
            continue
        if marker.group(2) in BLOCKLESS:
            yield marker, None
            continue
        start = next(i for i in range(number + 1, len(lines)) if lines[i].startswith(opening))
        end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith(closing))
        yield marker, "".join(shown(line) + "\n" for line in lines[start + 1:end])


def collect(document):
    with open(document, encoding="utf-8") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    examples = {}
    syntax = (ROFF if document.endswith(".1") else
              HTML if document.endswith((".html", ".html.in")) else MARKDOWN)
    for marker, text in marked_blocks(lines, syntax):
        name, kind, argument = marker.groups()
        examples.setdefault(name, []).append((kind, argument, text))
    return examples


def unnumbered(text):
    """The text of a numbered block: each line without its number; None when the numbers do
    not run 1, 2, 3, ..."""
    lines = []
    for expected, line in enumerate(text.splitlines(), 1):
        numbered = NUMBERED_LINE.match(line)
        if not numbered or int(numbered.group(1)) != expected:
            return None
        lines.append((numbered.group(2) or "") + "\n")
    return "".join(lines)


def is_excerpt(block, whole):
    """True when the block's lines stand in `whole` as a run of whole lines."""
    return ("\n" + whole).find("\n" + block) >= 0


def as_text(data, windows):
    """Bytes that a program wrote, as text with line feeds."""
    # A name read from a source in another encoding than UTF-8 is written as it was read; a
    # console shows each such byte as U+FFFD.
    text = data.decode("utf-8", "replace")
    return text.replace("\r\n", "\n") if windows else text


def diff(expected, actual):
    return "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                        "documented", "actual"))


def tree_state(folder):
    """What the checker must not change: every name below the folder, with its kind and, for a
    file, its size, modification time and content."""
    state = {}
    for directory, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(directory, name)
            info = os.lstat(path)
            entry = (info.st_mode, info.st_size, info.st_mtime_ns)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    entry += (hashlib.sha256(f.read()).hexdigest(),)
            state[os.path.relpath(path, folder)] = entry
    return state


def shell_words(argument, work, windows):
    """The arguments as a shell gives them: split, and `*` patterns expanded in `work`. For a
    Windows program a backslash is a folder separator, not an escape."""
    splitter = shlex.shlex(argument, posix=True)
    splitter.whitespace_split = True
    if windows:
        splitter.escape = ""
    words = []
    for word in splitter:
        matches = sorted(glob.glob(word, root_dir=work)) if "*" in word else []
        words.extend(matches or [word])
    return words


def run_example(programs, name, parts, platform):
    """Runs one example; `programs` holds the converter, the checker and the site builder (None
    where not given), `platform` its launcher (a list) and whether the programs are Windows
    programs."""
    converter, checker, site_builder = programs
    launcher, windows = platform
    only = [argument for kind, argument, _ in parts if kind == "only"]
    if only and only != ["windows" if windows else "linux"]:
        return None
    plain_parts = []
    for kind, argument, text in parts:
        if kind.startswith(NUMBERED):
            kind, text = kind[len(NUMBERED):], unnumbered(text)
            if text is None:
                return ["%s %s: its lines are not numbered 1, 2, 3, ..." % (kind, argument)]
        plain_parts.append((kind, argument, text))
    parts = plain_parts
    kinds = [kind for kind, _, _ in parts]
    checks = "check" in kinds
    scripts = "script" in kinds
    builds = "build" in kinds
    if checks and checker is None:
        return ["the example runs the checker, and no --checker was given"]
    if builds and site_builder is None:
        return ["the example runs the site builder, and no --site-builder was given"]
    failures = []
    work = tempfile.mkdtemp(prefix="vuq-doc-")
    try:
        sources, arguments, check_arguments, check_status = [], None, None, 0
        build_arguments, build_status = None, 0
        for kind, argument, text in parts:
            if kind == "site":
                shutil.copytree(os.path.join(ROOT, argument), work, dirs_exist_ok=True)
                shutil.rmtree(os.path.join(work, "HTML"), ignore_errors=True)
            elif kind == "copy":
                project_file, name_in_site = argument.split()
                shutil.copyfile(os.path.join(ROOT, project_file), os.path.join(work, name_in_site))
            elif kind == "run":
                arguments = argument.split()
            elif kind == "check":
                check_arguments = argument
            elif kind == "check-status":
                check_status = int(argument)
            elif kind == "build":
                build_arguments = argument.split()
            elif kind == "build-status":
                build_status = int(argument)
            elif kind == "folder":
                os.makedirs(os.path.join(work, argument), exist_ok=True)
            elif kind == "empty":
                os.makedirs(os.path.dirname(os.path.join(work, argument)), exist_ok=True)
                open(os.path.join(work, argument), "wb").close()
            elif kind == "link":
                link, target = argument.split()
                os.makedirs(os.path.dirname(os.path.join(work, link)), exist_ok=True)
                os.symlink(target, os.path.join(work, link))
            elif kind in SOURCE_ENCODINGS:
                path = os.path.join(work, argument)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding=SOURCE_ENCODINGS[kind]) as f:
                    f.write(text)
                sources.append(argument)
        console = None
        if not (checks or scripts or builds) or arguments is not None:
            result = subprocess.run(
                launcher + [converter] + (arguments if arguments is not None else sources),
                cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE)
            console = as_text(result.stdout, windows)
            if result.returncode != 0 or result.stderr:
                failures.append("exit status %d, standard error %r" % (result.returncode,
                                                                       result.stderr))
        built = build_errors = None
        if builds:
            result = subprocess.run(launcher + [site_builder] + build_arguments, cwd=work,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            built = as_text(result.stdout, windows)
            build_errors = as_text(result.stderr, windows)
            if result.returncode != build_status:
                failures.append("the site builder's exit status is %d, not %d" % (
                    result.returncode, build_status))
            if build_errors and "build-stderr" not in kinds:
                failures.append("the site builder wrote to standard error: %r" % build_errors)
        findings = errors = None
        if checks:
            before = tree_state(work)
            result = subprocess.run(launcher + [checker] + shell_words(check_arguments, work, windows),
                                    cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            findings = as_text(result.stdout, windows)
            errors = as_text(result.stderr, windows)
            if result.returncode != check_status:
                failures.append("the checker's exit status is %d, not %d" % (result.returncode,
                                                                             check_status))
            if errors and "check-stderr" not in kinds:
                failures.append("the checker wrote to standard error: %r" % errors)
            changed = sorted(set(before.items()) ^ set(tree_state(work).items()))
            if changed:
                failures.append("the checker changed the working directory: %s" % ", ".join(
                    sorted({path for path, _ in changed})))

        script_output = None
        for kind, _, text in parts:
            if kind != "script":
                continue
            folders = [os.path.dirname(os.path.abspath(converter))]
            if checker:
                folders.append(os.path.dirname(os.path.abspath(checker)))
            env = dict(os.environ, PATH=os.pathsep.join(folders + [os.environ["PATH"]]))
            result = subprocess.run(["sh", "-c", text], cwd=work, env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            script_output = result.stdout.decode("utf-8")
            if result.returncode != 0:
                failures.append("the script exited with %d: %s" % (
                    result.returncode, result.stderr.decode("utf-8", "replace")))

        def content(path):
            full = os.path.join(work, path)
            if not os.path.exists(full):
                return None
            with open(full, "rb") as f:
                return as_text(f.read(), windows)

        whole_of = {"console": lambda _: console, "check-stdout": lambda _: findings,
                    "script-stdout": lambda _: script_output,
                    "build-stdout": lambda _: built, "build-stderr": lambda _: build_errors,
                    "check-stderr": lambda _: errors, "output": content}
        for kind, argument, text in parts:
            if kind in whole_of:
                actual = whole_of[kind](argument)
                if actual != text:
                    failures.append("%s %s differs:\n%s" % (kind, argument,
                                                              diff(text, actual or "")))
            elif kind.endswith("-excerpt") or kind == "excerpt-of":
                base = kind[:-len("-excerpt")]
                whole = (content(argument) if kind in ("excerpt-of", "output-excerpt")
                         else whole_of[base](argument))
                if whole is None or not is_excerpt(text, whole):
                    failures.append("%s %s: the block is not a run of its lines:\n%s"
                                    "which are:\n%s" % (kind, argument, text, whole))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def rendered_manual(document):
    """The manual page as `man` shows it on a terminal, without bold and underline."""
    groff = shutil.which("groff")
    if groff is None:
        sys.exit("groff not found: install groff-base")
    result = subprocess.run([groff, "-man", "-Tutf8", "-P-cbou", document],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return result.stdout.decode("utf-8").splitlines()


def stands_in(block_lines, rendered):
    """True when the lines stand in the rendering one after the other, all behind the same
    margin of blanks (an empty line stands as an empty line)."""
    first = block_lines[0]
    for start, line in enumerate(rendered):
        margin = line[:len(line) - len(first)]
        if not line.endswith(first) or margin.strip(" "):
            continue
        shown = rendered[start:start + len(block_lines)]
        if shown == [margin + b if b else "" for b in block_lines]:
            return True
    return False


def check_rendering(document):
    """Failures of the marked blocks of a manual page as its reader sees them."""
    with open(document, encoding="utf-8") as f:
        lines = f.read().split("\n")
    rendered = [line.rstrip(" ") for line in rendered_manual(document)]
    failures = []
    for marker, text in marked_blocks(lines, ROFF):
        if text is None:
            continue
        block_lines = text.splitlines()
        label = "%s: block %s %s" % (marker.group(1), marker.group(2), marker.group(3))
        if not block_lines or not block_lines[0] or not block_lines[-1]:
            failures.append("%s begins or ends with an empty line, which the rendered page "
                            "does not show: number its lines" % label)
        elif not stands_in(block_lines, rendered):
            failures.append("%s does not stand in the rendered page as written:\n%s" % (label,
                                                                                       text))
    return failures


def main():
    arguments = sys.argv[1:]
    checker, site_builder, launcher, windows = None, None, [], False
    while arguments[:1] in (["--checker"], ["--site-builder"], ["--launcher"], ["--windows"]):
        if arguments[0] == "--windows":
            windows, arguments = True, arguments[1:]
        elif len(arguments) < 2:
            sys.exit(__doc__)
        elif arguments[0] == "--checker":
            checker, arguments = os.path.abspath(arguments[1]), arguments[2:]
        elif arguments[0] == "--site-builder":
            site_builder, arguments = os.path.abspath(arguments[1]), arguments[2:]
        else:
            launcher, arguments = launcher + [arguments[1]], arguments[2:]
    if len(arguments) < 2:
        sys.exit(__doc__)
    converter = os.path.abspath(arguments[0])
    failed = False
    for document in arguments[1:]:
        examples = collect(document)
        if not examples:
            print("%s: no examples found" % document)
            failed = True
        for name, parts in examples.items():
            failures = run_example((converter, checker, site_builder), name, parts,
                                   (launcher, windows))
            label = "%s: example %s" % (os.path.basename(document), name)
            if failures is None:
                print(label, "skipped: not for this platform")
                continue
            print(label, "FAILED" if failures else "passed")
            for failure in failures:
                print(failure)
            failed = failed or bool(failures)
        if document.endswith(".1"):
            failures = check_rendering(document)
            print("%s: rendered" % os.path.basename(document), "FAILED" if failures else "passed")
            for failure in failures:
                print(failure)
            failed = failed or bool(failures)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
