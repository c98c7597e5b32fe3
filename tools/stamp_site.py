#!/usr/bin/env python3
# Stamps a built site with its release and a version made from that and its
# files' content ("1.0.0-" and a hash): the page asks for its script (and
# any style sheet it links) under that version (bitmora.js?v=...), and the
# service worker lists the site's files and keeps them in a cache named
# after it, so that a host sees which release a browser keeps. A site that
# changes in any file thus has a new page, new addresses for its script,
# and a new worker script, which the browser installs in place of the old
# one.
#
#     python3 tools/stamp_site.py build/web/site dialog/web/service_worker.js \
#         --release 1.0.0 --style dialog/web/bitmora.css
#
# --release writes the release into the page (<meta name="generator">) and
# its manifest ("version"); --style allows the style sheet that the page's
# script sets (its text as tools/embed_style.py writes it) by its hash in
# the page's Content-Security-Policy. Without them, what the page already
# has stays. The standard library only; the same files give the same
# stamps, and a stamped site stamps to itself.

import argparse
import base64
import hashlib
import os
import re
import sys

sys.dont_write_bytecode = True  # the build leaves its sources as they are
from embed_style import page_style  # noqa: E402

WORKER = "service_worker.js"
PAGE = "index.html"
# The page's own style sheet and script: a name in the site's folder.
VERSIONED = re.compile(r'(<link rel="stylesheet" href="|<script src=")([^"?:/]+)(?:\?v=[^"]*)?"')
MANIFEST = "manifest.webmanifest"
RELEASE = re.compile(r'(<meta name="generator" content="Bitmora)[^"]*(">)')
MANIFEST_RELEASE = re.compile(r'("version": ")[^"]*(")')
STYLE_SOURCES = re.compile(r"(style-src)[^;\"]*")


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


def substitute(pattern, replacement, text, where):
    text, count = pattern.subn(replacement, text)
    if count != 1:
        sys.exit("stamp_site: %s has %d places for %s, not one" % (where, count, pattern.pattern))
    return text


def stamp(site, template_path, release=None, style=None):
    template = read(template_path, "r")
    page = VERSIONED.sub(r'\1\2"', read(os.path.join(site, PAGE), "r"))
    if release is not None:
        if not re.fullmatch(r"[0-9A-Za-z.+~-]+", release):
            sys.exit("stamp_site: %r is no release" % release)
        page = substitute(RELEASE, r"\g<1> %s\2" % release, page, PAGE)
        manifest = os.path.join(site, MANIFEST)
        write_if_changed(manifest, substitute(MANIFEST_RELEASE, r"\g<1>%s\2" % release,
                                              read(manifest, "r"), MANIFEST).encode("utf-8"))
    if style is not None:
        digest = hashlib.sha256(page_style(style).encode("utf-8")).digest()
        page = substitute(STYLE_SOURCES, r"\1 'sha256-%s'" % base64.b64encode(digest).decode("ascii"),
                          page, PAGE)
    found = RELEASE.search(page)
    release = found and page[found.end(1):found.start(2)].strip()
    if not release:
        sys.exit("stamp_site: %s names no release (--release)" % PAGE)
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
    version = "%s-%s" % (release, digest.hexdigest()[:16])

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
    parser = argparse.ArgumentParser(description="Stamps a built site with its release and version.")
    parser.add_argument("site", help="the site's folder")
    parser.add_argument("worker", help="the service worker's template")
    parser.add_argument("--release", help="the release, as project() has it")
    parser.add_argument("--style", help="the style sheet that the page's script sets")
    arguments = parser.parse_args()
    print("stamp_site: version %s" % stamp(arguments.site, arguments.worker, arguments.release, arguments.style))
