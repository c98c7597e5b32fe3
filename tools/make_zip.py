#!/usr/bin/env python3
# Writes a zip whose bytes depend on its files' contents alone: entries in
# name order, each stamped with the time of SOURCE_DATE_EPOCH (the last
# commit's, for a release; 1980-01-01 without it), the same permissions
# for every file, no extra fields. Two builds of the same sources thus give
# the same zip, wherever and whenever they ran.
#
#     make_zip.py OUTPUT.zip TOP_FOLDER SOURCE...
#
# Each SOURCE is a file (stored under its own name) or a folder (its
# contents, under their paths in it); all are stored under TOP_FOLDER/ in
# the zip, or at its top when TOP_FOLDER is "". The standard library only.

import os
import sys
import time
import zipfile


def entries(sources):
    found = {}
    for source in sources:
        if os.path.isdir(source):
            for folder, _, names in os.walk(source):
                for name in names:
                    path = os.path.join(folder, name)
                    found[os.path.relpath(path, source).replace(os.sep, "/")] = path
        else:
            found[os.path.basename(source)] = source
    return sorted(found.items())


def stamp():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # A zip's times start in 1980 and have two-second steps.
    return time.gmtime(max(epoch, 315532800))[:6]


def write_zip(output, top, sources):
    date_time = stamp()
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in entries(sources):
            info = zipfile.ZipInfo((top + "/" if top else "") + name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = 0o100644 << 16
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: make_zip.py OUTPUT.zip TOP_FOLDER SOURCE...")
    write_zip(sys.argv[1], sys.argv[2], sys.argv[3:])
