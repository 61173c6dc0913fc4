#!/usr/bin/env python3
"""Writes small Jet 4 database files for the import tests: the catalogue and table definitions
of user and system tables, without rows in the user tables and without indexes, laid out as
the mdbtools project's format notes (HACKING.md) describe the Jet 4 file.

    jetwriter.py sample OUT.mdb      three user tables with a column of each kind, a system table
    jetwriter.py many N OUT.mdb      N user tables of four columns each (the benchmark's file)
    jetwriter.py names OUT.mdb       tables named with characters inside and outside code page 1252
    jetwriter.py beyond-tables OUT.mdb   two tables whose names differ only beyond the first plane
    jetwriter.py beyond-fields OUT.mdb   two fields of a table, named so
    jetwriter.py long-names OUT.mdb  names past a descriptor's 51 characters, all told apart by them
    jetwriter.py long-clash OUT.mdb  two tables whose names differ only past the 51st character
    jetwriter.py long-order OUT.mdb  a table of 52 characters before one named with its first 51
    jetwriter.py long-case OUT.mdb   two tables whose first 51 characters differ only in case
    jetwriter.py long-fields OUT.mdb a field of 57 characters before one of its first 51, upper case
    jetwriter.py blanks OUT.mdb      names empty or with blanks at their edges
    jetwriter.py types OUT.mdb       fields of the kinds a descriptor leaves out or cannot type
    jetwriter.py control OUT.mdb     a table whose name holds a tab
    jetwriter.py escape OUT.mdb      a table and a field whose names hold ESC, BEL and a new line
    jetwriter.py delete OUT.mdb      a field whose name holds a DEL

Layout: page 0 the database definition, page 1 the table usage maps, page 2 the catalogue's
table definition (MSysObjects), then the catalogue's data pages, then a definition page per
other table.
"""

import struct
import sys

PAGE = 4096
TAG = 1625  # the structure tag of table definitions and their column blocks
HEADER_KEY = struct.pack("<I", 0x6B39DAC7)  # masks page 0 from 0x18 for 128 bytes
USER_TABLE, SYSTEM_TABLE = 0x4E, 0x53
SYSTEM_FLAGS = 0x80000002
FIXED, UPDATABLE = 0x01, 0x02

# Column types: (code, fixed length or None for variable length, declared length)
BOOL = (1, 0, 1)
BYTE = (2, 1, 1)
INT = (3, 2, 2)
LONG = (4, 4, 4)
MONEY = (5, 8, 8)
SINGLE = (6, 4, 4)
DOUBLE = (7, 8, 8)
DATETIME = (8, 8, 8)
TEXT = (10, None, 100)  # 50 characters of UCS-2
OLE = (11, None, 0)
MEMO = (12, None, 0)
GUID = (15, 16, 16)
BINARY = (9, None, 255)
NUMERIC = (16, 17, 17)


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


def definition_page():
    page = bytearray(PAGE)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:19] = b"Standard Jet DB"
    page[0x14] = 1  # Jet 4
    masked = bytearray(128)  # database key 0 (not encrypted), no password
    struct.pack_into("<H", masked, 0x3C - 0x18, 1252)  # code page
    struct.pack_into("<H", masked, 0x6E - 0x18, 1033)  # sort order
    page[0x18:0x18 + 128] = rc4(HEADER_KEY, bytes(masked))
    return bytes(page)


def data_page(owner, rows):
    """A data page of `owner` (a definition page number) holding rows from its end."""
    page = bytearray(PAGE)
    page[0] = 0x01
    page[1] = 0x01
    struct.pack_into("<I", page, 4, owner)
    struct.pack_into("<H", page, 12, len(rows))
    end = PAGE
    for index, row in enumerate(rows):
        start = end - len(row)
        page[start:end] = row
        struct.pack_into("<H", page, 14 + 2 * index, start)
        end = start
    free = end - (14 + 2 * len(rows))
    assert free >= 0, "rows do not fit the page"
    struct.pack_into("<H", page, 2, free)
    return bytes(page)


