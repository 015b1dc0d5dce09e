#!/usr/bin/env python3
"""Random file-system scenarios for the converter, checked against invariants.

Each case is made from one seeded random generator (seed and case number), so that any case can
be built and run again exactly. A case lays out, in a fresh temporary folder ROOT:

  ROOT/site/        the working directory of the run: sources in sub-folders, names with
                    dots (a.b.c, x., .txt, docs.old/readme), pieces to import, and the output
                    folder HTML, which is one of:
                      absent | a folder (with sub-folders such as dev/ or docs/ and old pages) |
                      a link to a folder inside the site | a link to a folder outside it |
                      a plain file | a link to a plain file | a dangling link
                    When HTML is a folder (or a link to one), it may hold what a site cloned
                    from someone else could bring: links, dangling ones among them, that lead
                    pages or folders to ROOT/elsewhere/ (or to a folder inside HTML), pipes
                    (some with a reader, some without), sockets and folders where pages go.
  ROOT/elsewhere/   files outside the site: pages, folders, texts to import. Nothing in it may
                    change, whatever a link inside HTML leads to.

The command line names sources as they are, with "./", with ".." through a folder of the site
(photos/../index.txt, which through a link HTML/photos leads out of HTML if ".." is applied after
the link), outside the site, missing, empty, "-", very long, the console file (also under a
page's name), /dev/null, /dev/stdout, /proc/self/fd/1, /dev/tty and a terminal that is not the
console. Sources hold ordinary lines, "VUQ_Exclude", "VUQ_Import" and both photo directives
(with suspicious characters now and then), long lines and deep indentation. Imports name missing
files, folders, /dev/null, /dev/stdin, /dev/stdout, /dev/stderr, /proc/self/fd/1 and
/proc/self/fd/2, /dev/tty, a terminal that is not the console, the console file, pages of
earlier sources (pipes and sockets among them), the page being written, other sources and files
outside the site. No generated file or name ever holds a text that the converter writes to its
console.

The console (standard output) is one of: a file in the site, a pipe read to its end, a terminal
(a pseudo-terminal in raw mode, read to its end, and the converter's controlling terminal, which
/dev/tty names), /dev/null, closed (standard error closed too), /dev/full. A console file may be
opened to append (what it held stays in front of the report), may be where a page goes, or may
have another name where a page goes (a hard or a symbolic link). Every run is in a session of its
own, so that /dev/tty is never the terminal the fuzzer runs in. Standard error is a file outside
ROOT or a pipe, read to its end. Limits, each set or not: the file size (RLIMIT_FSIZE), open files
(RLIMIT_NOFILE, at least 4 so that the dynamic loader can work) and address space (RLIMIT_AS, never
below what an empty run needs to start, as measured once by bisection, plus the bytes of the
arguments). --no-memory-limit leaves the address space unlimited; --sanitized, for a build with
sanitizers, leaves out both the address-space limit (they reserve vast address space) and the
open-file limit (their runtime opens descriptors of its own, and reports nonsense without them).

Invariants, checked after every run:
  1. every run ends within --timeout seconds and exits 0; nothing reaches standard error (unless
     it is closed);
  2. a console that can be read (a file, a pipe, a terminal) starts with the banner (after what
     a file opened to append held) and ends with the summary "WARNINGS : W   ERRORS: E", where W
     is the number of "WARNING: Check code" lines and E the number of lines beginning with
     "ERROR:" above it. A console file that reached the file-size limit is cut short: only its
     start is checked;
  3. nothing changes under ROOT but: the output folder (site/HTML itself and, when it is a folder
     or a link to one, everything under the folder it resolves to) and the console file;
  4. no file that the run wrote, but the console file under any of its names, holds a line of
     the console's own report.

A failing case keeps ROOT in a folder under --keep-dir, with CASE.txt: the seed and case number,
the command, console, limits, and what broke.

Usage:
  scenario_fuzz.py EXECUTABLE [--seed S] [--cases N | --duration SECONDS] [--jobs J]
  scenario_fuzz.py EXECUTABLE --seed S --case K        replays one case and keeps its folder
Exits 1 when a case fails.
"""
import argparse
import concurrent.futures
import fcntl
import hashlib
import os
import random
import resource
import select
import shlex
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import termios
import time
import tty

BANNER = b"\nVUQ TO HTML CONVERTER STARTED\n" + b"-" * 37 + b"\n"
# Texts the console report writes that no generated source or name ever holds.
CONSOLE_MARKERS = (b"VUQ TO HTML CONVERTER STARTED", b"Converting File ", b"WARNINGS : ",
                   b"Found Command: ", b"Creating OUT directory", b"ERROR: ")
WARNING_LINE = b"WARNING: Check code"

