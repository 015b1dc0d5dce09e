#!/usr/bin/env python3
"""Times vuq2html-check against vuq2html on the same site: the checker converts every page as
the converter does, in memory, and then looks at it, so the converter is its yardstick.

Builds both programs (Release), makes a site with make_site.py, converts it once so that the
pages exist (the checker then finds every page it links to), and runs the two programs in
alternating order, each pinned to the last processor. Prints the median wall time of each and
the median of the ratios of the pairs (the aim: at most 1, since the checker writes nothing),
on the site as it is, with its findings (about 16 missing files a page), and with every file
it names made (make_site.write_assets: no finding); then the checker's time on half the pages
against all of them (linear: about 2), its time on 10,000 different imports from a folder of 50,000 files
against 10,000 imports of one file (within 2: each folder is listed once), and its peak resident
memory on --pages and ten times as many pages (flat, and under 8 MiB; GNU time, Debian's package
time, must be installed).

usage: bench/check_speed.py [--runs N] [--pages N] [--dir DIR]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

import compare
import make_site


def build():
    subprocess.run(["cmake", "-S", compare.ROOT, "-B", compare.BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", compare.BUILD, "-j2", "--target", "vuq2html",
                    "vuq2html-check"], check=True, stdout=subprocess.DEVNULL)
    return (os.path.join(compare.BUILD, "vuq2html-check"), os.path.join(compare.BUILD, "vuq2html"))


def make(site, pages, converter, assets=False):
    os.makedirs(site)
    make_site.write_site(site, pages)
    if assets:
        make_site.write_assets(site, pages)
    names = sorted(name for name in os.listdir(site) if name.endswith(".txt"))
    os.makedirs(os.path.join(site, "HTML"), exist_ok=True)
    subprocess.run([converter] + names, cwd=site, check=True, stdout=subprocess.DEVNULL)
    return names


def run_checker(command, cwd):
    """Wall time of one run of the checker, whose exit status 1 says it found something."""
    start = compare.time.perf_counter()
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=compare.pin_to_one_processor)
    elapsed = compare.time.perf_counter() - start
    if result.returncode not in (0, 1):
        sys.exit("the checker could not run: %d" % result.returncode)
    return elapsed


def import_site(folder, different):
    """A page of 10,000 imports from a folder of 50,000 files: each a different one, or one."""
    os.makedirs(os.path.join(folder, "parts"))
    os.makedirs(os.path.join(folder, "HTML"))
    for i in range(50000):
        with open(os.path.join(folder, "parts", "f%05d.inc" % i), "w") as f:
            f.write("<p>%d</p>\n" % i)
    with open(os.path.join(folder, "page.txt"), "w") as f:
        for i in range(10000):
            f.write("VUQ_Import(parts/f%05d.inc)\n" % (i * 5 if different else 0))


def peak_memory(command, cwd):
    memory_file = os.path.join(cwd, ".peak")
    subprocess.run([compare.GNU_TIME, "-f", "%M", "-o", memory_file] + command, cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(memory_file) as f:
        return int(f.read().split()[-1])


def compare_to_conversion(what, site, check, convert, runs):
    run_checker(check, site)
    compare.run_plain(convert, site)
    checking, converting, ratios = [], [], []
    for _ in range(runs):
        checking.append(run_checker(check, site))
        converting.append(compare.run_plain(convert, site))
        ratios.append(checking[-1] / converting[-1])
    print("%d pages, %s: check %.3f s, convert %.3f s, ratio %.2f (median of %d pairs; at most 1)"
          % (len(check) - 1, what, statistics.median(checking), statistics.median(converting),
             statistics.median(ratios), runs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--dir", help="make the temporary work folder inside this folder")
    options = parser.parse_args()
    checker, converter = build()
    with tempfile.TemporaryDirectory(dir=options.dir) as work:
        site = os.path.join(work, "site")
        names = make(site, options.pages, converter)
        check, convert = [checker] + names, [converter] + names
        compare_to_conversion("with findings", site, check, convert, options.runs)
        clean = os.path.join(work, "clean")
        make(clean, options.pages, converter, assets=True)
        compare_to_conversion("link-clean", clean, check, convert, options.runs)

        half = [checker] + names[:len(names) // 2]
        halves = [run_checker(check, site) / run_checker(half, site) for _ in range(options.runs)]
        print("check of %d pages against %d: %.2f (linear: 2)" % (
            len(names), len(names) // 2, statistics.median(halves)))

        different, same = os.path.join(work, "different"), os.path.join(work, "same")
        import_site(different, True)
        import_site(same, False)
        imports = [run_checker([checker, "page.txt"], different) /
                   run_checker([checker, "page.txt"], same) for _ in range(options.runs)]
        print("10,000 different imports from a folder of 50,000 files against one file 10,000 "
              "times: %.2f (within 2)" % statistics.median(imports))

        if os.path.exists(compare.GNU_TIME):
            big = os.path.join(work, "big")
            big_names = make(big, options.pages * 10, converter)
            small_peak = peak_memory(check, site)
            big_peak = peak_memory([checker] + big_names, big)
            print("peak memory: %.1f MiB at %d pages, %.1f MiB at %d pages (under 8)" % (
                small_peak / 1024, len(names), big_peak / 1024, len(big_names)))


if __name__ == "__main__":
    main()
