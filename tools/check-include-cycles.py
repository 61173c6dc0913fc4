#!/usr/bin/env python3
"""Checks that the folders of a component's src/ include one another without a cycle.

Each file belongs to the folder under src/ that holds it; a public header (include/NAME/X.h)
belongs to the folder holding its source X.cpp, or to the folder given with --place X.h=FOLDER
or on a line "X.h=FOLDER" of COMPONENT_DIR/header-folders.txt.
A header with neither is outside the folders and counts for none. An include is looked up
beside the including file, under src/, under include/ and its folders, and last, by bare name,
in the folders of src/ (a component may make each one a private include folder). An include, in
a source or a placed public header of one folder, of a header of another is an edge between the
two; any cycle among the edges fails.

    tools/check-include-cycles.py COMPONENT_DIR [--place HEADER=FOLDER ...] [--graph]
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def folder_of(path, src):
    parts = path.relative_to(src).parts
    return parts[0] if len(parts) > 1 else "."


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("component", type=Path)
    parser.add_argument("--place", action="append", default=[], metavar="HEADER=FOLDER")
    parser.add_argument("--graph", action="store_true", help="print the edges too")
    args = parser.parse_args()

    src = args.component / "src"
    include = args.component / "include"
    if not src.is_dir():
        sys.exit(f"{src}: no such folder")
    files = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h"))
    folder = {p.resolve(): folder_of(p, src) for p in files}
    by_stem = {}
    for p in files:
        if p.suffix == ".cpp":
            by_stem.setdefault(p.stem, set()).add(folder_of(p, src))
    placed = {}
    listed = args.component / "header-folders.txt"
    if listed.is_file():
        args.place = [line.strip() for line in listed.read_text().splitlines()
                      if line.strip() and not line.startswith("#")] + args.place
    for entry in args.place:
        name, _, where = entry.partition("=")
        if not where:
            sys.exit(f"--place {entry}: expected HEADER=FOLDER")
        placed[name] = where
    if include.is_dir():
        for header in include.rglob("*.h"):
            where = placed.get(header.name)
            if where is None and len(by_stem.get(header.stem, ())) == 1:
                where = next(iter(by_stem[header.stem]))
            if where is not None:
                folder[header.resolve()] = where

    edges = {}
    public = [p for p in include.rglob("*.h") if p.resolve() in folder] if include.is_dir() else []
    part_folders = sorted(p for p in src.iterdir() if p.is_dir())
    for p in files + public:
        here = folder[p.resolve()]
        for name in INCLUDE.findall(p.read_text(encoding="utf-8", errors="replace")):
            for base in (p.parent, src, include, *include.glob("*"), *part_folders):
                target = (base / name).resolve()
                if target in folder:
                    there = folder[target]
                    if there != here:
                        edges.setdefault(here, {}).setdefault(there, []).append(
                            f"{p.relative_to(args.component)} -> {name}")
                    break

    if args.graph:
        for a in sorted(edges):
            for b in sorted(edges[a]):
                print(f"{a} -> {b} ({len(edges[a][b])})")

    # Depth-first search for a back edge; each cycle found is named by the includes along it.
    state, stack, cycles = {}, [], []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == 1:
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)
    for cycle in cycles:
        print("cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            for why in edges[a][b][:3]:
                print(f"    {why}")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
