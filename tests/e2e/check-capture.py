#!/usr/bin/python3
# Checks a capture of one whole run of the demo against its timeline, its scenes and its sound.
# The capture comes from tools/lib/session.sh: the display and, when there was a sound
# server, the null sink's monitor, both stamped with wall-clock time. Needs ffmpeg, python3-numpy.
# Usage: check-capture.py CAPTURE --launched T --exited T --scenes pictures|white
#        [--track MP3 | --silence] [--stills FOLDER]

import argparse
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402
from media import check  # noqa: E402

# Spans of the timeline in seconds of wall-clock time, from the capture. A counted second lasts
# one frame longer than a second, start-up may take up to a second off the first scene, and the
# capture's frame spacing blurs every edge by a tenth of a second.
first_scene_span_seconds = (28.5, 33.0)  # first picture to the cut: 30 counted seconds
fade_start_span_seconds = (24.0, 29.0)  # first picture to the fade a quarter dimmer: from 25
fade_dimmer = 0.25  # reached 64 frames into the fade: 1.2 s at 52 frames a second, 2.1 s at 30
cut_search_seconds = (27.0, 34.0)  # first picture to where the cut is looked for, without black
second_scene_span_seconds = (19.5, 22.5)  # cut to cover: 20 counted seconds
cover_span_seconds = (8.5, 10.5)  # cover to the end of the run: 9 counted seconds

# What the pictures must look like, in 0 to 1 of full scale.
black_peak = 3 / 255  # no channel of any pixel above this: black
white_floor = 250 / 255  # no channel of any pixel below this: flat white
least_picture_contrast = 0.05  # between the darkest and brightest pixel of a picture
least_bright_mean = 0.05  # a bright scene's mean luminance ...
least_bright_peak = 0.3  # ... and its brightest pixel
least_scene_difference = 0.08  # rms distance between coarse thumbnails of the two scenes
least_change_per_second = 0.002  # the same between pictures a second apart: a frozen one stays at 0

# Sound: compared at a low rate, which keeps the correlations quick and the music's shape.
analysis_rate_hz = 11025
opening_seconds = 20.0  # the part of the track, after its fade-in, looked for in the recording ...
opening_piece_seconds = 2.0  # ... in pieces of this length
least_correlation = 0.9  # a piece of the track against the recording
window_seconds = 1.0  # the played track is followed second by second ...
window_slack_seconds = 0.25  # ... each looked for within this of where it belongs ...
least_matched_share = 0.75  # ... where most must be found: a restart or a second start loses half
onset_before_picture_seconds = (-2.0, 0.3)  # onset minus first picture: the track starts first
timestamp_slack_seconds = 0.3  # how far the sound's wall-clock stamps may be off
silence_peak = 1e-3


def within(value, span):
    return span[0] <= value <= span[1]


def read_frames(capture):
    """The capture's pictures and the wall-clock time each was taken at."""
    times = np.array([float(t) for t in media.probe_each(capture, "v:0", "packet=pts_time")])
    frames = list(media.frames(capture))
    count = min(len(times), len(frames))
    return times[:count], np.stack(frames[:count]) if count else np.empty((0, 1, 1, 3), np.uint8)


def read_sound(path, stream="0:a:0"):
    return media.sound(path, analysis_rate_hz, stream)


def sound_start(capture):
    return float(media.probe(capture, "a:0", "stream=start_time")["start_time"])


def describe(frames):
    """Per frame: mean luminance, brightest and darkest channel value, contrast, a 16x9 thumbnail."""
    weights = media.luminance_weights / 255
    height, width = frames.shape[1:3]
    block_h, block_w = height // 9, width // 16
    stats = []
    for frame in frames:
        luma = frame @ weights
        thumb = frame[: 9 * block_h, : 16 * block_w].reshape(9, block_h, 16, block_w, 3).mean(axis=(1, 3)) / 255
        stats.append((luma.mean(), frame.max() / 255, frame.min() / 255, luma.max() - luma.min(), thumb))
    mean, peak, floor, contrast, thumbs = (np.array(column) for column in zip(*stats))
    return mean, peak, floor, contrast, thumbs


def lit_spans(lit):
    """(first, last + 1) index pairs of the runs of lit frames."""
    edges = np.flatnonzero(np.diff(np.concatenate(([0], lit.astype(int), [0]))))
    return list(zip(edges[::2], edges[1::2]))