def usage_map(start, pages):
    """A 64-byte map of type 0: the pages from `start` that the table owns."""
    bitmap = bytearray(59)
    for number in pages:
        bit = number - start
        bitmap[bit // 8] |= 1 << (bit % 8)
    return b"\x00" + struct.pack("<I", start) + bytes(bitmap)


def table_definition(columns, kind, used_map, free_map, row_count=0):
    """A definition page: the header, the column blocks, the names and the end of the list.
    `columns` is a list of (name, type) pairs."""
    fixed_at = 0
    var_index = 0
    blocks = bytearray()
    names = bytearray()
    var_count = 0
    for number, (name, (code, fixed, declared)) in enumerate(columns):
        if fixed is None:
            flags, offset_v, offset_f = UPDATABLE, var_index, 0
            var_index += 1
            var_count += 1
        else:
            flags, offset_v, offset_f = FIXED | UPDATABLE, 0, fixed_at
            fixed_at += fixed
        misc = 1033 if code in (10, 12) else 0
        blocks += struct.pack("<BIHHHHHBBIHH", code, TAG, number, offset_v, number, misc, 0, flags, 0, 0,
                              offset_f, declared)
        encoded = name.encode("utf-16-le")
        names += struct.pack("<H", len(encoded)) + encoded
    body = bytearray()
    body += struct.pack("<II", 0, TAG)  # length, filled in below
    body += struct.pack("<IIB3sI8s", row_count, 0, 0, b"\0" * 3, 0, b"\0" * 8)
    body += struct.pack("<BHHH", kind, len(columns), var_count, len(columns))
    body += struct.pack("<IIII", 0, 0, used_map, free_map)
    body += blocks + names + b"\xff\xff"
    struct.pack_into("<I", body, 0, 8 + len(body))
    page = bytearray(PAGE)
    page[0] = 0x02
    page[1] = 0x01
    assert 8 + len(body) <= PAGE, "the definition does not fit one page"
    page[8:8 + len(body)] = body
    struct.pack_into("<H", page, 2, PAGE - 8 - len(body) - 8)
    return bytes(page)


CATALOG_COLUMNS = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT), ("Flags", LONG),
                   ("LvProp", OLE)]


def catalog_row(object_id, name, flags):
    """A row of MSysObjects: Id, ParentId, Type and Flags fixed, then Name; LvProp null."""
    fixed = struct.pack("<IIhi", object_id, 0x0F000001, 1, flags - (1 << 32) if flags >= 1 << 31 else flags)
    text = name.encode("utf-16-le")
    row = bytearray(struct.pack("<H", len(CATALOG_COLUMNS)))
    row += fixed
    name_at = len(row)
    row += text
    eod = len(row)
    # var_table in reverse (LvProp, then Name), LvProp empty: it starts where the data ends
    row += struct.pack("<HHHH", eod, eod, name_at, 2)
    present = 0b011111  # every column but LvProp
    row += bytes([present])
    return bytes(row)


def write(path, tables, system_tables):
    """`tables` and `system_tables`: lists of (name, columns)."""
    everything = [(name, columns, 0) for name, columns in tables] + \
                 [(name, columns, SYSTEM_FLAGS) for name, columns in system_tables]
    # The catalogue's data pages come first, so the definition pages' numbers follow from how
    # many rows fit a page; a row's size does not depend on the page number it names.
    names = [("MSysObjects", SYSTEM_FLAGS)] + [(name, flags) for name, _, flags in everything]
    sizes = [len(catalog_row(0, name, flags)) for name, flags in names]
    chunk_sizes = [0]
    used = 14
    for size in sizes:
        if used + size + 2 > PAGE:
            chunk_sizes.append(0)
            used = 14
        chunk_sizes[-1] += 1
        used += size + 2
    first_table_page = 3 + len(chunk_sizes)
    rows = [catalog_row(2, "MSysObjects", SYSTEM_FLAGS)]
    rows += [catalog_row(first_table_page + index, name, flags) for index, (name, flags) in enumerate(names[1:])]
    chunks = []
    for count in chunk_sizes:
        chunks.append(rows[:count])
        rows = rows[count:]
    catalog_data = list(range(3, 3 + len(chunks)))
    maps = data_page(0, [usage_map(3, catalog_data), usage_map(0, [])])
    catalog_map, empty_map = (1 << 8) | 0, (1 << 8) | 1
    pages = [definition_page(), maps,
             table_definition(CATALOG_COLUMNS, SYSTEM_TABLE, catalog_map, catalog_map, len(names))]
    pages += [data_page(2, chunk) for chunk in chunks]
    for name, columns, flags in everything:
        pages.append(table_definition(columns, SYSTEM_TABLE if flags else USER_TABLE, empty_map, empty_map))
    with open(path, "wb") as out:
        for page in pages:
            out.write(page)


