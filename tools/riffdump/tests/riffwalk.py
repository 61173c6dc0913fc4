#!/usr/bin/env python3
"""A small independent RIFF walker: prints the block tree in riffdump's format."""
import struct
import sys


def fourcc(raw):
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02X" % b for b in raw)


def walk(data, start, end, depth, out):
    offset = start
    while offset < end:
        block_id, size = struct.unpack_from("<4sI", data, offset)
        name = fourcc(block_id)
        if block_id in (b"RIFF", b"LIST"):
            name += " " + fourcc(data[offset + 8:offset + 12])
        out.append("%s%s size %d offset %d" % ("  " * depth, name, size, offset + 8))
        if block_id in (b"RIFF", b"LIST"):
            walk(data, offset + 12, offset + 8 + size, depth + 1, out)
        offset += 8 + size + (size & 1)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    out = []
    walk(data, 0, len(data), 0, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