CONSOLE_KINDS = ("file", "pipe", "terminal", "null", "closed", "full")
SOURCE_FOLDERS = ("", "", "docs", "docs.old", "photos", "v1.2", "sub/deeper", "a.b")
SOURCE_NAMES = ("index.txt", "page.v2.txt", "a.b.c", "x.", ".txt", "readme", "notes.src",
                "gallery.txt", "-dash.txt")
CONSOLE_FILES = ("console.log", "logs/run.txt", "report.txt", "docs/console.out")


# ---------------------------------------------------------------------------------------------
# The scenario: a description that build_tree() lays out and run_case() runs.


class Scenario:
    def __init__(self, seed, number):
        self.seed = seed
        self.number = number
        self.files = {}  # path relative to ROOT -> bytes
        self.links = {}  # path relative to ROOT -> target (relative to its folder, or absolute)
        self.folders = set()
        self.output_kind = None
        self.output_folder = None  # relative to ROOT: where HTML's pages really go, if anywhere
        self.links_in_output = []  # paths relative to ROOT of links placed inside HTML
        self.args = []
        self.console = None  # one of CONSOLE_KINDS
        self.console_file = None  # relative to the site, for the "file" console
        self.console_append = False  # the console file opened as ">>" opens it
        self.console_held = b""  # what the console file holds before the run
        self.hard_links = {}  # path relative to ROOT -> path relative to ROOT it is a name of
        self.pipes = {}  # path relative to ROOT -> True when the fuzzer holds a reader open
        self.sockets = set()  # paths relative to ROOT
        self.stderr_kind = None  # "file" or "pipe"; None when closed
        self.limits = {}  # "fsize" bytes, "nofile" count, "as_extra" bytes above the floor

    def describe(self):
        limits = ", ".join("%s=%s" % item for item in sorted(self.limits.items())) or "none"
        console = self.console + (" " + self.console_file if self.console_file else "") + (
            " (appended to)" if self.console_append else "")
        return ("seed %s case %d\noutput folder: %s\nconsole: %s; standard error: %s\n"
                "limits: %s\narguments (%d):\n%s\n" % (
                    self.seed, self.number, self.output_kind, console, self.stderr_kind or "closed",
                    limits, len(self.args),
                    "".join("  %r\n" % shorten(arg) for arg in self.args)))


def shorten(text, size=120):
    return text if len(text) <= size else "%s...(%d bytes)" % (text[:size], len(text))


def case_rng(seed, number):
    return random.Random("%s:%d" % (seed, number))


def log_uniform(rng, low, high):
    return min(high, max(low, int(2 ** rng.uniform(low.bit_length() - 1, high.bit_length()))))


# ---------------------------------------------------------------------------------------------
# Generation.


def make_scenario(seed, number):
    rng = case_rng(seed, number)
    s = Scenario(seed, number)
    add_elsewhere(s)
    sources = add_sources(s, rng)
    choose_console(s, rng)
    add_output_folder(s, rng, sources)
    place_console_among_pages(s, rng, sources)
    write_source_texts(s, rng, sources)
    s.args = choose_arguments(s, rng, sources)
    choose_limits(s, rng)
    return s


def add_elsewhere(s):
    s.files["elsewhere/index.html"] = b"precious\n"
    s.files["elsewhere/notes.txt"] = b"outside notes\n"
    s.files["elsewhere/gallery.html"] = b"outside gallery\n"
    s.files["elsewhere/photos/index.html"] = b"outside photos\n"
    s.files["elsewhere/docs/page.v2.html"] = b"outside docs page\n"
    s.files["elsewhere/out/old.html"] = b"old page\n"
    s.files["elsewhere/plain"] = b"a plain file\n"
    s.files["site/parts/header.inc"] = b"<header>\n  VUQ_Exclude(not expanded)\n</header>\n"
    s.files["site/parts/empty.inc"] = b""
    s.folders.update(("site/empty", "site/photos", "site/docs", "elsewhere/autostart"))


def add_sources(s, rng):
    """Picks the sources' paths relative to the site; their texts come later, once the
    import targets are known."""
    sources = []
    for _ in range(rng.randint(1, 6)):
        folder = rng.choice(SOURCE_FOLDERS)
        path = os.path.join(folder, rng.choice(SOURCE_NAMES))
        if path not in sources:
            sources.append(path)
    return sources


def choose_console(s, rng):
    s.console = rng.choice(CONSOLE_KINDS)
    if s.console == "file":
        s.console_file = rng.choice(CONSOLE_FILES)
        if rng.random() < 0.3:
            s.console_append = True
            s.console_held = rng.choice((b"", b"the log of an earlier day\n", b"no line feed"))
    if s.console == "terminal":
        s.stderr_kind = "file"  # a second stream to follow beside the terminal would add nothing
    elif s.console != "closed":
        s.stderr_kind = rng.choice(("file", "pipe"))


