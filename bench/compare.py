#!/usr/bin/env python3
"""Whole-process comparison of vuq2html with the one-write-per-line floor.

Builds vuq2html and the reference programs (Release), generates the inputs, and runs each
program against its reference in alternating order, several times. The references do the same
work at the least cost: raw read(2) in large blocks and one write(2) per line, nothing else.
Prints the median wall time of each, the median of the ratios of the pairs of runs, and
vuq2html's peak resident memory (from GNU time, Debian's package time, when it is installed).

Four workloads are single files; two are a whole site made by make_site.py (--pages pages,
each importing a header and a footer, a gallery on every tenth page), converted by one run
and timed against reference_site:
  site fresh    the output folder HTML/ is removed before every run, so every page is created
                anew and the first one makes the folder
  site rebuild  the pages are already there and are written over
Before every site run, untimed, the file system writes back what it still holds (sync).
Every other pair of site runs starts with the reference, since the order within a pair weighs
a few per cent there.
Before timing, the site's pages and console of both programs are compared byte for byte, on a
fresh build and on a rebuild; any difference stops the benchmark. The site runs are timed
without GNU time around them; the peak memory of both programs is measured apart, on a site
of --memory-pages pages.
Optional checks:
  --strace   counts read and write system calls (needs strace) against the lines written, and
             the system calls per page of a fresh site build of 200 pages, of both programs
  --linear   times vuq2html on half and full inputs, and on 1,000 and 2,000 source files

Where the files are written matters (a file system that writes back on close costs more than
tmpfs): --dir DIR makes the temporary work folder inside DIR (/dev/shm for tmpfs), --keep DIR
uses DIR itself and leaves the inputs there.

Every timed run is pinned to one processor (the last one), so that the two programs of a pair
meet the same caches and neither is moved half-way; single runs still vary by several per
cent on a shared machine, so only the median of many pairs means anything.

usage: bench/compare.py [--runs N] [--pages N] [--memory-pages N] [--site-only] [--strace]
                        [--linear] [--dir DIR | --keep DIR]
"""
import argparse
import filecmp
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import make_site

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j2", "--target", "vuq2html",
                    "reference_lines", "reference_photos", "reference_site"], check=True,
                   stdout=subprocess.DEVNULL)
    return (os.path.join(BUILD, "vuq2html"), os.path.join(BUILD, "bench", "reference_lines"),
            os.path.join(BUILD, "bench", "reference_photos"),
            os.path.join(BUILD, "bench", "reference_site"))


def generate(work, scale=1.0):
    """Writes the inputs and returns {name: (source file, lines the converter writes)}."""
    lines = int(200000 * scale)
    directives = int(100000 * scale)
    pictures = int(PICTURES * scale)
    with open(os.path.join(work, "lines.txt"), "w") as f:
        f.writelines("  <p>An ordinary line of about sixty bytes, number %07d.</p>\n" % n
                     for n in range(lines))
    with open(os.path.join(work, "directives.txt"), "w") as f:
        f.writelines("VUQ_Exclude(<p class=\"note\">line %d</p>)\n" % n for n in range(directives))
    with open(os.path.join(work, "list.txt"), "w") as f:
        f.write("VUQ_Foto_Link(photo$.html, img/$.jpg, thumb, 7, %d)" % pictures)
    with open(os.path.join(work, "table.txt"), "w") as f:
        f.write("VUQ_Link_Foto_Tab(photo$.html, img/$.jpg, gallery, thumb, 7, %d)" % pictures)
    rows = -(-pictures // 7)
    return {
        "lines": ("lines.txt", lines + 1),
        "directives": ("directives.txt", directives + 1 + 2 * directives),
        "list": ("list.txt", 2 * pictures),
        "table": ("table.txt", 2 + 2 * rows + 4 * pictures),
    }


PICTURES = 500000
GNU_TIME = "/usr/bin/time"


def pin_to_one_processor():
    os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})


