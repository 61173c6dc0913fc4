#!/usr/bin/python3
"""imagetool against ImageMagick, whole process: decoding every format to BMP, encoding a BMP to
every format, and quantising a large picture to 256 dithered colours.

usage: imaging-bench.py IMAGETOOL FOLDER [RUNS]

Makes the corpus in FOLDER once (a 3000 x 2000 photograph-like picture and a 256-colour one, in
every format and compression imagetool writes, made by ImageMagick; a 6000 x 4000 picture for
the quantiser), then times each case with imagetool and with convert-im6.q16 in turn, RUNS times
(5), and prints the medians of the children's CPU time (user and system) and wall time, and
ours as a ratio of ImageMagick's. Needs ImageMagick and the system's Python with Pillow.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import pictures  # noqa: E402
import wholeprocess  # noqa: E402

MAGICK = "/usr/bin/convert-im6.q16"

# name, extension, imagetool's --options, ImageMagick's settings for the same file
FORMATS = [
    ("bmp", "bmp", 0, ["-compress", "None"]),
    ("bmp-rle8", "bmp", 1, ["-compress", "RLE"]),
    ("gif", "gif", 0, []),
    ("png", "png", 6, ["-quality", "65"]),
    ("png-interlaced", "png", 10, ["-interlace", "PNG"]),
    ("jpeg", "jpg", 0, ["-quality", "90"]),
    ("jpeg-progressive", "jpg", 1, ["-quality", "90", "-interlace", "JPEG"]),
    ("pcx", "pcx", 0, []),
    ("targa", "tga", 0, ["-compress", "None"]),
    ("targa-rle", "tga", 1, ["-compress", "RLE"]),
    ("tiff", "tif", 1, ["-compress", "None"]),
    ("tiff-packbits", "tif", 2, ["-compress", "RLE"]),
    ("tiff-lzw", "tif", 3, ["-compress", "LZW"]),
    ("tiff-deflate", "tif", 4, ["-compress", "Zip"]),
]
# Formats that hold no more than 256 colours get the 256-colour picture.
PALETTE_ONLY = {"gif", "pcx", "bmp-rle8"}


def make_corpus(folder):
    os.makedirs(folder, exist_ok=True)
    photo = os.path.join(folder, "photo.bmp")
    if not os.path.exists(photo):
        pictures.make_photo(photo, 3000, 2000)
    palette = os.path.join(folder, "palette.bmp")
    if not os.path.exists(palette):
        subprocess.run([MAGICK, photo, "-dither", "FloydSteinberg", "-colors", "256", "-type", "Palette",
                        "BMP3:" + palette], check=True)
    large = os.path.join(folder, "large.png")
    if not os.path.exists(large):
        pictures.make_photo(large, 6000, 4000)
    corpus = []
    for name, extension, options, settings in FORMATS:
        source = palette if name in PALETTE_ONLY else photo
        path = os.path.join(folder, "corpus-%s.%s" % (name, extension))
        if not os.path.exists(path):
            prefix = "BMP3:" if extension == "bmp" else ""
            subprocess.run([MAGICK, source] + settings + [prefix + path], check=True)
        corpus.append((name, extension, options, settings, source, path))
    return photo, palette, large, corpus


def compare(label, ours, theirs, runs):
    (our_cpu, our_wall), (their_cpu, their_wall) = wholeprocess.medians_in_turn(
        ours, theirs, runs, dict(os.environ, MAGICK_THREAD_LIMIT="1"))
    print("| %-28s | %6.0f / %6.0f | %6.0f / %6.0f | %5.2f / %5.2f |" % (
        label, our_cpu * 1000, our_wall * 1000, their_cpu * 1000, their_wall * 1000,
        our_cpu / their_cpu, our_wall / their_wall), flush=True)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    imagetool, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    photo, palette, large, corpus = make_corpus(folder)
    out = os.path.join(folder, "out")
    print("| case | imagetool CPU / wall ms | ImageMagick CPU / wall ms | ratio CPU / wall |")
    print("|---|---:|---:|---:|")
    for name, extension, options, settings, source, path in corpus:
        compare("decode " + name, [imagetool, "convert", path, out + ".bmp"],
                [MAGICK, path, "BMP3:" + out + ".bmp"], runs)
    for name, extension, options, settings, source, path in corpus:
        compare("encode " + name,
                [imagetool, "convert", source, out + "." + extension, "--options", str(options), "--value", "90"],
                [MAGICK, source] + settings + [out + "." + extension], runs)
    compare("quantise 24 MP to 256", [imagetool, "op", "reduce", "256", large, out + ".bmp"],
            [MAGICK, large, "-dither", "FloydSteinberg", "-colors", "256", "BMP3:" + out + ".bmp"], runs)


if __name__ == "__main__":
    main()
