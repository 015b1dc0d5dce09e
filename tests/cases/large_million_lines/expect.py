def lines_page():
    for n in range(1, 1000001):
        yield "<p>line %d of the page</p>\n" % n
    yield "\n"


streamed_out = {"HTML/lines.html": lines_page()}
