#!/usr/bin/python3
# Checks tools/check-flashes.py on tiny synthetic videos (160x90, 30 frames a second, two
# seconds, lossless), one per case: flashing over more or less than the area limit, at more or
# fewer than three flashes a second, too small a change or too bright a darker state, a saturated
# red flash, and one cut. Each case also goes through the rule as the browser's video export runs
# it (the web build's video.js, in Node: page-flash-rule.mjs), which must give the same verdict:
# the one rule in both. Needs ffmpeg, python3-numpy and node.
# Usage: check-flash-checker.py CHECK-FLASHES PRESET WORK VIDEO-JS

import json
import os
import subprocess
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402

width, height, rate, seconds = 160, 90, 30, 2
frame_area = width * height


def square(share):
    """A mask of a centred rectangle of the frame's shape covering this share of it."""
    mask = np.zeros((height, width), bool)
    h, w = int(round(height * np.sqrt(share))), int(round(width * np.sqrt(share)))
    top, left = (height - h) // 2, (width - w) // 2
    mask[top: top + h, left: left + w] = True
    return mask


def two_squares(share_each):
    """Two rectangles apart, each this share of the frame."""
    mask = np.zeros((height, width), bool)
    h, w = int(round(height * np.sqrt(share_each))), int(round(width * np.sqrt(share_each)))
    mask[:h, :w] = True
    mask[-h:, -w:] = True
    return mask


def flashing(on, off, hertz, mask, background=(0, 0, 0), shape="square"):
    """Frames where the mask alternates between two colours, hertz times a second."""
    frames = []
    for index in range(rate * seconds):
        phase = index * hertz / rate
        if shape == "square":
            level = 1.0 if phase % 1 < 0.5 else 0.0
        else:
            level = 0.5 - 0.5 * np.cos(2 * np.pi * phase)
        colour = np.array(off) + level * (np.array(on) - np.array(off))
        frame = np.empty((height, width, 3))
        frame[:] = background
        frame[mask] = colour
        frames.append(np.round(frame).astype(np.uint8))
    return frames


def cut(before, after):
    frames = rate * seconds
    return [np.full((height, width, 3), before if i < frames // 2 else after, np.uint8) for i in range(frames)]


white, black = (255, 255, 255), (0, 0, 0)
red = (255, 0, 0)
grey_as_bright_as_red = (127, 127, 127)  # relative luminance 0.212 against red's 0.213
whole = np.ones((height, width), bool)

# name, frames, the kinds of flash the check must find too many of (none: it passes)
cases = (
    ("a square of 15% flashing at 4 Hz", flashing(white, black, 4, square(0.15)), {"general"}),
    ("a square of 8% flashing at 4 Hz", flashing(white, black, 4, square(0.08)), set()),
    ("two squares of 7% each flashing together at 4 Hz", flashing(white, black, 4, two_squares(0.07)), {"general"}),
    ("the whole frame flashing at 3 Hz", flashing(white, black, 3, whole), set()),
    ("the whole frame pulsing smoothly at 5 Hz", flashing(white, black, 5, whole, shape="sine"), {"general"}),
    ("the whole frame flashing dimly at 4 Hz", flashing((80, 80, 80), black, 4, whole), set()),
    ("the whole frame flashing between bright greys at 4 Hz", flashing(white, (237, 237, 237), 4, whole), set()),
    ("saturated red against a grey as bright at 4 Hz", flashing(red, grey_as_bright_as_red, 4, whole), {"red"}),
    ("one cut from black to white", cut(black, white), set()),
)


def write_video(frames, path):
    subprocess.run(["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size",
                    f"{width}x{height}", "-framerate", str(rate), "-i", "-", "-c:v", "ffv1", "-y", path],
                   input=b"".join(frame.tobytes() for frame in frames), check=True)


def main():
    check_flashes, preset, work, video_script = sys.argv[1:]
    page_rule = Path(__file__).resolve().parent / "page-flash-rule.mjs"
    os.makedirs(work, exist_ok=True)
    for number, (name, frames, too_many) in enumerate(cases):
        video = f"{work}/case-{number}.mkv"
        write_video(frames, video)
        result = subprocess.run(["/usr/bin/python3", check_flashes, "-p", preset, video], capture_output=True, text=True)
        lines = result.stdout.splitlines()
        found = {kind for kind in ("general", "red") if f"FAIL  {kind} flashes" in "\n".join(lines)}
        verdict = "; ".join(line for line in lines if line.startswith(("FAIL", "passes"))) or result.stderr.strip()
        wanted_status = 1 if too_many else 0
        passed = result.returncode == wanted_status and found == too_many
        media.check(name, passed, f"status {result.returncode}, wanted {wanted_status} "
                    f"({' and '.join(sorted(too_many)) or 'passes'}): {verdict}")
        raw = f"{work}/case-{number}.rgb"
        with open(raw, "wb") as out:
            out.write(b"".join(frame.tobytes() for frame in frames))
        page = subprocess.run(["node", str(page_rule), video_script, str(width), str(height), str(rate), raw],
                              capture_output=True, text=True)
        page_found = set(json.loads(page.stdout)) if page.returncode == 0 else None
        media.check(f"{name}, in the page", page_found == found == too_many,
                    f"the page's rule finds {' and '.join(sorted(page_found)) or 'none'} too many, the script "
                    f"{' and '.join(sorted(found)) or 'none'}" if page_found is not None else page.stderr.strip())
        os.remove(raw)
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
