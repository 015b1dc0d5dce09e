"""Links inside HTML/: out of the site, to nothing, and one between two folders inside."""
import os

with open("../outside", "w") as f:
    f.write("not for the web\n")
os.symlink("../../outside", "HTML/evil.html")
os.symlink("gone.html", "HTML/old.html")
os.symlink("trips", "HTML/latest")
