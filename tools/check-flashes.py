#!/usr/bin/python3
# Photosensitivity check of a video against the general flash and red flash thresholds of WCAG 2.x
# (success criterion 2.3.1): no more than three flashes in any one second over a combined area
# larger than a quarter of a 10-degree field of view. Prints, for each second of the video, the
# flash counts and flashing areas it found, and fails when a threshold is passed.
# Needs ffmpeg and python3-numpy.
# Usage: tools/check-flashes.py VIDEO
# Exit status: 0 the video passes, 1 it passes a threshold, 2 it cannot be read.
#
# The measures, after WCAG's definitions:
# - relative luminance L from sRGB; a general transition is a change in L of 0.1 or more between
#   a peak and a valley, where the darker of the two is below 0.8;
# - a red transition is a change of more than 20 in max(0, (R - G - B) * 320), of linear R, G, B,
#   where one of the two states is a saturated red, R / (R + G + B) >= 0.8;
# - a flash is a pair of opposing transitions; more than 3 in a second is too many where they
#   cover more than 341 x 256 pixels of 1024 x 768 together, a share of the frame used at any size.
# Transitions are followed in every cell of 0.1 degree of the field of view (averaged in linear
# light): a finer balanced pattern is exempt, and the area counts in whole cells.

import argparse
import subprocess
import sys
from pathlib import Path

try:
    import numpy as np
except ImportError:
    print("check-flashes: no NumPy here: run tools/setup.sh first (or apt-get install python3-numpy ffmpeg)",
          file=sys.stderr)
    sys.exit(2)

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))
import media  # noqa: E402

general_change = 0.1  # at least this change in relative luminance ...
general_darker_below = 0.8  # ... where the darker state is below this
red_change = 20.0  # more than this change in (R - G - B) * 320 ...
red_saturation = 0.8  # ... to or from a state where R / (R + G + B) is at least this
most_flashes_per_second = 3
limit_area_share = 341 * 256 / (1024 * 768)  # a quarter of a 10-degree field, as a share of the screen
# A 10-degree field on that 1024 x 768 screen is the circle four such rectangles fill, 667 pixels
# across, so 0.1 degree is 6.67 of its pixels.
ten_degree_field_pixels = 4 * 341 * 256
tenth_degree_reference_pixels = np.sqrt(4 * ten_degree_field_pixels / np.pi) / 100
reference_pixels = 1024 * 768


def srgb_to_linear_table():
    encoded = np.arange(256) / 255
    return np.where(encoded <= 0.03928, encoded / 12.92, ((encoded + 0.055) / 1.055) ** 2.4).astype(np.float32)


class Transitions:
    """Per cell: the extremes since the last transition, each with a mark of the state it was in
    (dark enough, or saturated red), and the direction of that transition.
    A change counts once it reaches its size from the extreme behind it, however many frames it
    takes, and transitions alternate in direction, so two in a row make one flash."""

    def __init__(self, first, first_marked):
        self.low, self.high = first.copy(), first.copy()
        self.low_marked, self.high_marked = first_marked.copy(), first_marked.copy()
        self.last = np.zeros(first.shape, np.int8)  # +1 up, -1 down, 0 none yet

    def follow(self, value, marked):
        lower, higher = value < self.low, value > self.high
        self.low = np.where(lower, value, self.low)
        self.low_marked = np.where(lower, marked, self.low_marked)
        self.high = np.where(higher, value, self.high)
        self.high_marked = np.where(higher, marked, self.high_marked)

    def settle(self, up, down, value, marked):
        down &= self.last != -1
        up &= (self.last != 1) & ~down
        self.last[up], self.last[down] = 1, -1
        # The next transition is measured from here.
        self.high = np.where(up, value, self.high)
        self.high_marked = np.where(up, marked, self.high_marked)
        self.low = np.where(down, value, self.low)
        self.low_marked = np.where(down, marked, self.low_marked)
        return up | down


def general_transitions(tracker, luminance):
    darker = luminance < general_darker_below
    tracker.follow(luminance, darker)
    # Up from the valley behind it, which must be dark enough; down to here, likewise.
    up = (luminance - tracker.low >= general_change) & tracker.low_marked
    down = (tracker.high - luminance >= general_change) & darker
    return tracker.settle(up, down, luminance, darker)


def red_transitions(tracker, redness, saturated):
    tracker.follow(redness, saturated)
    up = (redness - tracker.low > red_change) & (tracker.low_marked | saturated)
    down = (tracker.high - redness > red_change) & (tracker.high_marked | saturated)
    return tracker.settle(up, down, redness, saturated)


class Window:
    """Transitions per cell over the last second of frames."""

    def __init__(self, frames, shape):
        self.ring = np.zeros((frames,) + shape, bool)
        self.count = np.zeros(shape, np.int16)
        self.next = 0

    def add(self, transitions):
        self.count += transitions.astype(np.int16) - self.ring[self.next]
        self.ring[self.next] = transitions
        self.next = (self.next + 1) % len(self.ring)
        return self.count // 2


