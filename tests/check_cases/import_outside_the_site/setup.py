"""Files beside the site folder, and links that lead to them or stay inside."""
import os

with open("../secret.txt", "w") as f:
    f.write("password\n")
os.mkdir("../common")
with open("../common/nav.inc", "w") as f:
    f.write("<nav>Home</nav>\n")
os.symlink("../common", "common")
os.symlink("parts", "inc")
