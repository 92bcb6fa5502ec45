#!/usr/bin/env python3
"""Runs Velmora's benchmarks from a built tree and prints one report of tables.

Usage: bench_report.py BUILD_DIR [--against OTHER_BUILD_DIR]
(needs an X display for the GPU parts; scripts/bench.sh provides one with Xvfb)

With --against, the frame's passes and the real program's frame times are
measured for both builds in the same runs, one process of each in turn, and
each figure reads "other → this".

Everything timed on the graphics driver is wall clock with glFinish around each
step; medians over frames, and each GPU benchmark runs in two processes because
llvmpipe varies between processes more than within one.
"""
import argparse
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile

ARGUMENTS = argparse.ArgumentParser(description="Runs Velmora's benchmarks and prints one report.")
ARGUMENTS.add_argument("build", nargs="?", default="build")
ARGUMENTS.add_argument("--against", help="another build to measure the frame against, in the same runs")
OPTIONS = ARGUMENTS.parse_args()
BUILD = os.path.abspath(OPTIONS.build)
BENCH = os.path.join(BUILD, "bench")
BIN = os.path.join(BUILD, "bin")
# The builds compared, the other first: each measure runs one process of each in turn.
BUILDS = ([os.path.abspath(OPTIONS.against)] if OPTIONS.against else []) + [BUILD]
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


def pass_times(width, height, position):
    """Median per pass over FRAMES frames, once per process, for each build in
    BUILDS (their processes in turn): [(medians {pass: [ms]}, worst {pass: [ms]},
    renderer, the lit pass's fragments a pixel [n])]."""
    line = re.compile(r"^\s+(.+?)\s+median\s+([0-9.]+) ms\s+min\s+([0-9.]+)\s+max\s+([0-9.]+)")
    results = [({}, {}, "", []) for _ in BUILDS]
    for _ in range(PROCESSES):
        for build, (medians, worst, _, layers) in zip(BUILDS, results):
            out = run([os.path.join(build, "bench", "velmora_bench_passes"), str(width), str(height), str(FRAMES),
                       str(position)], cwd=os.path.join(build, "bin"))
            for match in map(line.match, out.splitlines()):
                if match:
                    medians.setdefault(match[1], []).append(float(match[2]))
                    worst.setdefault(match[1], []).append(float(match[4]))
            shaded = re.search(r"lit pass shades ([0-9.]+) fragments a pixel", out)
            if shaded:
                layers.append(float(shaded[1]))
            renderer = out.splitlines()[0].split(", ", 2)[-1]
    return [(medians, worst, renderer, layers) for medians, worst, _, layers in results]


def compared(values):
    """One figure per build in BUILDS, the other's first: "a → b"."""
    return " → ".join(values)


def floor_times(width, height, position):
    """The floor a frame is judged against, once per process: {"floor": [ms],
    "hidden": [ms of the lit quad behind itself], "quad": [its fragments a pixel]}."""
    found = {"floor": [], "hidden": [], "quad": []}
    patterns = {"floor": r"floor\s+([0-9.]+) ms", "hidden": r"hidden lit quad\s+median\s+([0-9.]+) ms",
                "quad": r"lit quad shades ([0-9.]+) fragments a pixel"}
    for _ in range(PROCESSES):
        out = run([os.path.join(BENCH, "velmora_bench_floor"), str(width), str(height), str(FRAMES), str(position)],
                  cwd=BIN)
        for key, pattern in patterns.items():
            match = re.search(pattern, out)
            if match:
                found[key].append(float(match[1]))
    return found


