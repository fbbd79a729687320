// Fuzz target for Jazzer.js (tools/fuzz.sh -t link): the pages' link reader, readSceneLink in
// platform/web/scene-link.js, which reads an address's scenes: base64url, DEFLATE with its stop at
// 1 MiB, JSON, the size rules. The input's first byte says what the rest is (inputMeaning), so that
// each stage is reached by inputs of its own. For every input: the reader never throws; it gives
// scenes within the limits or one refusal line, no scene at all; it takes no more than 1 MiB (and a
// chunk or two of the inflater's) from DEFLATE; a JSON text past 1 MiB is refused, one within it
// read. And the page's own links read back as the scenes they were made from. Node 20 or later.
import { deflateRawSync } from 'node:zlib';

import {
    encodeSceneLink,
    inflatedLimitBytes,
    readSceneLink,
    sceneLimitBytes,
    sceneNames,
} from '../../../platform/web/scene-link.js';

// The browsers' raw DEFLATE, which older Node.js lacks: without it every link would look like a
// finding.
const BrowserDecompressionStream = globalThis.DecompressionStream;
try {
    new BrowserDecompressionStream('deflate-raw');
} catch {
    throw new Error(`link reader: Node.js ${process.version} has no DecompressionStream('deflate-raw'), as browsers have`);
}

// What the reader takes out of the browser's inflater, counted where it comes out.
const inflated = { bytes: 0, largestChunk: 0 };
globalThis.DecompressionStream = class extends BrowserDecompressionStream {
    #counted;
    get readable() {
        this.#counted ??= super.readable.pipeThrough(new TransformStream({
            transform(chunk, controller) {
                inflated.bytes += chunk.byteLength;
                inflated.largestChunk = Math.max(inflated.largestChunk, chunk.byteLength);
                controller.enqueue(chunk);
            },
        }));
        return this.#counted;
    }
};

const linkPrefix = '#scenes=';
const fail = (what) => {
    throw new Error(`link reader: ${what}`);
};
const utf8Bytes = (text) => Buffer.byteLength(text, 'utf8');
const shown = (text) => JSON.stringify(String(text).slice(0, 80));

// What the rest of the input is, by its first byte: 0 to 3 and their multiples, and 255 for the
// JSON text of about 1 MiB, whose reading takes twenty times as long as another's.
const inputMeaning = [
    'the fragment after #scenes=',
    'the DEFLATE stream',
    'the JSON text',
    'scenes for the page to make a link of',
];
export const nearLimitMeaning = 255;

export async function fuzz(data) {
    if (data.length === 0) return;
    const rest = data.subarray(1);
    inflated.bytes = 0;
    inflated.largestChunk = 0;
    switch (data[0] === nearLimitMeaning ? nearLimitMeaning : data[0] % inputMeaning.length) {
    case 0:
        checkReading(await readSceneLink(linkPrefix + rest.toString('latin1')));
        break;
    case 1:
        checkReading(await readSceneLink(linkPrefix + rest.toString('base64url')));
        break;
    case 2:
        checkReading(await readSceneLink(linkPrefix + deflateRawSync(rest).toString('base64url')));
        break;
    case 3:
        await checkPageLink(rest);
        break;
    case nearLimitMeaning:
        await checkNearLimit(rest);
        break;
    }
    if (inflated.bytes > inflatedLimitBytes + 2 * inflated.largestChunk)
        fail(`took ${inflated.bytes} bytes from the inflater, past ${inflatedLimitBytes}`);
}

// Scenes within the limits, or one refusal line and no scene.
function checkReading(reading) {
    if (reading === null || typeof reading !== 'object') fail('gave no reading');
    const { scenes, refusal } = reading;
    if (typeof refusal !== 'string' || scenes === null || typeof scenes !== 'object') fail('gave no scenes or refusal');
    if (refusal !== '') {
        if (/[\r\n\u2028\u2029]/.test(refusal) || refusal.length > 300) fail(`refused in more than one short line: ${shown(refusal)}`);
        if (Object.keys(scenes).length !== 0) fail('refused, and gave scenes all the same');
        return;
    }
    for (const [name, text] of Object.entries(scenes)) {
        if (!sceneNames.includes(name)) fail(`gave a scene named ${shown(name)}`);
        if (typeof text !== 'string') fail(`gave ${name} as no text`);
        if (utf8Bytes(text) > sceneLimitBytes) fail(`gave ${name} of ${utf8Bytes(text)} bytes, past ${sceneLimitBytes}`);
    }
}

// The rest as UTF-16 code units (lone surrogates and all), one scene or both: the page's link of
// them reads back as they are.
async function checkPageLink(rest) {
    if (rest.length === 0) return;
    const text = rest.subarray(1, rest.length - ((rest.length - 1) % 2)).toString('utf16le');
    const half = text.length >> 1;
    const scenes = [
        { [sceneNames[0]]: text },
        { [sceneNames[1]]: text },
        { [sceneNames[0]]: text.slice(0, half), [sceneNames[1]]: text.slice(half) },
    ][rest[0] % 3];
    const reading = await readSceneLink(await encodeSceneLink(scenes));
    checkReading(reading);
    if (reading.refusal !== '') fail(`refused the page's own link: ${shown(reading.refusal)}`);
    const names = Object.keys(reading.scenes).sort();
    if (names.join() !== Object.keys(scenes).sort().join() || names.some((name) => reading.scenes[name] !== scenes[name]))
        fail("the page's own link read back as other scenes");
}

// A JSON object with one scene (the rest as Latin-1 text), padded with blanks after it, as JSON
// allows, to a length around the limit that the rest's first two bytes pick: refused past the
// limit, read up to it.
async function checkNearLimit(rest) {
    if (rest.length < 2) return;
    const scene = rest.subarray(2).toString('latin1');
    const json = JSON.stringify({ [sceneNames[0]]: scene });
    const length = inflatedLimitBytes - 1024 + (rest.readUInt16LE(0) % 2048);
    const text = json + ' \t\n\r'.repeat(Math.ceil(length / 4)).slice(0, Math.max(0, length - utf8Bytes(json)));
    const reading = await readSceneLink(linkPrefix + deflateRawSync(text).toString('base64url'));
    checkReading(reading);
    if (utf8Bytes(text) > inflatedLimitBytes) {
        if (reading.refusal === '') fail(`read a JSON text of ${utf8Bytes(text)} bytes, past ${inflatedLimitBytes}`);
    } else if (reading.refusal !== '' || reading.scenes[sceneNames[0]] !== scene) {
        fail(`did not read a JSON text of ${utf8Bytes(text)} bytes, within ${inflatedLimitBytes}: ${shown(reading.refusal)}`);
    }
}
