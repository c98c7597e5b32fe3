#!/usr/bin/env python3
# Every copy of Bitmora's version agrees with project()'s in CMakeLists.txt:
# the Windows program's version resource (as Windows shows it in the file's
# properties), the Windows Installer package, the Debian package, the Linux
# program's --version, its manual page and AppStream metadata, the page's
# metadata and the name of its kept files, and CHANGELOG.md's newest entry.
# Reads what the windows, gtk-package and web builds made.
#
#     versions_agree.py SOURCE_DIR BUILD_DIR
#
# Prints a line per copy; exits 1 if any disagrees or is missing.

import gzip
import json
import os
import re
import struct
import subprocess
import sys


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"^project\(Bitmora VERSION (\d+\.\d+\.\d+) ", f.read(), re.M)
    if not match:
        sys.exit("versions_agree: no version in project()")
    return match.group(1)


def pe_version_resource(path):
    """The fixed file and product versions and the strings of a PE file's
    version resource: ({"FileVersion": "1.0.0.0", ...}, "1.0.0.0", "1.0.0.0")."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return {}, None, None
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        return {}, None, None
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, fixed + 8)
    dotted = lambda ms, ls: "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for key in ("FileVersion", "ProductVersion", "ProductName", "FileDescription"):
        # A String entry: its key in UTF-16, padding to 32 bits, its value.
        pattern = re.escape(key.encode("utf-16-le")) + rb"\x00\x00(?:\x00\x00)?((?:[^\x00].|\x00[^\x00])*?)\x00\x00"
        match = re.search(pattern, data[fixed:], re.S)
        if match:
            strings[key] = match.group(1).decode("utf-16-le", "replace")
    return strings, dotted(file_ms, file_ls), dotted(product_ms, product_ls)


def run(*command, **options):
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=60, **options).stdout
    except (OSError, subprocess.SubprocessError) as error:
        return "(%s)" % error


def main():
    source, build = sys.argv[1], sys.argv[2]
    version = project_version(source)
    four = version + ".0"
    results = []

    def check(what, found, expected):
        ok = found == expected
        results.append(ok)
        print("%s %s: %r%s" % ("ok    " if ok else "FAILED", what, found, "" if ok else " (expected %r)" % expected))

    with open(os.path.join(source, "CHANGELOG.md"), encoding="utf-8") as f:
        newest = re.search(r"^## (\S+) \(", f.read(), re.M)
    check("CHANGELOG.md's newest entry", newest and newest.group(1), version)

    exe = os.path.join(build, "windows", "bitmora.exe")
    strings, file_version, product_version = pe_version_resource(exe)
    check("bitmora.exe's fixed file version", file_version, four)
    check("bitmora.exe's fixed product version", product_version, four)
    check("bitmora.exe's FileVersion", strings.get("FileVersion"), version)
    check("bitmora.exe's ProductVersion", strings.get("ProductVersion"), version)
    check("bitmora.exe's ProductName", strings.get("ProductName"), "Bitmora")

    msi = os.path.join(build, "windows", "bitmora-%s-x64.msi" % version)
    properties = run("msiinfo", "export", msi, "Property")
    match = re.search(r"^ProductVersion\t(\S+)", properties, re.M)
    check("the installer's ProductVersion", match and match.group(1), version)

    deb = os.path.join(build, "gtk-package", "bitmora_%s_amd64.deb" % version)
    check("the Debian package's Version", run("dpkg-deb", "-f", deb, "Version").strip(), version)

    program = os.path.join(build, "gtk-package", "bitmora")
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    check("bitmora --version", run(program, "--version", env=environment).strip(), "bitmora " + version)

    gtk = os.path.join(build, "gtk-package", "dialog", "gtk")
    try:
        with gzip.open(os.path.join(gtk, "bitmora.1.gz"), "rt", encoding="utf-8") as f:
            title = re.search(r'^\.TH BITMORA 1 \S+ "Bitmora (\S+)"', f.read(), re.M)
    except OSError:
        title = None
    check("the manual page's title", title and title.group(1), version)
    try:
        with open(os.path.join(gtk, "io.github.bitmora.Bitmora.metainfo.xml"), encoding="utf-8") as f:
            release = re.search(r'<release version="([^"]+)"', f.read())
    except OSError:
        release = None
    check("the AppStream metadata's newest release", release and release.group(1), version)

    site = os.path.join(build, "web", "site")
    try:
        with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
            page = f.read()
    except OSError:
        page = ""
    meta = re.search(r'<meta name="(?:version|generator)" content="(?:Bitmora )?([^"]+)"', page)
    check("the page's version in its metadata", meta and meta.group(1), version)
    try:
        with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}
    check("the web app manifest's version", manifest.get("version"), version)
    try:
        with open(os.path.join(site, "service_worker.js"), encoding="utf-8") as f:
            kept = re.search(r"^const VERSION = '([^'-]+)-", f.read(), re.M)
    except OSError:
        kept = None
    check("the name of the page's kept files", kept and kept.group(1), version)

    print("%d of %d copies agree with project()'s version %s" % (sum(results), len(results), version))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
