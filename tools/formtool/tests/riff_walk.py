#!/usr/bin/env python3
"""Lists the blocks of a RIFF file as an indented tree: a group as 'LIST TYPE {', a data block
as 'ID SIZE'. Sizes are the stored ones; every block must end inside its parent."""
import struct
import sys


def walk(data, start, end, depth, out):
    pos = start
    while pos + 8 <= end:
        ident, size = struct.unpack_from("<4sI", data, pos)
        body = pos + 8
        if body + size > end:
            raise SystemExit("block %r at %d runs past its parent" % (ident, pos))
        name = ident.decode("latin-1")
        if name in ("RIFF", "LIST"):
            kind = data[body:body + 4].decode("latin-1")
            out.append("  " * depth + name + " " + kind + " {")
            walk(data, body + 4, body + size, depth + 1, out)
            out.append("  " * depth + "}")
        else:
            out.append("  " * depth + name + " " + str(size))
        pos = body + size + (size & 1)


lines = []
with open(sys.argv[1], "rb") as f:
    raw = f.read()
walk(raw, 0, len(raw), 0, lines)
print("\n".join(lines))