SAMPLE_TABLES = [
    ("Orders", [("Order Id", LONG), ("Paid", BOOL), ("Qty", INT), ("Priority", BYTE), ("Total", MONEY),
                ("Placed", DATETIME), ("Note", MEMO)]),
    ("Customer \"Ledger\"", [("Name", TEXT), ("Rate", SINGLE), ("Balance", DOUBLE), ("Photo", OLE),
                             ("Row Guid", GUID)]),
    ("Empty Table", []),
]
# Two names that are both "??" in code page 1252, the second table's fields unlike the first's.
NAMES_TABLES = [
    ("B\u00fccher", [("Titel", TEXT)]),
    ("\u5546\u54c1", [("Name", TEXT), ("Price", MONEY)]),
    ("\u6ce8\u6587", [("Order Id", LONG), ("Placed", DATETIME)]),
]
# Names that differ only in a character beyond the first plane (U+1D11E, U+1D122): read as
# UCS-2, each is "Box ??".
BEYOND_TABLES = [
    ("Box \U0001d11e", [("Id", LONG)]),
    ("Box \U0001d122", [("Name", TEXT), ("Price", MONEY)]),
]
BEYOND_FIELDS = [("Boxes", [("Box \U0001d11e", LONG), ("Box \U0001d122", TEXT)])]
# Access names run to 64 characters; a descriptor keeps 51.
LONG_TABLE = "Quarterly figures of every branch office, by region and by product"[:64]
LONG_NAMES_TABLES = [(LONG_TABLE, [("Amount", DOUBLE), ("Amount of every order placed by the branch in the quarter", LONG)])]
LONG_CLASH_TABLES = [(LONG_TABLE[:60] + " one", [("Id", LONG)]), (LONG_TABLE[:60] + " two", [("Id", LONG)])]
TYPES_TABLES = [("Parts", [("Id", LONG), ("Drawing", OLE), ("Row Guid", GUID), ("Checksum", BINARY),
                           ("Weight", NUMERIC)])]
LONG_ORDER_TABLES = [(LONG_TABLE[:51] + "s", [("Id", LONG)]), (LONG_TABLE[:51], [("Id", LONG)])]
LONG_CASE_TABLES = [(LONG_TABLE[:60] + " one", [("Id", LONG)]), (LONG_TABLE[:60].upper() + " two", [("Id", LONG)])]
LONG_FIELD = "Amount of every order placed by the branch in the quarter"
LONG_FIELDS_TABLES = [("Figures", [(LONG_FIELD, LONG), (LONG_FIELD[:51].upper(), DOUBLE)])]
BLANKS_TABLES = [(" Orders ", [("Id", LONG), ("Qty ", LONG)]), ("", [(" Name", TEXT), ("", LONG)])]
CONTROL_TABLES = [("Tab\there", [("Id", LONG)])]
DELETE_TABLES = [("Parts", [("Rub\x7fout", LONG)])]
ESCAPE_TABLES = [("Esc\x1b\x07\nTable", [("Esc\x1b\x07\nField", LONG)])]
SAMPLE_SYSTEM = [("MSysACEs", [("ACM", LONG), ("FInheritable", BOOL), ("ObjectId", LONG), ("SID", TEXT)])]


NAMED_FILES = {"long-names": LONG_NAMES_TABLES, "long-clash": LONG_CLASH_TABLES, "long-order": LONG_ORDER_TABLES,
               "long-case": LONG_CASE_TABLES, "long-fields": LONG_FIELDS_TABLES, "blanks": BLANKS_TABLES,
               "types": TYPES_TABLES, "control": CONTROL_TABLES, "delete": DELETE_TABLES,
               "escape": ESCAPE_TABLES}


def main(argv):
    if len(argv) == 3 and argv[1] == "sample":
        write(argv[2], SAMPLE_TABLES, SAMPLE_SYSTEM)
    elif len(argv) == 3 and argv[1] == "names":
        write(argv[2], NAMES_TABLES, SAMPLE_SYSTEM)
    elif len(argv) == 3 and argv[1] == "beyond-tables":
        write(argv[2], BEYOND_TABLES, SAMPLE_SYSTEM)
    elif len(argv) == 3 and argv[1] == "beyond-fields":
        write(argv[2], BEYOND_FIELDS, SAMPLE_SYSTEM)
    elif len(argv) == 3 and argv[1] in NAMED_FILES:
        write(argv[2], NAMED_FILES[argv[1]], SAMPLE_SYSTEM)
    elif len(argv) == 4 and argv[1] == "many":
        count = int(argv[2])
        columns = [("Id", LONG), ("Name", TEXT), ("Amount", DOUBLE), ("Created", DATETIME)]
        write(argv[3], [("Table %03d" % n, columns) for n in range(count)], SAMPLE_SYSTEM)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
