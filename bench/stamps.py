"""Reads the swap stamps that libframe_stamp.so writes for one run of a program, and finds in
them the moments a benchmark reports: the window's first frame, the first frame drawn, the
first lit frame and, for the demo, the fade, the cut and the cover. Plain Python 3."""

from dataclasses import dataclass


@dataclass
class Swap:
    number: int
    called_s: float     # seconds from launch to the swap's call
    presented_s: float  # seconds from launch to its return: the frame is on screen
    cpu_s: float        # CPU time of all the program's threads by then
    screen: str         # "dark", "lit", or "-" once the screen has been lit
    programs: list      # shader programs of the frame's draws, in order; empty without a draw


def read_stamps(path):
    swaps = []
    with open(path) as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            number, called, presented, cpu, screen, programs = line.split()
            swaps.append(Swap(int(number), float(called), float(presented), float(cpu), screen,
                              [] if programs == "-" else programs.split(",")))
    return swaps


def first_drawn(swaps):
    """The first frame the program drew something in: the demo's first scene frame."""
    return next((swap for swap in swaps if swap.programs), None)


def first_lit(swaps):
    return next((swap for swap in swaps if swap.screen == "lit"), None)


def frame_times_s(swaps):
    """Each swap's time since the one before, the first's since launch."""
    times = []
    previous_s = 0.0
    for swap in swaps:
        times.append(swap.presented_s - previous_s)
        previous_s = swap.presented_s
    return times


def demo_phases(swaps):
    """The swaps where the demo's phases begin, by the shader programs its frames draw with:
    the first scene alone; the first scene under the fade (a second program, the overlay's);
    the second scene from the cut; the second scene under the cover. Phases not reached are
    left out."""
    phases = {}
    first = first_drawn(swaps)
    if first is None:
        return phases
    phases["first scene"] = first
    first_scene = first.programs[0]
    for swap in swaps[swaps.index(first):]:
        if not swap.programs:
            continue
        if swap.programs[0] == first_scene:
            if len(swap.programs) > 1 and "fade" not in phases:
                phases["fade"] = swap
        else:
            phases.setdefault("cut", swap)
            if len(swap.programs) > 1 and "cover" not in phases:
                phases["cover"] = swap
    return phases