def output_folder_of(path):
    """Where the page of a source path (relative to the site) goes, relative to HTML."""
    dot = path.rfind(".")
    return os.path.dirname(path if dot < 0 else path[:dot])


def add_output_folder(s, rng, sources):
    kind = rng.choice(("absent", "folder", "folder", "link inside", "link outside", "file",
                       "link to file", "dangling link"))
    s.output_kind = kind
    if kind == "absent":
        return
    if kind == "file":
        s.files["site/HTML"] = b"not a folder\n"
        return
    if kind == "link to file":
        s.links["site/HTML"] = "../elsewhere/plain"
        return
    if kind == "dangling link":
        s.links["site/HTML"] = "../elsewhere/nowhere"
        return
    if kind == "folder":
        folder = "site/HTML"
    elif kind == "link inside":
        folder = "site/" + rng.choice(("public", "public", "docs"))
        s.links["site/HTML"] = os.path.basename(folder)
    else:
        folder = "elsewhere/out"
        s.links["site/HTML"] = rng.choice(("../elsewhere/out", "@ROOT@/elsewhere/out"))
    s.folders.add(folder)
    s.output_folder = folder
    fill_output_folder(s, rng, folder, sources)


# Links that a site from elsewhere may bring inside HTML, by their name there: to pages and
# folders outside the site, dangling ones, and one to a folder inside HTML.
LINKS_IN_OUTPUT = (("photos", "@ROOT@/elsewhere/photos"), ("docs", "@ROOT@/elsewhere/docs"),
                   ("gallery.html", "@ROOT@/elsewhere/gallery.html"),
                   ("index.html", "../../elsewhere/index.html"),
                   ("x.html", "@ROOT@/elsewhere/autostart/x.desktop"),
                   ("sub", "@ROOT@/elsewhere/nowhere"), ("a.b", "@ROOT@/elsewhere"),
                   ("v1.2", "img"))


def fill_output_folder(s, rng, folder, sources):
    """Sub-folders for sources in sub-folders and for device paths, an old page, links, and
    pipes, sockets and folders where pages go."""
    for source in sources:
        sub = output_folder_of(source)
        if sub and rng.random() < 0.7:
            s.folders.add(os.path.join(folder, sub))
    for sub in ("dev", "proc/self/fd", "img"):
        if rng.random() < 0.3:
            s.folders.add(os.path.join(folder, sub))
    if rng.random() < 0.5:
        s.files[os.path.join(folder, "old.html")] = b"an old page\n"
    for name, target in LINKS_IN_OUTPUT:
        path = os.path.join(folder, name)
        if rng.random() < 0.3:
            s.links[path] = target
            s.links_in_output.append(path)
    # A link replaces the sub-folder that a source there would need.
    s.folders = {path for path in s.folders if not under_any(path, s.links_in_output)}
    for source in sources:
        page = os.path.join(folder, page_path(source))
        if under_any(page, s.links_in_output) or rng.random() > 0.15:
            continue
        s.folders.add(os.path.dirname(page))
        kind = rng.choice(("pipe", "pipe with a reader", "socket", "folder"))
        if kind == "socket":
            s.sockets.add(page)
        elif kind == "folder":
            s.folders.add(page)
        else:
            s.pipes[page] = kind == "pipe with a reader"


def under_any(path, places):
    """Whether the path is one of the places or lies below one."""
    return any(path == place or path.startswith(place + "/") for place in places)


def place_console_among_pages(s, rng, sources):
    """Where a page goes, a console file may be found: itself, or another name for it."""
    if s.console != "file" or s.output_folder is None or rng.random() > 0.4:
        return
    below = page_path(rng.choice(sources))
    if rng.random() < 0.5:
        below = os.path.basename(below)  # in HTML itself, whose folder is surely there
    real = os.path.join(s.output_folder, below)
    if under_any(real, set(s.links) | set(s.pipes) | s.sockets | s.folders):
        return
    s.folders.add(os.path.dirname(real))
    way = rng.choice(("itself", "hard link", "symbolic link"))
    if way == "itself":
        s.console_file = os.path.join("HTML", below)
    elif way == "hard link":
        s.hard_links[real] = "site/" + s.console_file
    else:
        s.links[real] = "@ROOT@/site/" + s.console_file


IMPORT_DEVICES = ("/dev/null", "/dev/stdin", "/dev/stdout", "/dev/stderr", "/proc/self/fd/1",
                  "/proc/self/fd/2", "/dev/tty", "@TERMINAL@")
IMPORT_FILES = ("missing.inc", "empty", "parts", "parts/header.inc",
                   "./parts/header.inc", "parts/../parts/empty.inc", "../elsewhere/notes.txt",
                   "@ROOT@/elsewhere/notes.txt", "", "a;b", "HTML")


