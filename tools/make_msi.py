#!/usr/bin/env python3
# Builds a Windows Installer package with wixl whose bytes depend on its
# sources alone, wherever and whenever it is built.
#
#     make_msi.py --wixl WIXL --wxs bitmora.wxs --exe bitmora.exe \
#         --icon bitmora.ico --version 1.0.0 --upgrade-code GUID \
#         --product-code GUID --package-code GUID OUTPUT.msi
#
# What wixl would otherwise take from the build:
# - the files' times in the cabinet: the files are copied into a folder of
#   their own and stamped with SOURCE_DATE_EPOCH (the last commit's, for a
#   release; 1980-01-01 without it), in UTC;
# - their paths: wixl runs in that folder and sees bare file names;
# - the summary information's times (created, last saved): the same time;
# - the package code, random in wixl: the one given, derived from the
#   version by the build (one version, one package).
# A package is a compound file (sectors chained like a FAT file system);
# the summary stream is rewritten in place with the same length, so
# nothing else in the file moves. The standard library only.

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER = 9     # the package code, as "{GUID}"
VT_LPSTR = 30
VT_FILETIME = 64
# FILETIME counts 100 ns steps from 1601-01-01.
EPOCH_AS_FILETIME = 116444736000000000


def source_date_epoch():
    return int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))


def filetime():
    return EPOCH_AS_FILETIME + source_date_epoch() * 10_000_000


def stamped(stream, package_code):
    data = bytearray(stream)
    # The property set: a header of 28 bytes, then for each section its
    # format id and offset; a section starts with its size and property
    # count, then (property id, offset from the section) pairs.
    (sections,) = struct.unpack_from("<I", data, 24)
    seen_code = False
    for s in range(sections):
        (section,) = struct.unpack_from("<I", data, 28 + 20 * s + 16)
        (count,) = struct.unpack_from("<I", data, section + 4)
        for p in range(count):
            pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * p)
            at = section + offset
            (kind,) = struct.unpack_from("<I", data, at)
            if kind == VT_FILETIME:
                struct.pack_into("<Q", data, at + 4, filetime())
            elif kind == VT_LPSTR and pid == PID_REVNUMBER:
                (length,) = struct.unpack_from("<I", data, at + 4)
                code = package_code.encode("ascii") + b"\0"
                if len(code) != length:
                    sys.exit(f"stamp_msi.py: the package code holds {length - 1} characters, not {len(code) - 1}")
                data[at + 8:at + 8 + length] = code
                seen_code = True
    if not seen_code:
        sys.exit("stamp_msi.py: the package has no package code to replace")
    return bytes(data)


END_OF_CHAIN = 0xFFFFFFFE


def chain(table, start):
    sectors = []
    while start != END_OF_CHAIN:
        if start >= len(table) or len(sectors) > len(table):
            sys.exit("stamp_msi.py: a broken sector chain; not a Windows Installer package?")
        sectors.append(start)
        start = table[start]
    return sectors


def stream_offsets(f, name):
    """The file offset of every byte of the stream called name."""
    header = f[:512]
    if header[:8] != bytes.fromhex("D0CF11E0A1B11AE1"):
        sys.exit("stamp_msi.py: not a compound file")
    sector_size = 1 << struct.unpack_from("<H", header, 0x1E)[0]
    mini_size = 1 << struct.unpack_from("<H", header, 0x20)[0]
    (first_dir, _, cutoff, first_mini_fat, _, first_difat, difat_count) = struct.unpack_from("<7I", header, 0x30)

    def sector(n):
        return 512 + n * sector_size if sector_size == 512 else (n + 1) * sector_size

    def words(n):
        return struct.unpack_from(f"<{sector_size // 4}I", f, sector(n))

    fat_sectors = [n for n in struct.unpack_from("<109I", header, 0x4C) if n < 0xFFFFFFFA]
    next_difat = first_difat
    for _ in range(difat_count):
        entries = words(next_difat)
        fat_sectors += [n for n in entries[:-1] if n < 0xFFFFFFFA]
        next_difat = entries[-1]
    fat = [w for n in fat_sectors for w in words(n)]
    mini_fat = [w for n in chain(fat, first_mini_fat) for w in words(n)] if first_mini_fat != END_OF_CHAIN else []

    directory = b"".join(f[sector(n):sector(n) + sector_size] for n in chain(fat, first_dir))
    root_start = struct.unpack_from("<I", directory, 116)[0]
    for at in range(0, len(directory), 128):
        length = struct.unpack_from("<H", directory, at + 64)[0]
        if directory[at:at + max(length - 2, 0)].decode("utf-16-le", "replace") != name:
            continue
        start, size = struct.unpack_from("<II", directory, at + 116)
        if size >= cutoff:
            blocks = [sector(n) for n in chain(fat, start)]
            block = sector_size
        else:
            # Small streams live in 64-byte pieces of the root's mini stream.
            mini_stream = [sector(n) for n in chain(fat, root_start)]
            per_sector = sector_size // mini_size
            blocks = [mini_stream[n // per_sector] + (n % per_sector) * mini_size for n in chain(mini_fat, start)]
            block = mini_size
        return [blocks[i // block] + i % block for i in range(size)]
    sys.exit(f"stamp_msi.py: the package has no stream {name!r}")


def stamp(path, package_code):
    with open(path, "r+b") as package:
        f = package.read()
        offsets = stream_offsets(f, SUMMARY)
        new = stamped(bytes(f[o] for o in offsets), package_code)
        out = bytearray(f)
        for o, byte in zip(offsets, new):
            out[o] = byte
        package.seek(0)
        package.write(out)


def build(args):
    with tempfile.TemporaryDirectory(prefix="bitmora-msi-") as staging:
        for source in (args.exe, args.icon):
            copy = os.path.join(staging, os.path.basename(source))
            shutil.copyfile(source, copy)
            os.utime(copy, (source_date_epoch(), source_date_epoch()))
        shutil.copyfile(args.wxs, os.path.join(staging, "package.wxs"))
        output = os.path.abspath(args.output) + ".partial"
        subprocess.run(
            [args.wixl, "--arch", "x64", "--output", output,
             "--define", f"Version={args.version}",
             "--define", f"UpgradeCode={args.upgrade_code}",
             "--define", f"ProductCode={args.product_code}",
             "--define", f"SourceExe={os.path.basename(args.exe)}",
             "--define", f"SourceIcon={os.path.basename(args.icon)}",
             "package.wxs"],
            cwd=staging, env=dict(os.environ, TZ="UTC"), check=True)
    stamp(output, "{" + args.package_code.strip("{}").upper() + "}")
    os.replace(output, args.output)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Builds a reproducible Windows Installer package with wixl.")
    for option in ("--wixl", "--wxs", "--exe", "--icon", "--version", "--upgrade-code", "--product-code", "--package-code"):
        parser.add_argument(option, required=True)
    parser.add_argument("output")
    build(parser.parse_args())
