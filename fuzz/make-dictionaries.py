#!/usr/bin/env python3
"""Writes the libFuzzer dictionaries of the targets that read structured formats, each as
fuzz/TARGET/TARGET.dict, from the tables the readers use: the RTF reader's control words, the
metafile record types of the platform's headers, the block ids the stored objects use, and the
words of replay scripts. Run it again when one of those tables changes.

    fuzz/make-dictionaries.py
"""
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
FUZZ = ROOT / "fuzz"

# The ids of the blocks the documents, charts, tables and text lines are made of.
BLOCK_IDS = """
RIFF LIST WDOC FLOW PLST PIEC NLST TLST TStr Tabl Cell CelC CWid RHei CAlg Capt Dimt LisC
BAtr PAtr SAtr WAtr Algn Bull BulF Numb NumF Levl Frst Deco Font Face Name Fill OutL Posi Size
Type type data Colr colr Clrs DTLN Tx01 Tx02 Tx03 Tx04 Tx05 Tx06 Tx07 Tx09 TxCr TxLf CHRT
grtp rows cols labl legn hilo dser dmem serf horz simm bwdt b3dt shfx shfy tgrk tgrx tgy2 vy1f
vy2f xmnr xtic y1mn y1tc y2mn y2tc MF00 Mf00 ShPt DIBi DIBm PAHS
""".split()

REPLAY_WORDS = """
type key click doubleclick drag undo redo cut copy paste replace bold italic underline font size
Shift Ctrl Shift+ Ctrl+ Left Right Up Down Home End PageUp PageDown Backspace Delete Insert Enter Tab
Escape Space F1 F12 32767 100000 1000 #
""".split()


def quoted(data):
    text = ""
    for byte in data:
        char = chr(byte)
        if char in '"\\':
            text += "\\" + char
        elif 32 <= byte < 127:
            text += char
        else:
            text += "\\x%02X" % byte
    return '"' + text + '"'


def write(target, about, entries):
    lines = ["# " + about, "# Made by fuzz/make-dictionaries.py; do not edit."]
    seen = set()
    for entry in entries:
        if entry not in seen:
            seen.add(entry)
            lines.append(quoted(entry))
    (FUZZ / target / (target + ".dict")).write_text("\n".join(lines) + "\n")


def defines(header, prefix):
    text = (ROOT / header).read_text()
    return [int(value, 0) for value in re.findall(r"#define %s\w+ (0x[0-9A-Fa-f]+|\d+)\b" % prefix, text)]


def main():
    keywords = re.findall(r'^\{"((?:[^"\\]|\\.)*)", \d+\},$', (ROOT / "richtext/src/import/RtfKeywords.inc").read_text(), re.M)
    rtf = [b"{\\rtf1", b"{\\*", b"\\bin", b"\\'", b"}"]
    rtf += [b"\\" + word.replace("\\\\", "\\").encode() for word in keywords]
    write("fuzz_rtf_import", "RTF control words and group marks.", rtf)

    wmf = [struct.pack("<H", value) for value in defines("platform/gdi/include/win32/GdiMetafiles.h", "META_")]
    emf = [struct.pack("<I", value) for value in defines("platform/gdi/include/win32/GdiEnhMetafiles.h", "EMR_")]
    placeable = [struct.pack("<I", 0x9AC6CDD7), struct.pack("<I", 0x464D4520)]
    for target in ("fuzz_wmf", "fuzz_metafile_import", "fuzz_metafile_warp"):
        write(target, "Windows metafile record functions.", wmf)
    write("fuzz_metafile_files", "Metafile record types, the placeable key and the enhanced signature.",
          wmf + emf + placeable)
    write("fuzz_emf", "Enhanced metafile record types and the signature.", emf + placeable[1:])

    blocks = [word.encode() for word in BLOCK_IDS]
    for target in ("fuzz_chunkio", "fuzz_chunkio_write", "fuzz_richtext_flow", "fuzz_table_blocks",
                   "fuzz_chart", "fuzz_text_line"):
        write(target, "Block ids of the stored documents, charts, tables and text lines.", blocks)

    write("fuzz_replay_script", "Steps, keys and modifiers of replay scripts.",
          [word.encode() for word in REPLAY_WORDS])


if __name__ == "__main__":
    main()
