#!/usr/bin/env python3
"""Writes the seeds of fuzz_table_blocks: the blocks inside the "TLST" group of tables that
wordtool stores, and copies with hostile counts and spans.

    fuzz/fuzz_table_blocks/make-corpus.py build/bin/wordtool
"""
import pathlib
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TABLE_TYPE = 0x1340


def chunks(data, start, end):
    """(id, type or None, data start, data end) of each block between start and end."""
    at = start
    while at + 8 <= end:
        ident, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if ident in (b"RIFF", b"LIST"):
            yield ident, data[at + 8:at + 12], at + 12, at + 8 + size
        else:
            yield ident, None, at + 8, at + 8 + size
        at += 8 + size + (size & 1)


def table_blocks(document):
    """The bytes inside the first stored table's "TLST" group."""
    def walk(start, end):
        for ident, kind, begin, stop in chunks(document, start, end):
            if kind == b"PIEC":
                children = list(chunks(document, begin, stop))
                types = [document[b:b + 4] for i, k, b, s in children if i == b"Type"]
                if types and struct.unpack("<i", types[0])[0] == TABLE_TYPE:
                    for i, k, b, s in children:
                        if k == b"TLST":
                            return document[b:s]
            if kind is not None:
                found = walk(begin, stop)
                if found:
                    return found
        return None
    return walk(0, len(document))


def replace_block(blocks, ident, values):
    """The blocks with the first data block `ident` (at the top level) holding `values`."""
    for i, kind, begin, stop in chunks(blocks, 0, len(blocks)):
        if i == ident and kind is None:
            return blocks[:begin] + struct.pack("<%di" % len(values), *values) + blocks[stop:]
    raise SystemExit("no block %r" % ident)


def spans_past_the_table(blocks):
    """Every cell's stored spans (its flow's "SAtr") made huge."""
    out = bytearray(blocks)
    at = out.find(b"SAtr")
    while at >= 0:
        struct.pack_into("<iiii", out, at + 8, 0, 0, 0x7FFFFFFF, 3)
        at = out.find(b"SAtr", at + 4)
    return bytes(out)


def main():
    wordtool = sys.argv[1]
    tables = {
        "caption-spans-header": ["--table", "3x4", "--header", "1", "--caption", "Prices", "--caption-below",
                                 "--span", "1,1,2x1", "--span", "2,4,1x2", "--cell", "h1", "--cell", "h3",
                                 "--cell", "a", "--cell", "b"],
        "one-cell": ["--table", "1x1", "--cell", "x"],
    }
    with tempfile.TemporaryDirectory() as folder:
        for name, options in tables.items():
            path = pathlib.Path(folder) / (name + ".wdc")
            subprocess.run([wordtool, "new", str(path)] + options, check=True)
            blocks = table_blocks(path.read_bytes())
            (HERE / "corpus" / (name + ".tlst")).write_bytes(blocks)
            if name == "caption-spans-header":
                hostile = {
                    "counts-negative": [-1, 4, 0, 0],
                    "counts-over-5000": [80, 80, 0, 0],
                    "counts-wrap": [65536, 65536, 0, 0],
                    "sections-past-rows": [3, 4, 2, 2],
                }
                for hostile_name, counts in hostile.items():
                    (HERE / "corpus" / (hostile_name + ".tlst")).write_bytes(replace_block(blocks, b"Tabl", counts))
                (HERE / "corpus" / "spans-past-the-table.tlst").write_bytes(spans_past_the_table(blocks))


if __name__ == "__main__":
    main()
