#!/usr/bin/env python3
"""Draws the launcher's splash picture splash.bmp (bitmap 101): a rounded card with the suite's
name in block letters on a blue gradient. White marks what the splash leaves transparent, so
white appears only outside the card. Also draws the program icon zqsplash.ico (icon 1, 32x32 and
16x16): the card's blue with the suite's initial, written by the help viewer's icon writer.

Run it from anywhere: it writes beside itself. The build does not run it; its output is
committed.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'help', 'res'))
import draw_images as icons  # noqa: E402  (the 16-colour canvas and the .ico writer)

WIDTH, HEIGHT = 360, 200
RADIUS = 26

# Block letters, 5 columns by 7 rows.
GLYPHS = {
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'D': ['11110', '10001', '10001', '10001', '10001', '10001', '11110'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'G': ['01111', '10000', '10000', '10111', '10001', '10001', '01111'],
    'I': ['01110', '00100', '00100', '00100', '00100', '00100', '01110'],
    'N': ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
    'W': ['10001', '10001', '10001', '10101', '10101', '10101', '01010'],
    '.': ['00000', '00000', '00000', '00000', '00000', '00000', '00100'],
    ' ': ['00000'] * 7,
}

# The palette: white (transparent), a 32-step gradient, then the letters' colours.
WHITE = 0
GRADIENT = list(range(1, 33))
LETTER, SHADOW, RULE, EDGE = 33, 34, 35, 36


def palette():
    colours = [(255, 255, 255)]
    for i in range(32):
        t = i / 31
        colours.append((int(20 + 10 * t), int(52 + 90 * t), int(120 + 60 * t)))
    colours += [(250, 250, 245), (12, 30, 70), (240, 190, 60), (8, 24, 56)]
    return colours + [(0, 0, 0)] * (256 - len(colours))


def inside_card(x, y):
    cx = min(max(x, RADIUS), WIDTH - 1 - RADIUS)
    cy = min(max(y, RADIUS), HEIGHT - 1 - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def draw_text(pixels, text, left, top, scale, colour):
    for n, letter in enumerate(text):
        rows = GLYPHS[letter]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit != '1':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + n * 6 * scale + gx * scale + dx
                        y = top + gy * scale + dy
                        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                            pixels[y][x] = colour


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def centred(pixels, text, top, scale, colour, shadow=None):
    left = (WIDTH - text_width(text, scale)) // 2
    if shadow is not None:
        draw_text(pixels, text, left + scale // 2 + 1, top + scale // 2 + 1, scale, shadow)
    draw_text(pixels, text, left, top, scale, colour)


def draw():
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if inside_card(x, y):
                edge = not (inside_card(x - 2, y) and inside_card(x + 2, y)
                            and inside_card(x, y - 2) and inside_card(x, y + 2))
                pixels[y][x] = EDGE if edge else GRADIENT[min(31, y * 32 // HEIGHT)]
    centred(pixels, 'PRAVANE', 40, 7, LETTER, SHADOW)
    for x in range(70, WIDTH - 70):
        for y in (104, 105):
            pixels[y][x] = RULE
    centred(pixels, 'WEB PAGE DESIGN SUITE', 118, 2, LETTER)
    centred(pixels, 'STARTING...', 160, 2, RULE)
    return pixels


def write_bmp(path, pixels):
    row_size = (WIDTH + 3) // 4 * 4
    colours = palette()
    header = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 8, 0, row_size * HEIGHT, 2835, 2835, 256, 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)
    rows = b''.join(bytes(pixels[y]) + b'\0' * (row_size - WIDTH) for y in reversed(range(HEIGHT)))
    offset = 14 + len(header) + len(table)
    with open(path, 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset))
        out.write(header + table + rows)


def draw_icon(size):
    """A navy-edged blue tile, transparent at its rounded corners, with a white block P."""
    canvas = icons.Canvas(size, size, None)
    corner = size // 6

    def inside(x, y):
        cx = min(max(x, corner), size - corner)
        cy = min(max(y, corner), size - corner)
        return (x - cx) ** 2 + (y - cy) ** 2 <= corner ** 2

    canvas.shape(inside, icons.BLUE, icons.NAVY)
    scale = size // 10
    left, top = (size - 5 * scale) // 2, (size - 7 * scale) // 2
    for gy, row in enumerate(GLYPHS['P']):
        for gx, bit in enumerate(row):
            if bit == '1':
                canvas.rect(left + gx * scale, top + gy * scale, left + (gx + 1) * scale, top + (gy + 1) * scale,
                            icons.WHITE)
    return canvas


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(here, 'splash.bmp'), draw())
    icons.write_ico(os.path.join(here, 'zqsplash.ico'), [draw_icon(32), draw_icon(16)])