def normalised_correlation(recording, piece):
    """Correlation of piece with every same-length stretch of recording that is not silent."""
    return media.normalised_correlation(recording, piece, least_rms=silence_peak * 0.1)


def find_cut(times, mean, thumbs, first, end):
    """The frame the second scene is cut in on, where the fade has not reached black: the
    largest change from one picture to the next, brightening, in the seconds around the cut. The
    fade changes the picture a little from frame to frame, the cut all of it at once."""
    around = np.flatnonzero((times >= times[first] + cut_search_seconds[0]) &
                            (times <= times[first] + cut_search_seconds[1]))
    around = around[(around > first) & (around < end)]
    if len(around) == 0:
        return None
    change = np.array([np.sqrt(((thumbs[i] - thumbs[i - 1]) ** 2).mean()) if mean[i] > mean[i - 1] else 0.0
                       for i in around])
    return int(around[np.argmax(change)])


def check_timeline(times, frames, args):
    mean, peak, floor, contrast, thumbs = describe(frames)
    lit = peak > black_peak
    spans = lit_spans(lit)

    def since(t):
        return t - args.launched

    # Black at the end: the cover. Before it the two scenes, with black between them where the
    # fade reached it, which takes about 52 frames a second (one step of 255 a frame over 5 s);
    # at fewer it only dims the first scene, and the cut is found in the pictures.
    listing = ", ".join(f"{since(times[a]):.1f}-{since(times[b - 1]):.1f} s" for a, b in spans)
    shape = len(spans) in (1, 2) and spans[-1][1] < len(times)
    check("lit spans, the scenes, with black after them and at most a black fade between", shape,
          f"lit {listing or 'never'} after launch")
    if not shape:
        return None
    first, cover = spans[0][0], spans[-1][1]
    if len(spans) == 2:
        fade_end, cut = spans[0][1], spans[1][0]
    else:
        cut = find_cut(times, mean, thumbs, first, cover)
        check("the cut, found in the pictures where the fade does not reach black", cut is not None,
              f"{since(times[cut]):.2f} s after launch" if cut is not None
              else f"no picture {cut_search_seconds} s after the first")
        if cut is None:
            return None
        fade_end = cut
    first_picture, cut_time, cover_time = times[first], times[cut], times[cover]
    print(f"      first picture {since(first_picture):.2f} s after launch; cut {since(cut_time):.2f} s; "
          f"cover {since(cover_time):.2f} s; exit {since(args.exited):.2f} s")

    check("first scene's length", within(cut_time - first_picture, first_scene_span_seconds),
          f"{cut_time - first_picture:.2f} s, wanted {first_scene_span_seconds}")
    check("second scene's length", within(cover_time - cut_time, second_scene_span_seconds),
          f"{cover_time - cut_time:.2f} s, wanted {second_scene_span_seconds}")
    check("cover's length to the end", within(args.exited - cover_time, cover_span_seconds),
          f"{args.exited - cover_time:.2f} s, wanted {cover_span_seconds}")

    # The fade: the first scene dims gradually, from 25 counted seconds, and is black before the cut.
    scene = np.arange(first, fade_end)
    steady = scene[(times[scene] >= first_picture + 15) & (times[scene] <= first_picture + 23)]
    reference = np.median(mean[steady])
    dimmed = scene[(times[scene] > first_picture + 23) & (mean[scene] < reference * (1 - fade_dimmer))]
    fade_start = times[dimmed[0]] - first_picture if len(dimmed) else float("nan")
    check("fade dims the first scene before the cut", len(dimmed) > 0 and within(fade_start, fade_start_span_seconds),
          f"{fade_dimmer * 100:.0f}% dimmer {fade_start:.2f} s after the first picture, wanted {fade_start_span_seconds}")
    if len(spans) == 2:
        print(f"      the fade was black for {cut_time - times[fade_end]:.2f} s before the cut")
    else:
        print(f"      the fade dimmed the first scene to a mean of {mean[cut - 1]:.3f} from {reference:.3f} by the "
              "cut, not to black: the demo drew fewer than about 52 frames a second")

    # The first second is left out: a scene may rise from dark on its own.
    early = scene[(times[scene] >= first_picture + 1) & (times[scene] <= first_picture + 23)]
    later = np.arange(cut, cover)
    if args.scenes == "white":
        check("first scene is flat white", bool(np.all(floor[early] >= white_floor)),
              f"darkest channel {floor[early].min() * 255:.0f} of 255")
        check("second scene is flat white", bool(np.all(floor[later] >= white_floor)),
              f"darkest channel {floor[later].min() * 255:.0f} of 255")
    else:
        check("first scene is a picture, neither black nor flat",
              bool(np.all(contrast[early] >= least_picture_contrast)), f"least contrast {contrast[early].min():.2f}")
        check("second scene is a bright picture",
              bool(np.all(contrast[later] >= least_picture_contrast)) and np.median(mean[later]) >= least_bright_mean
              and np.median(peak[later]) >= least_bright_peak,
              f"least contrast {contrast[later].min():.2f}, median mean {np.median(mean[later]):.2f}, "
              f"median peak {np.median(peak[later]):.2f}")
        # Each scene runs on its own time: its picture changes from one second to the next.
        for name, frames_of_scene in (("first", early), ("second", later)):
            second_later = np.searchsorted(times, times[frames_of_scene] + 1)
            pairs = [(i, j) for i, j in zip(frames_of_scene, second_later) if j in frames_of_scene]
            change = np.median([np.sqrt(((thumbs[i] - thumbs[j]) ** 2).mean()) for i, j in pairs]) if pairs else 0
            check(f"{name} scene moves", change >= least_change_per_second,
                  f"median change from one second to the next {change:.4f}")
        # No fade-in: the first pictures after the cut are as bright as the next few seconds.
        at_cut = mean[cut: cut + 3].mean()
        settled = np.median(mean[later[times[later] <= cut_time + 3]])
        check("second scene cuts in at full brightness", at_cut >= 0.8 * settled,
              f"mean {at_cut:.3f} at the cut, {settled:.3f} over the next 3 s")
        # Each picture of the second scene set against the closest one of the first: a first
        # scene carried on or restarted would come close to one of its own pictures.
        distances = [np.sqrt(((thumbs[early] - thumbs[i]) ** 2).mean(axis=(1, 2, 3))).min() for i in later[::5]]
        check("second scene unlike the first", np.median(distances) >= least_scene_difference,
              f"median distance to the closest first-scene picture {np.median(distances):.3f}, "
              f"wanted at least {least_scene_difference}")

    if args.stills:
        def still(name, t):
            media.write_image(frames[np.argmin(np.abs(times - t))], f"{args.stills}/{name}.png")
        still("1-first-scene", first_picture + 10)
        if len(dimmed):
            still("2-fade", times[dimmed[0]])
        still("3-before-cut", (times[fade_end] + cut_time) / 2 if len(spans) == 2 else times[cut - 1])
        still("4-second-scene", cut_time + 5)
        still("5-cover", (cover_time + args.exited) / 2)
    return first_picture