def import_targets(s, sources, index):
    targets = list(IMPORT_FILES)
    if s.console_file:
        targets += [s.console_file, "./" + s.console_file]
    for i, source in enumerate(sources):
        page = "HTML/" + page_path(source)
        targets.append(source)
        # Earlier pages exist by now; the page of this very source is being written.
        if i <= index:
            targets += [page, page.replace("HTML/", "HTML//", 1)]
    return targets


def page_path(source):
    dot = source.rfind(".")
    return (source if dot < 0 else source[:dot]) + ".html"


def write_source_texts(s, rng, sources):
    for index, source in enumerate(sources):
        targets = import_targets(s, sources, index)
        lines = [source_line(s, rng, targets) for _ in range(rng.randint(0, 12))]
        text = "\n".join(lines).encode()
        if rng.random() < 0.8:
            text += b"\n"
        s.files["site/" + source] = text


def source_line(s, rng, import_targets):
    choice = rng.random()
    indent = " " * rng.choice((0, 0, 0, 2, 4)) + "\t" * rng.choice((0, 0, 1))
    if choice < 0.30:
        return indent + "<p>line %d</p>" % rng.randint(0, 999)
    if choice < 0.40:
        return indent + "VUQ_Exclude(%s)" % rng.choice(
            ("<div class=\"x\">kept</div>", "", " ", "f(x);", "<a href=\"a.html\">a</a>"))
    if choice < 0.65:
        return indent + "VUQ_Import(%s)" % rng.choice(import_targets)
    if choice < 0.70:
        return indent + "VUQ_Import(%s)" % rng.choice(IMPORT_DEVICES)
    if choice < 0.80:
        return indent + photo_directive(rng, "VUQ_Foto_Link", 5)
    if choice < 0.88:
        return indent + photo_directive(rng, "VUQ_Link_Foto_Tab", 6)
    if choice < 0.92:
        # A long line, for the memory limits.
        return "<p>" + "w" * log_uniform(rng, 1000, 400000) + "</p>"
    if choice < 0.95:
        # Deep indentation: every generated line carries it, so the pictures are few.
        return " " * log_uniform(rng, 100, 100000) + "VUQ_Foto_Link(p$.jpg, t$.jpg, c, 2, 3)"
    if choice < 0.97:
        return "VUQ_Foto_Link()" if rng.random() < 0.5 else "VUQ_Link_Foto_Tab()"
    return ""


def photo_directive(rng, name, field_count):
    per_row = rng.choice(("3", "1", "0", "-2", "x", "4"))
    total = str(rng.choice((1, 6, 12, 100, 2000, 30000, 0, -1)))
    fields = ["img/p$.jpg", "th/$.png", "cls", "thumb", per_row, total]
    fields = fields[:2] + fields[2 + (6 - field_count):]
    if rng.random() < 0.1:
        fields[0] = "a(b);$"
    return "%s(%s)" % (name, ", ".join(fields))


def choose_arguments(s, rng, sources):
    args = []
    for source in sources:
        args.append(source_argument(rng, source))
    for _ in range(rng.randint(0, 3)):
        args.insert(rng.randint(0, len(args)), special_argument(s, rng, sources))
    return args


def source_argument(rng, source):
    form = rng.random()
    if form < 0.5:
        return source
    if form < 0.7:
        return "./" + source
    if form < 0.9:
        # ".." through a folder of the site: through a link HTML/photos it would leave HTML.
        return rng.choice(("photos", "docs", "parts", "empty")) + "/../" + source
    return "../site/" + source


def special_argument(s, rng, sources):
    choices = ["missing.txt", "", "-", "/dev/null", "/dev/stdout", "/proc/self/fd/1",
               "/dev/stderr", "/dev/tty", "@TERMINAL@", "../elsewhere/notes.txt",
               "@ROOT@/elsewhere/notes.txt", "parts/header.inc", "empty", rng.choice(sources),
               "docs/../../elsewhere/notes.txt"]
    if s.console_file:
        choices.append(s.console_file)
    if rng.random() < 0.05:
        # Long, yet below the system's bound on one argument (128 KiB).
        return "m" * log_uniform(rng, 1000, 100000)
    return rng.choice(choices)


def choose_limits(s, rng):
    if rng.random() < 0.3:
        s.limits["fsize"] = log_uniform(rng, 1, 256 * 1024)
    if rng.random() < 0.2:
        s.limits["nofile"] = rng.randint(4, 10)
    if rng.random() < 0.3:
        s.limits["as_extra"] = rng.choice((0, log_uniform(rng, 4096, 64 << 20)))


# ---------------------------------------------------------------------------------------------
# Laying out and snapshotting the tree.


