// Fuzz target for Jazzer.js (tools/fuzz.sh -t webgl): the conversion of a desktop scene to
// GLSL ES 3.00 (sceneForWebGL in platform/web/scene-link.js, which the page runs on a linked scene
// and scene-to-es.mjs on a file), on any text. It must keep every line of the author's text, in
// order, at the number the compiler gives it, so that the compiler's messages name the author's
// own lines; only the #version line is the conversion's to change. Node 20 or later.
import { sceneForWebGL } from '../../../platform/web/scene-link.js';

const fail = (what) => {
    throw new Error(`webgl: ${what}`);
};

// The text's lines with the number a GLSL ES 3.00 compiler gives each: a line ends at a carriage
// return, a line feed or both together; "#line N" numbers the line after it N.
function numberedLines(text) {
    let number = 1;
    return text.split(/\r\n|\r|\n/).map((line) => {
        const numbered = { line, number };
        const directive = /^[ \t]*#[ \t]*line[ \t]+([0-9]+)/.exec(line);
        number = directive ? Number(directive[1]) : number + 1;
        return numbered;
    });
}

export function fuzz(data) {
    const text = data.toString('utf8');
    const converted = sceneForWebGL(text);
    if (typeof converted !== 'string') fail('gave no text');
    const lines = numberedLines(converted);
    let at = 0;
    for (const { line, number } of numberedLines(text)) {
        let found = at;
        while (found < lines.length && (lines[found].line !== line || lines[found].number !== number)) found++;
        if (found < lines.length) {
            at = found + 1;
        } else if (!/^[ \t]*#[ \t]*version\b/.test(line)) {
            fail(`the author's line ${number}, ${JSON.stringify(line.slice(0, 60))}, is not kept at its number`);
        }
    }
}
