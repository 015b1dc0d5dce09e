# The console file, and a page one folder down that is another name for it.
import os
os.makedirs("HTML/docs")
open("HTML/a.html", "wb").close()
os.link("HTML/a.html", "HTML/docs/c.html")
