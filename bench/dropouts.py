"""Finds where a recording of the sound device stops following the track, and writes the figures
of the dropout table (dropouts.json, which bench/page.py puts in the benchmark page). Needs ffmpeg
and python3-numpy; tools/lib/media.py decodes sound.

  dropouts.py analyse TRACK RECORDING RATE   RECORDING: raw 16-bit stereo at RATE, as parec
                                             writes it; prints key=value figures on one line
  dropouts.py figures RESULTS MACHINE FOLDER RESULTS: one line of figures a run, with its
                                             program, load and run; writes dropouts.json into
                                             the page FOLDER's data (bench/page.py)

The track is followed through the recording in blocks of a tenth of a second, each looked for
near where the block before it was found. A dropout is a place where the recording stops
following it: the track's position in the recording jumps (a buffer that ran dry delays the
rest, one that was skipped brings it forward), a block is found nowhere (a click, a scrap of
repeated sound), or the recording falls silent inside the music. What lies closer together than
a quarter of a second is one dropout. The time lost is the size of the jumps, and any silence
inside the music that moved nothing."""

import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tools" / "lib"))
import media  # noqa: E402
from page import write_figures  # noqa: E402

BLOCK_S = 0.1
UNMOVED_CORRELATION = 0.98  # a block of the track against the recording where the last one sat
LEAST_CORRELATION = 0.9  # a block of the track against the recording, found where it plays
NEAR_S = 0.02  # each block is looked for this near where the one before it was found ...
FAR_S = 3.0  # ... and then this far, once it is not there
AUDIBLE_DB = -50.0  # a block of the track quieter than this (RMS, dBFS) is not followed
QUIET_DB = -60.0  # silence in the recording counts where the track is louder than this around it
SILENT_SAMPLE = 1.5 / 32768  # at most one step of 16 bits
LEAST_SILENCE_S = 0.001
MERGE_S = 0.25


def rms_db(x):
    return 20 * np.log10(max(np.sqrt(np.mean(x**2)), 1e-12))


def runs_of(mask):
    """(first, last + 1) index pairs of the runs of True in mask."""
    edges = np.flatnonzero(np.diff(np.concatenate(([0], mask.astype(np.int8), [0]))))
    return list(zip(edges[::2], edges[1::2]))


def best_lag(recording, low, high, piece):
    """Where in recording[low:high] piece fits best: (offset of its start, correlation)."""
    low = max(low, 0)
    window = recording[low:high]
    if len(window) < len(piece):
        return None, 0.0
    correlation = media.normalised_correlation(window, piece)
    best = int(np.argmax(correlation))
    return low + best, correlation[best]


def follow(track, recording, rate):
    """The track's blocks through the recording: (track time s, offset in samples or None). Each
    block is first tried where the one before it sat; a block that is not there is looked for
    near it, then far, with half a second of the track from it: the drone under the music
    repeats every few milliseconds, and a short piece would fit a period away as well."""
    block = int(BLOCK_S * rate)
    near, far, long_piece = int(NEAR_S * rate), int(FAR_S * rate), int(0.5 * rate)
    audible = [start for start in range(0, len(track) - block, block)
               if rms_db(track[start: start + block]) > AUDIBLE_DB]
    # The first place: two seconds from where the music is well under way, in the whole recording.
    piece = 2 * rate
    begun = next((start for start in audible if rms_db(track[start: start + block]) > AUDIBLE_DB + 15), audible[0])
    start_at, _ = best_lag(recording, 0, len(recording), track[begun: begun + piece])
    offset = start_at - begun
    found = []
    for start in audible:
        if start + offset + block > len(recording):
            break
        here = recording[start + offset: start + offset + block]
        piece = track[start: start + block]
        if len(here) == block and np.dot(here, piece) >= UNMOVED_CORRELATION * max(
                np.linalg.norm(here) * np.linalg.norm(piece), 1e-12):
            found.append((start / rate, offset))
            continue
        at, correlation = best_lag(recording, start + offset - near, start + offset + block + near, piece)
        if correlation < LEAST_CORRELATION:
            longer = track[start: start + long_piece]
            at, correlation = best_lag(recording, start + offset - far, start + offset + len(longer) + far, longer)
            if at is not None:
                # The long piece may straddle the dropout: the block itself must be there.
                block_correlation = np.dot(recording[at: at + block], piece) / max(
                    np.linalg.norm(recording[at: at + block]) * np.linalg.norm(piece), 1e-12)
                correlation = min(correlation, block_correlation)
        if at is not None and correlation >= LEAST_CORRELATION:
            offset = at - start
            found.append((start / rate, offset))
        else:
            found.append((start / rate, None))
    return found


