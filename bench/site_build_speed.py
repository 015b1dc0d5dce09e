#!/usr/bin/env python3
"""Times vuq2html-site build when little or nothing changed, against vuq2html converting every
page of the same site afresh: the incremental build's yardstick.

Builds both programs (Release) unless --build names a folder that holds them, makes a link-clean
site with make_site.py twice (one copy for each program, so that neither rewrites the other's
pages), builds the site once so that its state exists, and then runs the two in alternating
order, each pinned to the last processor. Prints the median wall time of each and the median of
the ratios of the pairs: with nothing changed (aim: at most 0.2), and with one source changed
before each build (aim: at most 0.25).

usage: bench/site_build_speed.py [--runs N] [--pages N] [--build DIR] [--dir DIR]
"""
import argparse
import os
import shutil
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
                    "vuq2html-site"], check=True, stdout=subprocess.DEVNULL)
    return compare.BUILD


def make(site, pages):
    os.makedirs(site)
    make_site.write_site(site, pages)
    # Link-clean, as the build checks the site after it and a finding makes its status 1.
    make_site.write_assets(site, pages)
    with open(os.path.join(site, "vuq2html.site"), "w") as f:
        f.write("# the benchmark's site\n")
    os.makedirs(os.path.join(site, "HTML"), exist_ok=True)
    return sorted(name for name in os.listdir(site) if name.endswith(".txt"))


def change_one_source(site, names, run):
    """Appends a line to one source, another each run, so that its page must be converted."""
    with open(os.path.join(site, names[run % len(names)]), "a") as f:
        f.write("<p>changed in run %d</p>\n" % run)


def time_against_conversion(what, site_build, convert, runs, before_each=None):
    building, converting, ratios = [], [], []
    for run in range(runs):
        if before_each:
            before_each(run)
        building.append(compare.run_plain(site_build[0], site_build[1]))
        converting.append(compare.run_plain(convert[0], convert[1]))
        ratios.append(building[-1] / converting[-1])
    print("%s: site build %.3f s, fresh conversion %.3f s, ratio %.3f (median of %d pairs)"
          % (what, statistics.median(building), statistics.median(converting),
             statistics.median(ratios), runs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--build", help="a build folder that holds vuq2html and vuq2html-site")
    parser.add_argument("--dir", help="make the temporary work folder inside this folder")
    options = parser.parse_args()
    folder = os.path.abspath(options.build or build())
    converter = os.path.join(folder, "vuq2html")
    site_builder = os.path.join(folder, "vuq2html-site")
    with tempfile.TemporaryDirectory(dir=options.dir) as work:
        by_site, by_converter = os.path.join(work, "by-site"), os.path.join(work, "by-converter")
        names = make(by_site, options.pages)
        make(by_converter, options.pages)
        site_build = ([site_builder, "build"], by_site)
        convert = ([converter] + names, by_converter)
        compare.run_plain(*site_build)
        compare.run_plain(*convert)
        print("%d pages" % len(names))
        time_against_conversion("nothing changed (aim: at most 0.2)", site_build, convert,
                                options.runs)
        time_against_conversion("one source changed (aim: at most 0.25)", site_build, convert,
                                options.runs, lambda run: change_one_source(by_site, names, run))
        shutil.rmtree(os.path.join(by_site, "HTML"))


if __name__ == "__main__":
    sys.exit(main())
