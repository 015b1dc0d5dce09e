#!/usr/bin/env python3
"""Writes a site of page sources for timing whole-site conversions.

usage: bench/make_site.py PAGES DIR

DIR receives header.html (25 lines) and footer.html (10 lines), the two files every page
imports, and PAGES sources page00001.txt, page00002.txt, ...; older page*.txt files in DIR are
removed first. Each source holds, in this order: the import of the header, the day's heading
(id "day") with a link to the next page's heading and one to its own, 30 ordinary lines,
an indented VUQ_Exclude line, 25 ordinary lines, on every tenth page an indented
VUQ_Link_Foto_Tab gallery of 12 to 36 pictures, 25 more ordinary lines, a VUQ_Exclude line
whose text holds parentheses and semicolons of its own, the import of the footer, and a final
line feed. The ordinary lines are the lines of a hand-written page (headings, paragraphs of
varying length, list items, images, divisions), none holding a directive name. The same PAGES
always give the same bytes: each page draws from a generator seeded by its number.

write_assets(DIR, PAGES) then makes, below DIR/HTML/, every other file the pages name (style
sheets, script, feed, pictures, the pages of the navigation and the albums), so that a check of
the site finds nothing; without them it finds about 16 missing files a page.
"""
import glob
import os
import random
import sys

HEADER = """<!DOCTYPE html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>Notes from the Road</title>
  <meta name="description" content="Travel notes and pictures, one page a day">
  <link rel="stylesheet" href="style/main.css">
  <link rel="stylesheet" href="style/pictures.css">
  <link rel="alternate" type="application/rss+xml" href="feed.xml">
  <link rel="icon" href="pictures/icon.png">
</head>
<body>
<div class="page">
  <header>
    <h1><a href="index.html">Notes from the Road</a></h1>
    <nav>
      <a href="index.html">Start</a> |
      <a href="days.html">Day by day</a> |
      <a href="maps.html">Maps</a> |
      <a href="albums.html">Albums</a> |
      <a href="about.html">About us</a>
    </nav>
  </header>
  <article>
"""
FOOTER = """  </article>
  <footer>
    <p>Written on the way; every picture taken by us.</p>
    <p><a href="index.html">Start</a> | <a href="feed.xml">Feed</a></p>
    <p class="small">Text and pictures may be shared with credit.</p>
  </footer>
</div>
<script src="script/lightbox.js"></script>
</body>
</html>
"""
PAGE_SEED = 1717

PLACES = ("Lisbon Porto Braga Coimbra Evora Faro Sintra Tomar Obidos Nazare Aveiro Viseu Guarda "
          "Leiria Setubal Lagos Tavira Elvas Chaves Amarante").split()
WORDS = ("we walked along the harbour before breakfast and found a small bakery where an old man "
         "sold bread warm from the oven the road climbed through olive groves and cork oaks "
         "until the town appeared above us on its hill with a castle and white houses at dusk "
         "the light turned gold over the river and the bells rang from three churches at once "
         "tomorrow we take the early train north if the weather holds").split()


def _words(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def _ordinary_lines(rng, count):
    """Lines as a person writes them by hand: indented, of every common length."""
    lines, section = [], 0
    while len(lines) < count:
        kind = rng.random()
        if kind < 0.10:
            section += 1
            lines.append('    <h2 id="part%d">%s</h2>' % (section, _words(rng, 2, 5).title()))
        elif kind < 0.45:
            lines.append("    <p>%s.</p>" % _words(rng, 6, 18).capitalize())
        elif kind < 0.60:
            lines.append("      %s," % _words(rng, 4, 10))
        elif kind < 0.72:
            lines.append('      <li><a href="%s.html">%s</a></li>' % (
                rng.choice(PLACES).lower(), _words(rng, 2, 4)))
        elif kind < 0.80:
            lines.append('    <img src="pictures/%s-%d.jpg" alt="%s" width="640" height="480">' % (
                rng.choice(PLACES).lower(), rng.randint(1, 400), _words(rng, 2, 4)))
        elif kind < 0.86:
            lines.append('    <div class="aside">')
        elif kind < 0.92:
            lines.append("    </div>")
        elif kind < 0.96:
            lines.append("")
        else:
            lines.append("    <ul>")
    return lines


def page_source(number):
    """The text of page `number` (from 1)."""
    rng = random.Random(PAGE_SEED * 100003 + number)
    body = _ordinary_lines(rng, 80)
    place = rng.choice(PLACES)
    lines = ["VUQ_Import(header.html)",
             '    <h1 id="day">Day %d</h1>' % number,
             '    <p><a href="page%05d.html#day">Next day</a> | <a href="#day">Top</a></p>' % (
                 number + 1)]
    lines += body[:30]
    lines.append('    VUQ_Exclude(<meta name="day" content="%d">)' % number)
    lines += body[30:55]
    if number % 10 == 0:
        lines.append("    VUQ_Link_Foto_Tab(%s/$.html, %s/small/$.jpg, album, thumb, 6, %d)" % (
            place.lower(), place.lower(), rng.randint(12, 36)))
    lines += body[55:]
    lines.append('VUQ_Exclude(<script>lightbox.start("day%d"); count(%d);</script>)' % (
        number, number))
    lines.append("VUQ_Import(footer.html)")
    return "\n".join(lines) + "\n"


def page_names(pages):
    return ["page%05d.txt" % number for number in range(1, pages + 1)]


def write_site(directory, pages):
    """Writes the site into `directory` and returns the source names, relative to it."""
    os.makedirs(directory, exist_ok=True)
    for old in glob.glob(os.path.join(directory, "page*.txt")):
        os.remove(old)
    for name, text in (("header.html", HEADER), ("footer.html", FOOTER)):
        with open(os.path.join(directory, name), "w", newline="\n") as f:
            f.write(text)
    names = page_names(pages)
    for number, name in enumerate(names, 1):
        with open(os.path.join(directory, name), "w", newline="\n") as f:
            f.write(page_source(number))
    return names


def asset_names(pages):
    """Every file the site's pages name, other than the pages themselves, from HTML/."""
    names = ["style/main.css", "style/pictures.css", "feed.xml", "pictures/icon.png",
             "script/lightbox.js", "page%05d.html" % (pages + 1)]
    names += ["%s.html" % page for page in ("index", "days", "maps", "albums", "about")]
    for place in PLACES:
        place = place.lower()
        names.append("%s.html" % place)
        names += ["pictures/%s-%d.jpg" % (place, n) for n in range(1, 401)]
        names += ["%s/%d.html" % (place, n) for n in range(1, 37)]
        names += ["%s/small/%d.jpg" % (place, n) for n in range(1, 37)]
    return names


def write_assets(directory, pages):
    """Makes every file the pages name below `directory`/HTML/; an HTML one with the id that the
    last page's link to the next asks for."""
    for name in asset_names(pages):
        path = os.path.join(directory, "HTML", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write('<h1 id="day">The end</h1>\n' if name.endswith(".html") else "x\n")


assert HEADER.count("\n") == 25 and FOOTER.count("\n") == 10

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    write_site(sys.argv[2], int(sys.argv[1]))
