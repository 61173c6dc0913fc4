#!/usr/bin/env python3
"""The layer picture of docs/architecture.md, drawn from the build's link graph, and the page's
checks: the picture on the page is the one drawn here, every target the build declares is named
on the page, every file the page names in backticks is in the tree, and no line outside a code
block runs past 200 characters.

    docs/map.py            prints the picture
    docs/map.py --write    puts the picture on the page, between its markers
    docs/map.py --check    fails, saying why, when the page is not true to the build

The build's CMakeLists.txt files are read, not configured: every target made with
pravane_component(), add_library() or add_executable() (outside bench/; test programs, fuzz
targets and benchmarks have functions of their own and are not counted) is a shipped target,
and a target's links are its PUBLIC_LINKS and PRIVATE_LINKS and target_link_libraries().
An area is an entry of PRAVANE_AREAS in the root CMakeLists.txt; one area stands on another
when a target of the first links a target of the second; the tests' helpers (`*_testing`)
stand apart from the layers.
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "architecture.md"
BEGIN = "<!-- layers: drawn by docs/map.py --write from the link graph; do not edit by hand -->"
END = "<!-- end of layers -->"
LONGEST_LINE = 200

DECLARING = re.compile(r"\b(pravane_component|add_library|add_executable|target_link_libraries)\(([^()]*(?:\([^()]*\)[^()]*)*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC_LINKS", "PRIVATE_LINKS", "PUBLIC", "PRIVATE", "INTERFACE"}


def cmake_files():
    listed = subprocess.run(["git", "ls-files", "*CMakeLists.txt"], cwd=ROOT, capture_output=True,
                            text=True, check=True).stdout.split()
    return [name for name in listed if not name.startswith("bench/")]


def areas():
    root = (ROOT / "CMakeLists.txt").read_text()
    found = re.search(r"set\(PRAVANE_AREAS(.*?)\)", root, re.S)
    return found.group(1).split()


def area_of(path, names):
    folder = str(pathlib.PurePosixPath(path).parent)
    best = None
    for name in names:
        if folder == name or folder.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def targets_and_links():
    """Each shipped target's area, and the targets each links."""
    area_names = areas()
    target_area = {}
    links = {}
    for path in cmake_files():
        text = re.sub(r"#[^\n]*", "", (ROOT / path).read_text())
        for call, body in DECLARING.findall(text):
            words = body.split()
            if not words:
                continue
            name = words[0]
            if call != "target_link_libraries":
                target_area[name] = area_of(path, area_names)
            if call == "add_executable" or call == "add_library":
                continue
            collecting = call == "target_link_libraries"
            for word in words[1:]:
                if word.isupper() and word.replace("_", "").isalpha():
                    collecting = word in LINK_KEYWORDS
                elif collecting:
                    links.setdefault(name, set()).add(word)
    return target_area, links


def area_links():
    target_area, links = targets_and_links()
    def owner(target):
        return target_area.get(target) or target_area.get(target.removesuffix("_internal"))
    stands_on = {area: set() for area in areas()}
    for target, linked in links.items():
        if target.endswith("_testing"):
            continue
        above = owner(target)
        for link in linked:
            below = owner(link)
            if above and below and above != below:
                stands_on[above].add(below)
    return stands_on


def picture():
    stands_on = area_links()
    layer = {}
    def layer_of(area, seen=()):
        if area in seen:
            sys.exit(f"map.py: the areas link in a circle through {area}")
        if area not in layer:
            layer[area] = 1 + max((layer_of(b, seen + (area,)) for b in stands_on[area]), default=-1)
        return layer[area]
    for area in stands_on:
        layer_of(area)
    def reached(area):
        out = set()
        for below in stands_on[area]:
            out |= {below} | reached(below)
        return out
    # Only the links a lower link does not already reach: what the layer adds.
    direct = {a: sorted(b for b in below if not any(b in reached(o) for o in below if o != b))
              for a, below in stands_on.items()}
    order = sorted(stands_on, key=lambda a: (-layer[a], areas().index(a)))
    width = max(len(a) for a in order)
    lines = [f"{'layer':>5}  {'area':<{width}}  stands on (less what those reach)"]
    for area in order:
        lines.append(f"{layer[area]:>5}  {area:<{width}}  {', '.join(direct[area]) or '-'}")
    return "\n".join(lines)


def page_block():
    return f"{BEGIN}\n```\n{picture()}\n```\n{END}"


NAMED_FILE = re.compile(r"`([\w./+-]+\.(?:cpp|h|inl|inc|py|sh|md|txt|pl|pm|json|cmake|dict))`")


def missing_files(page):
    """Files named in backticks that no tracked path is or ends with (names are given from the
    root, from a component's folder or from a layer's folder, so only the tail must match)."""
    tracked = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.split()
    tails = set()
    for path in tracked:
        parts = path.split("/")
        tails.update("/".join(parts[i:]) for i in range(len(parts)))
    return sorted({name for name in NAMED_FILE.findall(page) if name not in tails})


def check():
    page = PAGE.read_text()
    faults = []
    start, end = page.find(BEGIN), page.find(END)
    if start < 0 or end < 0:
        faults.append("the layer picture's markers are missing")
    elif page[start:end + len(END)] != page_block():
        faults.append("the layer picture differs from the link graph's (run docs/map.py --write)")
    target_area, _ = targets_and_links()
    for target in sorted(target_area):
        if not re.search(r"(?<![\w-])" + re.escape(target) + r"(?![\w-])", page):
            faults.append(f"the target {target} ({target_area[target]}) is not named")
    for name in missing_files(page):
        faults.append(f"the file {name} is named but not in the tree")
    fenced = False
    for number, line in enumerate(page.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and len(line) > LONGEST_LINE:
            faults.append(f"line {number} runs to {len(line)} characters (at most {LONGEST_LINE})")
    for fault in faults:
        print(f"docs/architecture.md: {fault}", file=sys.stderr)
    return 1 if faults else 0


def write():
    page = PAGE.read_text()
    start, end = page.find(BEGIN), page.find(END)
    if start < 0 or end < 0:
        sys.exit("map.py: the page has no layer markers to write between")
    # Whole, through a temporary beside the page renamed over it.
    with tempfile.NamedTemporaryFile("w", dir=PAGE.parent, delete=False) as out:
        out.write(page[:start] + page_block() + page[end + len(END):])
    os.replace(out.name, PAGE)


if __name__ == "__main__":
    argument = sys.argv[1] if len(sys.argv) > 1 else ""
    if argument == "--check":
        sys.exit(check())
    if argument == "--write":
        write()
    elif argument in ("", "--print"):
        print(picture())
    else:
        sys.exit(__doc__)
