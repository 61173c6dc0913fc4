"""Prints each named picture's size and pixels as Pillow reads them: "W H" on a line, then one
line of RRGGBB values a row, top row first, transparency composited over white; 16-bit gray is
scaled to 8 bits (Pillow's own conversion clips it) and inverted where white is zero (Pillow reads
it as black is zero). A picture Pillow cannot read prints "0 0"."""
import sys

import numpy
from PIL import Image


def show(path):
    try:
        picture = Image.open(path)
        picture.seek(0)
        if picture.mode.startswith("I;16"):
            wide = numpy.asarray(picture).astype(numpy.uint32)
            if picture.format == "TIFF" and picture.tag_v2.get(262) == 0:
                wide = 65535 - wide
            picture = Image.fromarray(((wide * 255 + 32767) // 65535).astype(numpy.uint8), "L")
        rgba = picture.convert("RGBA")
    except (OSError, ValueError, EOFError):
        print(0, 0)
        return
    white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
    # Palette pictures show their table's colours; the kit reports a transparent index apart.
    flat = picture.convert("RGB") if picture.mode == "P" else Image.alpha_composite(white, rgba).convert("RGB")
    width, height = flat.size
    print(width, height)
    pixels = flat.load()
    for y in range(height):
        print(" ".join("%02X%02X%02X" % pixels[x, y] for x in range(width)))


for name in sys.argv[1:]:
    show(name)
