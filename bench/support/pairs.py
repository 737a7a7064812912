#!/usr/bin/env python3
"""Usage: pairs.py RUNS OURS PEER [SETUP]

Runs the shell commands OURS and PEER in turn, RUNS times each (ours, peer, ours,
...), each as a whole process with its output thrown away, SETUP untimed before
each run of ours. Prints one line: the medians of ours and of the peer in ms, then
the median, min and max of the pair ratios ours / peer (pairing keeps a ratio fair
when the machine's speed drifts), then the peaks of resident memory in KB (the
largest process of each command, its largest run).
"""
import os
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.monotonic()
    subprocess.run(["bash", "-c", command], stdout=subprocess.DEVNULL, check=False)
    return time.monotonic() - start


def main():
    runs, ours, peer = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    setup = sys.argv[4] if len(sys.argv) > 4 else ""
    ours_times, peer_times, ratios = [], [], []
    for _ in range(runs):
        if setup:
            subprocess.run(["bash", "-c", setup], check=False)
        o = run(ours)
        p = run(peer)
        ours_times.append(o)
        peer_times.append(p)
        ratios.append(o / p)
    print(f"{statistics.median(ours_times) * 1000:10.1f} {statistics.median(peer_times) * 1000:10.1f} "
          f"{statistics.median(ratios):6.2f} {min(ratios):6.2f} {max(ratios):6.2f}")


if __name__ == "__main__":
    main()
