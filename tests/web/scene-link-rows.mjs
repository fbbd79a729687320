// The scene links the link tests open (scene-links.mjs), a row each, with what the page must make
// of them; the link reader's fuzzing starts from their fragments too (tools/fuzz/web). Node only.
import { readFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';

import { pythonLink } from './page-session.mjs';

const desktop = (name) => readFileSync(new URL(`../../assets/${name}`, import.meta.url), 'utf8');
const link = (bytes) => '#scenes=' + deflateRawSync(bytes).toString('base64url');
const refused = (why) => `The scenes in this link could not be used (${why}): the packaged scenes play.`;
// Markup and script that would make elements, or set window.injected, if ever read as HTML.
const markup = '<img src=x onerror="window.injected=1"><script>window.injected=1</script></p><b>bold</b>';
export const marked = `#version 330\n// ${markup}\n` + desktop('beam2.fs').split('\n').slice(1).join('\n');
export const unicode = desktop('beam3.fs').replace('\n', '\n// Lichtbündel über dem Flur, ✓ 𝄞\n');
const deflated = deflateRawSync(JSON.stringify({ 'beam2.fs': desktop('beam2.fs') }));
const unset = desktop('beam2.fs').replace('\n', '\nuniform float brightness;\n');
const endless = '#version 330\nuniform float iTime;\nout vec4 colour;\nvoid main() { float x = 0.0; while (iTime >= 0.0) { x += 1.0; } colour = vec4(x); }\n';

// A row: its name, the address's fragment, what the start screen says (and the scene rules' warnings
// under it, none unless given), and the scenes then in the file system (left out: the packaged one).
export const sceneLinkRows = [
    { name: 'not base64url', hash: '#scenes=AAA$AAA', note: refused('not base64url'), scenes: {} },
    { name: 'markup in place of a payload', hash: `#scenes=${markup}`, note: refused('not base64url'), scenes: {} },
    { name: 'not DEFLATE', hash: '#scenes=____', note: refused('not DEFLATE data'), scenes: {} },
    { name: 'DEFLATE cut short', hash: '#scenes=' + deflated.subarray(0, deflated.length >> 1).toString('base64url'),
        note: refused('not DEFLATE data'), scenes: {} },
    { name: 'not JSON', hash: link('{"beam2.fs": "#version 330'), note: refused('not JSON'), scenes: {} },
    { name: 'a JSON list', hash: link('["beam2.fs"]'), note: refused('not a JSON object'), scenes: {} },
    { name: 'a scene not text', hash: link('{"beam2.fs": "", "beam3.fs": 42}'), note: refused('beam3.fs is not text'),
        scenes: {} },
    { name: 'a scene over 256 KiB', hash: link(JSON.stringify({ 'beam2.fs': `#version 330\n//${'x'.repeat(256 * 1024)}` })),
        note: refused('beam2.fs is over 256 KiB'), scenes: {} },
    { name: 'a payload inflating past 1 MiB', hash: link(Buffer.alloc(64 * 1024 * 1024, ' ')),
        note: refused('it inflates past 1 MiB'), scenes: {} },
    { name: 'markup and script in a comment', hash: link(JSON.stringify({ 'beam2.fs': marked })),
        note: 'The scene beam2.fs comes from a link; the other is the packaged one.', scenes: { 'beam2.fs': marked } },
    { name: "Python's zlib", hash: pythonLink({ 'beam2.fs': desktop('beam2.fs'), 'beam3.fs': unicode }),
        note: 'The scenes come from a link.', scenes: { 'beam2.fs': desktop('beam2.fs'), 'beam3.fs': unicode } },
    { name: 'no scenes', hash: link('{}'), note: 'The link holds no scenes: the packaged scenes play.', scenes: {} },
    { name: 'scenes= after another key', hash: `#t=1&${pythonLink({ 'beam2.fs': desktop('beam2.fs') }).slice(1)}`,
        note: 'The scene beam2.fs comes from a link; the other is the packaged one.', scenes: { 'beam2.fs': desktop('beam2.fs') } },
    { name: 'scenes= in the query', hash: `?${pythonLink({ 'beam3.fs': unicode }).slice(1)}`,
        note: 'The scene beam3.fs comes from a link; the other is the packaged one.', scenes: { 'beam3.fs': unicode } },
    { name: 'a scene that may never finish a frame, held back', hash: link(JSON.stringify({ 'beam2.fs': endless })),
        note: /^The scene beam2\.fs comes from a link; the other is the packaged one\. Held back: beam2\.fs line \d+: .*unless you ask for the link's\.$/,
        scenes: {}, warnings: /^beam2\.fs line \d+: the loop while/ },
    { name: 'a scene the rules warn of', hash: link(JSON.stringify({ 'beam2.fs': unset })),
        note: 'The scene beam2.fs comes from a link; the other is the packaged one.', scenes: { 'beam2.fs': unset },
        warnings: /^beam2\.fs .*brightness[^\n]*$/ },
];
