// The playground's converter of scenes written for other shader sites: the scene rules' own C++
// converter (tools/scene_rules, as scene-rules.wasm) on a tab's text, its result shown beside
// that text line by line before anything is replaced, and applied as one edit that undo takes
// back. The notes of an applied conversion stay with their lines (a field of each tab's editor
// state, mapped through the edits after it, undone and redone with it), marked in the gutter and
// said with the warnings. Also the line numbers the compiler gives a text that holds #line.
// Bundled into the editor by esbuild (editor.js); whatever a text or the converter holds reaches
// the page as text, never as markup.
import { invertedEffects, isolateHistory } from '@codemirror/commands';
import { MapMode, StateEffect, StateField } from '@codemirror/state';

import { loneSurrogateProblem } from '../../platform/web/scene-link.js';

const element = (id) => document.getElementById(id);

// The scene rules module, loaded at the first conversion (again after a failed load).
let rulesLoading = null;
function sceneRules() {
    rulesLoading ??= new Promise((loaded, failed) => {
        const script = document.createElement('script');
        script.src = 'scene-rules.js';
        script.onload = loaded;
        script.onerror = () => failed(new Error('scene-rules.js did not load'));
        document.body.appendChild(script);
    }).then(() => window.createSceneRules()).catch((error) => {
        rulesLoading = null;
        throw error;
    });
    return rulesLoading;
}

// The converter on a text: { problem } for one that is no scene text (the scene rules' words, or
// the page's for half of a surrogate pair, which no UTF-8 holds), otherwise { scene, convention,
// refused, text, firstAuthorLine, notes: [{ line, verdict, words }] } (scene_convert.hpp).
export async function convertSceneText(text) {
    const lone = loneSurrogateProblem(text);
    if (lone) return { problem: lone };
    const rules = await sceneRules();
    const bytes = new TextEncoder().encode(text);
    const at = rules._malloc(bytes.length + 1);
    rules.HEAPU8.set(bytes, at);
    try {
        return JSON.parse(rules.ccall('sceneConversion', 'string', ['number', 'number'], [at, bytes.length]));
    } finally {
        rules._free(at);
    }
}

// The numbers the compiler gives the lines of a text (a CodeMirror Text), by the editor's line:
// counted from 1, and from N again on the line after a "#line N" (a converted scene's own lines
// follow one). compilerLine(editor line) and editorLine(compiler's number): the last line so
// numbered, the author's own after the converter's, or the editor's line of that number.
export function lineNumbering(doc) {
    const numbers = [0];
    let next = 1;
    for (let line = 1; line <= doc.lines; line++) {
        numbers.push(next);
        const directive = /^\s*#\s*line\s+(\d+)/.exec(doc.line(line).text);
        next = directive ? Number(directive[1]) : next + 1;
    }
    return {
        compilerLine: (line) => numbers[line],
        editorLine(number) {
            const line = numbers.lastIndexOf(number);
            return line > 0 ? line : Math.min(Math.max(number, 1), doc.lines);
        },
    };
}

// The notes of the conversion applied to a tab: { at (the start of the line it names), verdict,
// words }. Kept through the edits after it; gone when the whole text is replaced (Reset, a link,
// an example, a version from the History, everything typed over); undo and redo bring them back.
const mapNotes = (notes, changes) => notes.flatMap((note) => {
    const at = changes.mapPos(note.at, 1, MapMode.TrackDel);
    return at === null ? [] : [{ ...note, at }];
});
const setNotes = StateEffect.define({ map: mapNotes });
function replacesWhole(transaction) {
    let whole = false;
    transaction.changes.iterChangedRanges((from, to) => {
        whole ||= from === 0 && to === transaction.startState.doc.length;
    });
    return whole;
}
const appliedNotes = StateField.define({
    create: () => [],
    update(notes, transaction) {
        for (const effect of transaction.effects) if (effect.is(setNotes)) return effect.value;
        if (!transaction.docChanged || !notes.length) return notes;
        return replacesWhole(transaction) ? [] : mapNotes(notes, transaction.changes);
    },
});
const notesUndone = invertedEffects.of((transaction) => {
    const before = transaction.startState.field(appliedNotes, false) ?? [];
    const set = transaction.effects.some((effect) => effect.is(setNotes));
    return set || (before.length && transaction.docChanged && replacesWhole(transaction)) ? [setNotes.of(before)] : [];
});
export const conversionExtensions = [appliedNotes, notesUndone];

// The edit that applies a conversion to a tab's state: the whole text replaced, as one step of
// its own in the undo history, with the notes at the lines they name.
export function conversionEdit(state, conversion) {
    const text = state.toText(conversion.text);
    const notes = conversion.notes.filter((note) => note.line > 0).map((note) => ({
        at: text.line(Math.min(conversion.firstAuthorLine + note.line - 1, text.lines)).from,
        verdict: note.verdict,
        words: note.words,
    }));
    return {
        changes: { from: 0, to: state.doc.length, insert: text },
        effects: setNotes.of(notes),
        annotations: isolateHistory.of('full'),
        userEvent: 'convert',
    };
}

// A conversion offered for a tab: { original, conversion }, while the tab holds that original.
// Its notes by line in the tab's text as it stands, or else those of the conversion applied.
function notesNow(state, offer) {
    if (!offer || offer.original !== state.doc.toString()) return state.field(appliedNotes, false) ?? [];
    return offer.conversion.notes.filter((note) => note.line > 0 && note.line <= state.doc.lines)
        .map((note) => ({ at: state.doc.line(note.line).from, verdict: note.verdict, words: note.words }));
}

