"""A socket that a server left behind, and links that lead nowhere or round in a loop. The process
is root here, which reads a file whatever its permissions: a socket does not open for anyone."""
import os
import socket

server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind("parts/sock")
server.close()
os.symlink("gone.inc", "parts/dangling.inc")
os.symlink("loop.inc", "parts/loop.inc")