def check_track(capture, args, first_picture):
    recording = read_sound(capture)
    recording_start = sound_start(capture)
    track = read_sound(args.track, "0:a:0")
    # The opening, after the track's fade-in, in pieces: each is looked for in the whole
    # recording, so a buffer the player drops under load spoils one piece, not the search.
    block = analysis_rate_hz // 4
    envelope = np.sqrt(np.mean(track[: len(track) // block * block].reshape(-1, block) ** 2, axis=1))
    opening_start = int(np.argmax(envelope >= envelope.max() / 3)) * block
    piece_length = int(opening_piece_seconds * analysis_rate_hz)
    found = []
    for start in range(opening_start, opening_start + int(opening_seconds * analysis_rate_hz), piece_length):
        piece = track[start: start + piece_length]
        if len(piece) < piece_length:
            break
        correlation = normalised_correlation(recording, piece)
        lag = int(np.argmax(correlation))
        if correlation[lag] >= least_correlation:
            found.append((lag - start, correlation[lag]))
    pieces = int(opening_seconds / opening_piece_seconds)
    onsets = np.array([lag for lag, _ in found]) / analysis_rate_hz
    onset = recording_start + (np.median(onsets) if len(found) else np.nan)
    spread = np.abs(onsets - np.median(onsets)).max() if len(found) else np.nan
    check("the track's opening is in the recording", len(found) >= pieces / 2 and spread <= timestamp_slack_seconds,
          f"{len(found)} of {pieces} {opening_piece_seconds:.0f}-second pieces from "
          f"{opening_start / analysis_rate_hz:.1f} s of the track found (median correlation "
          f"{np.median([c for _, c in found]) if found else 0:.4f}), placing its start within {spread:.3f} s")
    check("the track starts with the first picture", onset >= args.launched - timestamp_slack_seconds
          and within(onset - first_picture, onset_before_picture_seconds),
          f"onset {onset - args.launched:.2f} s after launch, {onset - first_picture:+.2f} s from the first "
          f"picture, wanted {onset_before_picture_seconds}")

    # Played once through: each audible second of the track where it belongs, each looked for
    # near where the one before it was found, since a dropped buffer delays the rest a little.

    def to_index(t):
        return int(round((t - recording_start) * analysis_rate_hz))

    onset_index, end_index = to_index(onset), to_index(args.exited)
    played = min(len(track), end_index - onset_index)
    window = int(window_seconds * analysis_rate_hz)
    slack = int(window_slack_seconds * analysis_rate_hz)
    loud_enough = 0.1 * np.sqrt(np.mean(track**2))
    delay, matched, audible, correlations = 0, 0, 0, []
    for start in range(0, played - window - slack, window):
        piece = track[start: start + window]
        if np.sqrt(np.mean(piece**2)) < loud_enough:
            continue
        audible += 1
        around_start = max(onset_index + start + delay - slack, 0)
        correlation = normalised_correlation(recording[around_start: around_start + window + 2 * slack], piece)
        best = int(np.argmax(correlation))
        correlations.append(correlation[best])
        if correlation[best] >= least_correlation:
            matched += 1
            delay = around_start + best - (onset_index + start)
    check("the track plays through in place", audible > 0 and matched >= least_matched_share * audible,
          f"{matched} of {audible} audible seconds found where they belong (median correlation "
          f"{np.median(correlations) if correlations else 0:.4f}); "
          f"{delay / analysis_rate_hz:.3f} s behind by the end (buffers the player dropped under load)")

    launch_index = max(to_index(args.launched), 0)
    before = recording[launch_index: max(onset_index - slack, launch_index)]
    after = recording[onset_index + delay + len(track) + slack: end_index]
    check("nothing before the track", before.size == 0 or np.abs(before).max() <= silence_peak,
          f"peak {np.abs(before).max() if before.size else 0:.5f} over {before.size / analysis_rate_hz:.2f} s")
    check("nothing after the track: it plays once", after.size == 0 or np.abs(after).max() <= silence_peak,
          f"peak {np.abs(after).max():.5f} over {after.size / analysis_rate_hz:.1f} s" if after.size
          else "the track outlasts the run")


def check_silence(capture, args):
    recording = read_sound(capture)
    recording_start = sound_start(capture)
    run = recording[max(int((args.launched - recording_start) * analysis_rate_hz), 0):
                    int((args.exited - recording_start) * analysis_rate_hz)]
    check("silent run", run.size > 0 and np.abs(run).max() <= silence_peak,
          f"peak {np.abs(run).max() if run.size else float('nan'):.5f} over {run.size / analysis_rate_hz:.1f} s")


def main():
    parser = argparse.ArgumentParser(description="Checks a capture of one whole run of the demo.")
    parser.add_argument("capture")
    parser.add_argument("--launched", type=float, required=True, help="wall-clock time of the demo's start")
    parser.add_argument("--exited", type=float, required=True, help="wall-clock time of the demo's end")
    parser.add_argument("--scenes", choices=("pictures", "white"), required=True)
    sound = parser.add_mutually_exclusive_group()
    sound.add_argument("--track", help="the ambient track the recording must hold, played once")
    sound.add_argument("--silence", action="store_true", help="the recording must be silent")
    parser.add_argument("--stills", help="folder for a still of each phase")
    args = parser.parse_args()

    times, frames = read_frames(args.capture)
    if len(frames) == 0:
        print("FAIL  the capture holds no pictures")
        return 1
    during = np.flatnonzero((times >= args.launched) & (times <= args.exited))
    run = slice(during[0], during[-1] + 1) if len(during) else slice(0, 0)
    first_picture = check_timeline(times[run], frames[run], args)
    if args.track and first_picture is not None:
        check_track(args.capture, args, first_picture)
    if args.silence:
        check_silence(args.capture, args)
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
