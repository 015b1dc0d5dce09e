# The pages of the two deep sources: the line before the table, then, in the page whose table
# found its memory, the blanks of the table's first line as far as the file-size limit lets them.
import os
os.makedirs("out/HTML")
with open("out/HTML/deep.html", "wb") as f:
    f.write(b"before\n" + b" " * (4096 - 7))
with open("out/HTML/deeper.html", "wb") as f:
    f.write(b"before\n")
