#!/usr/bin/env python3
"""Checks tools/check-include-cycles.py on small made-up components."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent / "check-include-cycles.py"


def run_check(files):
    """Writes `files` (path -> text) into a fresh component and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludeCyclesTest(unittest.TestCase):
    def test_layers_pass_and_a_cycle_fails_however_the_header_is_named(self):
        cases = [
            # (what, files, cycle expected)
            ("downward only", {
                "src/low/Low.h": "", "src/low/Low.cpp": '#include "Low.h"\n',
                "src/high/High.cpp": '#include "Low.h"\n'}, False),
            ("bare names of private headers", {
                "src/low/Low.h": "", "src/low/Low.cpp": '#include "High.h"\n',
                "src/high/High.h": "", "src/high/High.cpp": '#include "Low.h"\n'}, True),
            ("paths under src/", {
                "src/low/Low.h": "", "src/low/Low.cpp": '#include "high/High.h"\n',
                "src/high/High.h": "", "src/high/High.cpp": '#include "low/Low.h"\n'}, True),
            ("a public header counts for its source's folder", {
                "include/lib/Low.h": "", "src/low/Low.cpp": '#include <lib/High.h>\n',
                "include/lib/High.h": "", "src/high/High.cpp": "#include <lib/Low.h>\n"}, True),
        ]
        for what, files, cycle in cases:
            with self.subTest(what):
                code, out = run_check(files)
                self.assertEqual(code, 1 if cycle else 0, out)
                self.assertEqual("cycle: " in out, cycle, out)


if __name__ == "__main__":
    unittest.main()