def run_timed(command, cwd):
    """Wall time in seconds and peak resident memory in KiB (0 when unknown) of one run.

    The peak comes from GNU time: the rusage of a child forked from Python would count the
    Python process it was copied from."""
    memory_file = os.path.join(cwd, ".peak")
    wrapped = command
    if os.path.exists(GNU_TIME):
        wrapped = [GNU_TIME, "-f", "%M", "-o", memory_file] + command
    start = time.perf_counter()
    result = subprocess.run(wrapped, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pin_to_one_processor)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("command failed: %s" % " ".join(command))
    peak = 0
    if os.path.exists(GNU_TIME):
        with open(memory_file) as f:
            peak = int(f.read().split()[-1])
    return elapsed, peak


def commands(programs, pictures):
    vuq, ref_lines, ref_photos, _ = programs
    return {
        "lines": ([vuq, "lines.txt"], [ref_lines, "copy", "lines.txt", "ref.html"]),
        "directives": ([vuq, "directives.txt"],
                       [ref_lines, "exclude", "directives.txt", "ref.html"]),
        "list": ([vuq, "list.txt"], [ref_photos, "list", str(pictures), "7", "ref.html"]),
        "table": ([vuq, "table.txt"], [ref_photos, "table", str(pictures), "7", "ref.html"]),
    }


ROW = "%-13s %12.3f %12.3f %7.3f %10s"


def print_header():
    print("%-13s %12s %12s %7s %10s" % ("input", "vuq2html s", "reference s", "ratio", "peak MiB"))


def compare(programs, work, runs):
    generate(work)
    os.makedirs(os.path.join(work, "HTML"), exist_ok=True)
    for name, (ours, reference) in commands(programs, PICTURES).items():
        run_timed(ours, work)  # warm the page cache
        run_timed(reference, work)
        mine, theirs, ratios, peak = [], [], [], 0
        for _ in range(runs):
            elapsed, rss = run_timed(ours, work)
            mine.append(elapsed)
            peak = max(peak, rss)
            theirs.append(run_timed(reference, work)[0])
            ratios.append(mine[-1] / theirs[-1])
        print(ROW % (name, statistics.median(mine), statistics.median(theirs),
                     statistics.median(ratios), "%.2f" % (peak / 1024)))


def run_plain(command, cwd):
    """Wall time in seconds of one run, with nothing around the program."""
    start = time.perf_counter()
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pin_to_one_processor)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("command failed: %s ..." % command[0])
    return elapsed


def empty_output_folder(site):
    shutil.rmtree(os.path.join(site, "HTML"), ignore_errors=True)


def same_trees(left, right):
    """The first file that differs between two folders (by name or by content), or None."""
    left_names = sorted(os.listdir(left))
    right_names = sorted(os.listdir(right))
    if left_names != right_names:
        return sorted(set(left_names) ^ set(right_names))[0]
    for name in left_names:
        if not filecmp.cmp(os.path.join(left, name), os.path.join(right, name), shallow=False):
            return name
    return None


