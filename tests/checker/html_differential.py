#!/usr/bin/env python3
"""Compares the checker's attribute tokenizer with html5lib on random documents.

Each document is built from pieces that reach every tokenizer state the checker relies on: tags
of the raw-text, RCDATA and script elements, comments of every odd form, bogus comments and
DOCTYPEs, quoting of every kind, character references, NUL bytes, carriage returns and tags cut
off by the end of the document. The dump tool prints the attributes it finds; html5lib's
tokenizer, switched after a start tag the way its tree builder switches it, says what a
conformant parser finds. The first difference is printed with its seed and case number.

Pages given with --pages (files or folders of *.html) are compared as well.

usage: html_differential.py DUMP_TOOL --seed S --cases N [--pages PATH ...]
exit:  0 all agree, 1 a difference, 77 html5lib is missing
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile


def import_html5lib():
    """html5lib's tokenizer and token types; exits 77 (skip) when it is not installed."""
    try:
        import html5lib  # noqa: F401
    except ImportError:
        # A Python other than the system's (pyenv, a venv) does not see Debian's packages.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import html5lib  # noqa: F401
        except ImportError:
            print("install python3-html5lib: the differential test compares with it")
            sys.exit(77)
    from html5lib._tokenizer import HTMLTokenizer
    from html5lib.constants import tokenTypes
    return HTMLTokenizer, tokenTypes


def reference_attributes(text, html5lib_api):
    """The start tag attributes html5lib reads in `text`, (element, name, value) escaped as the
    dump tool escapes them."""
    tokenizer_class, token_types = html5lib_api
    tokenizer = tokenizer_class(text)
    # What the tree builder switches the tokenizer to after these start tags (scripting off).
    content_states = {"script": tokenizer.scriptDataState,
                      "plaintext": tokenizer.plaintextState}
    for name in ("style", "xmp", "iframe", "noembed", "noframes"):
        content_states[name] = tokenizer.rawtextState
    for name in ("title", "textarea"):
        content_states[name] = tokenizer.rcdataState
    found = []
    for token in tokenizer:
        if token["type"] != token_types["StartTag"]:
            continue
        # The tokenizer has already kept the first of duplicate names.
        for name, value in token["data"].items():
            found.append((token["name"], name, value))
        if token["name"] in content_states:
            # The appropriate end tag is judged against the start tag still held as the
            # tokenizer's current token, as in html5lib's own parser.
            tokenizer.state = content_states[token["name"]]
    return [tuple(escaped(field.encode("utf-8")) for field in attribute) for attribute in found]


def escaped(data):
    """The dump tool's escaping of one field."""
    out = []
    for byte in data:
        if byte == 0x5C:
            out.append("\\\\")
        elif byte < 0x20 or byte >= 0x7F:
            out.append("\\x%02x" % byte)
        else:
            out.append(chr(byte))
    return "".join(out)


def dumped_attributes(dump_tool, data, folder):
    path = os.path.join(folder, "page.html")
    with open(path, "wb") as f:
        f.write(data)
    result = subprocess.run([dump_tool, path], stdout=subprocess.PIPE, timeout=60, check=True)
    return [tuple(line.split("\t")) for line in result.stdout.decode("ascii").splitlines()]


# ---- the random documents ----------------------------------------------------------------

TAGS = ["a", "img", "link", "script", "style", "textarea", "title", "div", "p", "span",
        "source", "video", "xmp", "iframe", "noembed", "noframes", "noscript", "br"]
ATTRIBUTE_NAMES = ["href", "src", "srcset", "alt", "title", "class", "data-x", "poster",
                   "x\"y", "a'b", "c<d", "=e", "\u00e9t\u00e9", "na\0me"]
WHITESPACE = [" ", " ", "\t", "\n", "\r", "\r\n", "\f"]
# What may follow a named reference: nothing here extends a known name into a longer one that a
# browser knows and the checker does not (as "&lt" + "imes;" would).
AFTER_NAMED = ["=", "x", "Z", "9", ";", "&", "#", " ", "/", "\"", "'", ">", "-"]
NAMED_REFERENCES = ["&amp;", "&amp", "&AMP;", "&AMP", "&lt;", "&lt", "&LT", "&gt;", "&gt",
                    "&GT;", "&quot;", "&quot", "&QUOT", "&apos;", "&apos", "&nbsp;", "&nbsp",
                    "&foo;", "&zz", "&", "&Amp;"]
NUMERIC_REFERENCES = ["&#65;", "&#x41", "&#X4a;", "&#0;", "&#xd800;", "&#xDFFF", "&#x110000;",
                      "&#99999999999999999999;", "&#128;", "&#x81;", "&#x9F;", "&#150",
                      "&#13;", "&#x10FFFF;", "&#xFFFE;", "&#", "&#x", "&#;", "&#xZ;", "&#-1", "&#4294967361;", "&#x100000041",
                      "&#9"]
VALUE_PIECES = ["a", "b.png", "/x/y.html", "?q=1", "#top", " ", "\t", "\n", "\r", "\r\n", "<",
                ">", "=", "`", "\"", "'", "/", "\0", "\u00e9", "\u20ac", "\u00a0", "-->",
                "<!--", "</script>", "\x0b", "\x01", "\\", "A"]
COMMENT_PIECES = ["<!--", "-->", "--!>", "-", "--", "!", ">", "<!", "<", " ", "x", "<!-->",
                  "<!--->", "--!", "\0"]
BOGUS = ["<!", "<?", "</", "</ ", "</3", "</>", "<!x ", "<!DOCTYPE html>", "<!doctype ",
         "<!DOCTYPE html PUBLIC \"a>b\" 'c>d'>", "<![CDATA[", "]]>", "<?xml ?>", "<!-"]
