"""Turns the raw figures of one bench/run.sh into the data of the benchmark page (demo.json,
which bench/page.py makes the page's first sections of): the machine and its load, the goals and
what dominates, and the tables of start-up, frame cost and memory, each figure the minimum,
median and maximum over the runs, every ratio taken within one run. Plain Python 3.
Usage: demo_figures.py SCRATCH-FOLDER PAGE-FOLDER"""

import os
import statistics
import sys

from page import write_figures
from stamps import demo_phases, first_drawn, first_lit, frame_times_s, read_stamps

STARTUP_GOAL = 1.3     # the demo's first scene frame, as a multiple of the bare window's
FRAME_COST_GOAL = 3.0  # a scene's mean frame time, as a multiple of a flat fill's
MEMORY_GOAL_MB = 10.0  # steady memory above the bare window, beyond the decoded track
PEAK_GOAL_MB = 5.0     # the demo's peak memory above its steady memory: the track held once
ONE_SEARCHLIGHT = "beam3-one-searchlight"  # the second scene with one searchlight of its seven
EMPTY_CACHE = "empty-shader-cache"  # the start-up steps with Mesa's shader cache empty
# The start-up steps in the demo's order, the whole start-up last; and the frames after it.
STEPS = ["window_s", "sound_device_s", "track_load_s", "track_play_s", "first_scene_load_s",
         "second_scene_load_s", "first_frame_s", "startup_s"]
FRAMES = ["next_frame_s", "second_scene_first_frame_s", "second_scene_next_frame_s"]


# --- Figures over runs -------------------------------------------------------------------------

def spread(values):
    values = [v for v in values if v is not None]
    return (min(values), statistics.median(values), max(values)) if values else None


def median(values):
    s = spread(values)
    return s[1] if s else None


def cell(values):
    """[min, median, max], or the one value of a single run; None where nothing was measured."""
    s = spread(values)
    if s is None:
        return None
    return s[1] if len([v for v in values if v is not None]) == 1 else list(s)


def ratios(numerators, denominators):
    return [n / d if n is not None and d else None for n, d in zip(numerators, denominators)]


# --- Reading the scratch folder ----------------------------------------------------------------

def read_pairs(path, separator=None):
    pairs = {}
    with open(path) as lines:
        for line in lines:
            if line.strip():
                key, value = line.rstrip("\n").split(separator, 1)
                pairs[key] = value.strip()
    return pairs


def as_number(text):
    try:
        return float(text)
    except ValueError:
        return text


