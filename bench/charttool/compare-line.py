#!/usr/bin/python3
"""charttool against gnuplot on line charts, whole process: 20 series over 500 categories drawn
flat with a sign at each value into a 1024 x 768 PNG (`charttool render --type line` against
gnuplot `with linespoints`), and model 6 fitted to every series (`charttool fit --curve 6`
against gnuplot's `fit` of the same points in the logical square).

usage: compare-line.py BUILD_DIR [RUNS]

The tables come from make-line-table.py. Each pair runs in turn RUNS times (11); prints the
medians of the children's CPU time (user and system) and wall time, and ours as a ratio of
gnuplot's. Pin it to one core for steadier figures.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import wholeprocess  # noqa: E402


def report(name, ours, theirs):
    (our_cpu, our_wall), (their_cpu, their_wall) = ours, theirs
    print("%-8s charttool CPU %.3f s  wall %.3f s" % (name, our_cpu, our_wall))
    print("%-8s gnuplot   CPU %.3f s  wall %.3f s" % (name, their_cpu, their_wall))
    print("%-8s ratio     CPU %.2f    wall %.2f" % (name, our_cpu / their_cpu, our_wall / their_wall))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    charttool = os.path.join(os.path.abspath(sys.argv[1]), "bin", "charttool")
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 11
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sys.executable, os.path.join(HERE, "make-line-table.py"), scratch], check=True)
        env = dict(os.environ, PRAVANE_REGISTRY_DIR=os.path.join(scratch, "registry"),
                   PRAVANE_WINDIR=os.path.join(scratch, "windows"), HOME=scratch)
        table = os.path.join(scratch, "lines.csv")
        render = [charttool, "render", "--type", "line", "--view", "50,0,0", "--data", table,
                  "--size", "1024x768", os.path.join(scratch, "ours.png")]
        report("render", *wholeprocess.medians_in_turn(
            render, ["gnuplot", os.path.join(scratch, "lines.gp")], runs, env))
        fit = [charttool, "fit", "--curve", "6", "--data", table]
        report("fit", *wholeprocess.medians_in_turn(
            fit, ["gnuplot", os.path.join(scratch, "fit.gp")], runs, env))


if __name__ == "__main__":
    main()
