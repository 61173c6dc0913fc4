#!/usr/bin/env python3
"""Draws icon 213 of the library editor's item list, library_item.ico: a small framed picture
(sky, sun and a green hill) on a page with a folded corner, 16x16 in the classic 16 colours.

Run it from anywhere: it writes beside itself. The build does not run it; its output is
committed. With --preview DIR it also writes an enlarged PNG copy there for a look. The canvas
and the file writers are the help viewer's (help/res/draw_images.py).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'help', 'res'))

from draw_images import Canvas, write_ico, write_png  # noqa: E402


# A page with a folded corner holding a framed landscape.
ITEM_ICON = [
    ".kkkkkkkkkk.....",
    ".kwwwwwwwwkk....",
    ".kwwwwwwwwkwk...",
    ".kwwwwwwwwkwwk..",
    ".kwwwwwwwwkkkkk.",
    ".kwbbbbbbbbbbwk.",
    ".kwbccccccyybwk.",
    ".kwbcccccyyybwk.",
    ".kwbcclccyyybwk.",
    ".kwbclllccccbwk.",
    ".kwbllllllcGbwk.",
    ".kwbGGllGGGGbwk.",
    ".kwbbbbbbbbbbwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
]


def draw_item_icon():
    canvas = Canvas(16, 16, None)
    canvas.glyph(0, 0, ITEM_ICON)
    return canvas


def main():
    icon = draw_item_icon()
    write_ico(os.path.join(HERE, 'library_item.ico'), [icon])
    if len(sys.argv) == 3 and sys.argv[1] == '--preview':
        write_png(os.path.join(sys.argv[2], 'library-item-icon.png'), icon, 16)


if __name__ == '__main__':
    main()
