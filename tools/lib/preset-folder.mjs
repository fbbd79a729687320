// The build folder of a configure preset, for the node scripts: what tools/lib/preset_folder.py
// prints (its binaryDir in CMakePresets.json, the one place build folders are named), so that no
// script spells one of its own. Node and python3.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const reader = join(dirname(fileURLToPath(import.meta.url)), 'preset_folder.py');

// presetFolder(preset): the folder; for a preset the file does not have, throws with the line
// preset_folder.py gives, which names the presets there are.
export function presetFolder(preset) {
    try {
        return execFileSync('python3', [reader, preset], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
    } catch (failure) {
        throw new Error(String(failure.stderr ?? failure.message).trim());
    }
}