def build_tree(s, root, terminal):
    """Lays the scenario out under root; `terminal` names the terminal that is not the console.
    Returns the arguments."""
    def resolve(text):
        return text.replace("@ROOT@", root).replace("@TERMINAL@", terminal)
    for folder in sorted(s.folders):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for path, data in s.files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(os.fsencode(resolve(os.fsdecode(data))))
    for path, target in s.links.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        os.symlink(resolve(target), full)
    for path in s.pipes:
        os.mkfifo(os.path.join(root, path))
    for path in s.sockets:
        make_socket(os.path.join(root, path))
    if s.console_file:
        full = os.path.join(root, "site", s.console_file)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(s.console_held)
    for path, target in s.hard_links.items():
        os.link(os.path.join(root, target), os.path.join(root, path))
    return [resolve(arg) for arg in s.args]


def make_socket(path):
    """A socket file where a page goes; a name too long for a socket is left free."""
    listener = socket.socket(socket.AF_UNIX)
    try:
        listener.bind(path)
    except OSError:
        pass
    finally:
        listener.close()


def snapshot(root):
    """Maps each path under root (not following links) to what it is and holds."""
    tree = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            mode = os.lstat(full).st_mode
            if stat.S_ISLNK(mode):
                tree[full] = ("link", os.readlink(full))
            elif stat.S_ISDIR(mode):
                tree[full] = ("folder",)
            elif stat.S_ISREG(mode):
                with open(full, "rb") as f:
                    tree[full] = ("file", hashlib.sha256(f.read()).hexdigest())
            else:
                tree[full] = ("special", stat.S_IFMT(mode))  # a pipe or a socket: not opened
    return tree


def allowed_places(s, root):
    """Returns (exact paths, folders whose whole tree) the run may change."""
    site = os.path.join(root, "site")
    exact = set()
    trees = []
    if s.console_file:
        exact.add(os.path.join(site, s.console_file))
    html = os.path.join(site, "HTML")
    if s.output_kind in ("absent", "folder", "link inside", "link outside"):
        exact.add(html)
        trees.append(os.path.realpath(html))
    return exact, trees


def is_allowed(path, exact, trees):
    return path in exact or any(path == t or path.startswith(t + os.sep) for t in trees)


# ---------------------------------------------------------------------------------------------
# Running.


class Outcome:
    def __init__(self):
        self.status = None
        self.timed_out = False
        self.console = None  # bytes, when the console can be read
        self.errors = None  # bytes, when standard error is kept
        self.start_failure = None
        self.as_limit = None


def child_limits(s, as_limit, sanitized):
    limits = []
    if "fsize" in s.limits:
        limits.append((resource.RLIMIT_FSIZE, s.limits["fsize"]))
    if "nofile" in s.limits and not sanitized:
        limits.append((resource.RLIMIT_NOFILE, s.limits["nofile"]))
    if as_limit:
        limits.append((resource.RLIMIT_AS, as_limit))
    return limits


def limit_setter(limits, close_console, terminal_console):
    def prepare_child():
        for which, value in limits:
            resource.setrlimit(which, (value, value))
        if close_console:
            os.close(1)
            os.close(2)
        if terminal_console:
            # The child leads a session of its own: its console becomes what /dev/tty names.
            fcntl.ioctl(1, termios.TIOCSCTTY, 0)
    return prepare_child


def argument_bytes(args):
    return sum(len(os.fsencode(arg)) + 1 for arg in args)


def run_case(executable, s, root, args, options):
    """Runs the converter as the scenario says; returns an Outcome."""
    site = os.path.join(root, "site")
    harness = root + ".harness"
    os.mkdir(harness)
    outcome = Outcome()
    if options.as_floor and "as_extra" in s.limits:
        # The arguments lie in the process's own memory before it starts.
        outcome.as_limit = (options.as_floor + argument_bytes(args) + 16 * 1024 +
                            s.limits["as_extra"])
    prepare = limit_setter(child_limits(s, outcome.as_limit, options.sanitized),
                           s.console == "closed", s.console == "terminal")
    streams, terminal = open_streams(s, site, harness)
    # Readers of some of the pipes where pages go, as another program could hold them.
    readers = [os.open(os.path.join(root, path), os.O_RDONLY | os.O_NONBLOCK)
               for path, has_reader in sorted(s.pipes.items()) if has_reader]
    try:
        process = subprocess.Popen([executable] + args, cwd=site, preexec_fn=prepare,
                                   start_new_session=True, **streams)
    except OSError as error:
        outcome.start_failure = str(error)
        process = None
    for stream in streams.values():
        if isinstance(stream, int) and stream >= 0:
            os.close(stream)
        elif hasattr(stream, "close"):
            stream.close()
    if process is None:
        for reader in readers:
            os.close(reader)
        return outcome
    if terminal is not None:
        out, err = read_terminal(process, terminal, outcome, options.timeout)
    else:
        out, err = wait_for(process, outcome, options.timeout)
    for reader in readers:
        os.close(reader)
    outcome.status = process.returncode
    if s.console == "file":
        with open(os.path.join(site, s.console_file), "rb") as f:
            outcome.console = f.read()
    elif s.console in ("pipe", "terminal"):
        outcome.console = out
    if s.stderr_kind == "file":
        with open(os.path.join(harness, "stderr"), "rb") as f:
            outcome.errors = f.read()
    elif s.stderr_kind == "pipe":
        outcome.errors = err
    return outcome


