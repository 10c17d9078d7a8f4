#!/usr/bin/env python3
"""Writes a zip archive for the tests with Python's own zipfile module.

usage: make_zip.py ARCHIVE [KIND NAME DATA]...
KIND is "file", "dir" or "link" (DATA is then the link target)."""
import sys
import zipfile

MODES = {"file": 0o100644, "dir": 0o040755, "link": 0o120777}

with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as archive:
    args = sys.argv[2:]
    for kind, name, data in zip(args[0::3], args[1::3], args[2::3]):
        info = zipfile.ZipInfo(name)
        info.create_system = 3
        info.external_attr = MODES[kind] << 16
        archive.writestr(info, data.encode())
