"""Prints the build folder of a configure preset in CMakePresets.json, its binaryDir with the
macros CMake would expand, so that the presets are the one place build folders are named.
Usage: python3 tools/lib/preset_folder.py PRESET. Status 1, with the presets' names on standard
error, for a preset the file does not have."""
import json
import os
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def binary_dir(presets, name):
    """The preset's own binaryDir, else the first one its parents give, in CMake's order."""
    preset = presets[name]
    if "binaryDir" in preset:
        return preset["binaryDir"]
    parents = preset.get("inherits", [])
    for parent in [parents] if isinstance(parents, str) else parents:
        found = binary_dir(presets, parent)
        if found is not None:
            return found
    return None


def main():
    with open(os.path.join(root, "CMakePresets.json")) as file:
        presets = {p["name"]: p for p in json.load(file)["configurePresets"]}
    name = sys.argv[1] if len(sys.argv) == 2 else ""
    folder = binary_dir(presets, name) if name in presets else None
    if folder is None:
        print(f"no configure preset \"{name}\" with a build folder in CMakePresets.json; "
              f"its presets: {', '.join(presets)}", file=sys.stderr)
        return 1
    for macro, value in (("${sourceDir}", root), ("${sourceParentDir}", os.path.dirname(root)),
                         ("${sourceDirName}", os.path.basename(root)), ("${presetName}", name)):
        folder = folder.replace(macro, value)
    print(os.path.normpath(os.path.join(root, folder)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
