#!/usr/bin/python3
"""itemtool thumb against ImageMagick's thumbnails, whole process: the 64 x 64 thumbnails of a
raster library (type 2) of 100 photograph-like JPEG pictures of 3000 x 2000.

usage: compare-thumbnails.py ITEMTOOL FOLDER [RUNS]

Makes the pictures in FOLDER once, then in turn RUNS times (3): `itemtool thumb --type 2` over
all of them in one process, and `convert-im6.q16 IN -thumbnail 64x64 OUT.bmp` for each; prints
the medians of the children's CPU time (user and system) and wall time, and ours as a ratio of
ImageMagick's. Needs ImageMagick and the system's Python with Pillow.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import pictures  # noqa: E402
import wholeprocess  # noqa: E402

MAGICK = "/usr/bin/convert-im6.q16"
COUNT = 100


def make_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    paths = [os.path.join(folder, "photo%03d.jpg" % i) for i in range(COUNT)]
    for shift, path in enumerate(paths):
        if not os.path.exists(path):
            pictures.make_photo(path, 3000, 2000, shift)
    return paths


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    itemtool, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    paths = make_pictures(folder)
    ours_out, theirs_out = os.path.join(folder, "ours"), os.path.join(folder, "theirs")
    os.makedirs(ours_out, exist_ok=True)
    os.makedirs(theirs_out, exist_ok=True)
    ours = [itemtool, "thumb", "--type", "2"] + paths + ["--out", ours_out]
    theirs = ["sh", "-c", 'out=$0; for f in "$@"; do "%s" "$f" -thumbnail 64x64 "$out/$(basename "$f" .jpg).bmp"'
              ' || exit 1; done' % MAGICK, theirs_out] + paths
    (our_cpu, our_wall), (their_cpu, their_wall) = wholeprocess.medians_in_turn(
        ours, theirs, runs, dict(os.environ, MAGICK_THREAD_LIMIT="1"))
    print("itemtool thumb    CPU %.2f s  wall %.2f s" % (our_cpu, our_wall))
    print("ImageMagick       CPU %.2f s  wall %.2f s" % (their_cpu, their_wall))
    print("ratio             CPU %.2f    wall %.2f" % (our_cpu / their_cpu, our_wall / their_wall))


if __name__ == "__main__":
    main()
