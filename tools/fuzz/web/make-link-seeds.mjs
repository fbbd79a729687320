// The link reader's seed corpus (link_fuzz.mjs), made from the link tests' table of links
// (tests/web/scene-link-rows.mjs) when tools/fuzz.sh builds the corpus: each row's fragment, its
// DEFLATE stream and its JSON text where it has them, and the scenes of the rows that have some,
// each as the input that means it to the target, at most 16 KiB.
// Usage: node make-link-seeds.mjs <folder>
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateRawSync } from 'node:zlib';

import { sceneLinkRows } from '../../../tests/web/scene-link-rows.mjs';
import { nearLimitMeaning } from './link_fuzz.mjs';

const mostBytes = 16384;
const [folder] = process.argv.slice(2);
const linkPrefix = '#scenes=';
let count = 0;
// seed(name, meaning, bytes): meaning is the target's first byte (link_fuzz.mjs).
const seed = (name, meaning, bytes) => {
    writeFileSync(join(folder, name), Buffer.concat([Buffer.from([meaning]), bytes]).subarray(0, mostBytes));
    count++;
};

for (const [i, row] of sceneLinkRows.entries()) {
    const name = `${String(i).padStart(2, '0')}-${row.name.replace(/[^A-Za-z0-9]+/g, '-').toLowerCase()}`;
    const payload = row.hash.startsWith(linkPrefix) ? row.hash.slice(linkPrefix.length) : row.hash;
    // Cut to whole groups of base64url, so that a long link still decodes.
    seed(`${name}-fragment`, 0, Buffer.from(payload.slice(0, Math.floor((mostBytes - 1) / 4) * 4), 'latin1'));
    if (!/^[A-Za-z0-9_-]*$/.test(payload)) continue;
    const deflated = Buffer.from(payload, 'base64url');
    seed(`${name}-deflate`, 1, deflated);
    let json;
    try {
        json = inflateRawSync(deflated, { maxOutputLength: mostBytes });
    } catch {
        continue;
    }
    seed(`${name}-json`, 2, json);
    // Which scenes (0: the first, 2: both), then their text as UTF-16.
    const scenes = Object.values(row.scenes);
    if (scenes.length) seed(`${name}-scenes`, 3, Buffer.concat([Buffer.from([scenes.length === 1 ? 0 : 2]),
        Buffer.from(scenes.join(''), 'utf16le')]));
}
// A JSON text of exactly 1 MiB, with a short scene.
seed('near-limit', nearLimitMeaning, Buffer.from('\x00\x04#version 330\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n', 'latin1'));
console.log(`make-link-seeds: ${count} inputs in ${folder}`);