def middle(values):
    return sorted(values)[len(values) // 2]


def stage_copy(stage, song, settings_text, build=BUILD):
    """A run stage in `stage` with `build`'s program and shaders, this build's
    assets and `song` as the demo's song."""
    os.makedirs(os.path.join(stage, "bin"))
    shutil.copy2(os.path.join(build, "bin", "velmora"), os.path.join(stage, "bin"))
    shutil.copytree(os.path.join(build, "shader"), os.path.join(stage, "shader"))
    shutil.copytree(os.path.join(BUILD, "assets"), os.path.join(stage, "assets"),
                    ignore=shutil.ignore_patterns("Gumdrop-Ravik.mp3"))
    shutil.copy2(song, os.path.join(stage, "assets", "Gumdrop-Ravik.mp3"))
    with open(os.path.join(stage, "assets", "settings.ini"), "w", encoding="utf-8") as settings:
        settings.write(settings_text)


def real_frame_times(width, height, build=BUILD):
    """The real program's frame times, as Mesa's HUD records them, over a run
    of the 30 s real-time test song: (median, worst) in ms."""
    song = os.path.join(BUILD, "test-assets", "real-time-song.mp3")
    with tempfile.TemporaryDirectory() as stage, tempfile.TemporaryDirectory() as dump:
        stage_copy(stage, song, f"[window]\nwidth={width}\nheight={height}\n[camera]\nmode=auto\n", build)
        env = dict(os.environ, GALLIUM_HUD="frametime", GALLIUM_HUD_DUMP_DIR=dump, GALLIUM_HUD_PERIOD="0.25")
        result = subprocess.run(["./velmora"], cwd=os.path.join(stage, "bin"), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if result.returncode != 0:
            sys.exit(f"the demo ended with {result.returncode} while its frame times were recorded")
        with open(os.path.join(dump, "frametime_(ms)"), encoding="utf-8") as values:
            times = sorted(float(line.split()[-1]) for line in values if line.strip())
    return times[len(times) // 2], times[-1]


def benchmark_medians(binary):
    """The median of each Google Benchmark run, by name, with its time unit."""
    out = run([os.path.join(BENCH, binary), "--benchmark_format=json"])
    rows = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            rows[entry["run_name"]] = (entry["real_time"], entry["time_unit"])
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
        programs = re.search(r"build the particles' 2 programs.*median\s+([0-9.]+) ms", out)
        rows.setdefault("Build the particles' 2 shared programs (once a run)", []).append(float(programs[1]))
        spawn = re.search(r"spawn one system.*median\s+([0-9.]+) ms", out)
        rows.setdefault("Spawn one system into the pool (256 particles)", []).append(float(spawn[1]))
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
        stage_copy(stage, song, f"[window]\nwidth={width}\nheight={height}\n[camera]\nmode=auto\n")
        child = subprocess.Popen(["./velmora"], cwd=os.path.join(stage, "bin"),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"the demo ended with {child.returncode} while measuring its memory")
        return usage.ru_maxrss / 1024  # KiB to MiB


def main():
    sizes = [(1024, 768), (1980, 1080)]
    # The default moment has everything in the frame and the spot lights on;
    # daylight has the sun's shafts marching and the spot lights off.
    moments = [("spot lights on, 0.32", 0.32), ("daylight, 0.2", 0.2)]
    columns = [(size, moment) for moment in moments for size in sizes]
    measured = {column: pass_times(*column[0], column[1][1]) for column in columns}
    passes = {column: measured[column][-1] for column in columns}  # this build's
    floors = {column: floor_times(*column[0], column[1][1]) for column in columns}
    renderer = passes[columns[0]][2]
    print(f"Machine: {cpu_name()}, {os.cpu_count()} cores, {memory_gib():.0f} GiB, no GPU; "
          f"{renderer}; {platform.system()} {platform.release()}\n")

    print(f"Per pass, ms (median of {FRAMES} frames; range over {PROCESSES} processes)\n")
    print("| Pass | " + " | ".join(f"{w} × {h}, {label}" for (w, h), (label, _) in columns) + " |")
    print("|---|" + "---|" * len(columns))
    if OPTIONS.against:
        print(f"Each cell: {OPTIONS.against} → {OPTIONS.build}, measured in the same runs.\n")
    for name in passes[columns[0]][0]:
        print(f"| {name} | " + " | ".join(compared([spread(each[0].get(name, [0.0])) for each in measured[column]])
                                          for column in columns) + " |")
    print("| worst whole frame | " + " | ".join(compared([spread(each[1]["whole frame"]) for each in measured[column]])
                                              for column in columns) + " |")
    print("| floor (velmora_bench_floor) | " + " | ".join(spread(floors[column]["floor"]) for column in columns)
          + " |")
    ratios = []
    for column in columns:
        floor = middle(floors[column]["floor"])
        ratios.append(compared([f"{middle(each[0]['whole frame']) / floor:.2f}" for each in measured[column]]))
    print("| **frame / floor** | " + " | ".join(ratios) + " |")
    # This driver shades a fragment the depth test rejects as fully as one it
    # keeps (on a target with several samples a pixel): every layer the lit
    # pass draws over a pixel costs a lit quad, seen or not.
    if all(passes[column][3] and floors[column]["hidden"] and floors[column]["quad"] for column in columns):
        layers = {column: middle(passes[column][3]) / middle(floors[column]["quad"]) for column in columns}
        print("| lit pass: fragments shaded a pixel | "
              + " | ".join(f"{layers[column]:.2f}" for column in columns) + " |")
        print("| lit quad behind itself, every fragment rejected | "
              + " | ".join(spread(floors[column]["hidden"]) for column in columns) + " |")
        layered = {column: middle(floors[column]["floor"]) + (layers[column] - 1.0) * middle(floors[column]["hidden"])
                   for column in columns}
        print("| floor with the lit pass's layers | "
              + " | ".join(f"{layered[column]:.1f}" for column in columns) + " |")
        print("| **frame / floor with the layers** | "
              + " | ".join(f"{middle(passes[column][0]['whole frame']) / layered[column]:.2f}" for column in columns)
              + " |")

    print("\nThe real program, frame times as Mesa's HUD records them (30 s song, scripted camera)\n")
    print("| Window | median | worst |\n|---|---|---|")
    for width, height in sizes:
        runs = [real_frame_times(width, height, build) for build in BUILDS]
        print(f"| {width} × {height} | " + compared([f"{median_ms:.0f} ms" for median_ms, _ in runs]) + " | "
              + compared([f"{worst_ms:.0f} ms" for _, worst_ms in runs]) + " |")

    print("\nGame and particles\n")
    print("| Measure | Value |\n|---|---|")
    labels = {"BM_StepInTheOpen": "Simulation::step, ball in the open (median of 5 runs)",
              "BM_StepInTheBrickField": "Simulation::step, ball in the brick field (median of 5 runs)",
              "BM_ReplayTheWholeSong": "The game replayed over the whole 180 s song (median of 3 runs)"}
    for name, (value, unit) in benchmark_medians("velmora_bench_simulation").items():
        name = name.split("/")[0]
        print(f"| {labels.get(name, name)} | {value:.0f} {unit} |")
    for name, (value, unit) in benchmark_medians("velmora_bench_seek").items():
        target = int(name.split("/")[1]) / 1000
        print(f"| A seek to {target:.3f} of the 180 s song, GL work aside (median of 3 runs) | {value:.1f} {unit} |")
    print(f"| Simulation thread, share of one core | {logic_share():.1f} % |")
    for name, values in particles().items():
        print(f"| {name} | {spread(values)} ms |")

    print("\nPeak resident memory of the demo (short song, whole show)\n")
    print("| Window | Peak |\n|---|---|")
    for width, height in [(320, 240)] + sizes:
        print(f"| {width} × {height} | {peak_memory(width, height):.0f} MiB |")


if __name__ == "__main__":
    main()
