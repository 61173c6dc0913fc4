#!/usr/bin/env python3
"""Writes a long text of ours for the whole-process import and find comparisons: sentences of
words drawn from a fixed list (with a few of the code page 1252 outside ASCII), the same on every
run, grouped into paragraphs.

    make-long-text.py markdown OUT.md BYTES   headings, emphasis, bullet and numbered lists
    make-long-text.py text OUT.txt BYTES      plain paragraphs, CR LF line ends

pandoc -s -t rtf OUT.md makes the RTF document that wordtool import and unrtf read.
"""
import random
import sys

WORDS = ("the flow lays out each paragraph at a time and every run keeps its format while marks "
         "begin their paragraphs with alignment indents and list markers so that text typed into "
         "the middle of a run splits it only where the format changes café naïve Straße œuvre "
         "façade Zürich").split()


def sentence(rng, emphasis):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
    if emphasis and rng.random() < 0.3:
        i = rng.randrange(len(words))
        words[i] = rng.choice(("*", "**", "***")).join(("", words[i], ""))
    words[0] = words[0].capitalize()
    return " ".join(words) + "."


def paragraph(rng, emphasis):
    return " ".join(sentence(rng, emphasis) for _ in range(rng.randint(2, 6)))


def main():
    kind, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rng = random.Random(17)
    parts, length = [], 0
    while length < size:
        if kind == "markdown":
            roll = rng.random()
            if roll < 0.05:
                part = "#" * rng.randint(1, 3) + " " + sentence(rng, False).rstrip(".")
            elif roll < 0.15:
                marker = rng.choice(("-", "1."))
                part = "\n".join(f"{marker} {sentence(rng, True)}" for _ in range(rng.randint(2, 5)))
            else:
                part = paragraph(rng, True)
            part += "\n\n"
        else:
            part = paragraph(rng, False) + "\r\n"
        parts.append(part)
        length += len(part.encode("utf-8" if kind == "markdown" else "cp1252"))
    text = "".join(parts)
    with open(out, "wb") as f:
        f.write(text.encode("utf-8" if kind == "markdown" else "cp1252"))


if __name__ == "__main__":
    main()
