#!/usr/bin/env python3
"""Writes the user guide for the release: UTF-8 with a byte order mark and CR LF line ends.

usage: make-guide.py SOURCE VERSION OUT
The byte order mark makes Notepad read the file as UTF-8 on every Windows, whatever the system's
code page; CR LF because Notepad before Windows 10 shows a bare LF as no line break.
"""
import sys

source, version, out = sys.argv[1:4]
with open(source, encoding="utf-8") as f:
    text = f.read().replace("{version}", version)
lines = text.replace("\r\n", "\n").split("\n")
with open(out, "wb") as f:
    f.write(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8"))