class Figures:
    """Everything one run of the benchmark measured, read from its scratch folder."""

    def __init__(self, scratch):
        self.machine = read_pairs(os.path.join(scratch, "machine.txt"), "\t")
        self.runs = int(self.machine["runs"])
        run_numbers = range(1, self.runs + 1)

        def stamps(name):
            path = os.path.join(scratch, "stamps", f"{name}.txt")
            return read_stamps(path) if os.path.exists(path) else None

        self.bare = [stamps(f"bare-{run}") for run in run_numbers]
        self.demo = [stamps(f"demo-{run}") for run in run_numbers]
        self.long = [stamps(f"demo-ten-minutes-{run}") for run in run_numbers]
        self.whole_run = stamps("whole-run")
        # Seconds from Escape to the end of the demo's process, per run.
        quit_path = os.path.join(scratch, "quit.txt")
        quits = dict(line.split() for line in open(quit_path)) if os.path.exists(quit_path) else {}
        self.quit_s = [float(quits[f"demo-{run}"]) if f"demo-{run}" in quits else None for run in run_numbers]

        self.frame_cost = []
        with open(os.path.join(scratch, "frame-cost.txt")) as lines:
            for line in lines:
                fields = dict(field.split("=", 1) for field in line.split())
                self.frame_cost.append({k: as_number(v) for k, v in fields.items()})

        # Peak and steady resident memory in MB; the kernel counts in kB of 1024 bytes.
        self.memory = {}
        with open(os.path.join(scratch, "memory.txt")) as lines:
            for line in lines:
                name, peak_kb, resident_kb = line.split()
                self.memory[name] = (int(peak_kb) * 1024 / 1e6, int(resident_kb) * 1024 / 1e6)
        self.memory_names = lambda prefix: [f"{prefix}-{run}" for run in run_numbers]

        self.steps = {variant: [{k: float(v) for k, v in read_pairs(
            os.path.join(scratch, "steps", f"{variant}-{run}.txt")).items()} for run in run_numbers]
            for variant in ["as-shipped", EMPTY_CACHE]}
        # bench/mp3_decode, where the build has it: the track decoded on one thread and on two.
        decode_paths = [os.path.join(scratch, "steps", f"mp3-decode-{run}.txt") for run in run_numbers]
        self.decoding = [{k: float(v) for k, v in read_pairs(path).items()} for path in decode_paths
                         if os.path.exists(path)]

    def step(self, name, variant="as-shipped"):
        return [run[name] for run in self.steps[variant]]

    def track_s(self, variant="as-shipped"):
        return [run["track_load_s"] for run in self.steps[variant]]

    def decode(self, name):
        return [run[name] for run in self.decoding]

    def peak_mb(self, prefix):
        return [self.memory[name][0] if name in self.memory else None for name in self.memory_names(prefix)]

    def steady_mb(self, prefix):
        return [self.memory[name][1] if name in self.memory else None for name in self.memory_names(prefix)]

    def mean_ratios(self, scene, size):
        return [r["mean_ratio"] for r in self.frame_cost if r["scene"] == scene and r["size"] == size]

    def scene_sizes(self):
        """(scene, size) in the order measured, the scratch variant last."""
        keys = []
        for r in self.frame_cost:
            if (r["scene"], r["size"]) not in keys:
                keys.append((r["scene"], r["size"]))
        return sorted(keys, key=lambda key: key[0] == ONE_SEARCHLIGHT)


def presented(runs, pick, cpu=False):
    """Seconds from launch to the swap that pick finds in each run's stamps, or the program's
    CPU time by then."""
    swaps = [pick(stamps) if stamps else None for stamps in runs]
    return [(swap.cpu_s if cpu else swap.presented_s) if swap else None for swap in swaps]


def first_swap(stamps):
    return stamps[0]


# --- The figures -------------------------------------------------------------------------------

def machine(f):
    m = f.machine
    return {"cpu": m["cpu"], "cores": int(m["cores"]), "memory_gb": int(m["memory_kb"]) * 1024 / 1e9,
            "system": m["system"], "renderer": m.get("renderer", "unknown"),
            "gl_version": m.get("gl_version", "unknown"), "mesa_package": m["mesa_package"],
            "raylib": m.get("raylib", "unknown"), "screen": m["screen"], "frame_cost_screen": m["frame_cost_screen"],
            "sound_khz": int(m["sound_rate"]) / 1000, "track_khz": int(m["track_rate"]) / 1000,
            "load_start": m["load_start"], "load_end": m["load_end"], "moments": int(m["moments"]),
            "steady_after_s": float(m["steady_after_s"]), "track_length_s": float(m["track_length_s"])}


def startup(f, bare_drawn, demo_drawn):
    ratio = median(ratios(demo_drawn, bare_drawn))
    bare_s, demo_s = median(bare_drawn), median(demo_drawn)
    track = median(f.track_s())
    shaders = median(f.step("first_scene_load_s")) + median(f.step("second_scene_load_s"))
    first, following = median(f.step("first_frame_s")), median(f.step("next_frame_s"))
    sound = median(f.step("sound_device_s"))
    totals = f.step("startup_s")
    parts = {"the track": track, "compiling the scenes": shaders, "the sound device": sound,
             "the first frame's extra cost": first - following}
    return {"ratio": ratio, "demo_s": demo_s, "bare_s": bare_s,
            "cpu_ratio": median(ratios(presented(f.demo, first_drawn, cpu=True),
                                       presented(f.bare, first_drawn, cpu=True))),
            "track_s": track, "shaders_s": shaders, "sound_s": sound, "first_frame_s": first,
            "next_frame_s": following, "largest": max(parts, key=parts.get),
            "track_share": median(ratios(f.track_s(), totals)) * 100,
            "shader_share": median(ratios([a + b for a, b in zip(f.step("first_scene_load_s"),
                                                                 f.step("second_scene_load_s"))], totals)) * 100,
            "cold_shaders_s": median(f.step("first_scene_load_s", EMPTY_CACHE))
            + median(f.step("second_scene_load_s", EMPTY_CACHE)),
            "cold_first_frame_s": median(f.step("first_frame_s", EMPTY_CACHE)),
            "cold_total_s": median(f.step("startup_s", EMPTY_CACHE)), "total_s": median(totals),
            "spare": STARTUP_GOAL - ratio, "window_s": median(f.step("window_s")),
            "without_track_ratio": (demo_s - track) / bare_s}


