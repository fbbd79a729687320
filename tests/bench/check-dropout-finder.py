#!/usr/bin/python3
# Checks the dropout finder of bench/dropouts.sh (bench/dropouts.py analyse) on recordings made
# from the track with known faults planted in them, as a sound device makes them: a buffer that
# ran dry (silence, the rest later), one that was skipped (the rest earlier), one played twice,
# silence over the music with nothing moved, and silence where the track itself is silent, which
# is no dropout. Each must be found once, with the time it loses. Needs ffmpeg, python3-numpy.
# Usage: check-dropout-finder.py SOURCE-DIR WORK-DIR

import os
import subprocess
import sys
from pathlib import Path

import numpy as np

source = Path(sys.argv[1])
sys.path.insert(0, str(source / "tools" / "lib"))
import media  # noqa: E402
from media import check  # noqa: E402

rate = 48000
track_path = source / "assets" / "sfx" / "ambient.mp3"
work = Path(sys.argv[2])
work.mkdir(parents=True, exist_ok=True)
raw = subprocess.run(["ffmpeg", "-v", "error", "-i", str(track_path), "-f", "s16le", "-ac", "2", "-ar", str(rate), "-"],
                     capture_output=True, check=True).stdout
track = np.frombuffer(raw, "<i2").reshape(-1, 2)
end_s = len(track) / rate


def at(seconds):
    return int(seconds * rate)


def silence(seconds):
    return np.zeros((at(seconds), 2), np.int16)


def plant(recording, kind, moment, length):
    """The recording with one fault at that moment of it, as a sound device makes it."""
    head, tail = recording[: at(moment)], recording[at(moment):]
    if kind == "ran dry":  # silence, and the rest later
        return np.concatenate([head, silence(length), tail])
    if kind == "skipped":  # the rest earlier
        return np.concatenate([head, tail[at(length):]])
    if kind == "played twice":
        return np.concatenate([head, head[-at(length):], tail])
    return np.concatenate([head, silence(length), tail[at(length):]])  # silence, nothing moved


# name: the faults planted (kind, moment, length), then the dropouts and lost milliseconds wanted.
cases = {
    "clean": ([], 0, 0),
    "a buffer ran dry": ([("ran dry", 20.0, 0.04)], 1, 40),
    "a buffer skipped": ([("skipped", 35.0, 0.03)], 1, 30),
    "a buffer played twice": ([("played twice", 27.0, 0.02)], 1, 20),
    "silence over the music": ([("silence", 42.05, 0.005)], 1, 5),
    "silence after the music ends": ([("ran dry", end_s - 0.02, 0.3)], 0, 0),
    "all four, apart": ([("ran dry", 12.0, 0.085), ("skipped", 24.0, 0.02), ("played twice", 33.3, 0.05),
                         ("silence", 40.0, 0.002)], 4, 157),
}

for name, (planted, want_dropouts, want_lost_ms) in cases.items():
    # Latest first, so each moment is still the track's own when it is planted.
    recording = track
    for kind, moment, length in sorted(planted, key=lambda fault: -fault[1]):
        recording = plant(recording, kind, moment, length)
    recording = np.concatenate([silence(0.7), recording, silence(1.0)])
    path = work / (name.replace(" ", "-") + ".raw")
    recording.tofile(path)
    out = subprocess.run(["/usr/bin/python3", str(source / "bench" / "dropouts.py"), "analyse", str(track_path),
                          str(path), str(rate)], capture_output=True, text=True, check=True).stdout
    figures = dict(field.split("=", 1) for field in out.split())
    dropouts, lost_ms = int(figures["dropouts"]), float(figures["lost_ms"])
    check(name, dropouts == want_dropouts and abs(lost_ms - want_lost_ms) <= 2,
          f"{dropouts} dropouts, {lost_ms:.0f} ms lost (wanted {want_dropouts}, {want_lost_ms} ms); "
          f"found at {figures['at']} s")
    os.remove(path)

sys.exit(media.finish())
