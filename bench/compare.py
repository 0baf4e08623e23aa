#!/usr/bin/env python3
"""Times several commands on the same input in one run and compares them.

    compare.py RUNS NAME=COMMAND [NAME=COMMAND ...]

Each command runs through /usr/bin/time -v; the commands alternate, each
runs RUNS times after one warm-up run, and the median wall time, the ratio
to the first command, the peak resident memory and the median CPU time
(user and system) are printed.  Output of
the commands goes to /dev/null.  The machine is shared: ratios of
alternating runs are what to quote, not the absolute times.
"""
import statistics
import subprocess
import sys
import tempfile


def timed(command):
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-v", "-o", report.name, "sh", "-c", command],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = peak = cpu = 0.0
        for line in report.read().splitlines():
            line = line.strip()
            if line.startswith("User time (seconds)") or line.startswith("System time (seconds)"):
                cpu += float(line.rsplit(" ", 1)[1])
            elif line.startswith("Elapsed (wall clock) time"):
                clock = line.rsplit(" ", 1)[1].split(":")
                seconds = sum(float(x) * 60 ** i for i, x in enumerate(reversed(clock)))
            elif line.startswith("Maximum resident set size"):
                peak = int(line.rsplit(" ", 1)[1]) / 1024
        return seconds, peak, cpu


def main():
    runs = int(sys.argv[1])
    tools = [arg.split("=", 1) for arg in sys.argv[2:]]
    for _, command in tools:
        timed(command)
    times = {name: [] for name, _ in tools}
    cpus = {name: [] for name, _ in tools}
    peaks = {name: 0.0 for name, _ in tools}
    for _ in range(runs):
        for name, command in tools:
            seconds, peak, cpu = timed(command)
            times[name].append(seconds)
            cpus[name].append(cpu)
            peaks[name] = max(peaks[name], peak)
    base = statistics.median(times[tools[0][0]])
    print(f"{'tool':14} {'median s':>9} {'ratio':>7} {'peak MB':>8} {'cpu s':>7}")
    for name, _ in tools:
        m = statistics.median(times[name])
        print(f"{name:14} {m:9.3f} {m / base if base else 0:7.2f} {peaks[name]:8.1f} "
              f"{statistics.median(cpus[name]):7.3f}")


if __name__ == "__main__":
    main()
