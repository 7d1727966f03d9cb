#!/usr/bin/env python3
"""Two builds of Quellin side by side on the realistic mix, in the same sitting:

 1. the engine: its time over the one-pass copy in the same iterations (engine_bench's
    copy_ratio, median of the rounds), on the realistic pages of 8 and 64 MB and on 8 MB of
    realistic VBScript;
 2. instructions of the whole tool, quellin-cli --no-stamp over 4 MB of realistic pages
    (valgrind --tool=callgrind), one run each;
 3. quellin-cli FILE > /dev/null against the one-pass program (onepass < FILE > /dev/null) on
    the 64 MB realistic pages, whole processes, the three in turn, ratios pair by pair;
 4. quellin-cli --check over 6,000 small realistic pages against cat of the same files.

usage: bench/compare_builds.py OLD_BUILD NEW_BUILD [DATA_DIR] [--rounds N]

Each build folder holds cli/quellin-cli and bench/engine_bench, built optimised. The inputs
are written into DATA_DIR (default /tmp/quellin-bench) by NEW_BUILD/bench/realistic_mix.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ONEPASS_SOURCE = os.path.join(HERE, "..", "..", "shared", "tools", "onepass.c")


def inputs(new_build, data):
    """The realistic files, and folders that give them under the names typical-N.asp: builds
    from before the realistic mix read only those, so every build runs its case of them."""
    if not os.path.exists(os.path.join(data, "realistic-pages")):
        subprocess.run([os.path.join(new_build, "bench", "realistic_mix"), "write", data], check=True)
    folders = {}
    for kind, files in (("asp", {"typical-8.asp": "realistic-8.asp", "typical-64.asp": "realistic-64.asp"}),
                        ("vbs", {"typical-8.asp": "realistic-8.vbs"})):
        folder = os.path.join(data, "as-typical-" + kind)
        os.makedirs(folder, exist_ok=True)
        for alias, target in files.items():
            link = os.path.join(folder, alias)
            if not os.path.lexists(link):
                os.symlink(os.path.join("..", target), link)
        folders[kind] = folder
    return folders


def engine_ratios(build, folder, sizes):
    """copy_ratio of each realistic size, median of the repetitions."""
    result = subprocess.run(
        [os.path.join(build, "bench", "engine_bench"),
         "--benchmark_filter=^BM_(Typical|Repetitive)/(%s)$" % "|".join(sizes),
         "--benchmark_min_time=0.5", "--benchmark_repetitions=3", "--benchmark_format=json"],
        env=dict(os.environ, QUELLIN_BENCH_DATA=folder), capture_output=True, text=True, check=True)
    ratios = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("run_type") == "iteration" and not run.get("error_occurred"):
            size = run["name"].split("/")[1]
            ratios.setdefault(size, []).append(run["copy_ratio"])
    return {size: statistics.median(values) for size, values in ratios.items()}


def instructions(build, data):
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
         os.path.join(build, "cli", "quellin-cli"), "--no-stamp", os.path.join(data, "realistic-4.asp")],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    found = re.search(r"Collected : (\d+)", result.stderr)
    return int(found.group(1)) if found else None


def seconds(command, stdin=None):
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as source, \
            open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(command, stdin=source, stdout=sink, stderr=sink, check=False)
        return time.perf_counter() - start


def onepass():
    program = "/tmp/quellin-onepass"
    if not os.path.exists(program):
        subprocess.run(["cc", "-O2", ONEPASS_SOURCE, "-o", program], check=True)
    return program


def paired(commands, rounds):
    """Each command's median wall time and its median ratio, pair by pair, to the last one."""
    times = {name: [] for name in commands}
    for round_number in range(rounds + 1):
        taken = {name: seconds(*command) for name, command in commands.items()}
        if round_number == 0:
            continue  # warm-up
        for name, value in taken.items():
            times[name].append(value)
    base = list(commands)[-1]
    return {name: (statistics.median(values),
                   statistics.median(v / b for v, b in zip(values, times[base])))
            for name, values in times.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("data", nargs="?", default="/tmp/quellin-bench")
    parser.add_argument("--rounds", type=int, default=3, help="engine rounds; whole processes run 7 times as many pairs")
    arguments = parser.parse_args()
    builds = {"old": arguments.old, "new": arguments.new}
    folders = inputs(arguments.new, arguments.data)
    sizes = {"asp": ("8", "64"), "vbs": ("8",)}

    print("== engine over the one-pass copy (copy_ratio), median of %d rounds, builds in turn" % arguments.rounds)
    ratios = {(name, kind): [] for name in builds for kind in folders}
    for _ in range(arguments.rounds):
        for kind, folder in folders.items():
            for name, build in builds.items():
                ratios[(name, kind)].append(engine_ratios(build, folder, sizes[kind]))
    for kind in folders:
        for size in sizes[kind]:
            row = {name: statistics.median(r[size] for r in ratios[(name, kind)]) for name in builds}
            print("realistic %s %2s MB   old %.3f   new %.3f   new/old %.3f" %
                  (kind, size, row["old"], row["new"], row["new"] / row["old"]))

    if shutil.which("valgrind"):
        print("== instructions, quellin-cli --no-stamp realistic-4.asp (callgrind)")
        counts = {name: instructions(build, arguments.data) for name, build in builds.items()}
        print("old %d   new %d   new/old %.3f" % (counts["old"], counts["new"], counts["new"] / counts["old"]))
    else:
        print("== instructions: valgrind is not installed, skipped")

    rounds = 7 * arguments.rounds
    page = os.path.join(arguments.data, "realistic-64.asp")
    print("== whole process on realistic-64.asp, output to /dev/null, %d rounds in turn" % rounds)
    commands = {name: ([os.path.join(build, "cli", "quellin-cli"), page],) for name, build in builds.items()}
    commands["onepass"] = ([onepass()], page)
    for name, (wall, ratio) in paired(commands, rounds).items():
        print("%-8s %.3f s   %.3f x onepass" % (name, wall, ratio))

    pages = os.path.join(arguments.data, "realistic-pages")
    files = sorted(os.path.join(root, f) for root, _, names in os.walk(pages) for f in names)
    print("== --check over %d small realistic pages, %d rounds in turn" % (len(files), rounds))
    commands = {name: ([os.path.join(build, "cli", "quellin-cli"), "--check", pages],) for name, build in builds.items()}
    commands["cat"] = (["cat"] + files,)
    for name, (wall, ratio) in paired(commands, rounds).items():
        print("%-8s %.3f s   %.3f x cat" % (name, wall, ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
