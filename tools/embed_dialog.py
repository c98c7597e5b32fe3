#!/usr/bin/env python3
"""Build step: finds dialog 101 in a compiled resource file (.res) and writes
it as a C++ array, so the builds without a resource section parse the very
template that the Windows program carries.

    embed_dialog.py bitmora.res dialog_template_bytes.cpp
"""
import struct
import sys

RT_DIALOG = 5
DIALOG_ID = 101


def ordinal_at(data, at):
    """A resource type or name: (ordinal or None, offset past it)."""
    if data[at:at + 2] == b"\xff\xff":
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    while data[at:at + 2] != b"\x00\x00":
        at += 2
    return None, at + 2


def find_dialog(data):
    at = 0
    while at + 32 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, at)
        kind, field = ordinal_at(data, at + 8)
        name, _ = ordinal_at(data, field)
        start = at + header_size
        if kind == RT_DIALOG and name == DIALOG_ID and start + data_size <= len(data):
            return data[start:start + data_size]
        at = (start + data_size + 3) & ~3
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: embed_dialog.py RES OUTPUT")
    with open(sys.argv[1], "rb") as f:
        template = find_dialog(f.read())
    if template is None:
        sys.exit(f"embed_dialog.py: no dialog {DIALOG_ID} in {sys.argv[1]}")
    rows = [", ".join(f"0x{b:02x}" for b in template[i:i + 16]) for i in range(0, len(template), 16)]
    with open(sys.argv[2], "w") as out:
        out.write("// Generated from the resource script; do not edit.\n")
        out.write('#include "resources/template_bytes.h"\n\nnamespace bitmora {\n\nnamespace {\n')
        out.write("const unsigned char bytes[] = {\n    " + ",\n    ".join(rows) + ",\n};\n}  // namespace\n\n")
        out.write("const unsigned char* dialog_template_bytes(std::size_t& size) {\n")
        out.write("    size = sizeof bytes;\n    return bytes;\n}\n\n}  // namespace bitmora\n")


if __name__ == "__main__":
    main()
