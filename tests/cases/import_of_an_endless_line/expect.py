# A device that never ends its line: the import is cut at the longest line a file may hold,
# whose bytes reach the page as they are, and the source goes on.
import os
os.makedirs("out/HTML")
with open("out/HTML/page.html", "wb") as f:
    f.write(b"before\n" + b"\0" * (16 * 1024 * 1024) + b"\nafter\n\n")