def open_streams(s, site, harness):
    """The child's standard streams, and the terminal's controlling side for that console."""
    streams = {"stdin": subprocess.DEVNULL}
    terminal = None
    if s.console == "file":
        streams["stdout"] = open(os.path.join(site, s.console_file),
                                 "ab" if s.console_append else "wb")
    elif s.console == "pipe":
        streams["stdout"] = subprocess.PIPE
    elif s.console == "terminal":
        terminal, child_side = os.openpty()
        tty.setraw(child_side)  # line feeds pass as they are
        streams["stdout"] = child_side
    elif s.console == "null":
        streams["stdout"] = open(os.devnull, "wb")
    elif s.console == "full":
        streams["stdout"] = open("/dev/full", "wb")
    if s.stderr_kind == "file":
        streams["stderr"] = open(os.path.join(harness, "stderr"), "wb")
    elif s.stderr_kind == "pipe":
        streams["stderr"] = subprocess.PIPE
    return streams, terminal


def wait_for(process, outcome, timeout):
    try:
        return process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        outcome.timed_out = True
        process.kill()
        return process.communicate()


def read_terminal(process, terminal, outcome, timeout):
    """Reads what reaches the terminal until its last writer has gone."""
    deadline = time.monotonic() + timeout
    received = b""
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            outcome.timed_out = True
            process.kill()
            break
        if select.select([terminal], [], [], min(left, 0.1))[0]:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:  # the child's side is closed: the run has ended
                break
            if not chunk:
                break
            received += chunk
    os.close(terminal)
    process.wait()
    return received, None


# ---------------------------------------------------------------------------------------------
# Invariants: each returns a list of (invariant number, text).


def check_ending(s, outcome, options):
    failures = []
    if outcome.start_failure:
        return [(1, "the converter did not start: " + outcome.start_failure)]
    if outcome.timed_out:
        failures.append((1, "still running after %g s (killed)" % options.timeout))
    elif outcome.status < 0:
        failures.append((1, "killed by %s" % signal.Signals(-outcome.status).name))
    elif outcome.status != 0:
        failures.append((1, "exit status %d" % outcome.status))
    if outcome.errors:
        failures.append((1, "standard error: %r" % shorten(outcome.errors.decode("latin-1"), 200)))
    return failures


def check_console(s, outcome):
    text = outcome.console
    if text is None or outcome.timed_out:
        return []
    cut = s.console == "file" and "fsize" in s.limits and len(text) >= s.limits["fsize"]
    if s.console_append:
        held = s.console_held[:len(text)]
        if not text.startswith(held):
            return [(2, "the console file lost what it held: %r" % text[:80])]
        text = text[len(held):]
    if cut:
        start = BANNER[:len(text)]
        if not text.startswith(start):
            return [(2, "the cut console does not begin with the banner: %r" % text[:80])]
        return []
    if not text.startswith(BANNER):
        return [(2, "the console does not begin with the banner: %r" % text[:80])]
    lines = text.split(b"\n")
    # A complete report ends with the summary line and one empty line.
    if len(lines) < 3 or lines[-1] != b"" or lines[-2] != b"":
        return [(2, "the console does not end with the summary: %r" % text[-120:])]
    summary = lines[-3]
    warnings = sum(1 for line in lines[:-3] if line == WARNING_LINE)
    errors = sum(1 for line in lines[:-3] if line.startswith(b"ERROR:"))
    expected = b"WARNINGS : %d   ERRORS: %d" % (warnings, errors)
    if summary != expected:
        return [(2, "summary %r, but the lines above it count %r" % (summary, expected))]
    return []


def check_places(before, after, exact, trees):
    failures = []
    for path in sorted(set(before) | set(after)):
        if before.get(path) == after.get(path) or is_allowed(path, exact, trees):
            continue
        change = ("made" if path not in before else
                  "removed" if path not in after else "changed")
        failures.append((3, "%s outside the output folder: %s" % (change, path)))
    return failures


