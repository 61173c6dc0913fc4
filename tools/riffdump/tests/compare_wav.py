#!/usr/bin/env python3
"""Writes sound files with Python's wave module and checks that riffdump prints the same tree
as the independent walker. Usage: compare_wav.py RIFFDUMP"""
import os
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


def main():
    riffdump = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for index, (channels, width, frames) in enumerate(SOUNDS):
            path = os.path.join(folder, "sound%d.wav" % index)
            write_wav(path, channels, width, frames)
            got = subprocess.run([riffdump, path], capture_output=True, text=True, check=True).stdout
            want = subprocess.run([sys.executable, os.path.join(HERE, "riffwalk.py"), path],
                                  capture_output=True, text=True, check=True).stdout
            if got != want or "data" not in got:
                failures += 1
                print("%s differs:\nriffdump:\n%swalker:\n%s" % (path, got, want))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
