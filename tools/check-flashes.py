#!/usr/bin/python3
# Photosensitivity check of a video against the general flash and red flash thresholds of WCAG 2.x
# (success criterion 2.3.1): no more than three flashes in any one second over a combined area
# larger than a quarter of a 10-degree field of view. Prints, for each second of the video, the
# flash counts and flashing areas it found, and fails when a threshold is passed.
# The rule is flash_check's (tools/flashes/flash_rule.hpp, where its measures are set out), the
# one the browser's video export judges its frames by; this script decodes the video for it.
# Where the preset has no build yet, it is set up first (tools/lib/ready.sh); needs ffmpeg and NumPy.
# Usage: tools/check-flashes.py [-p PRESET] VIDEO
#   -p  the build whose flash_check judges, by its preset in CMakePresets.json (default: default)
# Exit status: 0 the video passes, 1 it passes a threshold, 2 it cannot be read.

import argparse
import os
import subprocess
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tools" / "lib"))
try:
    import media  # noqa: E402
except ImportError:
    print("check-flashes: no NumPy here: run tools/setup.sh first (or apt-get install python3-numpy ffmpeg)",
          file=sys.stderr)
    sys.exit(2)


def flash_check_program(preset):
    folder = subprocess.run([sys.executable, str(root / "tools" / "lib" / "preset_folder.py"), preset],
                            capture_output=True, text=True)
    if folder.returncode != 0:
        raise ValueError(folder.stderr.strip())
    program = Path(folder.stdout.strip()) / "flash_check"
    if not os.access(program, os.X_OK):
        # The preset's build set up where there is none, or the program built in it.
        subprocess.run(["bash", "-c", 'source "$1" && ready_build "$2" flash_check', "check-flashes",
                        str(root / "tools" / "lib" / "ready.sh"), preset], stdout=sys.stderr, check=False)
    if not os.access(program, os.X_OK):
        raise FileNotFoundError(f"no flash checker at {program}; run tools/setup.sh first")
    return program


def check(video, program):
    width, height, rate = media.video_format(video)
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-nostdin", "-i", video, "-map", "0:v:0",
                                "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                               stdout=subprocess.PIPE)
    sys.stdout.flush()
    judged = subprocess.run([str(program), str(width), str(height), f"{rate:g}", video], stdin=decoder.stdout)
    decoder.stdout.close()
    if decoder.wait() != 0:
        raise RuntimeError(f"ffmpeg could not decode {video}")
    return judged.returncode


def main():
    parser = argparse.ArgumentParser(description="Checks a video for flashes above the WCAG 2.x thresholds.")
    parser.add_argument("-p", dest="preset", default="default", help="the build's preset (default: default)")
    parser.add_argument("video")
    args = parser.parse_args()
    try:
        program = flash_check_program(args.preset)
    except (ValueError, FileNotFoundError) as error:
        print(f"check-flashes: {error}", file=sys.stderr)
        return 2
    try:
        return check(args.video, program)
    except (RuntimeError, subprocess.CalledProcessError, ValueError, KeyError) as error:
        print(f"check-flashes: cannot read {args.video}: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
