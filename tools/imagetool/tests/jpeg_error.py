"""Prints how far a JPEG file and Pillow's own JPEG of the same source (at Pillow's default
quality, 75) are from the source: "OURS PILLOW", each the mean absolute difference over every
channel of every pixel, in levels."""
import io
import sys

from PIL import Image, ImageChops, ImageStat


def mean_error(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


source = Image.open(sys.argv[1]).convert("RGB")
ours = Image.open(sys.argv[2]).convert("RGB")
written = io.BytesIO()
source.save(written, "JPEG")
pillows = Image.open(written).convert("RGB")
print("%.4f %.4f" % (mean_error(source, ours), mean_error(source, pillows)))