def decoding(f):
    if not f.decoding:
        return None
    parts_ratios = ratios(f.decode("parts_s"), f.decode("one_thread_s"))
    cpu_ratios = ratios(f.decode("parts_cpu_s"), f.decode("one_thread_cpu_s"))
    return {"parts": int(min(f.decode("parts_taken"))), "one_thread_median_s": median(f.decode("one_thread_s")),
            "parts_ratio_median": median(parts_ratios),
            "one_thread_s": cell(f.decode("one_thread_s")), "one_thread_cpu_s": cell(f.decode("one_thread_cpu_s")),
            "parts_s": cell(f.decode("parts_s")), "parts_cpu_s": cell(f.decode("parts_cpu_s")),
            "parts_ratio": cell(parts_ratios), "cpu_ratio": cell(cpu_ratios),
            "cpu_ratio_median": median(cpu_ratios), "same_samples": all(f.decode("same_samples"))}


def frame_cost(f):
    scene_ratios = {key: median(f.mean_ratios(*key)) for key in f.scene_sizes() if key[0] != ONE_SEARCHLIGHT}
    worst_key = max(scene_ratios, key=scene_ratios.get)
    worst = scene_ratios[worst_key]
    one_size = next((size for name, size in f.scene_sizes() if name == ONE_SEARCHLIGHT), None)
    one = None
    if one_size and ("beam3", one_size) in scene_ratios:
        ratio, seven = median(f.mean_ratios(ONE_SEARCHLIGHT, one_size)), scene_ratios[("beam3", one_size)]
        one = {"size": one_size, "ratio": ratio, "seven_ratio": seven, "each": (seven - ratio) / 6,
               "six": seven - ratio}
    over = [{"scene": name, "size": size, "ratio": ratio} for (name, size), ratio in scene_ratios.items()
            if ratio > FRAME_COST_GOAL]
    beam3_over = max((o["ratio"] for o in over if o["scene"] == "beam3"), default=None)
    rows = []
    for scene, size in f.scene_sizes():
        measured = [r for r in f.frame_cost if r["scene"] == scene and r["size"] == size]
        rows.append({"scene": scene, "size": size, **{name: cell([r[name] for r in measured]) for name in (
            "flat_mean_ms", "scene_mean_ms", "mean_ratio", "p99_ratio", "worst_ratio", "cpu_mean_ratio")}})
    return {"worst": {"scene": worst_key[0], "size": worst_key[1], "ratio": worst}, "one_searchlight": one,
            "over_goal": over, "spare": FRAME_COST_GOAL - worst,
            "beam3_over": None if beam3_over is None else beam3_over - FRAME_COST_GOAL, "rows": rows}