def check_pages(before, after, s, root):
    failures = []
    console = os.path.join(root, "site", s.console_file) if s.console_file else None
    console_file = os.stat(console) if console and os.path.exists(console) else None
    for path, entry in sorted(after.items()):
        if entry[0] != "file" or before.get(path) == entry:
            continue
        if console_file and os.path.samestat(os.stat(path), console_file):
            continue  # the console under one of its names
        with open(path, "rb") as f:
            data = f.read()
        for marker in CONSOLE_MARKERS:
            if marker in data:
                failures.append((4, "%s holds the console's %r" % (path, marker.decode())))
                break
    return failures


# ---------------------------------------------------------------------------------------------
# One case, many cases.


def run_one(executable, seed, number, options):
    """Builds, runs and checks one case; returns (number, failures, kept folder or None)."""
    s = make_scenario(seed, number)
    root = tempfile.mkdtemp(prefix="vuq-scenario-")
    root = os.path.realpath(root)
    harness = root + ".harness"
    # A terminal that is not the console: a source or an import may name it, and no one types.
    terminal, terminal_side = os.openpty()
    terminal_name = os.ttyname(terminal_side)
    os.close(terminal_side)
    try:
        args = build_tree(s, root, terminal_name)
        exact, trees = allowed_places(s, root)
        before = snapshot(root)
        outcome = run_case(executable, s, root, args, options)
        after = snapshot(root)
        failures = (check_ending(s, outcome, options) + check_console(s, outcome) +
                    check_places(before, after, exact, trees) +
                    check_pages(before, after, s, root))
        kept = None
        if failures or options.keep_all:
            kept = keep_case(s, root, args, failures, outcome, options, terminal_name)
        return number, failures, kept
    finally:
        os.close(terminal)
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(harness, ignore_errors=True)


def keep_case(s, root, args, failures, outcome, options, terminal_name):
    """Keeps the case in a folder: tree/ as it was before the run (built afresh, so that run.sh
    can run it again), after/ as the run left it, CASE.txt, run.sh, console and stderr."""
    folder = os.path.join(options.keep_dir, "seed-%s-case-%d" % (s.seed, s.number))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    fresh_root = os.path.join(folder, "tree")
    os.mkdir(fresh_root)
    fresh_args = build_tree(s, fresh_root, terminal_name)
    shutil.copytree(root, os.path.join(folder, "after"), symlinks=True, ignore=special_files)
    limits = child_limits(s, outcome.as_limit, options.sanitized)
    with open(os.path.join(folder, "run.sh"), "w", errors="surrogateescape") as f:
        f.write(replay_script(s, options.executable, fresh_args, limits))
    os.chmod(os.path.join(folder, "run.sh"), 0o755)
    with open(os.path.join(folder, "CASE.txt"), "w", errors="surrogateescape") as f:
        f.write(s.describe())
        f.write("limits set: %s\n" % (", ".join("%s=%d" % (resource_name(which), value)
                                                for which, value in limits) or "none"))
        f.write("exit status: %s%s\n" % (outcome.status,
                                         " (timed out)" if outcome.timed_out else ""))
        f.write("failures:\n")
        for invariant, text in failures:
            f.write("  invariant %d: %s\n" % (invariant, text))
        f.write("tree/ is the state before the run, after/ the state it left (ROOT was %s);\n"
                "run.sh runs the command again in tree/site; exact replay:\n"
                "  %s %s --seed %s --case %d\n" % (root, sys.argv[0], options.executable,
                                                   s.seed, s.number))
    for name, data in (("console", outcome.console), ("stderr", outcome.errors)):
        if data is not None:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    return folder


def special_files(folder, names):
    """The pipes and sockets among names, which a copy would open."""
    kinds = [stat.S_IFMT(os.lstat(os.path.join(folder, name)).st_mode) for name in names]
    return [name for name, kind in zip(names, kinds)
            if kind not in (stat.S_IFREG, stat.S_IFDIR, stat.S_IFLNK)]


def resource_name(which):
    return {resource.RLIMIT_FSIZE: "fsize", resource.RLIMIT_NOFILE: "nofile",
            resource.RLIMIT_AS: "as"}[which]


def replay_script(s, executable, args, limits):
    """A bash script that runs the command with the same limits and console."""
    prlimit = ["prlimit"] + ["--%s=%d:%d" % (resource_name(which), value, value)
                             for which, value in limits] + ["--"] if limits else []
    command = " ".join(shlex.quote(word) for word in prlimit + [executable] + args)
    console = {"file": (">> " if s.console_append else "> ") + shlex.quote(s.console_file or ""),
               "pipe": "| cat > ../../console",
               "null": "> /dev/null", "closed": ">&- 2>&-", "full": "> /dev/full",
               "terminal": "# run from a terminal"}[s.console]
    errors = {"file": "2> ../../stderr", "pipe": "2> >(cat > ../../stderr)", None: ""}
    redirect = errors[s.stderr_kind] + " " + console if s.console == "pipe" else \
        console + " " + errors[s.stderr_kind]
    # In a session of its own, as the fuzzer runs it: /dev/tty is then no terminal of the user's.
    return ("#!/bin/bash\n# seed %s case %d: the run, again, in tree/site\n"
            "cd \"$(dirname \"$0\")/tree/site\" || exit\n"
            "timeout 10 setsid -w %s < /dev/null %s\n"
            "echo \"exit status ${PIPESTATUS[0]}\"\n" % (
                s.seed, s.number, command, redirect))


