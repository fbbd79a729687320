// Scene links (#scenes=...) on the demo's page in Debian's headless Chromium, one row of the
// table below each, in one browser: links that cannot be used are refused in one line of text on
// the start screen and the packaged scenes are in the program's file system; links that can be
// used put their scenes there, converted line for line (scene-link.js); links made by Python's
// zlib open, and the page's own links decode in Python to the scenes they were made from.
// Whatever a link holds, no element is made from it, nothing is thrown, and the demo plays. A
// WebGL context lost mid-run stops the demo with a word, and Play again keeps the link's scenes.
// Usage: node scene-links.mjs <site folder> <work folder> <chromium>
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { sceneForWebGL } from '../../platform/web/scene-link.js';
import { beginVisit, pythonRead, watchPage } from './page-session.mjs';
import { marked, sceneLinkRows as rows, unicode } from './scene-link-rows.mjs';

const readySeconds = 60;  // page load and the program's download, on a busy machine
const playSeconds = 30;   // from the click to both scenes compiled
const visitSeconds = 420; // the whole table, inside CTest's time limit

const [siteFolder, work, chromiumProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'index.html', work, visitSeconds);

const packaged = (name) => readFileSync(join(siteFolder, '..', 'assets-web', name), 'utf8');
const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 160, height: 90, deviceScaleFactor: 1, mobile: false });
    const open = async (hash) => {
        await browser.page('Page.navigate', { url: 'about:blank' });
        session.errors.length = 0;
        session.consoleLines.length = 0;
        await browser.page('Page.navigate', { url: site.url + hash });
        return session.waitFor('!document.getElementById("start-button").disabled', readySeconds);
    };
    // Elements, less the scene rules' own script, which a page with a link's scenes loads.
    const elementCount = 'document.getElementsByTagName("*").length - document.querySelectorAll(\'script[src="scene-rules.js"]\').length';
    if (!(await open(''))) throw new Error(`the page without a link was not ready within ${readySeconds} s`);
    const plainElements = await session.evaluate(elementCount);

    for (const row of rows) {
        if (!(await open(row.hash))) {
            check(row.name, false, `no start button within ${readySeconds} s`);
            continue;
        }
        // The program's file system, FS, is a global of its script.
        const seen = await session.evaluate(`({ note: document.getElementById('link-note').textContent,
            warnings: document.getElementById('link-warnings').textContent,
            elements: ${elementCount}, injected: window.injected === 1,
            beam2: FS.readFile('/beam2.fs', { encoding: 'utf8' }),
            beam3: FS.readFile('/beam3.fs', { encoding: 'utf8' }) })`);
        const expected = (name) => (row.scenes[name] === undefined ? packaged(name) : sceneForWebGL(row.scenes[name]));
        const wrongScenes = ['beam2', 'beam3'].filter((name) => seen[name] !== expected(`${name}.fs`));
        // The demo plays what it was given: both scenes compile (a comment is only a comment).
        await session.clickOn('start-button');
        const played = await session.waitFor('document.getElementById("start").hidden', playSeconds) &&
            await waitForLines(session.consoleLines, 'Program shader loaded successfully', 3, playSeconds);
        const errors = session.errors.slice();
        const warned = row.warnings ? row.warnings.test(seen.warnings) : seen.warnings === '';
        const noted = row.note instanceof RegExp ? row.note.test(seen.note) : seen.note === row.note;
        check(row.name, noted && warned && !wrongScenes.length && seen.elements === plainElements &&
            !seen.injected && played && !errors.length,
            `"${seen.note}"${seen.warnings ? ` "${seen.warnings}"` : ''}; ${wrongScenes.length ? `${wrongScenes.join(' and ')} not as expected` : 'the scenes expected'}` +
            `; ${seen.elements - plainElements} element(s) more than without a link` +
            `${seen.injected ? ', markup run' : ''}; ${played ? 'played' : 'did not play'}; ` +
            `${errors.length ? `errors: ${errors.join('; ')}` : 'no errors'}`);
    }

    // A lost WebGL context (a GPU reset) mid-run: the demo stops and says so, and Play again
    // opens the page again with the same link's scenes.
    const lostRow = rows.find((row) => row.name === "Python's zlib");
    await open(lostRow.hash);
    await session.clickOn('start-button');
    await waitForLines(session.consoleLines, 'Program shader loaded successfully', 3, playSeconds);
    await session.evaluate(`Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context').loseContext()`);
    const stopped = await session.waitFor(`!document.getElementById('end').hidden`, playSeconds);
    const lostNote = await session.evaluate(`document.getElementById('end-note').textContent`);
    await session.clickOn('again-button');
    await sleep(500);
    const back = await session.waitFor('!document.getElementById("start-button").disabled', readySeconds);
    const backNote = back ? await session.evaluate(`document.getElementById('link-note').textContent`) : '';
    check('a lost WebGL context: the demo stops and says so; Play again has the same scenes', stopped &&
        lostNote.startsWith('The browser dropped the picture') && backNote === lostRow.note,
        `"${lostNote}"; after Play again: "${backNote}"`);

    // The page's own link, decoded by Python, is the scenes it was made from.
    await open('');
    const scenes = { 'beam2.fs': marked, 'beam3.fs': unicode };
    const made = (await browser.page('Runtime.evaluate', { awaitPromise: true, returnByValue: true,
        expression: `import('./scene-link.js').then((link) => link.encodeSceneLink(${JSON.stringify(scenes)}))` }))
        .result.value;
    const decoded = pythonRead(made);
    check("the page's link decoded by Python's zlib", JSON.stringify(decoded) === JSON.stringify(scenes),
        `${made.length} characters, ${Object.keys(decoded).join(' and ')} ` +
        `${JSON.stringify(decoded) === JSON.stringify(scenes) ? 'as made' : 'not as made'}`);
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`the browser's log in ${work}`);

async function waitForLines(lines, text, count, seconds) {
    const since = Date.now();
    while (Date.now() - since < seconds * 1000) {
        if (lines.filter((line) => line.includes(text)).length >= count) return true;
        await sleep(100);
    }
    return false;
}
