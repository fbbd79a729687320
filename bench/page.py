"""Writes the benchmark page, benchmarks.md, the one writer of it: the words from
bench/benchmarks.md.j2, every figure from the data the benchmarks leave beside the page, one JSON
file each in its benchmarks/ folder (demo.json, dropouts.json, playground.json, web-start.json,
video-export.json, web-ratio.json). Each benchmark writes its data with write_figures, or hands it
to --figures, and then the page; a missing file leaves its section out. Prints the page as it
writes it. Needs python3-jinja2.
Usage: page.py [--check | --figures NAME] [FOLDER]   FOLDER holds benchmarks.md and benchmarks/
(default docs); --check writes nothing and fails, with the lines that differ, where the page is
not the one its data makes; --figures first writes NAME.json from the JSON on standard input"""

import difflib
import json
import math
import os
import re
import sys

import jinja2

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = "benchmarks"  # the data's folder, beside the page
SECTIONS = ["demo", "dropouts", "playground", "web-start", "video-export", "web-ratio"]  # the page's order


def write_figures(folder, name, figures):
    """Writes one benchmark's figures as FOLDER/benchmarks/NAME.json, a list of numbers on one line."""
    os.makedirs(os.path.join(folder, DATA), exist_ok=True)
    text = json.dumps(figures, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+((?:-?[0-9.e+-]+|null)(?:,\s+(?:-?[0-9.e+-]+|null))*)\s+\]",
                  lambda numbers: "[" + " ".join(numbers.group(1).split()) + "]", text)
    with open(os.path.join(folder, DATA, f"{name}.json"), "w") as out:
        out.write(text + "\n")


def number(value, digits):
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return "–"
    return f"{value:.{digits}f}"


def cell(value, digits=2):
    """A figure over the runs: [min, median, max] as "min / median / max", a one-run figure
    alone, a dash where nothing was measured."""
    if isinstance(value, list):
        return " / ".join(number(v, digits) for v in value)
    return number(value, digits)


def dropout_cell(figures):
    if not figures:
        return "–"
    if figures["dropouts"] < 0:
        return "not found"
    text = f"{figures['dropouts']} ({figures['lost_ms']:.0f} ms)"
    return text if figures["runs"] == 1 else f"{text} in {figures['runs']} runs"


def page(folder):
    environment = jinja2.Environment(loader=jinja2.FileSystemLoader(os.path.join(ROOT, "bench")),
                                     trim_blocks=True, lstrip_blocks=True, keep_trailing_newline=True,
                                     undefined=jinja2.StrictUndefined)
    environment.filters.update(f=number, cell=cell, g=lambda value: f"{value:g}")
    environment.globals.update(verdict=lambda value, goal: "met" if value <= goal else "missed",
                               dropout_cell=dropout_cell)
    data = {}
    for name in SECTIONS:
        path = os.path.join(folder, DATA, f"{name}.json")
        if os.path.exists(path):
            with open(path) as figures:
                data[name.replace("-", "_")] = json.load(figures)
        else:
            data[name.replace("-", "_")] = None
    text = environment.get_template("benchmarks.md.j2").render(data)
    return re.sub(r"\n{3,}", "\n\n", text.strip("\n")) + "\n"


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    figures = args[1] if args[:1] == ["--figures"] and len(args) > 1 else None
    args = args[1:] if check else args[2:] if figures else args
    if len(args) > 1 or args[:1] in (["-h"], ["--help"]) or args[:1] and args[0].startswith("-"):
        sys.exit("usage:" + __doc__.split("Usage:")[1])
    folder = args[0] if args else os.path.join(ROOT, "docs")
    if figures:
        write_figures(folder, figures, json.load(sys.stdin))
    text = page(folder)
    path = os.path.join(folder, "benchmarks.md")
    if check:
        with open(path) as committed:
            differ = list(difflib.unified_diff(committed.read().splitlines(), text.splitlines(), path,
                                               "the page its data makes", lineterm=""))
        if differ:
            print("FAIL  " + path + " is not the page bench/page.py writes from its data:", file=sys.stderr)
            sys.exit("\n".join(differ[:40]))
        print(f"ok    {path} is the page its data makes")
        return
    with open(path, "w") as out:
        out.write(text)
    print(text, end="")


if __name__ == "__main__":
    main()
