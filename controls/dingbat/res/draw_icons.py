#!/usr/bin/env python3
"""Draws the dingbat picker's 41 icons (icons 553 to 593, 32x32, 16 colours), one .ico file per
icon entity, named after the entity, in the order of the picker's name table.

Run it from anywhere: it writes beside itself. The build does not run it; its outputs are
committed. With --preview DIR it also writes an enlarged sheet of all the icons there for a look.
The canvas and the file writers are the help library's (help/res/draw_images.py).
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    'help_images', os.path.join(HERE, '..', '..', '..', 'help', 'res', 'draw_images.py'))
kit = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(kit)

Canvas, polygon, near_segment = kit.Canvas, kit.polygon, kit.near_segment
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Letters 3 wide and 5 high for the labels some icons carry.
FONT = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'], '3': ['##.', '..#', '.#.', '..#', '##.'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '7': ['###', '..#', '.#.', '.#.', '.#.'], 'A': ['.#.', '#.#', '###', '#.#', '#.#'],
    'B': ['##.', '#.#', '##.', '#.#', '##.'], 'C': ['.##', '#..', '#..', '#..', '.##'], 'E': ['###', '#..', '##.', '#..', '###'],
    'F': ['###', '#..', '##.', '#..', '#..'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'], 'I': ['###', '.#.', '.#.', '.#.', '###'],
    'O': ['.#.', '#.#', '#.#', '#.#', '.#.'], 'P': ['##.', '#.#', '##.', '#..', '#..'],
    'Q': ['.#.', '#.#', '#.#', '.#.', '..#'], 'T': ['###', '.#.', '.#.', '.#.', '.#.'],
    'U': ['#.#', '#.#', '#.#', '#.#', '###'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    'Z': ['###', '..#', '.#.', '#..', '###'], '?': ['##.', '..#', '.#.', '...', '.#.'],
    '!': ['#', '#', '#', '.', '#'], '>': ['#..', '.#.', '..#', '.#.', '#..'],
    '_': ['...', '...', '...', '...', '###'], ' ': ['.', '.', '.', '.', '.'],
}


def text(canvas, left, top, label, colour, scale=1):
    x = left
    for letter in label:
        rows = FONT[letter]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == '#':
                    canvas.rect(x + gx * scale, top + gy * scale, x + (gx + 1) * scale, top + (gy + 1) * scale, colour)
        x += (len(rows[0]) + 1) * scale


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(canvas, left, top, right, bottom, fill, outline=BLACK):
    canvas.rect(left, top, right, bottom, fill)
    canvas.frame(left, top, right, bottom, outline)


def hline(canvas, left, right, y, colour):
    canvas.rect(left, y, right, y + 1, colour)


# Shapes several icons share.

def page(canvas, left=6, top=2, right=26, bottom=30, fill=WHITE):
    """A sheet with its top right corner folded down; gives the area free for its content."""
    fold = 6
    canvas.shape(polygon([(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]), fill)
    for i in range(fold):
        canvas.set(right - fold + i, top + i, BLACK)
        canvas.set(right - fold, top + i, BLACK)
        canvas.set(right - fold + i, top + fold, BLACK)
        for x in range(right - fold + 1, right - fold + i):
            canvas.set(x, top + i, SILVER)
    return left + 2, top + fold + 2, right - 2, bottom - 2


def text_lines(canvas, left, top, right, bottom, colour=GREY, step=3):
    for n, y in enumerate(range(top, bottom, step)):
        hline(canvas, left, right - (4 if n % 3 == 2 else 0), y, colour)


def labelled_page(label, colour, scale=1):
    def draw(canvas):
        left, top, right, bottom = page(canvas)
        width = (len(label) * 4 - 1) * scale
        text(canvas, (left + right - width) // 2, top - 1, label, colour, scale)
        text_lines(canvas, left, top + 6 * scale + 1, right, bottom)
    return draw


def envelope(canvas, left=2, top=8, right=30, bottom=26):
    box(canvas, left, top, right, bottom, WHITE)
    middle = (left + right) // 2
    for x in range(left, right):
        y = top + (x - left if x < middle else right - 1 - x) * (bottom - top - 6) // (middle - left)
        canvas.set(x, y, BLACK)


def arrow(canvas, points, fill=GREEN):
    canvas.shape(polygon(points), fill)


def screen(canvas, inside=NAVY):
    """A monitor on a foot; gives its glass."""
    box(canvas, 2, 3, 30, 23, SILVER)
    box(canvas, 5, 6, 27, 20, inside)
    box(canvas, 12, 23, 20, 26, GREY)
    box(canvas, 7, 26, 25, 29, SILVER)
    return 6, 7, 26, 19


# The icons, in the order of the name table.

def draw_archive(canvas):
    # A lidded storage box with a label on its front.
    box(canvas, 3, 12, 29, 29, OLIVE)
    box(canvas, 2, 7, 30, 13, YELLOW)
    box(canvas, 11, 17, 21, 22, WHITE)
    hline(canvas, 13, 19, 19, BLACK)


def draw_audio(canvas):
    # A loudspeaker with sound waves.
    box(canvas, 3, 12, 9, 21, GREY)
    canvas.shape(polygon([(8, 12), (16, 5), (16, 28), (8, 21)]), SILVER)
    for r in (5, 9, 13):
        ring = lambda x, y, r=r: r - 1 <= math.hypot(x - 16, y - 16.5) <= r and x > 18 and abs(y - 16.5) < r * 0.75
        canvas.shape(ring, BLUE, BLUE)


def draw_binary_document(canvas):
    left, top, right, bottom = page(canvas)
    for row, bits in enumerate(('0110', '1001', '0111')):
        text(canvas, left, top - 2 + row * 6, bits, NAVY)


def draw_calculator(canvas):
    box(canvas, 6, 2, 26, 30, GREY)
    box(canvas, 9, 4, 23, 11, LIME)
    text(canvas, 18, 5, '0', BLACK)
    for row in range(4):
        for column in range(3):
            x, y = 9 + column * 5, 13 + row * 4
            box(canvas, x, y, x + 4, y + 3, RED if (row, column) == (3, 2) else WHITE)


def draw_caution(canvas):
    canvas.shape(polygon([(16, 2), (31, 29), (1, 29)]), YELLOW)
    canvas.rect(15, 10, 17, 21, BLACK)
    canvas.rect(15, 23, 17, 26, BLACK)


def draw_clock(canvas):
    canvas.shape(disc(16, 16, 14.5), WHITE)
    for hour in range(12):
        angle = hour * math.pi / 6
        canvas.set(round(16 + 12 * math.sin(angle)), round(16 - 12 * math.cos(angle)), NAVY)
    canvas.shape(near_segment(16, 16, 16, 6, 0.9), BLACK, BLACK)
    canvas.shape(near_segment(16, 16, 22, 19, 0.9), BLACK, BLACK)
    canvas.set(16, 16, RED)


def draw_compressed_document(canvas):
    # A page squeezed in a clamp.
    left, top, right, bottom = page(canvas, 8, 4, 24, 28)
    text_lines(canvas, left, top, right, bottom)
    box(canvas, 2, 12, 30, 20, SILVER)
    box(canvas, 2, 12, 6, 20, GREY)
    box(canvas, 26, 12, 30, 20, GREY)
    text(canvas, 10, 14, 'ZIP', MAROON)


def draw_disk_drive(canvas):
    # A drive unit with a slot and a light.
    box(canvas, 2, 9, 30, 24, SILVER)
    box(canvas, 6, 14, 26, 17, BLACK)
    canvas.rect(22, 19, 26, 21, LIME)
    hline(canvas, 3, 29, 22, GREY)


def draw_diskette(canvas):
    box(canvas, 3, 3, 29, 29, NAVY)
    box(canvas, 9, 3, 23, 12, SILVER)
    box(canvas, 18, 4, 21, 11, NAVY)
    box(canvas, 7, 17, 25, 29, WHITE)
    text_lines(canvas, 9, 20, 23, 27)


def draw_display(canvas):
    left, top, right, bottom = screen(canvas, AQUA)
    canvas.shape(polygon([(left, bottom), (left + 7, top + 4), (left + 12, bottom)]), GREEN, GREEN)
    canvas.shape(disc(right - 4, top + 3, 2.5), YELLOW, YELLOW)


def draw_document(canvas):
    left, top, right, bottom = page(canvas)
    text_lines(canvas, left, top - 4, right, bottom)


def draw_fax(canvas):
    box(canvas, 9, 2, 25, 16, WHITE)
    text_lines(canvas, 11, 5, 23, 14)
    box(canvas, 2, 14, 30, 29, SILVER)
    box(canvas, 4, 16, 10, 27, GREY)
    for row in range(3):
        for column in range(3):
            x, y = 13 + column * 5, 17 + row * 4
            box(canvas, x, y, x + 4, y + 3, WHITE)


def draw_filing_cabinet(canvas):
    box(canvas, 6, 1, 26, 31, GREY)
    for top in (3, 13, 23):
        box(canvas, 8, top, 24, top + 8, SILVER)
        box(canvas, 13, top + 3, 19, top + 5, BLACK)


def draw_film(canvas):
    box(canvas, 1, 6, 31, 26, BLACK)
    for x in range(3, 30, 5):
        canvas.rect(x, 7, x + 2, 9, WHITE)
        canvas.rect(x, 23, x + 2, 25, WHITE)
    for left in (3, 17):
        box(canvas, left, 10, left + 12, 22, AQUA)
        canvas.shape(polygon([(left + 1, 21), (left + 6, 14), (left + 11, 21)]), GREEN, GREEN)


def draw_fixed_disk(canvas):
    # A drive case seen from above with its platter and arm.
    box(canvas, 3, 3, 29, 29, SILVER)
    canvas.shape(disc(15, 15, 10.5), GREY)
    canvas.shape(disc(15, 15, 2.5), WHITE)
    canvas.shape(near_segment(26, 26, 18, 19, 1.2), NAVY, NAVY)


def draw_folder(canvas):
    canvas.shape(polygon([(2, 7), (12, 7), (14, 10), (30, 10), (30, 28), (2, 28)]), OLIVE)
    canvas.shape(polygon([(2, 14), (30, 14), (30, 28), (2, 28)]), YELLOW)


def draw_form(canvas):
    # A page of labelled entry boxes and a check box.
    left, top, right, bottom = page(canvas)
    for y in (top - 4, top + 3, top + 10):
        hline(canvas, left, left + 4, y + 2, GREY)
        box(canvas, left + 6, y, right, y + 5, WHITE, NAVY)
    box(canvas, left, top + 17, left + 5, top + 22, WHITE, NAVY)
    canvas.set(left + 2, top + 19, BLACK)
    hline(canvas, left + 7, right, top + 19, GREY)


def draw_ftp(canvas):
    # Two folders with a transfer between them.
    box(canvas, 2, 2, 30, 12, NAVY)
    text(canvas, 10, 5, 'FTP', WHITE)
    box(canvas, 2, 20, 11, 29, YELLOW)
    box(canvas, 21, 20, 30, 29, YELLOW)
    arrow(canvas, [(9, 15), (19, 15), (19, 13), (23, 16), (19, 19), (19, 17), (9, 17)])


def draw_glossary(canvas):
    # An open book with letters on its pages.
    canvas.shape(polygon([(2, 6), (15, 8), (15, 28), (2, 26)]), WHITE)
    canvas.shape(polygon([(17, 8), (30, 6), (30, 26), (17, 28)]), WHITE)
    canvas.rect(15, 8, 17, 29, MAROON)
    text(canvas, 5, 11, 'A', RED)
    text(canvas, 20, 11, 'Z', RED)
    text_lines(canvas, 5, 18, 13, 25)
    text_lines(canvas, 20, 18, 28, 25)


def draw_gopher(canvas):
    # A burrowing animal's head looking out of its hole.
    canvas.shape(lambda x, y: ((x - 16) / 14) ** 2 + ((y - 28) / 4) ** 2 <= 1, MAROON)
    canvas.shape(disc(8, 8, 3.5), OLIVE)
    canvas.shape(disc(24, 8, 3.5), OLIVE)
    canvas.shape(lambda x, y: ((x - 16) / 10) ** 2 + ((y - 16) / 11) ** 2 <= 1 and y < 27, OLIVE)
    canvas.shape(disc(12, 13, 1.5), BLACK, BLACK)
    canvas.shape(disc(20, 13, 1.5), BLACK, BLACK)
    canvas.shape(disc(16, 18, 1.5), BLACK, BLACK)
    box(canvas, 14, 21, 18, 25, WHITE)
    canvas.rect(16, 21, 17, 25, BLACK)


def draw_home(canvas):
    canvas.shape(polygon([(16, 3), (30, 15), (2, 15)]), RED)
    box(canvas, 5, 14, 27, 29, YELLOW)
    box(canvas, 13, 19, 19, 29, MAROON)
    box(canvas, 21, 18, 25, 22, AQUA)
    box(canvas, 7, 18, 11, 22, AQUA)


def draw_image(canvas):
    # A framed landscape: sky, sun and hills.
    box(canvas, 2, 4, 30, 28, OLIVE)
    box(canvas, 4, 6, 28, 26, AQUA)
    canvas.shape(disc(22, 11, 3), YELLOW, YELLOW)
    canvas.shape(polygon([(4, 26), (12, 13), (20, 26)]), GREEN, GREEN)
    canvas.shape(polygon([(14, 26), (21, 18), (28, 26)]), LIME, GREEN)


def draw_index(canvas):
    # A card file with lettered tabs.
    box(canvas, 4, 10, 28, 29, WHITE)
    for n, (letter, left) in enumerate((('A', 5), ('B', 13), ('C', 21))):
        box(canvas, left, 3 + n * 2, left + 7, 11, (YELLOW, LIME, AQUA)[n])
        text(canvas, left + 2, 5 + n * 2, letter, BLACK)
    text_lines(canvas, 7, 14, 25, 28)


def draw_mail(canvas):
    envelope(canvas)


def draw_mail_in(canvas):
    envelope(canvas, 2, 13, 30, 30)
    arrow(canvas, [(13, 1), (19, 1), (19, 7), (23, 7), (16, 13), (9, 7), (13, 7)])


def draw_mail_out(canvas):
    envelope(canvas, 2, 13, 30, 30)
    arrow(canvas, [(13, 12), (19, 12), (19, 7), (23, 7), (16, 1), (9, 7), (13, 7)], RED)


def draw_map(canvas):
    # A folded map with a dashed route to a marked spot.
    canvas.shape(polygon([(2, 6), (11, 3), (21, 6), (30, 3), (30, 26), (21, 29), (11, 26), (2, 29)]), LIME)
    for x in (11, 21):
        for y in range(4 if x == 11 else 6, 27 if x == 11 else 29):
            canvas.set(x, y, GREEN)
    for n, (x, y) in enumerate(((5, 24), (8, 20), (12, 18), (16, 15), (19, 12), (23, 10))):
        if n % 2 == 0:
            canvas.shape(near_segment(x, y, x + 2, y - 2, 0.8), BLUE, BLUE)
    text(canvas, 24, 6, 'X', RED)


def draw_mouse(canvas):
    canvas.shape(near_segment(16, 8, 16, 2, 0.8), BLACK, BLACK)
    canvas.shape(lambda x, y: ((x - 16) / 9) ** 2 + ((y - 19) / 11) ** 2 <= 1, SILVER)
    hline(canvas, 8, 25, 16, BLACK)
    canvas.rect(16, 9, 17, 16, BLACK)
    canvas.rect(10, 11, 15, 15, GREY)


def draw_next(canvas):
    arrow(canvas, [(3, 12), (17, 12), (17, 4), (29, 16), (17, 28), (17, 20), (3, 20)], BLUE)


def draw_parent(canvas):
    arrow(canvas, [(12, 29), (12, 15), (4, 15), (16, 3), (28, 15), (20, 15), (20, 29)], BLUE)


def draw_previous(canvas):
    arrow(canvas, [(29, 12), (15, 12), (15, 4), (3, 16), (15, 28), (15, 20), (29, 20)], BLUE)


def draw_printer(canvas):
    box(canvas, 8, 2, 24, 14, WHITE)
    text_lines(canvas, 10, 5, 22, 13)
    box(canvas, 2, 12, 30, 25, SILVER)
    box(canvas, 6, 22, 26, 30, WHITE)
    canvas.rect(24, 15, 27, 17, LIME)


def draw_summary(canvas):
    # A page with a bulleted short list.
    left, top, right, bottom = page(canvas)
    for y in range(top - 3, bottom - 2, 5):
        box(canvas, left, y, left + 3, y + 3, RED, RED)
        hline(canvas, left + 5, right, y + 1, BLACK)


def draw_telnet(canvas):
    left, top, right, bottom = screen(canvas, BLACK)
    text(canvas, left + 1, top + 2, '>_', LIME)
    hline(canvas, left + 1, right - 3, top + 9, GREEN)


def draw_text_document(canvas):
    left, top, right, bottom = page(canvas)
    text(canvas, left, top - 3, 'TXT', NAVY)
    text_lines(canvas, left, top + 4, right, bottom, BLACK, 2)


def draw_tn3270(canvas):
    left, top, right, bottom = screen(canvas, BLACK)
    text(canvas, left + 2, top + 4, '3270', LIME)


def draw_toc(canvas):
    # A page of numbered headings.
    left, top, right, bottom = page(canvas)
    for n, y in enumerate(range(top - 4, bottom - 4, 6)):
        text(canvas, left, y, str(n + 1), NAVY)
        hline(canvas, left + 5, right - (0 if n % 2 else 3), y + 2, GREY)


def draw_trash(canvas):
    box(canvas, 6, 9, 26, 30, SILVER)
    box(canvas, 4, 6, 28, 9, GREY)
    box(canvas, 12, 3, 20, 6, GREY)
    for x in (10, 14, 18, 22):
        canvas.rect(x, 12, x + 1, 27, GREY)


ICONS = [
    ('archive', draw_archive), ('audio', draw_audio), ('binary.document', draw_binary_document),
    ('binhex.document', labelled_page('HEX', MAROON)), ('calculator', draw_calculator),
    ('caution', draw_caution), ('clock', draw_clock), ('compressed.document', draw_compressed_document),
    ('disk.drive', draw_disk_drive), ('diskette', draw_diskette), ('display', draw_display),
    ('document', draw_document), ('fax', draw_fax), ('filing.cabinet', draw_filing_cabinet),
    ('film', draw_film), ('fixed.disk', draw_fixed_disk), ('folder', draw_folder), ('form', draw_form),
    ('ftp', draw_ftp), ('glossary', draw_glossary), ('gopher', draw_gopher), ('home', draw_home),
    ('image', draw_image), ('index', draw_index), ('mail', draw_mail), ('mail.in', draw_mail_in),
    ('mail.out', draw_mail_out), ('map', draw_map), ('mouse', draw_mouse), ('next', draw_next),
    ('parent', draw_parent), ('previous', draw_previous), ('printer', draw_printer),
    ('summary', draw_summary), ('telnet', draw_telnet), ('text.document', draw_text_document),
    ('tn3270', draw_tn3270), ('toc', draw_toc), ('trash', draw_trash),
    ('unknown.document', labelled_page('?', RED, 2)), ('uuencoded.document', labelled_page('UU', PURPLE, 2)),
]


def main():
    preview = sys.argv[2] if len(sys.argv) == 3 and sys.argv[1] == '--preview' else None
    columns = 7
    sheet = Canvas(columns * 36, (len(ICONS) + columns - 1) // columns * 36, None)
    for index, (name, draw) in enumerate(ICONS):
        canvas = Canvas(32, 32, None)
        draw(canvas)
        kit.write_ico(os.path.join(HERE, name + '.ico'), [canvas])
        for y in range(32):
            for x in range(32):
                sheet.set(index % columns * 36 + 2 + x, index // columns * 36 + 2 + y, canvas.get(x, y))
    if preview:
        kit.write_png(os.path.join(preview, 'dingbat-icons.png'), sheet, 4)


if __name__ == '__main__':
    main()
