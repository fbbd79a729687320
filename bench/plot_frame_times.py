"""Plots the frame times of one run of the demo from its swap stamps, with the start-up, the
fade, the cut and the cover marked. Needs python3-matplotlib (Debian).
Usage: plot_frame_times.py STAMPS.txt OUT.png"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
from matplotlib.ticker import FixedLocator, NullLocator

from stamps import demo_phases, frame_times_s, read_stamps

MARK_COLOURS = {"first scene": "tab:green", "fade": "tab:purple", "cut": "tab:red", "cover": "tab:gray",
                "end": "black"}
TICKS_MS = (2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_frame_times.py STAMPS.txt OUT.png")
    swaps = read_stamps(sys.argv[1])
    if not swaps:
        sys.exit(f"plot_frame_times: no swaps in {sys.argv[1]}")
    times_ms = [t * 1000.0 for t in frame_times_s(swaps)]
    at_s = [swap.presented_s for swap in swaps]
    marks = demo_phases(swaps)
    marks["end"] = swaps[-1]

    figure, axes = plt.subplots(figsize=(11, 4.8), dpi=100)
    # Each frame's time spans the interval it took, from the frame before (or the launch) to it,
    # so the start-up shows as wide as it lasted.
    axes.step([0.0] + at_s, [times_ms[0]] + times_ms, where="pre", color="tab:blue", linewidth=0.8)
    # From a few milliseconds to seconds of start-up: a log scale shows both.
    axes.set_yscale("log")
    ticks = [t for t in TICKS_MS if min(times_ms) / 2 <= t <= max(times_ms) * 2]
    axes.yaxis.set_major_locator(FixedLocator(ticks))
    axes.yaxis.set_minor_locator(NullLocator())
    axes.set_yticklabels([f"{t:g}" for t in ticks])
    axes.set_ylim(min(times_ms) / 1.5, max(times_ms) * 1.6)
    axes.set_xlim(0, at_s[-1] * 1.01)
    axes.set_xlabel("seconds since launch")
    axes.set_ylabel("frame time (ms)")
    axes.grid(True, which="major", color="0.9")

    for name, swap in marks.items():
        colour = MARK_COLOURS[name]
        axes.axvline(swap.presented_s, color=colour, linestyle="--", linewidth=1)
        axes.text(swap.presented_s, 1.01, name, transform=axes.get_xaxis_transform(), color=colour, fontsize=9,
                  ha="center", va="bottom")
    # The start-up is narrow on a minute's scale: one note for both of its frames.
    start = f"window's own frame at {swaps[0].presented_s:.2f} s"
    notes = [(swaps[0], start)]
    if "first scene" in marks:
        first = marks["first scene"]
        notes = [(first, f"{start}, first scene frame at {first.presented_s:.2f} s")]
    if "cut" in marks:
        notes.append((marks["cut"], f"cut: {times_ms[swaps.index(marks['cut'])]:.0f} ms"))
    for swap, text in notes:
        index = swaps.index(swap)
        axes.annotate(text, (at_s[index], times_ms[index]), xytext=(6, 4), textcoords="offset points", fontsize=8)

    running = sorted(times_ms[swaps.index(marks["first scene"]) + 1:]) if "first scene" in marks else []
    middle = f", then a median frame of {running[len(running) // 2]:.1f} ms" if running else ""
    axes.set_title(f"Frame times over one run of the demo: {len(swaps)} frames{middle}", fontsize=11, pad=18)
    figure.tight_layout()
    # No software version or date in the file: the same stamps give the same picture.
    figure.savefig(sys.argv[2], metadata={"Software": None})


if __name__ == "__main__":
    main()
