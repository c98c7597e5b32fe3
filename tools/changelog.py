#!/usr/bin/env python3
# Reads CHANGELOG.md: a version's date and its notes, for the files that
# carry the version (the AppStream metadata's releases, the manual page's
# date, the Debian package's changelog, the packages' time stamps). A
# version missing from the changelog stops the build, so a new version
# cannot ship without telling what changed.
#
#     changelog.py CHANGELOG.md VERSION date
#     changelog.py CHANGELOG.md VERSION epoch
#     changelog.py CHANGELOG.md VERSION metainfo TEMPLATE OUTPUT
#     changelog.py CHANGELOG.md VERSION manual TEMPLATE OUTPUT
#     changelog.py CHANGELOG.md VERSION debian OUTPUT MAINTAINER
#
# epoch prints the version's date as seconds since 1970 (its midnight,
# UTC); metainfo replaces @RELEASES@ in TEMPLATE with a <release> element
# for every version, newest first; manual replaces @VERSION@ and @DATE@;
# debian writes every version as an entry of a Debian changelog, signed by
# MAINTAINER at the version's date. The standard library only.

import calendar
import html
import re
import sys
import textwrap
import time

HEADING = re.compile(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)\s*$")


def versions(path):
    """[(version, date, [note, ...]), ...] in the changelog's order."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = HEADING.match(line)
            if match:
                found.append((match.group(1), match.group(2), []))
            elif line.startswith("## "):
                sys.exit("changelog: a heading that is not '## VERSION (DATE)': " + line.strip())
            elif found and line.startswith("- "):
                found[-1][2].append(line[2:].strip())
            elif found and line.startswith("  ") and found[-1][2]:
                found[-1][2][-1] += " " + line.strip()
    return found


def release(path, version):
    for entry in versions(path):
        if entry[0] == version:
            return entry
    sys.exit("changelog: %s has no entry for version %s" % (path, version))


def metainfo_releases(path):
    lines = []
    for version, date, notes in versions(path):
        lines.append('    <release version="%s" date="%s">' % (version, date))
        lines.append("      <description>")
        lines.append("        <ul>")
        lines.extend("          <li>%s</li>" % html.escape(note, quote=False) for note in notes)
        lines.append("        </ul>")
        lines.append("      </description>")
        lines.append("    </release>")
    return "\n".join(lines)


def epoch(date):
    return calendar.timegm(time.strptime(date, "%Y-%m-%d"))


def debian_changelog(path, maintainer):
    """The changelog as dpkg-parsechangelog reads it: an entry a version,
    its notes as starred items wrapped to 80 columns."""
    entries = []
    for version, date, notes in versions(path):
        lines = ["bitmora (%s) unstable; urgency=medium" % version, ""]
        for note in notes:
            lines += textwrap.wrap(note, 78, initial_indent="  * ", subsequent_indent="    ")
        lines += ["", " -- %s  %s" % (maintainer, time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(epoch(date))))]
        entries.append("\n".join(lines) + "\n")
    return "\n".join(entries)


def fill(template_path, output_path, replacements):
    with open(template_path, encoding="utf-8") as f:
        text = f.read()
    for key, value in replacements.items():
        if key not in text:
            sys.exit("changelog: %s has no %s" % (template_path, key))
        text = text.replace(key, value)
    with open(output_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


USAGE = ("usage: changelog.py CHANGELOG.md VERSION date|epoch|metainfo TEMPLATE OUTPUT"
         "|manual TEMPLATE OUTPUT|debian OUTPUT MAINTAINER")


def main(argv):
    if len(argv) < 4:
        sys.exit(USAGE)
    path, version, what = argv[1], argv[2], argv[3]
    _, date, _ = release(path, version)
    if what == "date" and len(argv) == 4:
        print(date)
    elif what == "epoch" and len(argv) == 4:
        print(epoch(date))
    elif what == "debian" and len(argv) == 6:
        with open(argv[4], "w", encoding="utf-8", newline="\n") as f:
            f.write(debian_changelog(path, argv[5]))
    elif what == "metainfo" and len(argv) == 6:
        fill(argv[4], argv[5], {"@RELEASES@": metainfo_releases(path)})
    elif what == "manual" and len(argv) == 6:
        fill(argv[4], argv[5], {"@VERSION@": version, "@DATE@": date})
    else:
        sys.exit(USAGE)


if __name__ == "__main__":
    main(sys.argv)
