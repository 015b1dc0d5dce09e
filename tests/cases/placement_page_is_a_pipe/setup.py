# A pipe that no one reads where the first page goes.
import os
os.makedirs("HTML")
os.mkfifo("HTML/a.html")
