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

// A desktop scene in GLSL ES 3.00, line for line: the version line "#version 330" (or "330
// core"), which comments and blank lines may come before, becomes "#version 300 es" on the first
// line; "precision highp float;", which ES asks for, goes after the #extension lines that follow
// the version (ES takes those only before any other statement); and #line directives number
// every line of the author's as it was, so the compiler's messages name the author's own lines.
// A text with no such version line is returned as it is (the pages refuse it, as the desktop
// checker does, with the scene rules' words).
const desktopVersion = /^[ \t]*#[ \t]*version[ \t]+330(?:[ \t]+core)?[ \t]*$/;
const extensionLine = /^[ \t]*#[ \t]*extension\b/;
export function sceneForWebGL(text) {
    const lines = text.split(lineEnd);
    const end = text.includes('\r\n') ? '\r\n' : '\n';
    // Each line as the compiler reads it, comments blanked (a comment may span lines).
    const bare = withoutComments(text).split(lineEnd);
    const version = bare.findIndex((line) => line.trim() !== '');
    if (version < 0 || !desktopVersion.test(bare[version])) return text;
    // The last #extension line among the directives, comments and blank lines after the version.
    let extensions = version;
    for (let i = version + 1; i < bare.length; i++) {
        if (extensionLine.test(bare[i])) extensions = i;
        else if (bare[i].trim() !== '' && !bare[i].trim().startsWith('#')) break;
    }
    const kept = (from, to) => lines.slice(from, to).map((line) => line + end).join('');
    let converted = `#version 300 es${end}`;
    if (version > 0) converted += `#line 1${end}${kept(0, version)}`;
    if (extensions > version) converted += `#line ${version + 2}${end}${kept(version + 1, extensions + 1)}`;
    converted += `precision highp float;${end}#line ${extensions + 2}${end}`;
    return converted + textFromLine(text, extensions + 1);
}

// A line ends as a GLSL compiler ends it: at a line feed, a carriage return, or both together.
const lineEnd = /\r\n|\r|\n/;

// The text from the start of its line at this index (0 for the first) on, as it stands.
function textFromLine(text, index) {
    const ends = new RegExp(lineEnd.source, 'g');
    for (let i = 0; i < index; i++)
        if (!ends.exec(text)) return '';
    return text.slice(ends.lastIndex);
}

// The text with its comments blanked out, line ends kept.
function withoutComments(text) {
    return text.replace(/\/\*[\s\S]*?(?:\*\/|$)|\/\/[^\r\n]*/g, (comment) => comment.replace(/[^\r\n]/g, ' '));
}

// A problem the browser's strings can hold and a scene file cannot: half of a UTF-16 surrogate
// pair with no other half, which is no character (UTF-8 has no way to write it). Said as
// "line N holds ...", or "" when there is none.
export function loneSurrogateProblem(text) {
    const lone = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.exec(text);
    if (!lone) return '';
    const line = text.slice(0, lone.index).split('\n').length;
    return `is not text: line ${line} holds half of a UTF-16 surrogate pair (U+${lone[0].charCodeAt(0).toString(16).toUpperCase()}), ` +
        'which is no character and cannot be written into a scene file';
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

// The scenes= key of an address's fragment ("#scenes=PAYLOAD", or among other keys joined by
// "&", as "#t=1&scenes=PAYLOAD"), or else of its query ("?scenes=PAYLOAD"): the fragment form
// "#scenes=PAYLOAD" that readSceneLink reads, or "" when neither has the key.
export function sceneLinkIn(hash, search = '') {
    for (const part of [hash, search]) {
        const key = part.slice(1).split('&').find((field) => field.startsWith('scenes='));
        if (key !== undefined) return `#${key}`;
    }
    return '';
}

// Whether the address fragment carries scenes at all.
export function hasSceneLink(hash) {
    return sceneLinkIn(hash) !== '';
}

// The scenes of an address fragment (its scenes= key): { scenes: { name: text }, refusal: '' }, or, for a link
// that cannot be used, no scenes and a refusal in one plain line. Never throws.
export async function readSceneLink(hash) {
    const refuse = (why) => ({
        scenes: {},
        refusal: `The scenes in this link could not be used (${why}): the packaged scenes play.`,
    });
    const payload = sceneLinkIn(hash).slice(linkPrefix.length);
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
