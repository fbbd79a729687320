#!/usr/bin/python3
# Every relative link in the project's Markdown files names a file or folder that exists, and
# every #anchor a heading of the file it points into (or of its own file), as GitHub makes a
# heading's anchor: its text, lowercase, spaces as "-", punctuation dropped, "-1", "-2" after a
# repeated one. Links in code (fenced blocks, `spans`) and to other sites are left alone. Each
# broken link is named with its file and line. Needs python3 (and tools/lib/media.py's numpy).
# Usage: check-links.py SOURCE-DIR [FILE.md...]   (default: the Markdown files Git keeps there)

import os
import re
import subprocess
import sys
from pathlib import Path
from urllib.parse import unquote

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402

fence = re.compile(r"^\s{0,3}(```|~~~)")
atx_heading = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)(\s+#+)?\s*$")
setext_underline = re.compile(r"^\s{0,3}(=+|-+)\s*$")
code_span = re.compile(r"(`+)(.+?)\1")
# [text](target "title") and ![alt](target); the text may hold one level of brackets.
inline_link = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^\s)]*)(?:\s+[\"'(][^)]*)?\s*\)")
reference_definition = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
html_anchor = re.compile(r"<a\s+(?:name|id)=\"([^\"]+)\"", re.IGNORECASE)


def heading_anchor(text):
    """The anchor GitHub gives a heading: its text as rendered, lowercase, without punctuation."""
    text = code_span.sub(lambda m: m.group(2), text)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link's text
    text = re.sub(r"<[^>]+>", "", text)  # markup
    text = re.sub(r"[*_]{1,3}(\S.*?)[*_]{1,3}", r"\1", text)  # emphasis
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def lines_outside_code(path):
    """(line number, text) of each line not in a fenced block, with code spans blanked."""
    inside = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if fence.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, code_span.sub(lambda m: " " * len(m.group(0)), line)


def anchors_of(path):
    """The anchors of a Markdown file's headings (and of its explicit <a name> or id)."""
    found, seen = set(), {}
    previous = ""
    inside = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if fence.match(line):
            inside = not inside
            previous = ""
            continue
        if inside:
            continue
        text = None
        heading = atx_heading.match(line)
        if heading:
            text = heading.group(2)
        elif setext_underline.match(line) and previous.strip() and not atx_heading.match(previous):
            text = previous
        if text is not None:
            anchor = heading_anchor(text)
            count = seen.get(anchor, 0)
            seen[anchor] = count + 1
            found.add(anchor if count == 0 else f"{anchor}-{count}")
        found.update(html_anchor.findall(line))
        previous = line
    return found


def links_of(path):
    """(line number, target) of each link in a Markdown file outside code."""
    for number, line in lines_outside_code(path):
        for match in inline_link.finditer(line):
            yield number, match.group(1).strip("<>")
        definition = reference_definition.match(line)
        if definition:
            yield number, definition.group(1).strip("<>")


def is_elsewhere(target):
    """A link to another site, or a scheme of its own (mailto:, https:): not ours to check."""
    return re.match(r"^[A-Za-z][A-Za-z0-9+.-]*:", target) is not None or target.startswith("//")


def broken(root, path, target, anchors):
    """What is wrong with a link from path, or None."""
    file_part, _, anchor = target.partition("#")
    if file_part:
        goal = (path.parent / unquote(file_part)).resolve()
        if not goal.exists():
            return f"{target}: no file {os.path.relpath(goal, root)}"
    else:
        goal = path.resolve()
    if anchor and goal.suffix == ".md" and goal.is_file():
        if goal not in anchors:
            anchors[goal] = anchors_of(goal)
        if unquote(anchor) not in anchors[goal]:
            return f"{target}: no heading #{anchor} in {os.path.relpath(goal, root)}"
    return None


def markdown_files(root):
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard",
                             "-z", "*.md"], capture_output=True, check=False)
    if listed.returncode == 0:
        # Once each, even while a merge holds a file at several stages.
        names = sorted({name for name in listed.stdout.decode().split("\0") if name})
        return [root / name for name in names if (root / name).is_file()]
    # Not a Git checkout (an unpacked tree): every Markdown file outside build folders.
    return sorted(p for p in root.rglob("*.md")
                  if not any(part.startswith(("build", ".")) or part == "node_modules"
                             for part in p.relative_to(root).parts[:-1]))


def main():
    if len(sys.argv) < 2:
        print("Usage: check-links.py SOURCE-DIR [FILE.md...]", file=sys.stderr)
        return 2
    root = Path(sys.argv[1]).resolve()
    files = [Path(name).resolve() for name in sys.argv[2:]] or markdown_files(root)
    anchors, count = {}, 0
    for path in files:
        for number, target in links_of(path):
            if is_elsewhere(target):
                continue
            count += 1
            problem = broken(root, path, target, anchors)
            if problem:
                media.check(f"{os.path.relpath(path, root)}:{number}", False, problem)
    if not media.failures:
        media.check("links", count > 0, f"{count} relative links in {len(files)} Markdown files name files "
                    "and headings that exist")
    return media.finish()


if __name__ == "__main__":
    sys.exit(main())
