# What the Python checkers share: "ok" and "FAIL" lines with a summary, in the words of
# tools/lib/report.sh and tools/lib/checks.mjs; ffprobe; pictures and sound decoded by ffmpeg into
# numpy arrays; the luminance weights the still renderer and the preview measure brightness by;
# the check that a recording's sound is the track from its start. A script imports it with
# tools/lib on its path (see the top of any checker). Needs ffmpeg and python3-numpy.

import subprocess

import numpy as np

failures = []

# Red, green and blue weighted as the eye sees them (Rec. 709's luminance), as the C++ tools weigh
# them (tools/flashes/luminance.hpp).
luminance_weights = np.array([0.2126, 0.7152, 0.0722])


def check(what, passed, detail):
    """Prints one check's line and remembers a failure for finish()."""
    print(f"{'ok   ' if passed else 'FAIL '} {what}: {detail}")
    if not passed:
        failures.append(what)


def finish():
    """The exit status of a checker: 1, with a summary line, once any check failed."""
    if failures:
        print(f"FAIL  {len(failures)} check(s) failed: {', '.join(failures)}")
        return 1
    return 0


def probe(path, stream, entries):
    """ffprobe's values of one stream ("v:0", "a:0"), by name: {"width": "160", ...}."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", stream, "-show_entries", entries,
                          "-of", "default=noprint_wrappers=1", path], capture_output=True, text=True,
                         check=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines())


def probe_each(path, stream, entry):
    """One value per packet or frame, e.g. probe_each(video, "v:0", "packet=pts_time")."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", stream, "-show_entries", entry,
                          "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout
    return out.split()


def video_format(path):
    """Width and height in pixels, and frames per second, of the first video stream."""
    video = probe(path, "v:0", "stream=width,height,r_frame_rate")
    numerator, denominator = video["r_frame_rate"].split("/")
    return int(video["width"]), int(video["height"]), int(numerator) / int(denominator)


def frames(path):
    """Yields each frame of the first video stream as decoded, height x width x 3 RGB bytes; raises
    once ffmpeg has failed to decode the rest."""
    width, height, _ = video_format(path)
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough",
                                "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], stdout=subprocess.PIPE)
    size = width * height * 3
    while len(raw := decoder.stdout.read(size)) == size:
        yield np.frombuffer(raw, np.uint8).reshape(height, width, 3)
    decoder.stdout.close()
    if decoder.wait() != 0:
        raise RuntimeError(f"ffmpeg could not decode {path}")


def image(path):
    """A picture file (PNG, say) as height x width x 3 RGB bytes."""
    return next(frames(path))


def write_image(frame, path):
    """Writes height x width x 3 RGB bytes as a picture file, PNG by the file's name."""
    height, width, _ = frame.shape
    subprocess.run(["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}",
                    "-i", "-", "-y", path], input=frame.tobytes(), check=True)


def normalised_correlation(recording, piece, least_rms=1e-4):
    """Correlation of piece with every same-length stretch of recording, -1 to 1, by lag; 0 where
    the stretch is quieter than least_rms (a silent stretch correlates with nothing, and would
    divide rounding noise by zero)."""
    size = 1 << (len(recording) + len(piece) - 1).bit_length()
    products = np.fft.irfft(np.fft.rfft(recording, size) * np.conj(np.fft.rfft(piece, size)), size)
    products = products[: len(recording) - len(piece) + 1]
    energy = np.concatenate(([0.0], np.cumsum(recording**2)))
    stretch_norm = np.sqrt(np.maximum(energy[len(piece):] - energy[: -len(piece)], 0.0))
    audible = stretch_norm > least_rms * np.sqrt(len(piece))
    return np.where(audible, products / np.maximum(stretch_norm * np.linalg.norm(piece), 1e-12), 0.0)


def check_track_start(recorded, track, rate_hz, compared_seconds=20.0, search_seconds=0.1, least_correlation=0.98,
                      most_lag_samples=1):
    """The check that a recording's sound (mono at rate_hz, as sound() gives it) is the track from its
    first sample: the track's first compared_seconds, from search_seconds in, against the recording's
    at every lag up to search_seconds either way; the best must correlate by least_correlation at a
    lag of most_lag_samples at most."""
    length, search = int(compared_seconds * rate_hz), int(search_seconds * rate_hz)
    piece = track[search: search + length]
    lags = np.arange(-search, search + 1)
    correlations = [np.dot(recorded[search + lag: search + lag + length], piece) /
                    (np.linalg.norm(recorded[search + lag: search + lag + length]) * np.linalg.norm(piece))
                    for lag in lags]
    best = int(np.argmax(correlations))
    check("sound is the track from its first sample", correlations[best] >= least_correlation and
          abs(lags[best]) <= most_lag_samples,
          f"correlation {correlations[best]:.4f} at a lag of {lags[best]} samples at {rate_hz} Hz "
          f"over {compared_seconds:.0f} s")


def sound(path, rate_hz, stream="0:a:0"):
    """A sound stream mixed down to mono at the given rate, as floats from -1 to 1."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", stream, "-ac", "1", "-ar", str(rate_hz),
                          "-f", "f32le", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.float32).astype(np.float64)
