# Tabs count 8 blanks each, so these lines, both shorter than the longest line a source may
# hold, ask for tables indented by 16 MiB and nearly 128 MiB. A file-size limit keeps the pages
# small: what matters is the memory the lines take, not their bytes.
import os
os.makedirs("HTML")
for name, tabs in (("deep", 2 << 20), ("deeper", (16 << 20) - 64)):
    with open(name + ".txt", "wb") as f:
        f.write(b"before\n" + b"\t" * tabs + b"VUQ_Link_Foto_Tab(a$,b$,t,c,1,1)\nafter\n")
with open("after.txt", "w") as f:
    f.write("<p>converted</p>")