def check_site(programs, site, names):
    """Stops the benchmark unless vuq2html and reference_site write the same console and the
    same pages, byte for byte, on a fresh build and on a rebuild."""
    vuq, reference = programs[0], programs[3]
    html = os.path.join(site, "HTML")
    saved = os.path.join(site, "checked")
    shutil.rmtree(saved, ignore_errors=True)
    os.makedirs(saved)
    consoles = {}
    for label, program in (("vuq2html", vuq), ("reference_site", reference)):
        empty_output_folder(site)
        for build_kind in ("fresh", "rebuild"):
            result = subprocess.run([program] + names, cwd=site, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            if result.returncode != 0 or result.stderr:
                sys.exit("site check: %s failed (%d): %s" % (
                    label, result.returncode, result.stderr.decode(errors="replace")))
            consoles[label, build_kind] = result.stdout
            shutil.copytree(html, os.path.join(saved, label + "-" + build_kind))
    for build_kind in ("fresh", "rebuild"):
        if consoles["vuq2html", build_kind] != consoles["reference_site", build_kind]:
            sys.exit("site check: the consoles of the %s build differ" % build_kind)
        pages = os.path.join(saved, "vuq2html-" + build_kind)
        if len(os.listdir(pages)) != len(names):
            sys.exit("site check: vuq2html wrote %d pages of %d" % (len(os.listdir(pages)),
                                                                     len(names)))
        differing = same_trees(pages, os.path.join(saved, "reference_site-" + build_kind))
        if differing:
            sys.exit("site check: HTML/%s differs after the %s build" % (differing, build_kind))
    shutil.rmtree(saved)


def compare_site(programs, work, pages, runs):
    site = os.path.join(work, "site")
    names = make_site.write_site(site, pages)
    check_site(programs, site, names)
    vuq, reference = programs[0], programs[3]
    for name, fresh in (("site fresh", True), ("site rebuild", False)):
        def run(program):
            if fresh:
                empty_output_folder(site)
            # Nothing left to write back: every run starts as on an idle machine and never
            # pays for the write-back of the run before it.
            os.sync()
            return run_plain([program] + names, site)
        run(vuq)  # warm the page cache, and make the pages a rebuild writes over
        run(reference)
        mine, theirs, ratios = [], [], []
        for pair in range(runs):
            # The second run of a pair meets what the first left behind (pages just freed,
            # write-back under way), which favours or burdens it by a few per cent; so every
            # other pair starts with the reference.
            if pair % 2 == 0:
                mine.append(run(vuq))
                theirs.append(run(reference))
            else:
                theirs.append(run(reference))
                mine.append(run(vuq))
            ratios.append(mine[-1] / theirs[-1])
        print(ROW % (name, statistics.median(mine), statistics.median(theirs),
                     statistics.median(ratios), "-"))
    print("(a site of %d pages, %d pairs; the file system of the work folder: %s)" % (
        pages, runs, file_system(work)))


def file_system(path):
    result = subprocess.run(["df", "--output=fstype", path], stdout=subprocess.PIPE, text=True)
    lines = result.stdout.split()
    return lines[-1] if result.returncode == 0 and len(lines) > 1 else "unknown"


def site_memory(programs, work, pages):
    """Peak resident memory of both programs converting a site of `pages` pages."""
    if not os.path.exists(GNU_TIME):
        print("peak memory: not measured, %s (Debian's package time) is missing" % GNU_TIME)
        return
    site = os.path.join(work, "site%d" % pages)
    names = make_site.write_site(site, pages)
    peaks = []
    for program in (programs[0], programs[3]):
        peaks.append(max(run_timed([program] + names, site)[1] for _ in range(3)))
    print("peak memory on a site of %d pages: vuq2html %.2f MiB, reference_site %.2f MiB" % (
        pages, peaks[0] / 1024, peaks[1] / 1024))
    shutil.rmtree(site)


def syscall_counts(command, cwd, trace):
    """{system call: calls} of one run under strace -c -f."""
    subprocess.run(["strace", "-c", "-f", "-o", trace] + command, cwd=cwd,
                   stdout=subprocess.DEVNULL, check=True)
    counts = {}
    with open(trace) as f:
        for entry in f:
            fields = entry.split()
            if len(fields) >= 5 and fields[3].isdigit() and fields[-1] != "total":
                counts[fields[-1]] = int(fields[3])
    return counts


def count_site_syscalls(programs, work, pages=200):
    site = os.path.join(work, "site-strace")
    names = make_site.write_site(site, pages)
    counts = []
    for program in (programs[0], programs[3]):
        empty_output_folder(site)
        counts.append(syscall_counts([program] + names, site, os.path.join(work, "trace")))
    print("%-16s %12s %14s" % ("system call", "vuq2html", "reference_site"))
    for call in sorted(set(counts[0]) | set(counts[1]),
                       key=lambda c: (-counts[0].get(c, 0) - counts[1].get(c, 0), c)):
        print("%-16s %12.2f %14.2f" % (call, counts[0].get(call, 0) / pages,
                                        counts[1].get(call, 0) / pages))
    print("(calls per page of a fresh build of %d pages, start and end of the run included)"
          % pages)
    shutil.rmtree(site)


def count_syscalls(programs, work):
    inputs = generate(work)
    os.makedirs(os.path.join(work, "HTML"), exist_ok=True)
    print("%-11s %12s %14s %10s %14s" % ("input", "lines", "write calls", "reads", "bytes/read"))
    for name, (source, lines) in inputs.items():
        trace = os.path.join(work, "trace")
        subprocess.run(["strace", "-f", "-e", "trace=openat,read,write,close", "-o", trace,
                        programs[0], source], cwd=work, stdout=subprocess.DEVNULL, check=True)
        writes, source_reads, source_bytes = 0, 0, 0
        source_fd = None  # the descriptor of the source while it is open
        with open(trace) as f:
            for entry in f:
                if " write(" in entry:
                    writes += 1
                    continue
                opened = re.search(r' openat\(AT_FDCWD, "%s", .*\) = (\d+)' % re.escape(source),
                                   entry)
                if opened:
                    source_fd = opened.group(1)
                    continue
                if source_fd and " close(%s)" % source_fd in entry:
                    source_fd = None
                    continue
                read = re.search(r" read\((\d+), .*\) = (\d+)", entry)
                if read and read.group(1) == source_fd and int(read.group(2)) > 0:
                    source_reads += 1
                    source_bytes += int(read.group(2))
        # seven console lines: the empty line, banner and rule that start the run, the
        # "Converting File" line, the closing rule, the summary line and the last empty line
        print("%-11s %12d %14d %10d %14d" % (name, lines, writes - 7, source_reads,
                                              source_bytes // max(source_reads, 1)))
    print("(write calls less the seven console lines of any run; each directive line adds"
          " two console lines)")


def linear(programs, work):
    print("%-11s %10s %10s %7s" % ("input", "half s", "full s", "growth"))
    for scale in (0.5, 1.0):
        sub = os.path.join(work, str(scale))
        os.makedirs(os.path.join(sub, "HTML"))
        generate(sub, scale)
    for name, (ours, _) in commands(programs, 0).items():
        half = statistics.median(run_timed(ours, os.path.join(work, "0.5"))[0] for _ in range(3))
        full = statistics.median(run_timed(ours, os.path.join(work, "1.0"))[0] for _ in range(3))
        print("%-11s %10.3f %10.3f %7.2f" % (name, half, full, full / half))
    for count in (1000, 2000):
        sub = os.path.join(work, "files%d" % count)
        os.makedirs(os.path.join(sub, "HTML"))
        for n in range(count):
            with open(os.path.join(sub, "p%d.txt" % n), "w") as f:
                f.write("<p>page %d</p>\n" % n)
    times = {}
    for count in (1000, 2000):
        sub = os.path.join(work, "files%d" % count)
        names = ["p%d.txt" % n for n in range(count)]
        times[count] = statistics.median(
            run_timed([programs[0]] + names, sub)[0] for _ in range(3))
    print("%-11s %10.3f %10.3f %7.2f" % ("files", times[1000], times[2000],
                                         times[2000] / times[1000]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--pages", type=int, default=2000, help="pages of the timed site")
    parser.add_argument("--memory-pages", type=int, default=20000,
                        help="pages of the site whose peak memory is measured (0: none)")
    parser.add_argument("--site-only", action="store_true",
                        help="leave out the four single-file workloads")
    parser.add_argument("--strace", action="store_true")
    parser.add_argument("--linear", action="store_true")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--dir", help="make the temporary work folder inside this folder")
    where.add_argument("--keep", help="generate the inputs in this folder and keep them")
    options = parser.parse_args()
    programs = build()
    work = options.keep or tempfile.mkdtemp(prefix="vuq-bench-", dir=options.dir)
    os.makedirs(work, exist_ok=True)
    try:
        print_header()
        if not options.site_only:
            compare(programs, work, options.runs)
        compare_site(programs, work, options.pages, options.runs)
        if options.memory_pages:
            site_memory(programs, work, options.memory_pages)
        if options.strace:
            if not options.site_only:
                print()
                count_syscalls(programs, work)
            print()
            count_site_syscalls(programs, work)
        if options.linear:
            print()
            linear(programs, os.path.join(work, "linear"))
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
