// The build folder of a configure preset for the node scripts, read as every script reads it:
// by tools/lib/preset_folder.py, the one reader of CMakePresets.json. Node only; needs python3.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const reader = join(dirname(fileURLToPath(import.meta.url)), 'preset_folder.py');

// presetFolder(preset): the preset's binaryDir, a full path; throws, saying the presets there
// are, for one the file does not have.
export function presetFolder(preset) {
    try {
        return execFileSync('python3', [reader, preset], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
    } catch (error) {
        throw new Error(error.stderr?.trim() || error.message);
    }
}
