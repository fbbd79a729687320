#!/usr/bin/python3
"""Checks a screenshot of the probe scene (probe.fs) pixel by pixel against its own size, which
must be the scene's iResolution: red x / width, green y / height (from the bottom), blue the
pixel's parity. Reads raw 8-bit RGB on standard input. Prints how many pixels are wrong and the
first of them; exits 1 if any is. Usage: probe-check.py WIDTH HEIGHT < pixels.rgb"""

import sys

import numpy

width, height = int(sys.argv[1]), int(sys.argv[2])
pixels = numpy.frombuffer(sys.stdin.buffer.read(), dtype=numpy.uint8)
if pixels.size != width * height * 3:
    sys.exit(f"{pixels.size} bytes, wanted {width}x{height} RGB")
pixels = pixels.reshape(height, width, 3).astype(int)
x = numpy.arange(width)[numpy.newaxis, :]
y = (height - 1 - numpy.arange(height))[:, numpy.newaxis]  # the scene's y, from the bottom
red_wrong = numpy.abs(pixels[:, :, 0] - (x + 0.5) / width * 255) > 1.5
green_wrong = numpy.abs(pixels[:, :, 1] - (y + 0.5) / height * 255) > 1.5
blue_wrong = pixels[:, :, 2] != ((x + y) % 2) * 255
wrong = red_wrong | green_wrong | blue_wrong
count = int(wrong.sum())
if count:
    row, column = map(int, numpy.argwhere(wrong)[0])
    print(f"{count} of {width * height} pixels wrong, the first at {column},{row}: {pixels[row, column].tolist()}")
    sys.exit(1)
print(f"all {width * height} pixels right")
