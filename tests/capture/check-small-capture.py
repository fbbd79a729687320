#!/usr/bin/python3
# Checks a capture made by tools/capture.sh at 160x90 and 64 frames a second, where every step of
# the demo clock is exact in 32-bit floats, so the frame of each event is known in advance.
#   frames: the count, the timeline's boundaries with their neighbours, and frames set against
#           stills of the same scene at the same moment (needs a display, for scene_still)
#   sound:  the ambient track from its first sample, then silence to the video's end (the track
#           ends with its music, before the run does)
#   format: H.264 High in 4:2:0 with its colours tagged, AAC stereo, the index at the front
# Needs ffmpeg and python3-numpy.
# Usage: check-small-capture.py frames CAPTURE SCENE_STILL ASSETS WORK
#        check-small-capture.py sound CAPTURE TRACK
#        check-small-capture.py format CAPTURE

import os
import subprocess
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402
from media import check, probe  # noqa: E402

width, height, rate = 160, 90, 64
frame_count = 3834  # the run ends on the tick to 29 counted seconds of the second scene

# Frames are numbered from 1, the first frame of the run. A span is black when no channel of any
# pixel is above black_peak, lit when some pixel is; both spans' ends are next to each other.
black_peak = 3
spans = (
    (65, 1624, "lit"),  # the first scene, risen from dark after its first second, until the fade
    (1883, 1949, "black"),  # the fade at full alpha until the cut (1882's 1/255 of the scene is lost)
    (1950, 1950, "black"),  # the cut: the second scene drawn before it has any uniform
    (1951, 3248, "lit"),  # the second scene with its own time
    (3249, frame_count, "black"),  # the cover, from the tick to 20 counted seconds to the end
)

# Frames set against a still of their scene at the scene time the clock gives them: counted
# seconds last 65 frames (the tick frame repeats the time before it), and the second scene's
# clock starts again at the cut on frame 1950. Where the scene moves quickly, the frame must be
# nearer its own moment than the moments of the frames either side of it.
stills = (
    # frame, scene, its scene time, the times of the frames before and after it
    (640, "beam2", 631 / 64, None),  # 9 ticks before it
    (1982, "beam3", 32 / 64, (31 / 64, 33 / 64)),
    (2600, "beam3", 10.0, (639 / 64, 641 / 64)),  # frame 2599 ticks to 10 and repeats 639/64
)
most_still_difference = 6.0  # mean absolute difference per channel, of 255: H.264 at CRF 16 in 4:2:0

# Sound, compared at a low rate that keeps the music's shape.
analysis_rate_hz = 11025  # media.check_track_start compares the track's start at it
padding_slack_seconds = 0.1  # the encoders' ends: AAC's frames, the MP3's last one
silence_peak = 1e-3

def check_frames(capture, scene_still, assets, work):
    kept = {frame for frame, *_ in stills}
    peaks, frames = [], {}
    for number, frame in enumerate(media.frames(capture), start=1):
        peaks.append(int(frame.max()))
        if number in kept:
            frames[number] = frame.astype(float)
    peaks = np.array(peaks)
    check("frame count", len(peaks) == frame_count, f"{len(peaks)} frames, wanted {frame_count}")

    for first, last, want in spans:
        if last > len(peaks):
            check(f"frames {first}-{last} {want}", False, "the video is shorter")
            continue
        span = peaks[first - 1: last]
        off = np.flatnonzero(span > black_peak if want == "black" else span <= black_peak)
        check(f"frames {first}-{last} {want}", off.size == 0,
              f"peak {span.min()} to {span.max()} of 255" if off.size == 0 else
              f"frame {first + off[0]} is not (peak {span[off[0]]}), {off.size} such frames")

    os.makedirs(work, exist_ok=True)

    def still(scene, time):
        png = f"{work}/{scene}-{time:.6f}.png"
        subprocess.run([scene_still, f"{assets}/{scene}.fs", str(width), str(height), f"{time:.6f}", png],
                       check=True, stdout=subprocess.DEVNULL)
        return media.image(png).astype(float)

    for frame, scene, time, neighbours in stills:
        if frame not in frames:
            continue
        difference = np.abs(frames[frame] - still(scene, time)).mean()
        detail = f"differs by {difference:.2f} of 255 on average from {scene} at {time:.6f} s"
        passed = difference <= most_still_difference
        if neighbours:
            others = [np.abs(frames[frame] - still(scene, t)).mean() for t in neighbours]
            detail += f", by {others[0]:.2f} and {others[1]:.2f} from the moments of the frames either side"
            passed = passed and difference < min(others)
        check(f"frame {frame} shows its moment", passed, detail)


