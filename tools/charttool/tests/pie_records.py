#!/usr/bin/env python3
"""Reads the pie records of a chart document on its own: walks the block tree with riffwalk and
decodes each "pstr" and "sstr" record at the offsets of the published record layouts, printing
the fields as `charttool dump` words them. Prints nothing for a document without pies."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "riffdump", "tests"))
import riffwalk  # noqa: E402


def blocks(data):
    """(name, offset of data, size) of every block, in file order."""
    tree = []
    riffwalk.walk(data, 0, len(data), 0, tree)
    for line in tree:
        words = line.split()
        name = words[0]
        size = int(words[words.index("size") + 1])
        offset = int(words[words.index("offset") + 1])
        yield name, offset, size


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    for name, offset, size in blocks(data):
        if name == "pstr" and size >= 248:
            key, radius, thickness, tilt_v, tilt_h = struct.unpack_from("<5i", data, offset + 128)
            print("key %d radius %d thickness %d tilts %d %d" % (key, radius, thickness, tilt_v, tilt_h))
        elif name == "sstr" and size >= 296:
            (value,) = struct.unpack_from("<d", data, offset + 104)
            (colour,) = struct.unpack_from("<I", data, offset + 228)
            cut = data[offset + 252]
            print("value %g colour #%02X%02X%02X cut %d"
                  % (value, colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF, cut))


if __name__ == "__main__":
    main()
