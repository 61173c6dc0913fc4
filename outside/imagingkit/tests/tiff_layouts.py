"""tiff_layouts.py FOLDER [LAYOUT...]: writes TIFFs of a picture in the named layouts (by default
every one the codec reads) and two sizes that no tile size divides, each in strips ("NAME-WxH.tif")
by hand, uncompressed, then tiled by tiffcp at several tile sizes and compressions
("NAME-WxH-tT-COMPRESSION[-reversed].tif"); by default also ImageMagick's own tiled 16-bit gray
("magick-gray16.tif"). Prints each tiled file's name and its source's, a pair a line."""
import struct
import subprocess
import sys

SIZES = ((61, 43), (100, 70))
WIDTH, HEIGHT = SIZES[0]


def level(x, y, s, full):
    """A sample of the pattern: gradients that differ by sample, so tiles placed wrongly show."""
    return ((x * 37 + y * 53 + s * 101) * full // (WIDTH * 37 + HEIGHT * 53 + 404)) % (full + 1)


def samples_of(x, y, count, bits, alpha):
    full = (1 << bits) - 1
    values = [level(x, y, s, full) for s in range(count)]
    if alpha:
        values[-1] = full - level(y, x, 7, full) // 2  # from half to whole coverage
    return values


def pack_row(values, bits):
    """Samples as TIFF packs them: 16 bits in the file's (little-endian) order, others highest bit
    first, the row padded to a whole byte."""
    if bits == 16:
        return struct.pack("<%dH" % len(values), *values)
    acc, used = 0, 0
    for v in values:
        acc = (acc << bits) | v
        used += bits
    pad = -used % 8
    return (acc << pad).to_bytes((used + pad) // 8, "big")


def write_tiff(path, bits, samples, photometric, extra=None, planar=1, colormap=None, alpha=False):
    rows = []
    planes = samples if planar == 2 else 1
    for p in range(planes):
        for y in range(HEIGHT):
            values = []
            for x in range(WIDTH):
                pixel = samples_of(x, y, samples, bits, alpha)
                values += [pixel[p]] if planar == 2 else pixel
            rows.append(pack_row(values, bits))
    strips = [b"".join(rows[p * HEIGHT:(p + 1) * HEIGHT]) for p in range(planes)]
    entries = []
    data = bytearray(b"II*\x00\x00\x00\x00\x00")
    offsets = []
    for strip in strips:
        offsets.append(len(data))
        data += strip
    def blob(payload):
        at = len(data)
        data.extend(payload)
        if len(data) % 2:
            data.append(0)
        return at
    bits_at = blob(struct.pack("<%dH" % samples, *([bits] * samples))) if samples > 2 else None
    tags = [(256, 3, 1, WIDTH), (257, 3, 1, HEIGHT)]
    tags.append((258, 3, samples, bits_at) if samples > 2 else (258, 3, samples, bits if samples == 1 else bits | bits << 16))
    tags.append((259, 3, 1, 1))
    tags.append((262, 3, 1, photometric))
    if planes > 1:
        tags.append((273, 4, planes, blob(struct.pack("<%dI" % planes, *offsets))))
        tags.append((279, 4, planes, blob(struct.pack("<%dI" % planes, *[len(s) for s in strips]))))
    else:
        tags.append((273, 4, 1, offsets[0]))
        tags.append((279, 4, 1, len(strips[0])))
    tags.append((277, 3, 1, samples))
    tags.append((278, 3, 1, HEIGHT))
    tags.append((284, 3, 1, planar))
    if colormap:
        tags.append((320, 3, len(colormap), blob(struct.pack("<%dH" % len(colormap), *colormap))))
    if extra is not None:
        tags.append((338, 3, 1, extra))
    tags.sort()
    ifd = len(data)
    data[4:8] = struct.pack("<I", ifd)
    data += struct.pack("<H", len(tags))
    for tag, kind, count, value in tags:
        data += struct.pack("<HHI", tag, kind, count)
        data += struct.pack("<HH", value, 0) if kind == 3 and count == 1 else struct.pack("<I", value)
    data += struct.pack("<I", 0)
    with open(path, "wb") as f:
        f.write(data)


def palette(bits):
    n = 1 << bits
    return [i * 65535 // (n - 1) for i in range(n)] + [(n - 1 - i) * 65535 // (n - 1) for i in range(n)] + \
        [(i * 7 % n) * 65535 // (n - 1) for i in range(n)]


LAYOUTS = {
    "gray1": dict(bits=1, samples=1, photometric=1),
    "gray2": dict(bits=2, samples=1, photometric=1),
    "gray4": dict(bits=4, samples=1, photometric=1),
    "gray8": dict(bits=8, samples=1, photometric=1),
    "gray16": dict(bits=16, samples=1, photometric=1),
    "white8": dict(bits=8, samples=1, photometric=0),
    "white16": dict(bits=16, samples=1, photometric=0),
    "palette2": dict(bits=2, samples=1, photometric=3, colormap=palette(2)),
    "palette4": dict(bits=4, samples=1, photometric=3, colormap=palette(4)),
    "palette8": dict(bits=8, samples=1, photometric=3, colormap=palette(8)),
    "rgb8": dict(bits=8, samples=3, photometric=2),
    "rgb16": dict(bits=16, samples=3, photometric=2),
    "rgb8-planes": dict(bits=8, samples=3, photometric=2, planar=2),
    "rgba8": dict(bits=8, samples=4, photometric=2, extra=2, alpha=True),
    "rgba16": dict(bits=16, samples=4, photometric=2, extra=2, alpha=True),
    "graya8": dict(bits=8, samples=2, photometric=1, extra=2, alpha=True),
    "graya16": dict(bits=16, samples=2, photometric=1, extra=2, alpha=True),
}
# Forms the codec refuses, made only when named.
REFUSED = {
    "gray12": dict(bits=12, samples=1, photometric=1),
}

folder = sys.argv[1]
named = sys.argv[2:]
for WIDTH, HEIGHT in SIZES:
    for name, layout in ({n: {**LAYOUTS, **REFUSED}[n] for n in named} if named else LAYOUTS).items():
        source = "%s/%s-%dx%d.tif" % (folder, name, WIDTH, HEIGHT)
        write_tiff(source, **layout)
        # 16-bit gray in every tile size and compression, the others in fewer; uncompressed tiles
        # also with their bits in reversed order (FillOrder 2).
        tiles, compressions = ((16, 32, 48, 64), ("none", "lzw", "zip")) if name == "gray16" else ((16, 48), ("none", "zip"))
        forms = [(tile, compression, []) for tile in tiles for compression in compressions]
        for tile, compression, order in forms + [(16, "none", ["-f", "lsb2msb"])]:
            tiled = source[:-4] + "-t%d-%s%s.tif" % (tile, compression, "-reversed" if order else "")
            subprocess.run(["tiffcp", "-c", compression, *order, "-t", "-w", str(tile), "-l", str(tile), source,
                            tiled], check=True)
            print(tiled, source)
if named:
    sys.exit(0)
magick = folder + "/magick-gray16.tif"
subprocess.run(["convert-im6.q16", "-size", "61x43", "gradient:gray5-gray90", "-rotate", "30", "-depth", "16",
                "-type", "Grayscale", "-define", "tiff:tile-geometry=32x32", magick], check=True)
print(magick, magick)