const severities = { fine: 'info', note: 'warning', warning: 'warning', unfit: 'error' };

// The converter's notes as marks in the editor's gutter, at their lines: a change as information,
// a stand-in as a warning, a refusal as an error.
export function conversionDiagnostics(state, offer) {
    return notesNow(state, offer).map((note) => {
        const line = state.doc.lineAt(note.at);
        return { from: line.from, to: line.to, severity: severities[note.verdict], message: note.words, source: 'converter' };
    });
}

// The converter's stand-ins, refusals and warnings as lines of the warnings list, each at the
// editor's line and, where the compiler numbers it otherwise, the author's.
export function conversionWarnings(name, state, offer) {
    const numbering = lineNumbering(state.doc);
    return notesNow(state, offer).filter((note) => note.verdict !== 'fine').map((note) => {
        const line = state.doc.lineAt(note.at).number;
        const own = numbering.compilerLine(line);
        const mark = note.verdict === 'unfit' ? 'refused: ' : note.verdict === 'note' ? 'note: ' : '';
        return `${name} line ${line}${own === line ? '' : ` (your line ${own})`}: ${mark}${note.words}`;
    });
}

// What the page says of a conversion of a tab's text, and whether it can be applied.
function verdictOf(name, conversion) {
    if (conversion.problem) return { said: `${name} ${conversion.problem}: there is nothing to convert.`, applies: false };
    if (!conversion.scene) {
        return { said: `${name} is not a scene (it defines neither main nor mainImage): there is nothing to convert.`, applies: false };
    }
    if (!conversion.convention) return { said: `${name} is a scene of ours already: there is nothing to convert.`, applies: false };
    const convention = `${name} is written for another shader site (${conversion.convention})`;
    if (conversion.refused) {
        return { said: `${convention}, but cannot be converted, and nothing is replaced. Why:`, applies: false };
    }
    return { said: `${convention}. Beside it as a scene of ours: + a line added above your line 1, ~ a line of ` +
        'yours changed, as the notes below say; your lines keep their numbers in the compiler\'s messages. Apply ' +
        'puts it in the tab, and undo brings yours back.', applies: true };
}

// One line of the side-by-side view: the tab's line, a sign (+ added, ~ changed), the converted
// line; each side { number, text } or null, the changed part of a changed line marked.
function row(kind, left, right) {
    const [common, commonEnd] = left && right ? sharedEnds(left.text, right.text) : [0, 0];
    const cell = (className, text) => Object.assign(document.createElement('td'), { className, textContent: text });
    const side = (line) => {
        if (!line) return [cell('number', ''), cell('text', '')];
        const text = cell('text', '');
        const changedTo = line.text.length - commonEnd;
        if (kind === 'changed' && changedTo > common) {
            const mark = document.createElement('mark');
            mark.textContent = line.text.slice(common, changedTo);
            text.append(line.text.slice(0, common), mark, line.text.slice(changedTo));
        } else {
            text.textContent = line.text;
        }
        return [cell('number', String(line.number)), text];
    };
    const line = document.createElement('tr');
    line.className = kind;
    line.append(...side(left), cell('sign', { added: '+', changed: '~', same: '' }[kind]), ...side(right));
    return line;
}

// How many characters two texts share at their start, and at their end after that.
function sharedEnds(a, b) {
    let start = 0;
    while (start < a.length && start < b.length && a[start] === b[start]) start++;
    let end = 0;
    while (end < a.length - start && end < b.length - start && a[a.length - 1 - end] === b[b.length - 1 - end]) end++;
    return [start, end];
}

// The panel for a tab's offer (or none: hidden): what the page says, the notes by line, and the
// tab's text beside the converted one, line for line, as the converter keeps them: its own lines
// above the author's line 1, then each of the author's lines in order.
export function showOffer(name, offer) {
    const panel = element('conversion');
    panel.hidden = !offer;
    if (!offer) return;
    const { conversion } = offer;
    const { said, applies } = verdictOf(name, conversion);
    element('conversion-said').textContent = said;
    element('conversion-apply').hidden = !applies;
    element('conversion-close').textContent = applies ? 'Keep it as it is' : 'Close';
    const notes = (conversion.notes ?? []).map((note) => {
        const item = document.createElement('li');
        item.className = note.verdict;
        const mark = note.verdict === 'unfit' ? 'refused: ' : note.verdict === 'note' ? 'note: ' : '';
        item.textContent = `${note.line > 0 ? `line ${note.line}: ` : ''}${mark}${note.words}`;
        return item;
    });
    element('conversion-notes').replaceChildren(...notes);
    const rows = [];
    if (applies) {
        const lines = (text) => text.replace(/\r?\n$/, '').split('\n').map((line) => line.replace(/\r$/, ''));
        const original = lines(offer.original);
        const converted = lines(conversion.text);
        const first = conversion.firstAuthorLine;
        for (let line = 1; line < first; line++) rows.push(row('added', null, { number: line, text: converted[line - 1] }));
        for (const [index, text] of original.entries()) {
            const number = first + index;
            const now = converted[number - 1] ?? '';
            rows.push(row(now === text ? 'same' : 'changed', { number: index + 1, text }, { number, text: now }));
        }
    }
    element('conversion-before').textContent = `${name} as it is`;
    element('conversion-lines').replaceChildren(...rows);
    element('conversion-view').hidden = !applies;
    // On a narrow screen the editor, and the panel over it, are below the picture.
    panel.scrollIntoView({ block: 'nearest' });
}
