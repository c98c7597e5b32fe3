#!/usr/bin/env python3
# Gives the three members of a Debian package's ar archive (debian-binary,
# control.tar.*, data.tar.*) the mode 0644. CPack writes each member with
# the mode its temporary file got, so under a umask other than 022 the same
# sources would give a package with other bytes; dpkg-deb, which reads no
# member's mode, installs it the same either way.
#
#     deb_modes.py PACKAGE.deb...
#
# The standard library only.

import sys

MAGIC = b"!<arch>\n"
HEADER = 60  # name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n"


def settle(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if not data.startswith(MAGIC):
        sys.exit("deb_modes: %s is no ar archive" % path)
    offset = len(MAGIC)
    while offset < len(data):
        header = data[offset:offset + HEADER]
        if len(header) < HEADER or header[58:60] != b"`\n":
            sys.exit("deb_modes: %s has a damaged member header at %d" % (path, offset))
        data[offset + 40:offset + 48] = b"100644  "
        size = int(header[48:58].decode("ascii"))
        offset += HEADER + size + size % 2
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: deb_modes.py PACKAGE.deb...")
    for path in argv[1:]:
        settle(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
