#!/usr/bin/env python3
"""Checks the manuals that the Windows zip ships: web pages for a Windows user.

For each page (the source in packaging/windows, or the file unpacked from the zip, with CR LF):
  - its text, as a browser shows it, holds no Unix path or command: no /usr/, ~/, "cp ",
    "mkdir HTML/", "mkdir -p", /home/, /etc/, /dev/, /tmp/ or "man vuq2html";
  - it has every section its table of contents and this script name, each an element with that
    id, and no heading is a link;
  - no example block holds a line break tag (which would double its lines' spacing).
With --render DIR, headless Chromium also renders each page: its screenshot, DIR/NAME.png, must be
a PNG that shows more than a blank window, and the DOM it builds must hold every section.

usage: check_windows_manual.py [--render DIR] [--chromium PROGRAM] PAGE...
"""
import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

UNIX_ONLY = ["/usr/", "~/", "cp ", "mkdir HTML/", "mkdir -p", "/home/", "/etc/", "/dev/", "/tmp/",
             "man vuq2html"]
SECTIONS = {
    "vuq2html.html": ["what-it-does", "example-site", "double-click", "batch-file", "placement",
                      "names", "linux-server", "end-of-file", "directives", "vuq-exclude",
                      "vuq-import", "vuq-link-foto-tab", "vuq-foto-link", "console-report",
                      "messages", "exit-status", "examples"],
    "vuq2html-check.html": ["running-it", "options", "checks", "output", "silencing",
                            "exit-status", "examples", "unknown-directive", "two-directives", "dropped-text",
                            "check-code", "photo-fields", "photo-count", "template-dollar",
                            "template-quotes", "removed-blanks", "missing-file",
                            "missing-fragment",
                            "import-not-found", "import-blanks", "import-portability",
                            "import-outside", "link-outside", "same-page", "absolute-source",
                            "page-refused",
                            "page-portability", "missing-folder", "utf16", "converter-error",
                            "check-failed", "silence-unknown"],
    "vuq2html-site.html": ["running-it", "commands", "options", "site-file", "output",
                           "exit-status", "examples"],
}


class Page(html.parser.HTMLParser):
    """The text a browser shows, the ids, the table of contents' targets and the headings that
    are links."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.text, self.ids, self.contents, self.linked_headings = [], set(), [], []
        self.open = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if attrs.get("id"):
            self.ids.add(attrs["id"])
        if tag == "a" and "nav" in self.open and attrs.get("href", "").startswith("#"):
            self.contents.append(attrs["href"][1:])
        if tag == "a" and any(re.fullmatch(r"h[1-6]", t) for t in self.open):
            self.linked_headings.append(attrs.get("href", ""))
        if tag not in ("meta", "link", "br", "img", "input", "hr"):
            self.open.append(tag)

    def handle_endtag(self, tag):
        if tag in self.open:
            del self.open[len(self.open) - 1 - self.open[::-1].index(tag):]

    def handle_data(self, data):
        if "style" not in self.open and "title" not in self.open:
            self.text.append(data)


def check_page(name, page_html, label):
    failures = []
    page = Page()
    page.feed(page_html)
    text = "".join(page.text)
    for line in text.splitlines():
        for unix in UNIX_ONLY:
            if unix in line:
                failures.append("%s shows %r: %s" % (label, unix, line.strip()))
    wanted = page.contents + SECTIONS.get(name, [])
    if not SECTIONS.get(name):
        failures.append("%s: no sections are known for a page named %s" % (label, name))
    missing = [section for section in wanted if section not in page.ids]
    if missing:
        failures.append("%s lacks the sections %s" % (label, ", ".join(missing)))
    if page.linked_headings:
        failures.append("%s has headings that are links: %s" % (label, page.linked_headings))
    if any("<br" in block for block in re.findall(r"<pre>(.*?)</pre>", page_html, re.S)):
        failures.append("%s breaks lines inside an example" % label)
    return failures


def png_rows(path):
    """The number of distinct rows of the PNG's filtered pixel data: 2 or so for a blank image,
    hundreds for a page of text; None when the file is no PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    position, pixels = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"IDAT":
            pixels += data[position + 8:position + 8 + length]
        position += 12 + length
    raw = zlib.decompress(pixels)
    width = struct.unpack(">I", data[16:20])[0]
    stride = len(raw) // struct.unpack(">I", data[20:24])[0]
    # Leave out each row's filter byte; what remains differs from row to row for any picture.
    return len({raw[i:i + stride][1:] for i in range(0, len(raw), stride)}) if width else 0


def render(chromium, path, out_dir):
    """Renders the page with headless Chromium; returns failures."""
    name = os.path.basename(path)
    failures = []
    screenshot = os.path.join(out_dir, os.path.splitext(name)[0] + ".png")
    profile = tempfile.mkdtemp(prefix="vuq-chromium-")
    common = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
              "--user-data-dir=" + profile]
    url = "file://" + os.path.abspath(path)
    try:
        subprocess.run(common + ["--window-size=1100,1400", "--screenshot=" + screenshot, url],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=True)
        dom = subprocess.run(common + ["--dump-dom", url], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120,
                             check=True).stdout.decode("utf-8")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    rows = png_rows(screenshot) if os.path.exists(screenshot) else None
    if rows is None:
        failures.append("%s: Chromium made no PNG screenshot" % name)
    elif rows < 50:
        failures.append("%s: the screenshot is (nearly) blank: %d distinct rows" % (name, rows))
    failures += check_page(name, dom, name + " as Chromium builds it")
    return failures


def main():
    arguments = sys.argv[1:]
    render_dir, chromium = None, None
    while arguments[:1] in (["--render"], ["--chromium"]) and len(arguments) > 1:
        if arguments[0] == "--render":
            render_dir = arguments[1]
        else:
            chromium = arguments[1]
        arguments = arguments[2:]
    if not arguments or any(a.startswith("--") for a in arguments):
        sys.exit(__doc__)
    if render_dir is not None:
        chromium = chromium or shutil.which("chromium") or shutil.which("chromium-browser")
        if chromium is None:
            sys.exit("chromium not found: install it (Debian: apt-get install chromium)")
        os.makedirs(render_dir, exist_ok=True)
    failures = []
    for path in arguments:
        with open(path, "rb") as f:
            page_html = f.read().decode("utf-8").replace("\r\n", "\n")
        failures += check_page(os.path.basename(path), page_html, path)
        if render_dir is not None:
            failures += render(chromium, path, render_dir)
    for failure in failures:
        print(failure)
    print("%d pages checked: %s" % (len(arguments), "FAILED" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
