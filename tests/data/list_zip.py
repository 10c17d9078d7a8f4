#!/usr/bin/env python3
"""Checks a zip archive with Python's zipfile module and lists its entries,
one line each: name, size, MD5 of the content.

usage: list_zip.py ARCHIVE"""
import hashlib
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    assert archive.testzip() is None, "damaged entry"
    for info in archive.infolist():
        data = archive.read(info)
        print(info.filename, len(data), hashlib.md5(data).hexdigest())
