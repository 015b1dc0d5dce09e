# The longest line a source may hold, without a line feed.
with open("big.txt", "wb") as f:
    f.write(b"<p>" + b"x" * (16 * 1024 * 1024 - 7) + b"</p>")
