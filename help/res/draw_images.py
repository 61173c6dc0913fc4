#!/usr/bin/env python3
"""Draws the help viewer's pictures: the toolbar strip viewer.bmp (six 20x20 images, 16 colours)
and the icon viewer.ico (a help book with a question mark, 32x32 and 16x16).

Run it from anywhere: it writes beside itself. The build does not run it; its outputs are
committed. With --preview DIR it also writes enlarged PNG copies there for a look.
"""

import os
import struct
import sys
import zlib

# The 16 colours of the classic palette; toolbar pictures use silver as their background,
# which the button face shows through.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Letters of the hand-drawn glyphs.
LETTERS = {'.': None, 'k': BLACK, 'w': WHITE, 'g': GREY, 's': SILVER, 'n': NAVY, 'b': BLUE,
           'y': YELLOW, 'r': RED, 'R': MAROON, 'G': GREEN, 'l': LIME, 'o': OLIVE, 'c': AQUA,
           't': TEAL}


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height and colour is not None:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def rect(self, left, top, right, bottom, colour):
        """Fills the pixels left..right-1, top..bottom-1."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.set(x, top, colour)
            self.set(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.set(left, y, colour)
            self.set(right - 1, y, colour)

    def shape(self, inside, fill, outline=BLACK):
        """Fills the pixels whose centres `inside` accepts and outlines the filled area."""
        mask = [[inside(x + 0.5, y + 0.5) for x in range(self.width)] for y in range(self.height)]

        def filled(x, y):
            return 0 <= x < self.width and 0 <= y < self.height and mask[y][x]

        for y in range(self.height):
            for x in range(self.width):
                if not mask[y][x]:
                    continue
                edge = not all(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                self.set(x, y, outline if edge else fill)
        return mask

    def glyph(self, left, top, rows):
        for dy, row in enumerate(rows):
            for dx, letter in enumerate(row):
                self.set(left + dx, top + dy, LETTERS[letter])


def polygon(points):
    """Even-odd test of a point against a closed polygon."""
    def inside(px, py):
        result = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                result = not result
        return result
    return inside


def near_segment(x1, y1, x2, y2, radius):
    def inside(px, py):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)))
        qx, qy = x1 + t * dx - px, y1 + t * dy - py
        return qx * qx + qy * qy <= radius * radius
    return inside


# Toolbar pictures, 20x20 each.

BACK_ARROW = [(2, 10), (10, 2), (10, 6), (18, 6), (18, 14), (10, 14), (10, 18)]


def draw_arrow(canvas, mirrored):
    points = [(20 - x, y) for x, y in BACK_ARROW] if mirrored else BACK_ARROW
    canvas.shape(polygon(points), GREEN)
    # A light line under the upper edges gives the arrow some depth.
    for y in range(19, 0, -1):
        for x in range(20):
            if canvas.get(x, y) == GREEN and canvas.get(x, y - 1) == BLACK:
                canvas.set(x, y, LIME)


def draw_contents(canvas):
    # A closed book seen from the front: spine, cover with a title label, page edges below.
    canvas.rect(4, 2, 16, 18, BLUE)
    canvas.rect(4, 2, 6, 18, NAVY)
    canvas.rect(7, 5, 14, 8, YELLOW)
    canvas.frame(7, 5, 14, 8, OLIVE)
    canvas.rect(6, 15, 16, 17, WHITE)
    for x in range(7, 16, 2):
        canvas.set(x, 16, SILVER)
    canvas.frame(3, 1, 17, 19, BLACK)
    for x in range(6, 16):
        canvas.set(x, 14, BLACK)


def draw_bookmark(canvas):
    # A page with a folded corner and a red ribbon hanging over its top edge.
    page = [(4, 3), (13, 3), (16, 6), (16, 19), (4, 19)]
    canvas.shape(polygon(page), WHITE)
    canvas.glyph(13, 3, ["k..", "wk.", "kkk"])
    for y in (11, 13, 15, 17):
        canvas.rect(6, y, 15, y + 1, GREY)
    ribbon = [(7, 1), (11, 1), (11, 12), (9, 10), (7, 12)]
    canvas.shape(polygon(ribbon), RED, MAROON)


def draw_search(canvas):
    # A magnifying glass: a lens ring with a glint and a handle to the lower right.
    canvas.shape(near_segment(12.5, 12.5, 17.5, 17.5, 1.9), OLIVE)
    lens = lambda x, y: (x - 8.5) ** 2 + (y - 8.5) ** 2 <= 6.6 ** 2
    glass = lambda x, y: (x - 8.5) ** 2 + (y - 8.5) ** 2 <= 4.6 ** 2
    canvas.shape(lens, GREY)
    canvas.shape(glass, AQUA, GREY)
    canvas.glyph(6, 5, ["ww.", "w.."])


def draw_related(canvas):
    # Two pages, one over the other, with links (blue lines) on the front one.
    canvas.rect(2, 2, 12, 15, WHITE)
    canvas.frame(2, 2, 12, 15, BLACK)
    for y in (5, 7, 9):
        canvas.rect(4, y, 10, y + 1, GREY)
    canvas.rect(8, 7, 18, 19, WHITE)
    canvas.frame(8, 7, 18, 19, BLACK)
    for y, colour in ((10, GREY), (12, BLUE), (14, GREY), (16, BLUE)):
        canvas.rect(10, y, 16, y + 1, colour)


TOOLBAR = [lambda c: draw_arrow(c, False), lambda c: draw_arrow(c, True), draw_contents,
           draw_bookmark, draw_search, draw_related]


# Icon: a blue book with a yellow question mark.

QUESTION_32 = [
    "..kkkkkk..",
    ".kyyyyyyk.",
    "kyyykkyyyk",
    "kyyk.kkyyk",
    ".kk..kyyyk",
    "....kyyyk.",
    "...kyyyk..",
    "...kyyk...",
    "...kyyk...",
    "....kk....",
    "...kyyk...",
    "...kyyk...",
    "....kk....",
]

QUESTION_16 = [
    ".yyy.",
    "y...y",
    "...y.",
    "..y..",
    ".....",
    "..y..",
]


def draw_icon(size):
    canvas = Canvas(size, size, None)
    if size == 32:
        canvas.rect(6, 2, 28, 29, BLUE)
        canvas.rect(6, 2, 10, 29, NAVY)
        canvas.rect(10, 26, 28, 29, WHITE)
        for x in range(11, 28, 2):
            canvas.set(x, 27, SILVER)
        canvas.frame(5, 1, 29, 31, BLACK)
        for x in range(10, 28):
            canvas.set(x, 25, BLACK)
        canvas.glyph(14, 7, QUESTION_32)
    else:
        canvas.rect(3, 1, 14, 14, BLUE)
        canvas.rect(3, 1, 5, 14, NAVY)
        canvas.rect(5, 13, 14, 14, WHITE)
        canvas.frame(2, 0, 15, 15, BLACK)
        for x in range(5, 14):
            canvas.set(x, 12, BLACK)
        canvas.glyph(7, 3, QUESTION_16)
    return canvas


# File forms.

def pack_4bit_rows(canvas, colour_of):
    """Bottom-up rows of 4-bit pixels, each padded to four bytes."""
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for x in range(0, canvas.width, 2):
            high = colour_of(canvas.get(x, y))
            low = colour_of(canvas.get(x + 1, y)) if x + 1 < canvas.width else 0
            row.append(high << 4 | low)
        row += b'\0' * (-len(row) % 4)
        rows.append(bytes(row))
    return b''.join(rows)


def pack_mask_rows(canvas):
    """Bottom-up rows of the 1-bit AND mask (1: transparent), each padded to four bytes."""
    rows = []
    for y in reversed(range(canvas.height)):
        bits = [1 if canvas.get(x, y) is None else 0 for x in range(canvas.width)]
        bits += [0] * (-len(bits) % 8)
        row = bytes(sum(bit << (7 - i) for i, bit in enumerate(bits[n:n + 8])) for n in range(0, len(bits), 8))
        row += b'\0' * (-len(row) % 4)
        rows.append(row)
    return b''.join(rows)


def info_header(width, height, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 0)


def palette_bytes():
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)


def write_bmp(path, canvas):
    pixels = pack_4bit_rows(canvas, lambda c: c)
    header = info_header(canvas.width, canvas.height, len(pixels)) + palette_bytes()
    offset = 14 + len(header)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def write_ico(path, canvases):
    images = []
    for canvas in canvases:
        xor = pack_4bit_rows(canvas, lambda c: BLACK if c is None else c)
        mask = pack_mask_rows(canvas)
        images.append(info_header(canvas.width, canvas.height * 2, len(xor) + len(mask)) + palette_bytes() + xor + mask)
    offset = 6 + 16 * len(images)
    directory = struct.pack('<HHH', 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        directory += struct.pack('<BBBBHHII', canvas.width, canvas.height, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(directory + b''.join(images))


def write_png(path, canvas, scale):
    """An enlarged copy for people to look at; transparent pixels show as a checkerboard."""
    def rgb(x, y):
        colour = canvas.get(x, y)
        if colour is None:
            return (255, 255, 255) if (x + y) % 2 else (224, 224, 224)
        return PALETTE[colour]
    raw = bytearray()
    for y in range(canvas.height * scale):
        raw.append(0)
        for x in range(canvas.width * scale):
            raw += bytes(rgb(x // scale, y // scale))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', canvas.width * scale, canvas.height * scale, 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw)))
                + chunk(b'IEND', b''))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    strip = Canvas(20 * len(TOOLBAR), 20, SILVER)
    for index, draw in enumerate(TOOLBAR):
        picture = Canvas(20, 20, SILVER)
        draw(picture)
        for y in range(20):
            for x in range(20):
                strip.set(index * 20 + x, y, picture.get(x, y))
    icons = [draw_icon(32), draw_icon(16)]
    write_bmp(os.path.join(here, 'viewer.bmp'), strip)
    write_ico(os.path.join(here, 'viewer.ico'), icons)
    if len(sys.argv) == 3 and sys.argv[1] == '--preview':
        write_png(os.path.join(sys.argv[2], 'viewer-toolbar.png'), strip, 6)
        write_png(os.path.join(sys.argv[2], 'viewer-icon32.png'), icons[0], 8)
        write_png(os.path.join(sys.argv[2], 'viewer-icon16.png'), icons[1], 12)


if __name__ == '__main__':
    main()