def figures(flashes, limit_cells):
    """The most flashes shared by more cells than the limit allows, the most in any cell, and the
    shares of the frame making at least one flash and more than the allowed number."""
    at_least = np.cumsum(np.bincount(flashes.ravel())[::-1])[::-1]  # cells with at least n flashes
    wide = int(np.flatnonzero(at_least > limit_cells).max())

    def share(least):
        return at_least[least] / flashes.size if least < len(at_least) else 0.0

    return np.array([wide, flashes.max(), share(1), share(most_flashes_per_second + 1)])


def check(video):
    width, height, rate = media.video_format(video)
    window_frames = max(1, int(round(rate)))
    cell = max(1, int(tenth_degree_reference_pixels * np.sqrt(width * height / reference_pixels)))
    rows, columns = height // cell, width // cell
    limit_cells = limit_area_share * rows * columns
    linear = srgb_to_linear_table()
    print(f"{video}: {width}x{height} at {rate:g} frames/s, cells of {cell}x{cell} pixels (0.1 degree); "
          f"flashing area limit {limit_area_share:.1%} of the frame, more than {most_flashes_per_second} "
          f"flashes a second")
    print("For each second, over the one-second windows that end in it: wide, the most flashes shared by more "
          "than the limit area; most, the most in any cell; area>0 and area>3, the largest share of the frame "
          "making at least one flash, and more than three.")
    print("second  general: wide  most  area>0  area>3  |  red: wide  most  area>0  area>3")

    trackers = None
    worst = np.zeros((2, 4))
    second = np.zeros((2, 4))
    failed_seconds = {"general": [], "red": []}
    frame_index = 0
    for frame in media.frames(video):
        # Average linear light over each cell, then measure it as one patch.
        cells = linear[frame[: rows * cell, : columns * cell]].reshape(rows, cell, columns, cell, 3)
        rgb = cells.mean(axis=(1, 3))
        luminance = rgb @ np.array([0.2126, 0.7152, 0.0722], np.float32)
        red, green, blue = rgb[..., 0], rgb[..., 1], rgb[..., 2]
        redness = np.maximum(red - green - blue, 0) * 320
        total = red + green + blue
        saturated = red >= red_saturation * np.where(total > 0, total, np.inf)
        if trackers is None:
            trackers = (Transitions(luminance, luminance < general_darker_below), Transitions(redness, saturated))
            windows = (Window(window_frames, luminance.shape), Window(window_frames, luminance.shape))
        flashes = (windows[0].add(general_transitions(trackers[0], luminance)),
                   windows[1].add(red_transitions(trackers[1], redness, saturated)))
        for kind in range(2):
            second[kind] = np.maximum(second[kind], figures(flashes[kind], limit_cells))
        frame_index += 1
        if frame_index % window_frames == 0:
            report(frame_index // window_frames - 1, second, failed_seconds)
            worst, second = np.maximum(worst, second), np.zeros((2, 4))
    if frame_index % window_frames != 0:
        report(frame_index // window_frames, second, failed_seconds)
        worst = np.maximum(worst, second)
    if frame_index == 0:
        raise RuntimeError("the video holds no frames")

    print(f"worst second: general {worst[0][0]:.0f} flashes over more than the limit area (most anywhere "
          f"{worst[0][1]:.0f}, largest flashing area {worst[0][2]:.1%}); red {worst[1][0]:.0f} (most anywhere "
          f"{worst[1][1]:.0f}, largest flashing area {worst[1][2]:.1%})")
    for kind, seconds in failed_seconds.items():
        if seconds:
            print(f"FAIL  {kind} flashes above the threshold in second(s) {', '.join(map(str, seconds))}")
    if any(failed_seconds.values()):
        return 1
    print(f"passes: no more than {most_flashes_per_second} general or red flashes in any second over more "
          f"than {limit_area_share:.1%} of the frame")
    return 0


def report(index, second, failed_seconds):
    general, red = second
    too_many = [kind for kind, values in (("general", general), ("red", red))
                if values[0] > most_flashes_per_second]
    for kind in too_many:
        failed_seconds[kind].append(index)
    print(f"{index:6d}  {general[0]:13.0f}  {general[1]:4.0f}  {general[2]:6.1%}  {general[3]:6.1%}  |"
          f"  {red[0]:9.0f}  {red[1]:4.0f}  {red[2]:6.1%}  {red[3]:6.1%}  {' '.join(too_many)}")


def main():
    parser = argparse.ArgumentParser(description="Checks a video for flashes above the WCAG 2.x thresholds.")
    parser.add_argument("video")
    args = parser.parse_args()
    try:
        return check(args.video)
    except (RuntimeError, subprocess.CalledProcessError, ValueError, KeyError) as error:
        print(f"check-flashes: cannot read {args.video}: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
