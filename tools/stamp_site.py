#!/usr/bin/env python3
# Stamps a built site with a version made from its files' content: the page
# asks for its script (and any style sheet it links) under that version
# (bitmora.js?v=...), and the service worker lists the site's files and keeps
# them in a cache of that version. A site that changes in any file thus has a
# new page, new addresses for its script, and a new worker script, which the
# browser installs in place of the old one.
#
#     python3 tools/stamp_site.py build/web/site dialog/web/service_worker.js
#
# The standard library only; the same files give the same stamps, and a
# stamped site stamps to itself.

import hashlib
import os
import re
import sys

WORKER = "service_worker.js"
PAGE = "index.html"
# The page's own style sheet and script: a name in the site's folder.
VERSIONED = re.compile(r'(<link rel="stylesheet" href="|<script src=")([^"?:/]+)(?:\?v=[0-9a-f]*)?"')


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def write_if_changed(path, data):
    try:
        if read(path) == data:
            return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def stamp(site, template_path):
    template = read(template_path, "r")
    page = VERSIONED.sub(r'\1\2"', read(os.path.join(site, PAGE), "r"))
    files = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path != WORKER:
                files.append(path)
    files.sort()

    digest = hashlib.sha256(template.encode("utf-8"))
    for path in files:
        content = page.encode("utf-8") if path == PAGE else read(os.path.join(site, path))
        digest.update(b"%d %s %d\n" % (len(path), path.encode("utf-8"), len(content)))
        digest.update(content)
    version = digest.hexdigest()[:16]

    versioned = {match.group(2) for match in VERSIONED.finditer(page)}
    write_if_changed(os.path.join(site, PAGE),
                     VERSIONED.sub(r'\1\2?v=%s"' % version, page).encode("utf-8"))
    # The page at the folder's own address too, as a browser asks for it.
    listed = ["./"] + [path + ("?v=" + version if path in versioned else "") for path in files]
    script, count = re.subn(r"^const VERSION = .*;$", "const VERSION = '%s';" % version, template, flags=re.M)
    script, listed_count = re.subn(r"^const FILES = .*;$",
                                   "const FILES = [%s];" % ", ".join("'%s'" % path for path in listed),
                                   script, flags=re.M)
    if count != 1 or listed_count != 1:
        sys.exit("stamp_site: %s has no single VERSION and FILES line" % template_path)
    write_if_changed(os.path.join(site, WORKER), script.encode("utf-8"))
    return version


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stamp_site.py SITE_FOLDER SERVICE_WORKER_TEMPLATE")
    print("stamp_site: version %s" % stamp(sys.argv[1], sys.argv[2]))
