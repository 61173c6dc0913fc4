#!/usr/bin/python3
"""imagetool scan against scanimage, whole process: a 200 x 200 mm colour page ("Color pattern")
at 300 dpi from SANE's test device, through the source manager and the SANE source into a BMP,
and with scanimage into a PNM.

usage: compare-scan.py BUILD_DIR [RUNS]

Both run under a private SANE configuration that loads the test backend alone, in turn RUNS
times (11); prints the medians of the children's CPU time (user and system) and wall time, and
ours as a ratio of scanimage's.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import wholeprocess  # noqa: E402

SANE_INI = "[test:0]\ntest-picture=Color pattern\nbr-x=200\nbr-y=200\n"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 11
    with tempfile.TemporaryDirectory() as scratch:
        # A Windows folder with the manager and the SANE source only.
        windows = os.path.join(scratch, "windows")
        os.makedirs(os.path.join(windows, "twain_32"))
        os.symlink(os.path.join(build, "windows", "libTWAIN_32.so"), os.path.join(windows, "libTWAIN_32.so"))
        os.symlink(os.path.join(build, "windows", "twain_32", "sane.ds"),
                   os.path.join(windows, "twain_32", "sane.ds"))
        with open(os.path.join(windows, "twain_32", "sane.ini"), "w") as ini:
            ini.write(SANE_INI)
        sane = os.path.join(scratch, "sane.d")
        os.makedirs(sane)
        with open(os.path.join(sane, "dll.conf"), "w") as conf:
            conf.write("test\n")
        env = dict(os.environ, PRAVANE_WINDIR=windows, SANE_CONFIG_DIR=sane,
                   PRAVANE_REGISTRY_DIR=os.path.join(scratch, "registry"), HOME=scratch)
        ours = [os.path.join(build, "bin", "imagetool"), "scan", "--source", "test:0 frontend-tester",
                "--pixel-type", "rgb", "--resolution", "300", os.path.join(scratch, "page.bmp")]
        theirs = ["scanimage", "-d", "test:0", "--mode", "Color", "--depth", "8", "--resolution", "300",
                  "--test-picture", "Color pattern", "-x", "200", "-y", "200", "--format=pnm",
                  "-o", os.path.join(scratch, "page.pnm")]
        (our_cpu, our_wall), (their_cpu, their_wall) = wholeprocess.medians_in_turn(ours, theirs, runs, env)
    print("imagetool scan    CPU %.3f s  wall %.3f s" % (our_cpu, our_wall))
    print("scanimage         CPU %.3f s  wall %.3f s" % (their_cpu, their_wall))
    print("ratio             CPU %.2f    wall %.2f" % (our_cpu / their_cpu, our_wall / their_wall))


if __name__ == "__main__":
    main()
