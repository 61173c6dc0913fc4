#!/usr/bin/env python3
"""Checks that riffdump prints the same tree as the independent walker, on sound files that
Python's wave module writes, on ids of bytes that are shown as \\xNN and, when BLOCKSAMPLE is
given, on its nested sample document.
Usage: compare_tree.py RIFFDUMP [BLOCKSAMPLE]"""
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))

# (channels, sample width, frames): an odd byte count makes the data block carry a pad byte.
SOUNDS = [(2, 2, 1000), (1, 1, 333), (1, 1, 0)]


def write_wav(path, channels, width, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(8000)
        w.writeframes(bytes((i * 7) & 0xFF for i in range(frames * channels * width)))


def differs(riffdump, path, must_hold):
    got = subprocess.run([riffdump, path], capture_output=True, text=True, check=True).stdout
    want = subprocess.run([sys.executable, os.path.join(HERE, "riffwalk.py"), path],
                          capture_output=True, text=True, check=True).stdout
    if got == want and must_hold in got:
        return False
    print("%s differs:\nriffdump:\n%swalker:\n%s" % (path, got, want))
    return True


def main():
    riffdump = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for index, (channels, width, frames) in enumerate(SOUNDS):
            path = os.path.join(folder, "sound%d.wav" % index)
            write_wav(path, channels, width, frames)
            failures += differs(riffdump, path, "data")
        # Ids holding a control byte, a backslash and a byte past ASCII, which are shown as \xNN.
        path = os.path.join(folder, "odd-ids.riff")
        with open(path, "wb") as f:
            f.write(b"RIFF" + struct.pack("<I", 14) + b"T\x01\\\xe9"
                    + b"\x1bab\\" + struct.pack("<I", 2) + b"hi")
        failures += differs(riffdump, path, "RIFF T\\x01\\x5C\\xE9 size 14 offset 8\n  \\x1Bab\\x5C size 2")
        if len(sys.argv) > 2:
            path = os.path.join(folder, "sample.riff")
            subprocess.run([sys.argv[2], path], capture_output=True, check=True)
            failures += differs(riffdump, path, "      Text")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
