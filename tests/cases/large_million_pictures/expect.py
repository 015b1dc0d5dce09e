# Both pages, 256 MB together, are compared with the run's as they are generated, a thousand
# links or a row of the table at a time.
PICTURES = 1000000
LINK = '<a href="photo%d.html">\n        <img class="thumb" src="img/%d.jpg"></a>\n'
CELL = ("                <td>\n"
        '                        <a href="photo%d.html">\n'
        '                                <img class="thumb" src="img/%d.jpg"></a>\n'
        "                </td>\n")


def list_page():
    for first in range(1, PICTURES + 1, 1000):
        yield "".join(LINK % (n, n) for n in range(first, min(first + 1000, PICTURES + 1)))


def table_page():
    yield '<table class="gallery">\n'
    for first in range(1, PICTURES + 1, 7):
        cells = "".join(CELL % (n, n) for n in range(first, min(first + 7, PICTURES + 1)))
        yield "        <tr>\n" + cells + "        </tr>\n"
    yield "</table>\n"


streamed_out = {"HTML/list.html": list_page(), "HTML/table.html": table_page()}
