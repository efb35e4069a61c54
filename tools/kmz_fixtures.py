#!/usr/bin/python3
"""Archives for the KMZ reading tests.

  kmz_fixtures.py zip OUT NAME=TEXT...   entries as written, names unchecked
  kmz_fixtures.py bomb OUT GIB           doc.kml inflating to GIB GiB of
                                         blanks, its size fields saying 100
"""
import struct
import sys
import zipfile
import zlib


def write_zip(out, entries):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            name, _, text = entry.partition("=")
            archive.writestr(zipfile.ZipInfo(name), text)


def write_bomb(out, gib):
    # One MiB of blanks as a byte-aligned deflate block that resets the
    # history, so the same bytes repeated are a valid stream of any length.
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = compressor.compress(b" " * (1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH)
    final = compressor.flush(zlib.Z_FINISH)
    repeats = int(gib * 1024)
    name = b"doc.kml"
    stated = 100
    size = len(block) * repeats + len(final)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, 0, size, stated, len(name), 0)
    with open(out, "wb") as f:
        f.write(local + name)
        for _ in range(repeats):
            f.write(block)
        f.write(final)
        directory_at = f.tell()
        central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, 0, size, stated,
                              len(name), 0, 0, 0, 0, 0, 0)
        f.write(central + name)
        directory_size = f.tell() - directory_at
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, directory_size, directory_at, 0))


if __name__ == "__main__":
    if sys.argv[1] == "zip":
        write_zip(sys.argv[2], sys.argv[3:])
    elif sys.argv[1] == "bomb":
        write_bomb(sys.argv[2], float(sys.argv[3]))
