"""Turns the raw figures of one bench/run.sh into the benchmark page: the machine and its load,
the goals met or missed and what dominates, and tables of start-up, frame cost and memory, each
figure the minimum, median and maximum over the runs, every ratio taken within one run. What
bench/dropouts.sh wrote into the page between its marks stays; the web page's section
(benchmarks-web.md beside the page, which bench/web-ratio.mjs writes) closes it.
Prints the page as it writes it. Plain Python 3. Usage: report.py SCRATCH-FOLDER OUT.md"""

import os
import re
import statistics
import sys

from stamps import demo_phases, first_drawn, first_lit, frame_times_s, read_stamps

STARTUP_GOAL = 1.3     # the demo's first scene frame, as a multiple of the bare window's
FRAME_COST_GOAL = 3.0  # a scene's mean frame time, as a multiple of a flat fill's
MEMORY_GOAL_MB = 10.0  # steady memory above the bare window, beyond the decoded track
PEAK_GOAL_MB = 5.0     # the demo's peak memory above its steady memory: the track held once
ONE_SEARCHLIGHT = "beam3-one-searchlight"  # the second scene with one searchlight of its seven
EMPTY_CACHE = "empty-shader-cache"  # the start-up steps with Mesa's shader cache empty
STEPS = [("window_s", "window: `InitWindow` (context, default shader and font)"),
         ("sound_device_s", "sound device: `InitAudioDevice`"),
         ("track_load_s", "track: `LoadSound` (the MP3 decoded whole, in parts at once, into the sound's samples)"),
         ("track_play_s", "track: `PlaySound`"),
         ("first_scene_load_s", "first scene: `LoadShader`"),
         ("second_scene_load_s", "second scene: `LoadShader`"),
         ("first_frame_s", "first frame: the first scene's first draw")]
# What each scene spends its frame on, and what would cut it, for when it misses its goal.
SCENE_WORK = {
    "beam2": "layered noise in every pixel: the haze, three octaves of shafts (twice on the floor) and three "
             "layers of dust; fewer octaves or layers where they add little would cut it",
    "beam3": "its seven searchlights, each evaluated in every pixel in up to three loops (beam, glow and "
             "reflection above the glass, the spectral fan below it, the strike on it), over haze noise, "
             "far beams and dust",
}


# --- Figures over runs -------------------------------------------------------------------------

def spread(values):
    values = [v for v in values if v is not None]
    return (min(values), statistics.median(values), max(values)) if values else None


def median(values):
    s = spread(values)
    return s[1] if s else None


def cell(values, digits=2):
    """min / median / max, or the one value of a single run; a dash where nothing was measured."""
    s = spread(values)
    if s is None:
        return "–"
    if len([v for v in values if v is not None]) == 1:
        return f"{s[1]:.{digits}f}"
    return " / ".join(f"{v:.{digits}f}" for v in s)


def ratios(numerators, denominators):
    return [n / d if n is not None and d else None for n, d in zip(numerators, denominators)]


def verdict(value, goal):
    return "met" if value <= goal else "missed"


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


# --- The page ----------------------------------------------------------------------------------