SCRIPT_PIECES = ["<!--", "-->", "<script>", "</script>", "<SCRIPT ", "</script ", "<scripts>",
                 "</Script/", "<!-", "-", "--", "<", "/", ">", "<script", "</script", "x",
                 "<!-->", "<!--->", "->", "<!--<script>", "--<", "-<"]
TEXT_PIECES = ["hello", " ", "\n", "\r\n", "&amp;", "&", "<", ">", "< a", "<3", "\0", "<>",
               "\u00e9"]


def random_case(rng, word):
    """`word` with each letter in random case, most often as it is."""
    if rng.random() < 0.7:
        return word
    return "".join(c.upper() if rng.random() < 0.5 else c for c in word)


def random_whitespace(rng, most=2):
    return "".join(rng.choice(WHITESPACE) for _ in range(rng.randint(0, most)))


def random_reference(rng):
    if rng.random() < 0.5:
        return rng.choice(NUMERIC_REFERENCES)
    return rng.choice(NAMED_REFERENCES) + rng.choice(AFTER_NAMED)


def random_value(rng):
    pieces = []
    for _ in range(rng.randint(0, 6)):
        pieces.append(random_reference(rng) if rng.random() < 0.3 else rng.choice(VALUE_PIECES))
    return "".join(pieces)


def random_attribute(rng):
    name = random_case(rng, rng.choice(ATTRIBUTE_NAMES))
    roll = rng.random()
    if roll < 0.15:
        return name
    value = random_value(rng)
    if roll < 0.55:
        quote = rng.choice(["\"", "'"])
        value = quote + value.replace(quote, "") + (quote if rng.random() < 0.97 else "")
    else:
        value = "".join(c for c in value if c not in " \t\n\r\f>")
    return name + random_whitespace(rng, 1) + "=" + random_whitespace(rng, 1) + value


def random_tag(rng, name, end=False):
    parts = ["</" if end else "<", random_case(rng, name)]
    for _ in range(rng.randint(0, 4)):
        parts.append(rng.choice(["", " ", "/", " / "]) if rng.random() < 0.2 else
                     random_whitespace(rng, 2) or " ")
        parts.append(random_attribute(rng))
    parts.append(rng.choice(["", "", " ", "/", " /"]))
    if rng.random() < 0.97:
        parts.append(">")
    return "".join(parts)


def random_text_content(rng, name):
    """What follows the start tag of a raw-text, RCDATA or script element."""
    pieces = SCRIPT_PIECES if name == "script" else ["<", "/", ">", "x", " ", "<!--", "-->"]
    parts = []
    for _ in range(rng.randint(0, 12)):
        roll = rng.random()
        if roll < 0.2:
            parts.append(random_tag(rng, rng.choice(TAGS)))
        elif roll < 0.3:
            parts.append(random_tag(rng, rng.choice([name, name + "s", "div"]), end=True))
        else:
            parts.append(random_case(rng, rng.choice(pieces)))
    if rng.random() < 0.8:
        parts.append(random_tag(rng, name, end=True))
    return "".join(parts)


def random_piece(rng):
    roll = rng.random()
    if roll < 0.35:
        name = rng.choice(TAGS)
        tag = random_tag(rng, name)
        if name in ("script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                    "noframes"):
            tag += random_text_content(rng, name)
        return tag
    if roll < 0.45:
        return random_tag(rng, rng.choice(TAGS), end=True)
    if roll < 0.6:
        return "".join(rng.choice(COMMENT_PIECES) for _ in range(rng.randint(1, 6)))
    if roll < 0.7:
        return rng.choice(BOGUS)
    if roll < 0.72:
        return random_tag(rng, "plaintext")
    return rng.choice(TEXT_PIECES)


def random_document(rng):
    text = "".join(random_piece(rng) for _ in range(rng.randint(1, 30)))
    if rng.random() < 0.2:
        # A tag cut off by the end of the document.
        text += random_tag(rng, rng.choice(TAGS))[:-1]
    # html5lib 1.1 stays in its comment start states on a NUL, so that "<!--" NUL ">" is a whole
    # comment to it; browsers read on to "-->". The documents leave that one difference out.
    return re.sub("<!--(-?)\0", "<!--\\1 \0", text)


# ---- the comparison ----------------------------------------------------------------------

def report_difference(label, text, expected, actual):
    print("DIFFERENCE in %s" % label)
    print("document: %r" % text)
    print("html5lib: %r" % (expected,))
    print("checker:  %r" % (actual,))


def page_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".html"):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dump_tool")
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--cases", type=int, required=True)
    parser.add_argument("--pages", nargs="*", default=[])
    args = parser.parse_args()
    html5lib_api = import_html5lib()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as folder:
        for number in range(args.cases):
            text = random_document(rng)
            expected = reference_attributes(text, html5lib_api)
            actual = dumped_attributes(args.dump_tool, text.encode("utf-8"), folder)
            if expected != actual:
                report_difference("seed %d, case %d" % (args.seed, number), text, expected,
                                  actual)
                return 1
        for path in page_files(args.pages):
            with open(path, "rb") as f:
                data = f.read()
            text = data.decode("utf-8")
            expected = reference_attributes(text, html5lib_api)
            actual = dumped_attributes(args.dump_tool, data, folder)
            if expected != actual:
                report_difference(path, text, expected, actual)
                return 1
    print("%d random documents (seed %d) and %d pages read alike" %
          (args.cases, args.seed, len(list(page_files(args.pages)))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
