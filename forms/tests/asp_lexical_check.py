#!/usr/bin/env python3
"""A small lexical check of server pages: every "<%" has its "%>" (the first "%>" ends a
block, as the server reads it) and none stands outside a block; inside the blocks every string
literal closes on its line (quotes doubled inside), "_" continues a line only at its end and
outside literals, and parentheses balance in each statement.

    asp_lexical_check.py PAGE...     prints each problem and exits 1 when there is one
"""

import re
import sys


def blocks(text, problems):
    """The script blocks' texts."""
    found = []
    at = 0
    while True:
        start = text.find("<%", at)
        stray = text.find("%>", at)
        if stray != -1 and (start == -1 or stray < start):
            problems.append("a %> outside any script block")
        if start == -1:
            return found
        end = text.find("%>", start + 2)
        if end == -1:
            problems.append("a <% without its %>")
            return found
        found.append(text[start + 2:end])
        at = end + 2


def check_statement_lines(lines, problems):
    depth = 0
    for number, line in enumerate(lines, 1):
        in_literal = False
        i = 0
        code_end = len(line.rstrip())
        while i < len(line):
            c = line[i]
            if in_literal:
                if c == '"':
                    if i + 1 < len(line) and line[i + 1] == '"':
                        i += 1
                    else:
                        in_literal = False
            elif c == '"':
                in_literal = True
            elif c == "'":
                break  # a comment runs to the line's end
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth < 0:
                    problems.append("line %d: a ) without its (" % number)
                    depth = 0
            elif c == "_":
                word = (i > 0 and (line[i - 1].isalnum() or line[i - 1] == "_")) or \
                       (i + 1 < len(line) and (line[i + 1].isalnum() or line[i + 1] == "_"))
                if not word and i + 1 != code_end:
                    problems.append("line %d: a _ that is not at the line's end" % number)
            i += 1
        if in_literal:
            problems.append("line %d: a literal not closed on its line: %s" % (number, line.strip()))
        continued = line.rstrip().endswith("_") and not in_literal
        if not continued:
            if depth != 0:
                problems.append("line %d: parentheses do not balance in the statement" % number)
            depth = 0


def check(text):
    problems = []
    for block in blocks(text, problems):
        check_statement_lines(re.split(r"\r\n|\n|\r", block), problems)
    return problems


def main(paths):
    failed = False
    for path in paths:
        with open(path, encoding="latin-1", newline="") as page:
            for problem in check(page.read()):
                print("%s: %s" % (path, problem))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
