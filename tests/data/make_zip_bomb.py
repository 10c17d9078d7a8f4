#!/usr/bin/env python3
"""Writes a zip archive whose one entry unzips to far more than its archive.

usage: make_zip_bomb.py ARCHIVE NAME MEGABYTES KIND [DECLARED_BYTES]
The entry NAME is a log of MEGABYTES MB: KIND "entries" fills it with small
file entries, KIND "name" with one file name that long. With DECLARED_BYTES
the archive lies: its headers declare that size instead."""
import struct
import sys
import zipfile

archive, name, megabytes, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
entry = b"<file><filename>a.jpg</filename><md5sum>0</md5sum></file>\r\n"
block = entry * ((1 << 20) // len(entry) + 1) if kind == "entries" else b"x" * (1 << 20)
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open(name, "w") as f:
        f.write(b'<?xml version="1.0" encoding="UTF-8"?>\r\n<kelno_files>')
        if kind == "name":
            f.write(b"<file><filename>")
        for _ in range(megabytes):
            f.write(block)

if len(sys.argv) > 5:
    declared = int(sys.argv[5])
    with open(archive, "r+b") as f:
        data = bytearray(f.read())
        # The local header's and the central directory's uncompressed size.
        assert data[0:4] == b"PK\x03\x04"
        struct.pack_into("<I", data, 22, declared)
        central = data.rindex(b"PK\x01\x02")
        struct.pack_into("<I", data, central + 24, declared)
        f.seek(0)
        f.write(data)
