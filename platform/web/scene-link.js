// Scene links: a page address ending in #scenes=PAYLOAD carries an author's scenes, where
// PAYLOAD is base64url without padding of the raw DEFLATE stream of the UTF-8 JSON object
// {"beam2.fs": "...", "beam3.fs": "..."}; a scene left out is the packaged one. And the
// conversion of a desktop scene to GLSL ES 3.00, line for line. An ES module for the browser
// (CompressionStream, DecompressionStream); the conversion alone also runs under Node.

export const sceneNames = ['beam2.fs', 'beam3.fs'];
export const sceneLimitBytes = 256 * 1024;
// A link is outside input: a few kilobytes of DEFLATE can expand a thousandfold, so inflating
// stops here rather than filling the visitor's tab.
export const inflatedLimitBytes = 1024 * 1024;
const linkPrefix = '#scenes=';

// The version line of a desktop scene becomes GLSL ES 3.00's and the float precision ES asks
// for; #line then numbers the scene's second line 2 again, so the compiler's messages name the
// author's own lines. Any other first line is left for the compiler to refuse.
const desktopVersion = /^#version[ \t]+330[ \t]*(\r?\n)/;
export function sceneForWebGL(text) {
    return text.replace(desktopVersion, (line, end) => `#version 300 es${end}precision highp float;${end}#line 2${end}`);
}

// The address fragment for these scenes: { "beam2.fs": text, "beam3.fs": text }, either left out.
export async function encodeSceneLink(scenes) {
    const chosen = {};
    for (const name of sceneNames) if (typeof scenes[name] === 'string') chosen[name] = scenes[name];
    const json = new TextEncoder().encode(JSON.stringify(chosen));
    const stream = new Blob([json]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return linkPrefix + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Whether the address fragment carries scenes at all.
export function hasSceneLink(hash) {
    return hash.startsWith(linkPrefix);
}

// The scenes of an address fragment: { scenes: { name: text }, refusal: '' }, or, for a link
// that cannot be used, no scenes and a refusal in one plain line. Never throws.
export async function readSceneLink(hash) {
    const refuse = (why) => ({
        scenes: {},
        refusal: `The scenes in this link could not be used (${why}): the packaged scenes play.`,
    });
    const payload = hash.slice(linkPrefix.length);
    if (!/^[A-Za-z0-9_-]*$/.test(payload) || payload.length % 4 === 1) return refuse('not base64url');
    const binary = atob(payload.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (payload.length % 4)) % 4));
    const deflated = Uint8Array.from(binary, (char) => char.charCodeAt(0));

    const inflated = await inflateWithin(deflated, inflatedLimitBytes);
    if (inflated === 'broken') return refuse('not DEFLATE data');
    if (inflated === 'too large') return refuse('it inflates past 1 MiB');

    let object;
    try {
        object = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(inflated));
    } catch {
        return refuse('not JSON');
    }
    if (object === null || typeof object !== 'object' || Array.isArray(object)) return refuse('not a JSON object');
    const scenes = {};
    for (const name of sceneNames) {
        if (!Object.hasOwn(object, name)) continue;
        const text = object[name];
        if (typeof text !== 'string') return refuse(`${name} is not text`);
        if (new TextEncoder().encode(text).length > sceneLimitBytes) return refuse(`${name} is over 256 KiB`);
        scenes[name] = text;
    }
    return { scenes, refusal: '' };
}

// The raw DEFLATE stream inflated, 'broken', or 'too large' as soon as it passes limit bytes.
// It is fed a kilobyte at a time, and only as its output is read: a kilobyte inflates to at most
// about a megabyte, however the stream is made.
async function inflateWithin(deflated, limit) {
    const feedBytes = 1024;
    let fed = 0;
    const input = new ReadableStream({
        pull(controller) {
            if (fed >= deflated.length) {
                controller.close();
                return;
            }
            controller.enqueue(deflated.subarray(fed, fed + feedBytes));
            fed += feedBytes;
        },
    }, { highWaterMark: 0 });
    const reader = input.pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const chunks = [];
    let length = 0;
    try {
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            length += value.length;
            if (length > limit) {
                reader.cancel().catch(() => {});
                return 'too large';
            }
            chunks.push(value);
        }
    } catch {
        return 'broken';
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
        whole.set(chunk, at);
        at += chunk.length;
    }
    return whole;
}
