#!/usr/bin/env python3
"""Draws the pictures of the acquisition dialog: twain_scanner.bmp (170x250, the dialog's
picture of a flatbed scanner with a page) and twain_tree.bmp (38x18, two 19x18 tree images on
white, which the image list takes as transparent: a scanner, then the same scanner lit for the
selected item).

Run it from anywhere: it writes beside itself. The build does not run it; its outputs are
committed.
"""

import os
import struct


def write_bmp(path, width, height, pixel):
    """A 24-bit bottom-up BMP whose pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    bits = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(bits), 0, 0, 14 + len(header)))
        out.write(header + bits)


def inside(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def scanner(x, y):
    """The dialog picture: a gradient, a scanner body with its glass, a page being fed."""
    background = (40 + y * 60 // 250, 70 + y * 80 // 250, 140 + y * 60 // 250)
    if inside(x, y, 45, 40, 125, 120):          # the page, with lines of text
        if inside(x, y, 55, 50, 115, 110) and (y - 50) % 8 < 2 and x < 115 - (y % 3) * 10:
            return (90, 90, 90)
        return (250, 250, 245)
    if inside(x, y, 20, 120, 150, 128):         # the lid's edge
        return (60, 60, 70)
    if inside(x, y, 20, 128, 150, 190):         # the body
        if inside(x, y, 30, 136, 140, 170):     # the glass, with the scanning light
            return (180, 255, 180) if 150 <= y < 154 else (120, 150, 170)
        if inside(x, y, 128, 176, 140, 184):    # the button
            return (40, 200, 60)
        return (200, 200, 205)
    if inside(x, y, 26, 190, 144, 196):         # the shadow
        return (20, 30, 60)
    return background


def tree_image(x, y, lit):
    """A small scanner on white; the selected one has a lit glass."""
    if inside(x, y, 2, 7, 17, 9):
        return (60, 60, 70)
    if inside(x, y, 2, 9, 17, 15):
        if inside(x, y, 4, 10, 15, 13):
            return (120, 255, 120) if lit else (110, 140, 160)
        return (180, 180, 190)
    if lit and inside(x, y, 5, 3, 14, 7):
        return (250, 250, 200)
    return (255, 255, 255)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(here, 'twain_scanner.bmp'), 170, 250, scanner)
    write_bmp(os.path.join(here, 'twain_tree.bmp'), 38, 18,
              lambda x, y: tree_image(x % 19, y, x >= 19))


if __name__ == '__main__':
    main()
