#!/usr/bin/python3
# Finds the loops of a scene shader that have no fixed bound: every while and do loop, and each
# for loop whose condition does not hold its counter against a number or a constant. A GPU runs
# such a loop as long as it takes, and a driver that waits too long resets the GPU; the software
# renderer gives up early, so a test render alone does not show it.
# Prints "LINE: the loop's head" for each, and nothing for a scene without one. Needs python3.
# Usage: scene_loops.py SCENE.fs

import re
import sys

number = r"[0-9]+(?:\.[0-9]*)?(?:[eE][-+]?[0-9]+)?[uUfF]?"


def without_comments(source):
    """The source with its comments blanked out, line breaks kept, so line numbers still hold."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r"//[^\n]*|/\*.*?\*/", blank, source, flags=re.S)


def constant_names(source):
    """Names declared const with a value made only of numbers and earlier such names."""
    names = set()
    for name, value in re.findall(r"\bconst\s+(?:lowp\s+|mediump\s+|highp\s+)?(?:int|uint|float)\s+(\w+)\s*=\s*([^;]+);",
                                  source):
        if is_fixed(value, names):
            names.add(name)
    return names


def is_fixed(expression, constants):
    """An expression of numbers, constants, arithmetic and int()/float() casts."""
    for token in re.findall(r"[A-Za-z_]\w*|\S", re.sub(number, "0", expression)):
        if token in constants or token in ("int", "uint", "float") or token in "0+-*/()":
            continue
        return False
    return True


def bounded_for(head, constants):
    """A for loop's head, "init; condition; step", that counts one counter to a fixed limit."""
    parts = head.split(";")
    if len(parts) != 3:
        return False
    init, condition, step = (part.strip() for part in parts)
    counter = re.fullmatch(r"(?:(?:int|uint|float)\s+)?(\w+)\s*=\s*(.+)", init)
    if not counter or not is_fixed(counter.group(2), constants):
        return False
    name = counter.group(1)
    compared = re.fullmatch(rf"{name}\s*(<=?|>=?|!=)\s*(.+)", condition) or \
        re.fullmatch(rf"(.+?)\s*(<=?|>=?|!=)\s*{name}", condition)
    if not compared:
        return False
    limit = compared.group(2) if compared.group(0).startswith(name) else compared.group(1)
    steps = rf"(?:\+\+{name}|--{name}|{name}\+\+|{name}--|{name}\s*[-+]=\s*(.+))"
    stepped = re.fullmatch(steps, step)
    return is_fixed(limit, constants) and bool(stepped) and \
        (stepped.group(1) is None or is_fixed(stepped.group(1), constants))


def closing(source, start, opening, closing_mark):
    """The index just past the bracket that closes the one open before start."""
    depth, end = 1, start
    while end < len(source) and depth:
        depth += 1 if source[end] == opening else -1 if source[end] == closing_mark else 0
        end += 1
    return end


def unbounded_loops(source):
    """(line, head) of each loop without a fixed bound."""
    source = without_comments(source)
    constants = constant_names(source)
    found, do_ends = [], set()
    for match in re.finditer(r"\b(for|while)\s*\(|\bdo\s*\{", source):
        line = source.count("\n", 0, match.start()) + 1
        if match.group(1) is None:
            found.append((line, "do { ... } while (...)"))
            # The while that ends it is part of it.
            after = re.match(r"\s*while\b", source[closing(source, match.end(), "{", "}"):])
            if after:
                do_ends.add(closing(source, match.end(), "{", "}") + after.end() - len("while"))
            continue
        if match.start() in do_ends:
            continue
        head = source[match.end(): closing(source, match.end(), "(", ")") - 1]
        if match.group(1) == "while" or not bounded_for(head, constants):
            found.append((line, f"{match.group(1)} ({' '.join(head.split())})"))
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: scene_loops.py SCENE.fs", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as scene:
        for line, head in unbounded_loops(scene.read()):
            print(f"{line}: {head}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
