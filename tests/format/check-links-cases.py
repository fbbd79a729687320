#!/usr/bin/python3
# The link check (check-links.py) on a table of small Markdown files, each a row: the broken link
# or anchor named at its line, and the good ones (GitHub's anchors for headings with code,
# punctuation or a repeat; a link in code; another site) passed. One run over all of them.
# Usage: check-links-cases.py CHECKER
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "lib"))
import media  # noqa: E402

target = """# Target page

## The `tools/run.sh` command, and more!

## Twice
## Twice

Setext heading
--------------
"""

# (file, its text, what the checker must say about it at line 2, or None for nothing)
cases = [
    ("file-missing.md", "A link\n[the build](no-such-page.md)\n", "no-such-page.md: no file no-such-page.md"),
    ("anchor-missing.md", "A link\n[a part](docs/target.md#no-such-part)\n",
     "docs/target.md#no-such-part: no heading #no-such-part in docs/target.md"),
    ("own-anchor-missing.md", "# Own\n[back](#own-heading)\n", "#own-heading: no heading #own-heading in own-anchor-missing.md"),
    ("picture-missing.md", "A picture\n![a still](docs/still.png)\n", "docs/still.png: no file docs/still.png"),
    ("reference-missing.md", "A reference\n[page]: docs/gone.md\n", "docs/gone.md: no file docs/gone.md"),
    ("good-anchors.md", "# Own heading\n[a](docs/target.md#the-toolsrunsh-command-and-more) "
     "[b](docs/target.md#twice-1) [c](docs/target.md#setext-heading) [d](#own-heading) [e](docs/)\n", None),
    ("good-elsewhere.md", "Not ours\n[a](https://example.org/x.md) `[b](missing.md)` [c](mailto:x@example.org)\n"
     "```\n[d](missing.md)\n```\n", None),
]

with tempfile.TemporaryDirectory() as work:
    root = Path(work)
    (root / "docs").mkdir()
    (root / "docs" / "target.md").write_text(target)
    for name, text, _ in cases:
        (root / name).write_text(text)
    run = subprocess.run([sys.executable, sys.argv[1], str(root)] + [str(root / name) for name, _, _ in cases],
                         capture_output=True, text=True)
    lines = run.stdout.splitlines()
    for name, _, said in cases:
        named = [line for line in lines if line.startswith(f"FAIL  {name}:")]
        if said is None:
            media.check(name, not named, "passed" if not named else f"named: {named}")
        else:
            wanted = f"FAIL  {name}:2: {said}"
            media.check(name, named == [wanted], "named at its line" if named == [wanted] else f"wanted {wanted!r}, got {named}")
    media.check("status", run.returncode == 1, f"the check ended with status {run.returncode}, wanted 1")
sys.exit(media.finish())