def analyse(track_path, recording_path, rate):
    rate = int(rate)
    track = media.sound(track_path, rate)
    stereo = np.fromfile(recording_path, dtype="<i2")
    stereo = stereo[: len(stereo) // 2 * 2].reshape(-1, 2).astype(np.float64) / 32768
    recording = stereo.mean(axis=1)
    found = follow(track, recording, rate)
    placed = [(t, o) for t, o in found if o is not None]
    if not placed:
        print("analysed_s=0 dropouts=-1 lost_ms=-1")
        return

    events = []  # (track time, seconds lost)
    jumps, lost_blocks = 0, 0
    for (t0, o0), (t1, o1) in zip(placed, placed[1:]):
        if abs(o1 - o0) > 2:
            jumps += 1
            events.append((t1, abs(o1 - o0) / rate))
    for t, o in found:
        if o is None:
            lost_blocks += 1
            events.append((t, 0.0))

    # Silence inside the music: both channels at rest while the track around it is audible.
    offsets = np.array([o for _, o in placed])
    times = np.array([t for t, _ in placed])
    first, last = int(times[0] * rate + offsets[0]), int(times[-1] * rate + offsets[-1] + BLOCK_S * rate)
    quiet = np.all(np.abs(stereo[first:last]) <= SILENT_SAMPLE, axis=1)
    silences = 0
    window = int(0.01 * rate)
    for a, b in runs_of(quiet):
        if b - a < LEAST_SILENCE_S * rate:
            continue
        at = first + a
        index = min(np.searchsorted(times * rate + offsets, at, side="right") - 1, len(offsets) - 1)
        track_at = at - offsets[max(index, 0)]
        around = np.concatenate((track[max(track_at - window, 0): max(track_at, 0)],
                                 track[track_at + (b - a): track_at + (b - a) + window]))
        if around.size and rms_db(around) > QUIET_DB:
            silences += 1
            seconds = (b - a) / rate
            moved = any(abs(t - track_at / rate) <= MERGE_S and lost > 0 for t, lost in events)
            events.append((track_at / rate, 0.0 if moved else seconds))

    events.sort()
    dropouts, lost_s, last_at = 0, 0.0, None
    for t, lost in events:
        if last_at is None or t - last_at > MERGE_S:
            dropouts += 1
        last_at = t
        lost_s += lost
    where = ",".join(f"{t:.1f}" for t, _ in events[:40]) or "-"
    print(f"analysed_s={len(found) * BLOCK_S:.1f} dropouts={dropouts} lost_ms={lost_s * 1000:.0f} "
          f"jumps={jumps} lost_blocks={lost_blocks} silences={silences} "
          f"drift_ms={(offsets[-1] - offsets[0]) / rate * 1000:.0f} at={where}")


# --- The page ------------------------------------------------------------------------------------

def read_results(path):
    rows = []
    with open(path) as lines:
        for line in lines:
            if line.strip():
                rows.append(dict(field.split("=", 1) for field in line.split()))
    return rows


def read_machine(path):
    pairs = {}
    with open(path) as lines:
        for line in lines:
            if "\t" in line:
                key, value = line.rstrip("\n").split("\t", 1)
                pairs[key] = value
    return pairs


def cell(rows):
    """A cell of the table: its runs' dropouts and lost time summed, a negative count where the
    track was not found in a recording; None where nothing was measured."""
    if not rows:
        return None
    if any(int(r["dropouts"]) < 0 for r in rows):
        return {"dropouts": -1, "lost_ms": 0, "runs": len(rows)}
    return {"dropouts": sum(int(r["dropouts"]) for r in rows), "lost_ms": sum(float(r["lost_ms"]) for r in rows),
            "runs": len(rows)}


def figures(results, machine):
    programs = []
    for row in results:
        if (row["program"], row["label"].replace("_", " ")) not in programs:
            programs.append((row["program"], row["label"].replace("_", " ")))
    loads = sorted({int(row["per_core"]) for row in results})
    at_load = lambda program, load: [r for r in results if r["program"] == program and int(r["per_core"]) == load]
    details = [{"label": label, "load": load, "dropouts": int(r["dropouts"]),
                "at": [float(t) for t in r["at"].split(",")], "drift_ms": float(r["drift_ms"])}
               for program, label in programs for load in loads for r in at_load(program, load)
               if int(r["dropouts"]) > 0]
    m = machine
    return {"quick": m.get("quick") == "yes",
            "machine": {"cores": int(m["cores"]), "cpu": m["cpu"], "screen": m["screen"],
                        "sound_khz": int(m["sound_rate"]) / 1000, "runs": int(m["runs"]),
                        "load_start": m["load_start"], "load_end": m["load_end"]},
            "loads": loads,
            "columns": [{"label": label, "cells": [cell(at_load(program, load)) for load in loads]}
                        for program, label in programs],
            "details": details}


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "analyse":
        analyse(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "figures":
        write_figures(sys.argv[4], "dropouts", figures(read_results(sys.argv[2]), read_machine(sys.argv[3])))
    else:
        sys.exit(__doc__.split("\n\n")[1])


if __name__ == "__main__":
    main()
