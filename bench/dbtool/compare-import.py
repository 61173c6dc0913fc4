#!/usr/bin/env python3
"""dbtool import against mdb-schema on the same 200-table Jet file, whole process, taken in
turn; prints the medians of each (CPU of the process and its children, and wall time), their
ratios, and what dbtool's start-up alone (loading its libraries, measured as `dbtool --help`)
takes.

    bench/dbtool/compare-import.py BUILD_DIR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WRITER = os.path.join(HERE, "..", "..", "forms", "tests", "jet", "jetwriter.py")
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from wholeprocess import measure  # noqa: E402


def medians(samples):
    return (statistics.median(cpu for cpu, _ in samples), statistics.median(wall for _, wall in samples))


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    dbtool = os.path.join(argv[1], "bin", "dbtool")
    runs = int(argv[2]) if len(argv) == 3 else 11
    with tempfile.TemporaryDirectory() as scratch:
        database = os.path.join(scratch, "many200.mdb")
        subprocess.run([sys.executable, WRITER, "many", "200", database], check=True)
        ours, theirs, start_up = [], [], []
        for run in range(runs):
            library = os.path.join(scratch, "lib%d" % run)
            ours.append(measure([dbtool, "import", database, "--library", library]))
            theirs.append(measure(["mdb-schema", database]))
            start_up.append(measure([dbtool, "--help"]))
    (our_cpu, our_wall), (their_cpu, their_wall) = medians(ours), medians(theirs)
    start_cpu, start_wall = medians(start_up)
    print("               CPU        wall")
    print("dbtool import  %.4f s   %.4f s" % (our_cpu, our_wall))
    print("mdb-schema     %.4f s   %.4f s" % (their_cpu, their_wall))
    print("ratio          %.2f       %.2f" % (our_cpu / their_cpu, our_wall / their_wall))
    print("dbtool --help  %.4f s   %.4f s (start-up alone)" % (start_cpu, start_wall))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
