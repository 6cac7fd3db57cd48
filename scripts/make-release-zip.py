#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on its entries: fixed order, fixed dates.

usage: make-release-zip.py [--comment TEXT] OUT EPOCH NAME=PATH...
Entries are stored in the order given, deflated, each dated EPOCH (seconds since 1970, taken as
UTC). Names are written in code page 936 without the UTF-8 flag, which is how the zip support of
Chinese Windows (Explorer included, also before Windows 10) reads them; an Info-ZIP Unicode Path
field carries the UTF-8 name for tools that look for it. The optional comment (ASCII) is the
archive's own comment, which unpacking ignores: the release names its commit there.
"""
import struct
import sys
import time
import zlib

VERSION = 20  # 2.0: deflate
DOS_ARCHIVE = 0x20


def dos_date_time(epoch):
    t = time.gmtime(epoch)
    return (((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday,
            (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2))


def unicode_path_field(raw_name, name):
    data = struct.pack("<BI", 1, zlib.crc32(raw_name)) + name.encode("utf-8")
    return struct.pack("<HH", 0x7075, len(data)) + data


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def main():
    args = sys.argv[1:]
    comment = b""
    if args[0] == "--comment":
        comment, args = args[1].encode("ascii"), args[2:]
    out, epoch, entries = args[0], int(args[1]), args[2:]
    date, clock = dos_date_time(epoch)
    body, directory = b"", b""
    for entry in entries:
        name, path = entry.split("=", 1)
        with open(path, "rb") as f:
            data = f.read()
        raw_name = name.encode("cp936")
        extra = b"" if name.isascii() else unicode_path_field(raw_name, name)
        packed = deflate(data)
        common = struct.pack("<HHHHHIIIHH", VERSION, 0, 8, clock, date, zlib.crc32(data),
                             len(packed), len(data), len(raw_name), len(extra))
        directory += (struct.pack("<IH", 0x02014B50, VERSION) + common +
                      struct.pack("<HHHII", 0, 0, 0, DOS_ARCHIVE, len(body)) + raw_name + extra)
        body += struct.pack("<I", 0x04034B50) + common + raw_name + extra + packed
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory),
                      len(body), len(comment))
    with open(out, "wb") as f:
        f.write(body + directory + end + comment)


if __name__ == "__main__":
    main()