class Page:
    def __init__(self, f):
        self.f = f
        m = f.machine
        self.sound_khz = f"{int(m['sound_rate']) / 1000:g}"
        self.track_khz = f"{int(m['track_rate']) / 1000:g}"
        self.bare_drawn = presented(f.bare, first_drawn)
        self.demo_drawn = presented(f.demo, first_drawn)
        self.startup_ratio = median(ratios(self.demo_drawn, self.bare_drawn))
        self.scene_ratios = {key: median(f.mean_ratios(*key)) for key in f.scene_sizes()
                             if key[0] != ONE_SEARCHLIGHT}
        self.worst_scene = max(self.scene_ratios, key=self.scene_ratios.get)
        self.track_mb = median(f.step("track_mb"))
        above = [d - b for d, b in zip(f.steady_mb("demo"), f.steady_mb("bare"))]
        self.steady_above_mb = above
        self.other_mb = [a - self.track_mb for a in above]
        self.peak_above_steady_mb = [p - s if p is not None and s is not None else None
                                     for p, s in zip(f.peak_mb("demo"), f.steady_mb("demo"))]
        self.decode_ratios = ratios(f.decode("parts_s"), f.decode("one_thread_s"))

    def introduction(self):
        f = self.f
        lines = ["# Benchmarks", "",
                 f"Made by `bench/run.sh`: {f.runs} run{'s' if f.runs != 1 else ''} of each measurement on virtual "
                 "displays and a virtual sound device that the script starts itself. Where a cell shows three "
                 "figures they are the minimum, median and maximum over the runs; every ratio is taken against "
                 "a baseline measured in the same run. Mesa's software renderer on a shared machine: read the "
                 "ratios, and the load below, before the seconds.", ""]
        if f.machine["quick"] == "yes":
            lines += ["**A quick check at tiny sizes (`bench/run.sh -q`), not a measurement.**", ""]
        return lines

    def machine(self):
        m = self.f.machine
        return ["## The machine", "",
                "| | |", "|---|---|",
                f"| CPU | {m['cpu']}, {m['cores']} cores |",
                f"| Memory | {int(m['memory_kb']) * 1024 / 1e9:.1f} GB |",
                f"| System | {m['system']} |",
                f"| OpenGL | {m.get('renderer', 'unknown')}, {m.get('gl_version', 'unknown')} "
                f"(Debian's Mesa {m['mesa_package']}); no GPU |",
                f"| raylib | {m.get('raylib', 'unknown')} |",
                f"| Screen | Xvfb at 24 bits: {m['screen']} for the demo and the bare window, "
                f"{m['frame_cost_screen']} for the frame cost; 4x multisampling |",
                f"| Sound device | a PulseAudio null sink, {self.sound_khz} kHz stereo |",
                f"| Load average (1, 5, 15 min) | {m['load_start']} as the run began; {m['load_end']} as it ended |",
                ""]

    def goals(self):
        scene, size = self.worst_scene
        worst = self.scene_ratios[self.worst_scene]
        other = median(self.other_mb)
        return ["## Goals", "",
                "| Goal | Measured (median) | |", "|---|---|---|",
                f"| Start-up: the first scene frame within {STARTUP_GOAL:g} times the bare window's "
                f"| {self.startup_ratio:.2f} times "
                f"| {verdict(self.startup_ratio, STARTUP_GOAL)} |",
                f"| Frame cost: each scene's mean frame within {FRAME_COST_GOAL:g} times a flat fill's, at both sizes "
                f"| {worst:.2f} times at most ({scene} at {size}) | {verdict(worst, FRAME_COST_GOAL)} |",
                f"| Memory: steady, above the bare window, within the decoded track plus {MEMORY_GOAL_MB:g} MB "
                f"| the track ({self.track_mb:.1f} MB) plus {other:.1f} MB | {verdict(other, MEMORY_GOAL_MB)} |",
                f"| Memory: the demo's peak within {PEAK_GOAL_MB:g} MB of its steady memory (the track held once) "
                f"| {median(self.peak_above_steady_mb):.1f} MB above | "
                f"{verdict(median(self.peak_above_steady_mb), PEAK_GOAL_MB)} |",
                ""]

    def part_count(self):
        """How many parts LoadSound decoded the track in, the fewest over the runs (1 without the figures)."""
        return int(min(self.f.decode("parts_taken"))) if self.f.decoding else 1

    def parts(self):
        count = self.part_count()
        return f"{count} parts" if count > 1 else "one part"

    def startup_analysis(self):
        f = self.f
        in_parts = self.parts()
        bare_s, demo_s = median(self.bare_drawn), median(self.demo_drawn)
        track = median(f.track_s())
        shaders = median(f.step("first_scene_load_s")) + median(f.step("second_scene_load_s"))
        first, following = median(f.step("first_frame_s")), median(f.step("next_frame_s"))
        sound = median(f.step("sound_device_s"))
        window = median(f.step("window_s"))
        cpu_ratio = median(ratios(presented(f.demo, first_drawn, cpu=True), presented(f.bare, first_drawn, cpu=True)))
        totals = f.step("startup_s")
        track_share = median(ratios(f.track_s(), totals))
        shader_share = median(ratios([a + b for a, b in zip(f.step("first_scene_load_s"),
                                                            f.step("second_scene_load_s"))], totals))
        cold_shaders = median(f.step("first_scene_load_s", EMPTY_CACHE)) + median(
            f.step("second_scene_load_s", EMPTY_CACHE))
        parts = {"the track": track, "compiling the scenes": shaders, "the sound device": sound,
                 "the first frame's extra cost": first - following}
        largest = max(parts, key=parts.get)
        decoding = ""
        if self.f.decoding:
            decoding = (f", where dr_mp3 alone, on one thread, takes {median(f.decode('one_thread_s')):.2f} s for "
                        f"the same track: {in_parts} take {median(self.decode_ratios):.2f} of its time")
        text = (f"**Start-up: {self.startup_ratio:.2f} times the bare window, goal {STARTUP_GOAL:g}: "
                f"{verdict(self.startup_ratio, STARTUP_GOAL)}.** The demo presents its first scene frame "
                f"{demo_s:.2f} s after launch, the bare window its flat fill after {bare_s:.2f} s (medians; in "
                f"CPU time, {cpu_ratio:.2f} times the bare window). Beyond what the bare window does, the demo "
                f"spends {track:.2f} s on the track (`LoadSound`, which decodes the MP3 in {in_parts} at once straight "
                f"into the samples the sound plays{decoding}), {shaders:.2f} s compiling the two scenes, "
                f"{sound:.2f} s opening the sound device, and {first:.2f} s on its first frame against "
                f"{following:.2f} s on the next: {largest} weighs most. Of the demo's start-up timed step by step, "
                f"the track takes {track_share * 100:.0f}% and compiling the scenes {shader_share * 100:.0f}%, with "
                "the scenes in Mesa's shader cache. "
                f"With the cache empty, as on the first run on a machine, the scenes take {cold_shaders:.2f} s to "
                f"compile and the first frame {median(f.step('first_frame_s', EMPTY_CACHE)):.2f} s, where the "
                "software renderer builds the first scene's machine code: "
                f"{median(f.step('startup_s', EMPTY_CACHE)):.2f} s to the first frame against "
                f"{median(totals):.2f} s. ")
        if self.startup_ratio <= STARTUP_GOAL:
            text += f"The goal is met with {STARTUP_GOAL - self.startup_ratio:.2f} of the bare window's time to spare."
            return [text, ""]
        without_track = (demo_s - track) / bare_s
        text += (f"What remains: the window, as the bare window opens it, takes {window:.2f} s of the steps; the "
                 f"track, decoded whole before the first frame, {track:.2f} s, of which decoding the MP3 is nearly "
                 f"all, already in {in_parts} at once. Decoding it while the first frames are drawn, streamed as raylib's `Music` plays it, would "
                 f"take it out of start-up: about {without_track:.2f} times the bare window. The rest is the "
                 "scenes' first frame and the sound device.")
        return [text, ""]

    def frame_cost_analysis(self):
        scene, size = self.worst_scene
        worst = self.scene_ratios[self.worst_scene]
        text = (f"**Frame cost: at most {worst:.2f} times a flat fill ({scene} at {size}), goal "
                f"{FRAME_COST_GOAL:g}: {verdict(worst, FRAME_COST_GOAL)}.** A flat fill's frame is the clear, the "
                "resolve of the 4x multisampled buffer and the copy to the screen; a scene adds its fragment "
                "shader, run once for every pixel. ")
        one_size = next((size for name, size in self.f.scene_sizes() if name == ONE_SEARCHLIGHT), None)
        six = None
        if one_size and ("beam3", one_size) in self.scene_ratios:
            one, seven = median(self.f.mean_ratios(ONE_SEARCHLIGHT, one_size)), self.scene_ratios[("beam3", one_size)]
            six = seven - one
            text += (f"With one searchlight instead of seven the second scene costs {one:.2f} times a flat fill at "
                     f"{one_size} against {seven:.2f}: each searchlight adds about {six / 6:.2f} of a flat fill, "
                     f"the six others {six:.2f} together. ")
        missed = [(name, at) for (name, at), ratio in self.scene_ratios.items() if ratio > FRAME_COST_GOAL]
        if not missed:
            text += f"The goal is met with {FRAME_COST_GOAL - worst:.2f} of a flat fill to spare."
            return [text.rstrip(), ""]
        text += "Over the goal: " + ", ".join(f"{name} at {at} ({self.scene_ratios[(name, at)]:.2f})"
                                              for name, at in missed) + ". "
        for name in dict.fromkeys(name for name, _ in missed):
            text += f"{name} spends its frame on {SCENE_WORK.get(name, 'its fragment shader')}. "
            if name == "beam3" and six is not None:
                over = max(self.scene_ratios[key] for key in missed if key[0] == name) - FRAME_COST_GOAL
                text += (f"Evaluating in each pixel only the searchlights near enough to light it would save up "
                         f"to {six:.2f} of a flat fill, {'enough' if six > over else 'not enough'} for the "
                         f"{over:.2f} it is over. ")
        return [text.rstrip(), ""]

    def memory_analysis(self):
        other = median(self.other_mb)
        text = (f"**Memory: the track plus {other:.1f} MB above the bare window, goal the track plus "
                f"{MEMORY_GOAL_MB:g} MB: {verdict(other, MEMORY_GOAL_MB)}.** The decoded track is the largest "
                f"part at {self.track_mb:.1f} MB, {self.track_mb / median(self.steady_above_mb) * 100:.0f}% of what "
                "the demo holds above the bare window; ")
        if other <= MEMORY_GOAL_MB:
            text += f"the goal is met with {MEMORY_GOAL_MB - other:.1f} MB to spare. "
        else:
            text += f"the goal is missed by {other - MEMORY_GOAL_MB:.1f} MB. "
        peak = median(self.peak_above_steady_mb)
        text += (f"The demo's peak is {cell(self.f.peak_mb('demo'), 1)} MB, {peak:.1f} MB above its steady memory "
                 f"(goal {PEAK_GOAL_MB:g}: {verdict(peak, PEAK_GOAL_MB)}): the track is decoded straight into the "
                 "buffer the sound plays from, in the device's format, so it is held once, while it loads as "
                 "after; only the file's bytes are held beside it until it is decoded.")
        return [text, ""]

    def startup(self):
        f = self.f
        columns = [("bare window (s)", f.bare), ("demo (s)", f.demo)]
        has_long = any(f.long)
        if has_long:
            columns.append(("demo, ten-minute track (s)", f.long))
        header = "| From launch to | " + " | ".join(
            f"{name} | ÷ bare" if runs is not f.bare else name for name, runs in columns) + " |"
        lines = ["## Start-up", "",
                 "Measured from outside: `bench/libframe_stamp.so`, preloaded, stamps each buffer swap of the "
                 "program from the moment the script launched it and reads back a few rows of each frame until "
                 "one shows light. The bare window (`bench/bare_window`) sets the demo's window flags, opens the "
                 "same 0x0 full-screen window and presents a flat fill. The demo's first scene opens dark by "
                 "design, so its first lit frame is the one after. The last row counts CPU time instead, which "
                 "other work on the machine disturbs less; it leaves out the display server's share.", "",
                 header, "|---" * (2 * len(columns)) + "|"]
        for label, pick, cpu in (("the window's own first frame (black)", first_swap, False),
                                 ("the first frame drawn: the first scene; the bare window's flat fill", first_drawn,
                                  False),
                                 ("the first frame with light on screen", first_lit, False),
                                 ("the first frame drawn, in CPU time of all the program's threads", first_drawn,
                                  True)):
            bare = presented(f.bare, pick, cpu)
            row = f"| {label} | {cell(bare)} |"
            for _, runs in columns[1:]:
                seconds = presented(runs, pick, cpu)
                row += f" {cell(seconds)} | {cell(ratios(seconds, bare))} |"
            lines.append(row)
        lines += ["", f"Escape ends the demo {cell(f.quit_s)} s after it is pressed, from the key to the end of "
                  "its process, with the sound device and the window closed.", ""]

        totals = f.step("startup_s")
        lines += ["Where the demo's start-up goes, step by step in the demo's order, timed with raylib's clock "
                  "(`bench/startup_steps`, whose clock starts inside `InitWindow`), with the track as shipped. Mesa "
                  "keeps the shaders it has built in a cache on disk: the runs above and the first columns find "
                  "the scenes there, as every run after the first does; the last column starts with the cache "
                  "empty, as the first run on a machine or after a driver update does.", "",
                  "| Step | seconds | share (median) | seconds, shader cache empty |", "|---|---|---|---|"]
        for name, label in STEPS:
            share = median(ratios(f.step(name), totals))
            lines.append(f"| {label} | {cell(f.step(name), 3)} | {share * 100:.0f}% "
                         f"| {cell(f.step(name, EMPTY_CACHE), 3)} |")
        lines += [f"| to the first frame presented | {cell(totals, 3)} | 100% "
                  f"| {cell(f.step('startup_s', EMPTY_CACHE), 3)} |", "",
                  "Not part of start-up, for comparison: the frame after it, and the second scene's first frame, "
                  "which the demo draws at the cut, and the one after that:", "",
                  "| Frame | seconds | seconds, shader cache empty |", "|---|---|---|"]
        for name, label in (("next_frame_s", "first scene, the next frame"),
                            ("second_scene_first_frame_s", "second scene, its first frame"),
                            ("second_scene_next_frame_s", "second scene, the next frame")):
            lines.append(f"| {label} | {cell(f.step(name), 3)} | {cell(f.step(name, EMPTY_CACHE), 3)} |")
        lines.append("")

        if f.decoding:
            cpu_ratios = ratios(f.decode("parts_cpu_s"), f.decode("one_thread_cpu_s"))
            rounds = "every round" if all(f.decode("same_samples")) else "NOT every round"
            parts = self.parts()
            lines += ["The track's decoding on its own (`bench/mp3_decode`): its bytes decoded in turns by dr_mp3's "
                      "own whole read on one thread, as raylib decoded before, and in parts at once, as `LoadSound` "
                      "decodes it now, seven rounds each in every run (the median of each run):", "",
                      "| Decoding | seconds | CPU seconds, all threads | ÷ one thread | CPU ÷ one thread |",
                      "|---|---|---|---|---|",
                      f"| dr_mp3, one thread | {cell(f.decode('one_thread_s'), 3)} "
                      f"| {cell(f.decode('one_thread_cpu_s'), 3)} | | |",
                      f"| raylib, {parts} | {cell(f.decode('parts_s'), 3)} "
                      f"| {cell(f.decode('parts_cpu_s'), 3)} | {cell(self.decode_ratios)} "
                      f"| {cell(cpu_ratios)} |", "",
                      f"The two gave the same samples, bit for bit, in {rounds}, and `LoadSound`'s decoding took the "
                      f"samples of {parts} in every round at least. " + (
                          f"The {parts} cost less CPU time than one thread: the samples go straight into one "
                          "buffer of their size, where the whole read copies them through a small one into a buffer "
                          "that grows by doubling." if median(cpu_ratios) < 1 else
                          f"The {parts} cost {median(cpu_ratios):.2f} times the CPU time of one thread: each later "
                          "part's decoder decodes frames before its part, and measuring the frames first comes on "
                          "top."), ""]

        m = f.machine
        lines += [f"The track is {float(m['track_length_s']):.1f} s long, ending with the music, sampled at "
                  f"{self.track_khz} kHz, and the device runs at {self.sound_khz} kHz, so the sound keeps the "
                  f"decoded samples as they are, neither resampled nor copied; they hold "
                  f"{median(f.step('track_mb')):.1f} MB. A track at another rate is converted while it loads: "
                  "in one earlier run on a two-core machine, a 44.1 kHz copy of the track took 0.124 s to convert "
                  "to 48 kHz.", ""]
        return lines

    def frame_cost(self):
        f = self.f
        lines = ["## Frame cost", "",
                 f"`bench/scene_bench` draws each scene over a whole window with 4x multisampling at "
                 f"{f.machine['moments']} moments spread over 30 s of the scene, each frame followed by one of a "
                 "flat-colour shader at the same moment; each moment keeps the quickest of three passes. Ratios "
                 "are to the flat fill of the same run; the last column is the mean's ratio in CPU time over all "
                 "of the renderer's threads, which a busy machine disturbs less. The last row is a copy of the "
                 "second scene, made in the scratch folder, with one searchlight of its seven.", "",
                 "| Scene | Size | flat fill, mean (ms) | scene, mean (ms) | mean ÷ flat | 99th percentile ÷ flat "
                 "| worst ÷ flat | mean ÷ flat, CPU time |",
                 "|---|---|---|---|---|---|---|---|"]
        for scene, size in f.scene_sizes():
            rows = [r for r in f.frame_cost if r["scene"] == scene and r["size"] == size]
            column = lambda name: [r[name] for r in rows]
            label = "beam3, one searchlight" if scene == ONE_SEARCHLIGHT else scene
            lines.append(f"| {label} | {size} | {cell(column('flat_mean_ms'), 1)} | {cell(column('scene_mean_ms'), 1)} "
                         f"| {cell(column('mean_ratio'))} | {cell(column('p99_ratio'))} "
                         f"| {cell(column('worst_ratio'))} | {cell(column('cpu_mean_ratio'))} |")
        return lines + [""]

    def memory(self):
        f = self.f
        lines = ["## Memory", "",
                 f"Resident memory as the kernel counts it, `VmHWM` for the peak and `VmRSS` for steady, read "
                 f"{f.machine['steady_after_s']} s after each program's first drawn frame; MB of a million bytes.", "",
                 "| Program | peak (MB) | steady (MB) | steady above the bare window (MB) |", "|---|---|---|---|",
                 f"| bare window | {cell(f.peak_mb('bare'), 1)} | {cell(f.steady_mb('bare'), 1)} | |",
                 f"| demo | {cell(f.peak_mb('demo'), 1)} | {cell(f.steady_mb('demo'), 1)} "
                 f"| {cell(self.steady_above_mb, 1)} |"]
        long_peak, long_steady = f.peak_mb("demo-ten-minutes"), f.steady_mb("demo-ten-minutes")
        has_long = any(v is not None for v in long_peak)
        if has_long:
            long_above = [d - b if d is not None else None for d, b in zip(long_steady, f.steady_mb("bare"))]
            lines.append(f"| demo, ten-minute track | {cell(long_peak, 1)} | {cell(long_steady, 1)} "
                         f"| {cell(long_above, 1)} |")
        lines += ["",
                  f"The decoded track as the demo holds it, 32-bit float stereo at the device's rate, is "
                  f"{self.track_mb:.1f} MB; beyond it the demo holds {cell(self.other_mb, 1)} MB more than the bare "
                  "window: the sound device and its client, the two scenes and what the renderer builds for them. "
                  f"Across `LoadSound` the peak grows by {cell(f.step('track_peak_growth_mb'), 1)} MB and what "
                  f"stays by {cell(f.step('track_resident_growth_mb'), 1)} MB (`bench/startup_steps`): the "
                  "samples once, and the file's bytes while they are decoded."]
        if has_long:
            further_min = 9 * float(f.machine["track_length_s"]) / 60
            lines.append(f"Each further minute of track adds "
                         f"{(median(long_peak) - median(f.peak_mb('demo'))) / further_min:.1f} MB to the peak and "
                         f"{(median(long_steady) - median(f.steady_mb('demo'))) / further_min:.1f} MB to steady "
                         "memory (the ten-minute track is the track ten times over).")
        return lines + [""]

    def whole_run(self):
        lines = ["## Frame times over one whole run", "",
                 "![Frame time of every frame of one run of the demo, with the fade, the cut and the cover marked]"
                 "(frame-times.png)", ""]
        swaps = self.f.whole_run
        if not swaps or first_drawn(swaps) is None:
            return lines + ["A quick check: the plot shows the first seconds of a start-up run.", ""]
        times = frame_times_s(swaps)
        phases = demo_phases(swaps)
        first = swaps.index(first_drawn(swaps))
        running = sorted(times[first + 1:])
        middle = statistics.median(running)
        text = (f"One run of the demo full screen at {self.f.machine['screen']}, every frame stamped: "
                f"{len(swaps)} frames in {swaps[-1].presented_s:.1f} s. After the first scene frame, the median "
                f"frame takes {middle * 1000:.1f} ms ({1 / middle:.1f} frames a second) and the worst "
                f"{running[-1] * 1000:.0f} ms.")
        if "cut" in phases:
            cut_s = times[swaps.index(phases["cut"])]
            text += (f" The frame of the cut, the second scene's first, takes {cut_s * 1000:.0f} ms, "
                     f"{cut_s / middle:.1f} times the median, with the scene in Mesa's shader cache; with the cache "
                     f"empty that frame takes {median(self.f.step('second_scene_first_frame_s', EMPTY_CACHE)):.2f} s "
                     f"against {median(self.f.step('second_scene_next_frame_s', EMPTY_CACHE)):.2f} s for the next "
                     "(start-up steps, above).")
        if self.f.machine.get("whole_run_stopped") == "yes":
            text += " The demo was stopped before it ended by itself."
        return lines + [text, ""]

    def text(self):
        page = (self.introduction() + self.machine() + self.goals() + ["## What dominates", ""]
                + self.startup_analysis() + self.frame_cost_analysis() + self.memory_analysis()
                + self.startup() + self.frame_cost() + self.memory() + self.whole_run())
        return re.sub(r"\n{3,}", "\n\n", "\n".join(page).rstrip("\n") + "\n")


def kept_sections(path):
    """What other benchmarks wrote into the page between their own marks (bench/dropouts.sh's
    table), carried over as it is."""
    if not os.path.exists(path):
        return ""
    with open(path) as page:
        found = re.findall(r"^<!-- [a-z-]+: written by bench/.*?^<!-- end of [a-z-]+ -->\n?", page.read(), re.M | re.S)
    return "".join("\n" + section.rstrip("\n") + "\n" for section in found)


# The section bench/web-ratio.mjs writes beside the page, kept at its end when the page is remade.
WEB_SECTION = "benchmarks-web.md"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: report.py SCRATCH-FOLDER OUT.md")
    text = Page(Figures(sys.argv[1])).text() + kept_sections(sys.argv[2])
    web_section = os.path.join(os.path.dirname(os.path.abspath(sys.argv[2])), WEB_SECTION)
    if os.path.exists(web_section):
        with open(web_section) as section:
            text += "\n" + section.read()
    with open(sys.argv[2], "w") as out:
        out.write(text)
    print(text, end="")


if __name__ == "__main__":
    main()
