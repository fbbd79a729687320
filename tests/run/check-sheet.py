#!/usr/bin/python3
# The recording's frames, as the contact sheet of tools/record.sh shows them (a still every 5 s
# from 2.5 s, 256x144 each, four to a row, tools/contact-sheet.sh): the first scene lit and
# moving, the second lit, moving and unlike the first, and the cover black at the end. A black
# or frozen recording fails, however long it lasts. The stills near the fade and the cut are
# left out: where they fall depends on the frame rate the demo reached.
# Needs python3-numpy and ffmpeg. Usage: check-sheet.py SHEET.png
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402
from media import check  # noqa: E402

# The sheet's layout, as tools/contact-sheet.sh tiles it.
still_size = (144, 256)  # height, width
margin, padding, columns = 4, 4, 4
every_seconds, first_still_seconds = 5.0, 2.5
label_rows = 26  # the time written into each still's top left, left out of what is measured

first_scene_seconds = (2.5, 22.5)  # stills wholly in the first scene, before its fade (25)
second_scene_seconds = (37.5, 47.5)  # ... in the second, after the cut (30) and before the cover (50)
cover_from_seconds = 55.0  # stills from here show the cover: black

least_bright_mean = 0.03  # a lit still's mean, 0 to 1 ...
least_bright_peak = 0.3  # ... and its brightest channel
black_peak = 0.1  # a black still's brightest channel, with the encoder's noise
least_change = 0.002  # rms distance between coarse thumbnails 5 s apart: a frozen scene stays at 0
least_scene_difference = 0.08  # rms distance between thumbnails of the two scenes


def stills(sheet):
    """Each still's time and picture, in order, less its label rows; black tiles past the end of
    the video (the tile filter fills the last row) are left out by the caller's times."""
    height, width, _ = sheet.shape
    step_y, step_x = still_size[0] + padding, still_size[1] + padding
    rows = (height - 2 * margin + padding) // step_y
    found = []
    for index in range(rows * columns):
        y, x = margin + (index // columns) * step_y, margin + (index % columns) * step_x
        found.append((first_still_seconds + index * every_seconds,
                      sheet[y + label_rows: y + still_size[0], x: x + still_size[1]] / 255))
    return found


def thumbnail(picture):
    height, width, _ = picture.shape
    block_h, block_w = height // 9, width // 16
    return picture[: 9 * block_h, : 16 * block_w].reshape(9, block_h, 16, block_w, 3).mean(axis=(1, 3))


def distance(a, b):
    return float(np.sqrt(((thumbnail(a) - thumbnail(b)) ** 2).mean()))


def check_scene(name, pictures):
    means, peaks = [p.mean() for _, p in pictures], [p.max() for _, p in pictures]
    check(f"{name} lit in every still", len(pictures) > 0 and min(means) >= least_bright_mean
          and min(peaks) >= least_bright_peak,
          f"{len(pictures)} stills, least mean {min(means, default=0):.3f}, least peak {min(peaks, default=0):.2f}")
    changes = [distance(a, b) for (_, a), (_, b) in zip(pictures, pictures[1:])]
    check(f"{name} moving from still to still", len(changes) > 0 and min(changes) >= least_change,
          f"least change {min(changes, default=0):.4f}")


def main():
    sheet_path, duration = sys.argv[1], float(sys.argv[2])
    found = [(t, p) for t, p in stills(media.image(sheet_path)) if t <= duration]
    first = [(t, p) for t, p in found if first_scene_seconds[0] <= t <= first_scene_seconds[1]]
    second = [(t, p) for t, p in found if second_scene_seconds[0] <= t <= second_scene_seconds[1]]
    check_scene("first scene", first)
    check_scene("second scene", second)
    if first and second:
        closest = min(distance(a, b) for _, a in first for _, b in second)
        check("second scene unlike the first", closest >= least_scene_difference,
              f"closest stills {closest:.3f} apart")
    cover = [(t, p) for t, p in found if t >= cover_from_seconds]
    if cover:
        peak = max(p.max() for _, p in cover)
        check("black at the end: the cover", peak <= black_peak, f"brightest channel {peak:.2f}")
    else:
        print(f"      no still from {cover_from_seconds:g} s on: the video lasts {duration:.1f} s")
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
