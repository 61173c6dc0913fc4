"""Whole-process timing for the comparisons in bench/: each command is run to its end, ours and
theirs in turn, and the medians of the children's CPU time (user and system) and wall time are
kept, so that a drift of the machine's speed touches both sides alike."""
import os
import resource
import statistics
import subprocess
import time


def measure(command, env=None):
    """The child's CPU seconds and the wall seconds of one run; fails when the command fails."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=env if env is not None else os.environ)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


def medians_in_turn(ours, theirs, runs, env=None):
    """((our CPU, our wall), (their CPU, their wall)): medians of RUNS runs taken in turn."""
    samples = {"ours": [], "theirs": []}
    for _ in range(runs):
        samples["ours"].append(measure(ours, env))
        samples["theirs"].append(measure(theirs, env))
    return tuple((statistics.median(c for c, _ in samples[side]),
                  statistics.median(w for _, w in samples[side])) for side in ("ours", "theirs"))
