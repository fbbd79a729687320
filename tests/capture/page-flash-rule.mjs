// The flash rule as the browser's video export runs it: the site's video.js (the rule compiled for
// the web), loaded in Node without a window, fed raw RGB frames, 3 bytes a pixel, top row first.
// Prints the kinds of flash it finds too many of, as JSON: ["general"], ["red"], [] ...
// Node only, no packages. Usage: node page-flash-rule.mjs VIDEO-JS WIDTH HEIGHT RATE FRAMES-FILE
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const [videoScript, width, height, rate, framesFile] = process.argv.slice(2);
// Old emscripten glue fetches its .wasm where fetch exists; from a file, Node reads it.
globalThis.fetch = undefined;
const createMorvaskVideo = createRequire(import.meta.url)(videoScript);
const module = await createMorvaskVideo({ print: () => {}, printErr: () => {} });
const frames = readFileSync(framesFile);
const frameBytes = Number(width) * Number(height) * 3;
const at = module._malloc(frameBytes);
const found = new Set();
const note = (verdict) => {
    if (verdict < 0) return;
    if (verdict & 1) found.add('general');
    if (verdict & 2) found.add('red');
};
module._flashRuleStart(Number(width), Number(height), Number(rate));
for (let offset = 0; offset + frameBytes <= frames.length; offset += frameBytes) {
    module.HEAPU8.set(frames.subarray(offset, offset + frameBytes), at);
    note(module._flashRuleAddFrame(at));
}
note(module._flashRuleFinish());
console.log(JSON.stringify([...found].sort()));
