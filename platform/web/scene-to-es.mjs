// Converts a desktop scene (a GLSL 3.30 fragment shader) into the same scene for WebGL 2, line
// for line, as the page converts a linked scene (scene-link.js). Node, no packages.
// Usage: node scene-to-es.mjs <scene.fs> <converted scene.fs>
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

import { sceneForWebGL } from './scene-link.js';

const [from, to] = process.argv.slice(2);
const source = readFileSync(from, 'utf8');
const converted = sceneForWebGL(source);
if (converted === source) {
    console.error(`${from} does not begin with the line "#version 330"`);
    process.exit(1);
}
mkdirSync(dirname(to), { recursive: true });
writeFileSync(to, converted);
