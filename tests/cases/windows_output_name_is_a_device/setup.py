# Folders whose names Windows takes for devices: made here, so that the repository can still be
# checked out on Windows.
import os

for folder in ["nul.d", "com1.d", "CON .d", "conout$.d", "Lpt9.d", "aux.d", "prn...d", "com³.d"]:
    os.mkdir(folder)
    with open(os.path.join(folder, "index"), "w", encoding="utf-8") as f:
        f.write("<p>%s</p>\n" % folder)
