"""Once the converter waits on its standard input, with the first page written and the last
still to come, replaces HTML/trips by a link to a folder outside HTML/."""
import os
import time

deadline = time.monotonic() + 60
while not os.path.exists("HTML/wait.html"):
    if time.monotonic() > deadline:
        raise SystemExit("the converter never opened HTML/wait.html")
    time.sleep(0.01)
os.rename("HTML/trips", "HTML/trips-was")
os.symlink("../victim", "HTML/trips")
