#!/usr/bin/env python3
"""Writes an enhanced metafile of COUNT texts and COUNT lines (5,000 each unless given) on a
picture of 2000 x 1500 pixels: a fifth of the lines are dotted, a wide pen with round ends and
dashes of no length, as drawing programs write dotted lines. The file `itemtool import --type 1`
and `mftool render` are timed on.

    make-texts-lines-emf.py OUT.emf [COUNT]
"""
import random
import struct
import sys

WIDTH, HEIGHT = 2000, 1500
PS_GEOMETRIC, PS_USERSTYLE, PS_ENDCAP_ROUND = 0x10000, 7, 0


def record(kind, body):
    return struct.pack('<II', kind, 8 + len(body)) + body


def header(size, count, handles):
    frame = (0, 0, WIDTH * 2646 // 100, HEIGHT * 2646 // 100)  # 0.01 mm at 96 pixels an inch
    body = struct.pack('<4i4iIIIIHHIIIiiii', 0, 0, WIDTH - 1, HEIGHT - 1, *frame, 0x464D4520, 0x10000,
                       size, count, handles, 0, 0, 0, 0, 1024, 768, 270, 203)
    return record(1, body)


def font(index, height):
    face = 'DejaVu Sans'.encode('utf-16-le').ljust(64, b'\0')
    logfont = struct.pack('<5i8B', -height, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0) + face
    return record(82, struct.pack('<I', index) + logfont)


def text(x, y, words):
    chars = words.encode('utf-16-le')
    padded = chars.ljust((len(chars) + 3) // 4 * 4, b'\0')
    count = len(words)
    offset_string = 76
    offset_dx = offset_string + len(padded)
    body = (struct.pack('<4iIff', 0, 0, -1, -1, 1, 0.0, 0.0)
            + struct.pack('<iiIII4iI', x, y, count, offset_string, 0, 0, 0, -1, -1, offset_dx)
            + padded + b''.join(struct.pack('<i', 9) for _ in range(count)))
    return record(84, body)


def pen(index, width, colour, dotted):
    style = PS_GEOMETRIC | PS_ENDCAP_ROUND | (PS_USERSTYLE if dotted else 0)
    entries = [0, 3 * width] if dotted else []
    body = struct.pack('<IIIII', index, 0, 0, 0, 0) + struct.pack(
        '<IIIIII', style, width, 0, colour, 0, len(entries)) + b''.join(struct.pack('<I', e) for e in entries)
    return record(95, body)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    rng = random.Random(7)
    records = [font(1, 14), record(37, struct.pack('<I', 1)), record(18, struct.pack('<I', 1))]
    for i in range(count):
        if i % 50 == 0:  # a new pen, dotted one time in five
            records.append(record(37, struct.pack('<I', 0x80000007)))  # the stock black pen
            records.append(record(40, struct.pack('<I', 2)))
            records.append(pen(2, rng.choice((2, 6, 12)), rng.randrange(1 << 24), (i // 50) % 5 == 0))
            records.append(record(37, struct.pack('<I', 2)))
        x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
        records.append(record(27, struct.pack('<ii', x, y)))
        records.append(record(54, struct.pack('<ii', rng.randrange(WIDTH), rng.randrange(HEIGHT))))
        records.append(text(rng.randrange(WIDTH - 100), rng.randrange(20, HEIGHT), 'Text %d' % i))
    records.append(record(14, struct.pack('<III', 0, 16, 20)))
    size = 88 + sum(len(r) for r in records)
    with open(out, 'wb') as f:
        f.write(header(size, len(records) + 1, 3))
        for r in records:
            f.write(r)


if __name__ == '__main__':
    main()
