#!/usr/bin/env python3
"""Draws the chart library's pictures: the properties dialog's Horizontal and Symmetric buttons
(horizontal.bmp, symmetric.bmp, 28x18), the pie page's buttons (rotate-right.bmp,
rotate-left.bmp, larger.bmp, smaller.bmp, cut-more.bmp, cut-less.bmp, 16x16) and the image of
the pie tree's pies (pies.bmp, 16x16), all in 16 colours.

Run it from anywhere: it writes beside itself. The build does not run it; its outputs are
committed. With --preview DIR it also writes enlarged PNG copies there for a look. The canvas
and the file writers are the help library's (help/res/draw_images.py).
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    'help_images', os.path.join(HERE, '..', '..', 'help', 'res', 'draw_images.py'))
kit = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(kit)

Canvas, polygon, near_segment = kit.Canvas, kit.polygon, kit.near_segment
BLACK, SILVER, GREY, WHITE = kit.BLACK, kit.SILVER, kit.GREY, kit.WHITE
RED, BLUE, NAVY, GREEN, LIME, YELLOW, MAROON = kit.RED, kit.BLUE, kit.NAVY, kit.GREEN, kit.LIME, kit.YELLOW, kit.MAROON


def bar(canvas, left, top, right, bottom, colour):
    canvas.rect(left, top, right, bottom, colour)
    canvas.frame(left, top, right, bottom, BLACK)


def draw_horizontal(canvas):
    # Bars lying along a value axis that runs to the right.
    for x in range(3, 5):
        for y in range(1, 17):
            canvas.set(x, y, BLACK)
    for (y, length, colour) in ((2, 18, BLUE), (7, 22, RED), (12, 13, GREEN)):
        bar(canvas, 5, y, 5 + length, y + 4, colour)


def draw_symmetric(canvas):
    # Bars standing up and hanging down from a middle axis.
    for x in range(1, 27):
        canvas.set(x, 9, BLACK)
    for (x, up, down, colour) in ((4, 7, 5, BLUE), (10, 4, 7, RED), (16, 8, 3, GREEN), (22, 5, 6, YELLOW)):
        bar(canvas, x, 9 - up, x + 4, 9, colour)
        bar(canvas, x, 10, x + 4, 10 + down, colour)


def arc_arrow(canvas, clockwise):
    # Three quarters of a ring with an arrow head at its open end; the other sense is its mirror.
    cx, cy = 7.5, 8.5
    ring = lambda x, y: 3.2 ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= 5.6 ** 2 and not (x > cx and y < cy)
    canvas.shape(ring, NAVY, NAVY)
    canvas.shape(polygon([(8, 0), (8, 7), (13, 3)]), BLUE, NAVY)
    if not clockwise:
        mirrored = [[canvas.get(canvas.width - 1 - x, y) for x in range(canvas.width)] for y in range(canvas.height)]
        for y in range(canvas.height):
            for x in range(canvas.width):
                canvas.set(x, y, mirrored[y][x])


def pie(canvas, cx, cy, r, fill):
    canvas.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, fill)


def draw_larger(canvas):
    pie(canvas, 8, 8, 7, YELLOW)
    canvas.rect(7, 4, 9, 12, BLACK)
    canvas.rect(4, 7, 12, 9, BLACK)


def draw_smaller(canvas):
    pie(canvas, 8, 8, 5, YELLOW)
    canvas.rect(5, 7, 11, 9, BLACK)


def sector(canvas, cx, cy, r, start, end, fill):
    def inside(x, y):
        dx, dy = x - cx, cy - y
        if dx * dx + dy * dy > r * r:
            return False
        angle = math.degrees(math.atan2(dy, dx)) % 360
        return start <= angle <= end
    canvas.shape(inside, fill)


def draw_cut(canvas, more):
    # A pie with one sector pulled out of it, farther for "more".
    shift = 3 if more else 1
    sector(canvas, 7, 9, 6, 60, 360, LIME)
    sector(canvas, 7 + shift, 9 - shift, 6, 0, 60, RED)


def draw_pies(canvas):
    # Two small pies, one behind the other.
    sector(canvas, 10, 6, 5, 0, 360, BLUE)
    sector(canvas, 6, 10, 5, 90, 360, YELLOW)
    sector(canvas, 6, 10, 5, 0, 90, RED)


PICTURES = [
    ('horizontal.bmp', 28, 18, draw_horizontal),
    ('symmetric.bmp', 28, 18, draw_symmetric),
    ('rotate-right.bmp', 16, 16, lambda c: arc_arrow(c, True)),
    ('rotate-left.bmp', 16, 16, lambda c: arc_arrow(c, False)),
    ('larger.bmp', 16, 16, draw_larger),
    ('smaller.bmp', 16, 16, draw_smaller),
    ('cut-more.bmp', 16, 16, lambda c: draw_cut(c, True)),
    ('cut-less.bmp', 16, 16, lambda c: draw_cut(c, False)),
    ('pies.bmp', 16, 16, draw_pies),
]


def main():
    preview = sys.argv[2] if len(sys.argv) == 3 and sys.argv[1] == '--preview' else None
    for name, width, height, draw in PICTURES:
        canvas = Canvas(width, height, SILVER)
        draw(canvas)
        kit.write_bmp(os.path.join(HERE, name), canvas)
        if preview:
            kit.write_png(os.path.join(preview, name.replace('.bmp', '.png')), canvas, 8)


if __name__ == '__main__':
    main()
