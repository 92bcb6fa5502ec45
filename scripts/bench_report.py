#!/usr/bin/env python3
"""Runs Velmora's benchmarks from a built tree and prints one report of tables.

Usage: bench_report.py BUILD_DIR   (needs an X display for the GPU parts;
scripts/bench.sh provides one with Xvfb)

Everything timed on the graphics driver is wall clock with glFinish around each
step; medians over frames, and each GPU benchmark runs in two processes because
llvmpipe varies between processes more than within one.
"""
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
BENCH = os.path.join(BUILD, "bench")
BIN = os.path.join(BUILD, "bin")
PROCESSES = 2
FRAMES = 15


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def cpu_name():
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown CPU"


def memory_gib():
    with open("/proc/meminfo", encoding="utf-8") as info:
        kib = int(info.readline().split()[1])
    return kib / 1024 / 1024


def spread(values):
    low, high = f"{min(values):.1f}", f"{max(values):.1f}"
    return low if low == high else f"{low}–{high}"


def pass_times(width, height):
    """Median per pass over FRAMES frames, once per process: {pass: [medians]}."""
    line = re.compile(r"^\s+(.+?)\s+median\s+([0-9.]+) ms\s+min\s+([0-9.]+)\s+max\s+([0-9.]+)")
    medians, worst, renderer = {}, {}, ""
    for _ in range(PROCESSES):
        out = run([os.path.join(BENCH, "velmora_bench_passes"), str(width), str(height), str(FRAMES)], cwd=BIN)
        renderer = out.splitlines()[0].split(", ", 2)[-1]
        for match in map(line.match, out.splitlines()):
            if match:
                medians.setdefault(match[1], []).append(float(match[2]))
                worst.setdefault(match[1], []).append(float(match[4]))
    return medians, worst, renderer


def simulation_step():
    out = run([os.path.join(BENCH, "velmora_bench_simulation"), "--benchmark_format=json"])
    rows = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            rows[entry["run_name"]] = entry["real_time"]
    return rows


def logic_share():
    out = run([os.path.join(BENCH, "velmora_logic_cpu_share")])
    return float(re.search(r"([0-9.]+) % of one core", out)[1])


def particles():
    results = []
    for _ in range(PROCESSES):
        results.append(run([os.path.join(BENCH, "velmora_bench_particles")], cwd=BIN))
    rows = {}
    for out in results:
        build = re.search(r"build one system.*median\s+([0-9.]+) ms", out)
        rows.setdefault("Build one system (2 programs, 256 particles)", []).append(float(build[1]))
        for live, update, draw in re.findall(r"(\d+) live fountains.*update\s+([0-9.]+) ms, draw\s+([0-9.]+)", out):
            noun = "fountain" if live == "1" else "fountains"
            rows.setdefault(f"Update {live} live {noun} (1024 particles each)", []).append(float(update))
            rows.setdefault(f"Draw {live} live {noun}", []).append(float(draw))
        heavy = re.search(r"heavy late frame.*median\s+([0-9.]+) ms, worst\s+([0-9.]+)", out)
        rows.setdefault("Heavy late frame: 12 new systems + ~40 live (median)", []).append(float(heavy[1]))
        rows.setdefault("Heavy late frame (worst)", []).append(float(heavy[2]))
    return rows


def peak_memory(width, height):
    """Peak resident memory of the real program playing the short test song."""
    song = os.path.join(BUILD, "test-assets", "short-song.mp3")
    with tempfile.TemporaryDirectory() as stage:
        os.makedirs(os.path.join(stage, "bin"))
        shutil.copy2(os.path.join(BIN, "velmora"), os.path.join(stage, "bin"))
        shutil.copytree(os.path.join(BUILD, "shader"), os.path.join(stage, "shader"))
        shutil.copytree(os.path.join(BUILD, "assets"), os.path.join(stage, "assets"),
                        ignore=shutil.ignore_patterns("Gumdrop-Ravik.mp3"))
        shutil.copy2(song, os.path.join(stage, "assets", "Gumdrop-Ravik.mp3"))
        with open(os.path.join(stage, "assets", "settings.ini"), "w", encoding="utf-8") as settings:
            settings.write(f"[window]\nwidth={width}\nheight={height}\n[camera]\nmode=auto\n")
        child = subprocess.Popen(["./velmora"], cwd=os.path.join(stage, "bin"),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"the demo ended with {child.returncode} while measuring its memory")
        return usage.ru_maxrss / 1024  # KiB to MiB


def main():
    sizes = [(1024, 768), (1980, 1080)]
    passes = {size: pass_times(*size) for size in sizes}
    renderer = passes[sizes[0]][2]
    print(f"Machine: {cpu_name()}, {os.cpu_count()} cores, {memory_gib():.0f} GiB, no GPU; "
          f"{renderer}; {platform.system()} {platform.release()}\n")

    print(f"Per pass, ms (median of {FRAMES} frames; range over {PROCESSES} processes)\n")
    print("| Pass | " + " | ".join(f"{w} × {h}" for w, h in sizes) + " |")
    print("|---|" + "---|" * len(sizes))
    for name in passes[sizes[0]][0]:
        print(f"| {name} | " + " | ".join(spread(passes[size][0][name]) for size in sizes) + " |")
    print("| worst whole frame | " + " | ".join(spread(passes[size][1]["whole frame"]) for size in sizes) + " |")

    print("\nGame and particles\n")
    print("| Measure | Value |\n|---|---|")
    for name, nanoseconds in simulation_step().items():
        name = name.split("/")[0]
        label = name.replace("BM_StepInTheOpen", "Simulation::step, ball in the open") \
                    .replace("BM_StepInTheBrickField", "Simulation::step, ball in the brick field")
        print(f"| {label} (median of 5 runs) | {nanoseconds:.0f} ns |")
    print(f"| Simulation thread, share of one core | {logic_share():.1f} % |")
    for name, values in particles().items():
        print(f"| {name} | {spread(values)} ms |")

    print("\nPeak resident memory of the demo (short song, whole show)\n")
    print("| Window | Peak |\n|---|---|")
    for width, height in [(320, 240)] + sizes:
        print(f"| {width} × {height} | {peak_memory(width, height):.0f} MiB |")


if __name__ == "__main__":
    main()
