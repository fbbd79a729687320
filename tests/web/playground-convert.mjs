// Scenes written for other shader sites, and the examples, in the scene playground
// (playground.html), in Debian's headless Chromium. A mainImage shader pasted into a tab is shown
// beside its conversion before anything changes, the converted side the very text the desktop's
// convert_scene writes; Apply puts that text in the tab, the pasted one kept in the History, and
// the picture draws it (its halves told apart by the size it divides by), the converter's
// stand-in marked at its line in the gutter and said with the warnings; undo brings the pasted
// text back. A shader that reads a texture, pasted, is refused with its line and reason, and the
// tab keeps what was pasted. An example opened from the Examples menu is drawn, the edits before
// it in the History; an example link opens one, and a link to no example is refused in one line.
// Usage: node playground-convert.mjs <site folder> <work folder> <chromium> <convert_scene program>
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { controlKey, shiftKey } from '../../tools/lib/page-input.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, openAfresh, pasteOver, typeOver, watchPage } from './page-session.mjs';
import { decodePng, describe } from './picture.mjs';

const readySeconds = 60;    // page, program and editor loaded, on a busy machine
const pictureSeconds = 30;  // from an edit to its picture
const visitSeconds = 270;

const [siteFolder, work, chromiumProgram, convertProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

const example = (file) => readFileSync(new URL(`../../examples/${file}`, import.meta.url), 'utf8');
// The author's own scene, before the paste: red.
const own = ['#version 330', 'uniform float iTime;', 'out vec4 colour;',
    'void main() { colour = vec4(0.9 + 0.0 * iTime, 0.1, 0.1, 1.0); }', ''].join('\n');
// Written for another site: a precision line the converter makes a comment, the size as a vec3,
// and the mouse, which the demo stands in for (line 6). Blue, brighter in the right half.
const foreign = ['precision mediump float;', '// two shades of blue, split down the middle',
    'void mainImage(out vec4 fragColor, in vec2 fragCoord)', '{',
    '    vec2 uv = fragCoord / iResolution.xy;',
    '    fragColor = vec4(0.1, 0.2, uv.x > 0.5 ? 0.95 : 0.55, 1.0) + iMouse * 0.0;', '}', ''].join('\n');
const mouseLine = 6;
// Reads a texture, which the demo has none of (line 4).
const textured = ['void mainImage(out vec4 fragColor, in vec2 fragCoord)', '{', '    vec2 uv = fragCoord / iResolution.xy;',
    '    fragColor = texture(iChannel0, uv);', '}', ''].join('\n');

// The desktop's conversion of a text, by the converter's own program.
function desktopConversion(text) {
    const file = join(work, 'foreign.fs');
    writeFileSync(file, text);
    const run = spawnSync(convertProgram, [file], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`convert_scene: ${run.stderr}`);
    return run.stdout;
}

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1200, height: 700, deviceScaleFactor: 1, mobile: false });
    const text = (id) => evaluate(`document.getElementById('${id}').textContent`);
    const beam2 = () => evaluate(`playgroundTexts()['beam2.fs']`);
    const kept = (scene) => evaluate(`playgroundHistory.versions().some((version) => version.scenes['beam2.fs'] === ${JSON.stringify(scene)})`);
    const open = (address) => openAfresh(browser, session, `${site.url}playground.html${address}`,
        'window.playgroundTexts && window.playgroundPicture.reports >= 2 && document.getElementById("status").textContent.startsWith("frame ")',
        readySeconds);
    // A strip of the picture's left or right half, below the messages and above the timeline bar.
    const half = async (side) => {
        const box = await evaluate(`(() => { const box = document.getElementById('picture').getBoundingClientRect();
            return { x: box.x + box.width * (${side === 'right' ? 0.6 : 0.1}), y: box.y + box.height * 0.64,
                width: box.width * 0.3, height: box.height * 0.1, scale: 1 }; })()`);
        const png = Buffer.from((await browser.page('Page.captureScreenshot', { format: 'png', clip: box })).data, 'base64');
        return describe(decodePng(png));
    };
    const waitForPicture = async (test) => {
        const since = Date.now();
        let shot = [await half('left'), await half('right')];
        while (!test(...shot) && Date.now() - since < pictureSeconds * 1000) {
            await sleep(200);
            shot = [await half('left'), await half('right')];
        }
        return shot;
    };
    const rgb = (shot) => shot.channels.map((channel) => channel.toFixed(2)).join(' ');
    // The editor's line numbers beside the gutter's marks of a kind (error, warning, info).
    const markedLines = (kind) => evaluate(`(() => {
        const marks = [...document.querySelectorAll('.cm-gutter-lint .cm-gutterElement')]
            .filter((mark) => mark.querySelector('.cm-lint-marker-${kind}'));
        const numbers = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')];
        return marks.map((mark) => numbers.find((number) => Math.abs(number.offsetTop - mark.offsetTop) < 2)?.textContent);
    })()`);
    const keep = async (scene) => session.waitFor(`playgroundHistory.versions().at(-1)?.scenes['beam2.fs'] === ${JSON.stringify(scene)}`, pictureSeconds);

    if (!(await open(''))) throw new Error(`the playground was not ready within ${readySeconds} s`);
    // The play head into the first scene, past its fade from black.
    await session.clickOn('canvas');
    for (let second = 0; second < 12; second++) await session.press('ArrowRight');
    await typeOver(browser, session, own);
    await keep(own);

    // A pasted mainImage shader: shown beside its conversion, nothing replaced yet.
    const desktop = desktopConversion(foreign);
    await pasteOver(browser, session, foreign);
    const offered = await session.waitFor(`!document.getElementById('conversion').hidden`, pictureSeconds);
    const view = await evaluate(`(() => {
        const rows = [...document.querySelectorAll('#conversion-lines tr')];
        return { said: document.getElementById('conversion-said').textContent,
            added: rows.filter((row) => row.className === 'added').length,
            changed: rows.filter((row) => row.className === 'changed').map((row) => row.cells[0].textContent),
            marked: document.querySelectorAll('#conversion-lines mark').length,
            converted: rows.map((row) => row.cells[4].textContent + '\\n').join(''),
            apply: !document.getElementById('conversion-apply').hidden };
    })()`);
    writeFileSync(join(work, 'offered.png'), await session.screenshot());
    check('a pasted mainImage shader is shown beside its conversion, the desktop\'s, before anything is replaced',
        offered && view.said.startsWith('beam2.fs is written for another shader site (mainImage in place of main') &&
            view.converted === desktop && view.added > 0 && view.changed.join() === '1' && view.marked === 2 && view.apply &&
            (await beam2()) === foreign,
        `"${view.said.slice(0, 90)}…"; ${view.added} line(s) added, line(s) ${view.changed.join(', ') || 'none'} changed ` +
        `(${view.marked} marked); the converted side ${view.converted === desktop ? 'is' : 'is not'} convert_scene's text`);

    // Apply: the desktop's text in the tab, the pasted one in the History, the picture drawn.
    await session.clickOn('conversion-apply');
    const applied = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(desktop)}`, pictureSeconds);
    const [left, right] = await waitForPicture((l, r) => r.channels[2] > 0.85 && l.channels[2] < 0.65 && l.channels[2] > 0.45);
    const pastedKept = await kept(foreign);
    const drawn = right.channels[2] > 0.85 && left.channels[2] < 0.65 && left.channels[2] > 0.45 && right.channels[0] < 0.2;
    const firstAuthorLine = desktop.split('\n').indexOf('#line 1') + 2;
    const marked = await session.waitFor(`document.getElementById('warnings').textContent.includes(` +
        `'beam2.fs line ${firstAuthorLine + mouseLine - 1} (your line ${mouseLine}): note: iMouse reads as vec4(0.0)')`, pictureSeconds);
    const gutter = await markedLines('warning');
    writeFileSync(join(work, 'applied.png'), await session.screenshot());
    check('Apply puts the conversion in the tab, keeps the pasted text in the History, and the picture draws it',
        applied && pastedKept && drawn && (await text('messages')) === '' && (await evaluate(`document.getElementById('conversion').hidden`)),
        `${applied ? 'the tab holds convert_scene\'s text' : 'the tab holds something else'}; the pasted text ` +
        `${pastedKept ? '' : 'not '}in the History; left ${rgb(left)}, right ${rgb(right)}; messages "${await text('messages')}"`);
    check('the stand-in for the mouse is marked at its line and said with the warnings',
        marked && gutter.includes(String(firstAuthorLine + mouseLine - 1)),
        `warning marks at line(s) ${gutter.join(', ') || 'none'}; "${await text('warnings')}"`);

    // Undo: the pasted text back, as one step; redo: the conversion again, with its notes.
    await session.press('z', { modifiers: controlKey });
    const undone = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(foreign)} && ` +
        `!document.getElementById('warnings').textContent.includes('(your line')`, pictureSeconds);
    const afterUndo = await beam2();
    await session.press('Z', { modifiers: controlKey + shiftKey });
    const redone = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(desktop)} && ` +
        `document.getElementById('warnings').textContent.includes('(your line ${mouseLine}): note: iMouse')`, pictureSeconds);
    check('undo brings the pasted text back, redo the conversion with its notes', undone && redone,
        `${undone ? 'the pasted text' : JSON.stringify(afterUndo.slice(0, 80))}, then ` +
        `${redone ? 'the conversion and its note' : `"${await text('warnings')}"`}`);

    // A compiler's message on an author's line is marked at that line, after the converter's.
    const brokenLine = 5;
    await typeOver(browser, session, desktop.replace('vec2 uv = fragCoord', 'vec2 uv = fragCord'));
    const named = await session.waitFor(`document.getElementById('messages').textContent.includes('beam2.fs:${brokenLine}:')`, pictureSeconds);
    const errorAt = await markedLines('error');
    check('a message on the author\'s line is marked at it, below the converter\'s lines', named &&
        errorAt.join() === String(firstAuthorLine + brokenLine - 1),
        `"${(await text('messages')).split('\n').find((line) => line.includes(':5:')) ?? await text('messages')}"; ` +
        `error marks at line(s) ${errorAt.join(', ') || 'none'}`);

    // A shader that reads a texture: refused with its line and reason, the paste left as it is.
    await pasteOver(browser, session, textured);
    const refusedShown = await session.waitFor(`document.getElementById('conversion-said').textContent.includes('cannot be converted') &&
        !document.getElementById('conversion').hidden`, pictureSeconds);
    await sleep(1000);
    const refusal = await evaluate(`({ notes: [...document.querySelectorAll('#conversion-notes li')].map((item) => item.textContent),
        apply: !document.getElementById('conversion-apply').hidden, rows: document.querySelectorAll('#conversion-lines tr').length,
        errors: document.querySelectorAll('.cm-lint-marker-error').length })`);
    writeFileSync(join(work, 'refused.png'), await session.screenshot());
    check('a pasted shader that reads a texture is refused at its line, and nothing is replaced',
        refusedShown && refusal.notes.length === 1 && refusal.notes[0].startsWith('line 4: refused: reads iChannel0, an input channel') &&
            !refusal.apply && refusal.rows === 0 && refusal.errors > 0 && (await beam2()) === textured,
        `"${await text('conversion-said')}"; ${refusal.notes.map((line) => `"${line}"`).join(', ')}; ` +
        `${refusal.apply ? 'an Apply button' : 'no Apply'}, ${refusal.errors} error mark(s)`);
    await session.clickOn('conversion-close');
    await keep(textured);

    // An example from the menu: in the tab, drawn, the edits before it in the History.
    await session.clickOn('examples-menu');
    await session.waitFor(`document.getElementById('example-rings.fs') !== null`, pictureSeconds);
    await session.clickOn('example-rings.fs');
    const rings = example('rings.fs');
    const opened = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(rings)}`, pictureSeconds);
    // The rings: warm light on a deep blue ground, nothing like the last picture, the blue halves.
    const isRings = (l) => l.channels[2] < 0.3 && l.peak > 0.3;
    const [ringsLeft] = await waitForPicture(isRings);
    const earlier = await Promise.all([own, desktop, foreign, textured].map(kept));
    writeFileSync(join(work, 'example.png'), await session.screenshot());
    check('an example opened from the menu is drawn, and the edits before it are in the History',
        opened && isRings(ringsLeft) && (await text('messages')) === '' &&
            earlier.every(Boolean),
        `${opened ? 'rings.fs in beam2.fs' : 'not opened'}; rgb ${rgb(ringsLeft)}, peak ${ringsLeft.peak.toFixed(2)}; ` +
        `${earlier.filter(Boolean).length} of ${earlier.length} earlier versions in the History; "${await text('note')}"`);

    // Example links: one opens in the first tab; one that names no example is refused in one line.
    const links = [
        { address: '#example=tunnel', holds: example('tunnel.fs'), says: 'The example tunnel.fs is in beam2.fs' },
        { address: '?example=../index.html', holds: example('tunnel.fs'), says: 'There is no example "..?index.html"' },
    ];
    for (const link of links) {
        const linked = await open(link.address);
        const note = await text('note');
        check(`the link ${link.address}`, linked && (await beam2()) === link.holds && note.startsWith(link.says) &&
            !note.includes('\n') && !(await evaluate('location.href')).includes('example='), `"${note}"`);
    }
    check('no errors in the page', session.errors.length === 0, session.errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots and the browser's log in ${work}`);
