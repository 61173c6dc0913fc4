"""Prints pictures' sizes and pixels as Pillow reads them, one after another in the order given:
for each, "W H" on a line of its own, then one line of RRGGBB values a row, top row first,
transparency composited over white; "0 0" for a file Pillow cannot read."""
import sys

from PIL import Image


def show(path):
    with Image.open(path) as picture:
        picture.seek(0)
        rgba = picture.convert("RGBA")
        white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
        # Palette pictures show their table's colours; the kit reports a transparent index apart.
        flat = picture.convert("RGB") if picture.mode == "P" else Image.alpha_composite(white, rgba).convert("RGB")
        width, height = flat.size
        pixels = flat.load()
        lines = ["%d %d" % (width, height)]
        for y in range(height):
            lines.append(" ".join("%02X%02X%02X" % pixels[x, y] for x in range(width)))
        return "\n".join(lines)


for path in sys.argv[1:]:
    try:
        print(show(path))
    except Exception:  # a picture Pillow cannot read: the test says which
        print("0 0")