def check_sound(capture, track):
    audio = probe(capture, "a:0", "stream=start_time,duration")
    video = probe(capture, "v:0", "stream=duration")
    start, audio_seconds, video_seconds = float(audio["start_time"]), float(audio["duration"]), float(video["duration"])
    check("sound starts with the first frame", start == 0.0, f"start time {start} s")
    check("sound as long as the video", abs(audio_seconds - video_seconds) <= 1 / rate and
          abs(video_seconds - frame_count / rate) < 1e-6,
          f"sound {audio_seconds:.6f} s, video {video_seconds:.6f} s, one frame {1 / rate:.6f} s")

    # The track's first seconds against the capture's, at every lag up to a tenth of a second.
    recorded, original = media.sound(capture, analysis_rate_hz), media.sound(track, analysis_rate_hz)
    media.check_track_start(recorded, original, analysis_rate_hz)

    # The track is shorter than the run: the rest of the video's sound is silence it was padded with.
    after = recorded[len(original) + int(padding_slack_seconds * analysis_rate_hz):]
    check("silence after the track to the video's end", after.size > 0 and np.abs(after).max() <= silence_peak,
          f"peak {np.abs(after).max() if after.size else float('nan'):.5f} over the last "
          f"{after.size / analysis_rate_hz:.1f} s, after the track's {len(original) / analysis_rate_hz:.1f} s")


def top_level_boxes(path):
    boxes = []
    with open(path, "rb") as mp4:
        while header := mp4.read(8):
            size, kind = int.from_bytes(header[:4], "big"), header[4:].decode("latin-1")
            if size == 1:
                size = int.from_bytes(mp4.read(8), "big") - 8
            boxes.append(kind)
            mp4.seek(size - 8, 1)
    return boxes


def check_format(capture):
    video = probe(capture, "v:0", "stream=codec_name,profile,pix_fmt,width,height,r_frame_rate,"
                                  "color_space,color_transfer,color_primaries,color_range")
    want = {"codec_name": "h264", "profile": "High", "pix_fmt": "yuv420p", "width": str(width),
            "height": str(height), "r_frame_rate": f"{rate}/1"}
    check("video stream", all(video[key] == value for key, value in want.items()),
          ", ".join(f"{key} {video[key]}" for key in want))
    colours = {"color_space": "bt709", "color_transfer": "bt709", "color_primaries": "bt709", "color_range": "tv"}
    check("colours tagged BT.709, video range", all(video[key] == value for key, value in colours.items()),
          ", ".join(f"{key} {video[key]}" for key in colours))
    audio = probe(capture, "a:0", "stream=codec_name,profile,channels")
    check("sound stream", (audio["codec_name"], audio["profile"], audio["channels"]) == ("aac", "LC", "2"),
          f"{audio['codec_name']} {audio['profile']}, {audio['channels']} channels")
    boxes = top_level_boxes(capture)
    check("index before the media, for playing while loading",
          "moov" in boxes and "mdat" in boxes and boxes.index("moov") < boxes.index("mdat"), " ".join(boxes))


def main():
    what, capture, *rest = sys.argv[1:]
    {"frames": check_frames, "sound": check_sound, "format": check_format}[what](capture, *rest)
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