def empty_run_succeeds(executable, limit):
    def prepare_child():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    try:
        result = subprocess.run([executable], stdin=subprocess.DEVNULL, capture_output=True,
                                preexec_fn=prepare_child, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return result.returncode == 0 and result.stdout == BANNER + b"WARNINGS : 0   ERRORS: 0\n\n"


def measure_as_floor(executable):
    """The least address space, to 4 KiB, in which a run without arguments succeeds."""
    low, high = 1 << 20, 1 << 30
    if not empty_run_succeeds(executable, high):
        sys.exit("the converter does not run within %d bytes of address space" % high)
    while high - low > 4096:
        middle = (low + high) // 2
        if empty_run_succeeds(executable, middle):
            high = middle
        else:
            low = middle
    return high


def case_numbers(options):
    if options.case is not None:
        yield options.case
        return
    number = 0
    deadline = time.monotonic() + options.duration if options.duration else None
    while (options.cases is None or number < options.cases) and (
            deadline is None or time.monotonic() < deadline):
        yield number
        number += 1


def kind_of_failure(failures):
    """A short name for what broke first, to group failures in the closing lines."""
    invariant, text = failures[0]
    if text.startswith("killed by "):
        return text
    if text.startswith("still running"):
        return "hang"
    if invariant == 1 and "bad_alloc" in text:
        return "bad_alloc on standard error"
    return "invariant %d: %s" % (invariant, text.split(":")[0])


def run_cases(options):
    failed = {}
    count = 0
    with concurrent.futures.ProcessPoolExecutor(max_workers=options.jobs) as pool:
        pending = set()
        numbers = case_numbers(options)
        while True:
            while len(pending) < options.jobs * 2:
                number = next(numbers, None)
                if number is None:
                    break
                pending.add(pool.submit(run_one, options.executable, options.seed, number,
                                        options))
            if not pending:
                break
            done, pending = concurrent.futures.wait(
                pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                number, failures, kept = future.result()
                count += 1
                if failures:
                    failed[number] = failures
                    print("case %d FAILED, kept in %s" % (number, kept))
                    for invariant, text in failures:
                        print("  invariant %d: %s" % (invariant, text))
                    sys.stdout.flush()
                elif kept:
                    print("case %d passed, kept in %s" % (number, kept))
    return count, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--seed", default=None, help="default: a fresh one, printed")
    parser.add_argument("--cases", type=int, default=None)
    parser.add_argument("--duration", type=float, default=None, help="seconds of new cases")
    parser.add_argument("--case", type=int, default=None, help="run this case alone and keep it")
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--keep-dir", default=None)
    parser.add_argument("--no-memory-limit", action="store_true",
                        help="no address-space limit")
    parser.add_argument("--sanitized", action="store_true",
                        help="a sanitizer build: no address-space limit (sanitizers reserve vast "
                        "address space) and no open-file limit (their runtime needs descriptors)")
    options = parser.parse_args()
    options.executable = os.path.abspath(options.executable)
    if options.seed is None:
        options.seed = str(random.SystemRandom().randrange(1 << 32))
    if options.cases is None and options.duration is None and options.case is None:
        options.cases = 100
    options.keep_all = options.case is not None
    if options.keep_dir is None:
        options.keep_dir = tempfile.mkdtemp(prefix="vuq-scenario-failures-")
    os.makedirs(options.keep_dir, exist_ok=True)
    if options.sanitized:
        options.no_memory_limit = True
    options.as_floor = None if options.no_memory_limit else measure_as_floor(options.executable)
    print("scenario seed %s; replay a case with --seed %s --case K" % (options.seed, options.seed))
    print("address space an empty run needs: %s" % (
        "not limited" if options.as_floor is None else "%d KiB" % (options.as_floor // 1024)))
    sys.stdout.flush()
    count, failed = run_cases(options)
    kinds = {}
    for failures in failed.values():
        kind = kind_of_failure(failures)
        kinds[kind] = kinds.get(kind, 0) + 1
    for kind, number in sorted(kinds.items(), key=lambda item: -item[1]):
        print("  %4d  %s" % (number, kind))
    print("%d of %d cases failed (seed %s)" % (len(failed), count, options.seed))
    if not failed and not options.keep_all:
        shutil.rmtree(options.keep_dir, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