def memory(f):
    track_mb = median(f.step("track_mb"))
    above = [d - b for d, b in zip(f.steady_mb("demo"), f.steady_mb("bare"))]
    other_mb = [a - track_mb for a in above]
    peak_above = [p - s if p is not None and s is not None else None
                  for p, s in zip(f.peak_mb("demo"), f.steady_mb("demo"))]
    table = {"bare": {"peak": cell(f.peak_mb("bare")), "steady": cell(f.steady_mb("bare"))},
             "demo": {"peak": cell(f.peak_mb("demo")), "steady": cell(f.steady_mb("demo")), "above": cell(above)},
             "long": None}
    per_minute = None
    long_peak, long_steady = f.peak_mb("demo-ten-minutes"), f.steady_mb("demo-ten-minutes")
    if any(v is not None for v in long_peak):
        long_above = [d - b if d is not None else None for d, b in zip(long_steady, f.steady_mb("bare"))]
        table["long"] = {"peak": cell(long_peak), "steady": cell(long_steady), "above": cell(long_above)}
        further_min = 9 * float(f.machine["track_length_s"]) / 60
        per_minute = {"peak_mb": (median(long_peak) - median(f.peak_mb("demo"))) / further_min,
                      "steady_mb": (median(long_steady) - median(f.steady_mb("demo"))) / further_min}
    return {"track_mb": track_mb, "other_mb": median(other_mb), "spare_mb": MEMORY_GOAL_MB - median(other_mb),
            "track_share": track_mb / median(above) * 100, "peak_above_steady_mb": median(peak_above),
            "other_mb_runs": cell(other_mb), "track_peak_growth_mb": cell(f.step("track_peak_growth_mb")),
            "track_resident_growth_mb": cell(f.step("track_resident_growth_mb")), "per_minute": per_minute,
            "table": table}


def startup_table(f):
    has_long = any(f.long)
    rows = []
    for at, pick, cpu in (("first_swap", first_swap, False), ("first_drawn", first_drawn, False),
                          ("first_lit", first_lit, False), ("first_drawn_cpu", first_drawn, True)):
        bare, demo = presented(f.bare, pick, cpu), presented(f.demo, pick, cpu)
        long = presented(f.long, pick, cpu) if has_long else None
        rows.append({"at": at, "bare": cell(bare), "demo": cell(demo), "demo_ratio": cell(ratios(demo, bare)),
                     "long": cell(long) if has_long else None,
                     "long_ratio": cell(ratios(long, bare)) if has_long else None})
    return {"rows": rows, "quit_s": cell(f.quit_s)}


def steps(f):
    totals = f.step("startup_s")
    return [{"name": name, "s": cell(f.step(name)), "share": median(ratios(f.step(name), totals)) * 100,
             "cold": cell(f.step(name, EMPTY_CACHE))} for name in STEPS]


def whole_run(f):
    swaps = f.whole_run
    if not swaps or first_drawn(swaps) is None:
        return None
    times = frame_times_s(swaps)
    phases = demo_phases(swaps)
    first = swaps.index(first_drawn(swaps))
    running = sorted(times[first + 1:])
    middle = statistics.median(running)
    cut = None
    if "cut" in phases:
        cut_s = times[swaps.index(phases["cut"])]
        cut = {"ms": cut_s * 1000, "times_median": cut_s / middle,
               "cold_s": median(f.step("second_scene_first_frame_s", EMPTY_CACHE)),
               "cold_next_s": median(f.step("second_scene_next_frame_s", EMPTY_CACHE))}
    return {"frames": len(swaps), "seconds": swaps[-1].presented_s, "median_ms": middle * 1000,
            "median_fps": 1 / middle, "worst_ms": running[-1] * 1000, "cut": cut,
            "stopped": f.machine.get("whole_run_stopped") == "yes"}


def figures(f):
    bare_drawn, demo_drawn = presented(f.bare, first_drawn), presented(f.demo, first_drawn)
    return {"runs": f.runs, "quick": f.machine["quick"] == "yes", "machine": machine(f),
            "goals": {"startup_ratio": STARTUP_GOAL, "frame_cost_ratio": FRAME_COST_GOAL,
                      "memory_mb": MEMORY_GOAL_MB, "peak_mb": PEAK_GOAL_MB},
            "startup": startup(f, bare_drawn, demo_drawn), "decoding": decoding(f), "frame_cost": frame_cost(f),
            "memory": memory(f), "startup_table": startup_table(f), "steps": steps(f),
            "frames": [{"name": name, "s": cell(f.step(name)), "cold": cell(f.step(name, EMPTY_CACHE))}
                       for name in FRAMES],
            "whole_run": whole_run(f)}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: demo_figures.py SCRATCH-FOLDER PAGE-FOLDER")
    write_figures(sys.argv[2], "demo", figures(Figures(sys.argv[1])))


if __name__ == "__main__":
    main()
