#!/usr/bin/python3
# Checks a video made in the browser (the page's "Make a video") of the probe scenes (video-probe.fs
# in place of both) against tools/capture.sh's capture of the same scenes at the same size and rate.
#   frames: as many frames, and every frame tells the same as the capture's frame of its number:
#           the scene time's fraction and its whole seconds (grey on the left, and above the middle
#           on the right), the resolution (red across, green up below it), all under the same fade
#           or cover; a frame one step off differs by a whole frame's fraction, 4 of 255, and at
#           every tick of the clock by a whole second, 8 of 255
#   sound:  the ambient track from its first sample (cross-correlation), as long as the picture
# Needs ffmpeg and python3-numpy.
# Usage: check-video-export.py frames EXPORT CAPTURE
#        check-video-export.py sound EXPORT TRACK

import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402
from media import check  # noqa: E402

# Means of 0 to 255 over broad regions: what two encoders at their quality keep of the same frame.
most_told_difference = 2.0
one_frame_of_fraction = 255 / 60

analysis_rate_hz = 11025  # media.check_track_start compares the track's start at it


def told(frame):
    """What a frame of the probe tells, as means of 0 to 255 of its regions (rows from the top)."""
    height, width, _ = frame.shape
    picture = frame.astype(float)
    left, right = picture[:, : width // 2], picture[:, width // 2:]
    top, bottom = right[: height // 2], right[height // 2:]
    return np.array([
        left[height // 8: 7 * height // 8, width // 16: 7 * width // 16].mean(),  # the fraction of iTime
        top[height // 8: 3 * height // 8, width // 8: 3 * width // 8].mean(),  # its whole seconds
        bottom[:, width // 16: 3 * width // 16, 0].mean(),  # x / iResolution.x, five eighths across
        bottom[:, 5 * width // 16: 7 * width // 16, 0].mean(),  # ... seven eighths across
        bottom[height // 8: 3 * height // 8, :, 1].mean(),  # 2y / iResolution.y, three eighths up
    ])


def check_frames(export, capture):
    most = most_told_difference
    width, height, rate = media.video_format(export)
    captured = media.video_format(capture)
    check("size and rate", (width, height, rate) == captured,
          f"{width}x{height} at {rate:g} frames/s, the capture's {captured[0]}x{captured[1]} at {captured[2]:g}")
    pairs, differing, worst = 0, [], (0.0, 0)
    for number, (made, wanted) in enumerate(zip(media.frames(export), media.frames(capture)), start=1):
        pairs += 1
        difference = np.abs(told(made) - told(wanted)).max()
        worst = max(worst, (difference, number))
        if difference > most:
            differing.append(number)
    counts = [sum(1 for _ in media.frames(video)) for video in (export, capture)]
    check("frame count", counts[0] == counts[1] and pairs == counts[0],
          f"{counts[0]} frames, the capture's {counts[1]}")
    check("every frame tells what the capture's frame of its number tells", not differing,
          f"at most {worst[0]:.2f} of 255 apart (frame {worst[1]}), a frame's step in iTime being "
          f"{one_frame_of_fraction:.2f}" if not differing else
          f"{len(differing)} frames differ by more than {most}, first frame {differing[0]}; "
          f"the most {worst[0]:.2f} at frame {worst[1]}")


def check_sound(export, track):
    width, height, rate = media.video_format(export)
    frames = sum(1 for _ in media.frames(export))
    recorded, original = media.sound(export, analysis_rate_hz), media.sound(track, analysis_rate_hz)
    sound_seconds, video_seconds = len(recorded) / analysis_rate_hz, frames / rate
    check("sound as long as the picture", abs(sound_seconds - video_seconds) <= 1 / rate,
          f"sound {sound_seconds:.4f} s, picture {frames} frames, {video_seconds:.4f} s")
    media.check_track_start(recorded, original, analysis_rate_hz)


def main():
    what, export, *others = sys.argv[1:]
    {"frames": check_frames, "sound": check_sound}[what](export, *others)
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
