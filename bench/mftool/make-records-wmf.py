#!/usr/bin/env python3
"""Writes a placeable Windows metafile of COUNT records (100,000 unless given) drawing rectangles,
ellipses, lines and triangles in pens and brushes that change every 50 records, on a window of
1024 x 768: the file mftool render and libwmf's wmf2gd are timed on.

    make-records-wmf.py OUT.wmf [COUNT]
"""
import random
import struct
import sys


def record(function, params):
    return struct.pack('<IH', 3 + len(params), function) + b''.join(struct.pack('<h', p) for p in params)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(7)
    records = [record(0x103, [8]), record(0x20B, [0, 0]), record(0x20C, [768, 1024])]  # MM_ANISOTROPIC
    while len(records) < count:
        step = len(records) % 50
        if step == 0:  # a new pen and brush, selected
            pen, brush = rng.randrange(1 << 24), rng.randrange(1 << 24)
            records += [record(0x2FA, [0, 2, 0, pen & 0xFFFF, pen >> 16]), record(0x12D, [0]),
                        record(0x2FC, [0, brush & 0xFFFF, brush >> 16, 0]), record(0x12D, [1])]
            continue
        if step == 49:  # both deleted
            records += [record(0x1F0, [0]), record(0x1F0, [1])]
            continue
        x, y = rng.randrange(0, 1000), rng.randrange(0, 740)
        w, h = rng.randrange(4, 60), rng.randrange(4, 40)
        kind = step % 5
        if kind == 0:
            records.append(record(0x41B, [y + h, x + w, y, x]))  # RECTANGLE
        elif kind == 1:
            records.append(record(0x418, [y + h, x + w, y, x]))  # ELLIPSE
        elif kind == 2:
            records.append(record(0x214, [y, x]))  # MOVETO
        elif kind == 3:
            records.append(record(0x213, [y + h, x + w]))  # LINETO
        else:
            records.append(record(0x324, [3, x, y, x + w, y, x, y + h]))  # POLYGON
    records = records[:count]
    body = b''.join(records) + struct.pack('<IH', 3, 0)
    largest = max(len(r) // 2 for r in records)
    header = struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + len(body) // 2, 2, largest, 0)
    words = [0xCDD7, 0x9AC6, 0, 0, 0, 1024, 768, 1440, 0, 0]
    checksum = 0
    for word in words:
        checksum ^= word
    placeable = struct.pack('<IHhhhhHIH', 0x9AC6CDD7, 0, 0, 0, 1024, 768, 1440, 0, checksum)
    with open(out, 'wb') as f:
        f.write(placeable + header + body)


if __name__ == '__main__':
    main()
