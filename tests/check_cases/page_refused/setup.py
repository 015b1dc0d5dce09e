"""Where two pages go: a link to another page inside HTML/, and a pipe."""
import os

os.symlink("other.html", "HTML/link.html")
os.mkfifo("HTML/pipe.html")
