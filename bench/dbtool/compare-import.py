#!/usr/bin/env python3
"""dbtool import against mdb-schema on the same 200-table Jet file, whole process, taken in
turn; prints the median of each, their ratio, and how much of dbtool's time its start-up alone
(loading the component libraries, measured as `dbtool --help`) takes.

    bench/dbtool/compare-import.py BUILD_DIR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WRITER = os.path.join(HERE, "..", "..", "forms", "tests", "jet", "jetwriter.py")


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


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
            ours.append(timed([dbtool, "import", database, "--library", library]))
            theirs.append(timed(["mdb-schema", database]))
            start_up.append(timed([dbtool, "--help"]))
    ours_median, theirs_median = statistics.median(ours), statistics.median(theirs)
    print("dbtool import  %.3f s" % ours_median)
    print("mdb-schema     %.3f s" % theirs_median)
    print("ratio          %.2f" % (ours_median / theirs_median))
    print("of which dbtool's start-up alone (--help) %.3f s" % statistics.median(start_up))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
