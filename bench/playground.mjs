// The scene playground's speed in Debian's headless Chromium (software WebGL 2): its time from
// opening to its first picture (both scenes compiled and a frame drawn), against the demo page's
// own start (opening to its Play button ready) in the same run, visits taken in turn; and from
// the last keystroke of an edit to the first frame drawn with it (the page waits 300 ms after
// typing before it compiles), over a table of small edits: median and 95th percentile. Writes
// them as the benchmark page's data (playground.json) and the page anew (bench/page.py).
// Usage: node bench/playground.mjs [-p WEB-PRESET] [-q] [-o FOLDER] [SITE]
//   -p  the web build, by its preset in CMakePresets.json (default web); SITE, its site/ else
//   -q  quick: one visit each and one round of edits, for the tests
//   -o  where benchmarks.md and its data (benchmarks/) are (default docs)
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';
import { benchOptions, loadNow, machine, median, pageValues, writeFigures } from './page-bench.mjs';

const { build, out, quick, sites } = benchOptions(import.meta.url);
const site = sites[0] ?? join(build, 'site');
if (!existsSync(join(site, 'playground.html'))) {
    console.error(`bench: no playground in ${site}: tools/build-web.sh makes it`);
    process.exit(1);
}
const visits = quick ? 1 : 5;
const rounds = quick ? 1 : 4;
// Small edits of the first scene, each typed at its end: text, or Backspaces; new names each
// round, so that every edit but the error compiles.
const error = '\nfloat broken(';
const edits = [
    { what: 'a comment', text: () => '\n// edited' },
    { what: 'a constant', text: (round) => `\nconst float EDITED${round} = 1.0;` },
    { what: 'a function', text: (round) => `\nfloat edited${round}(float x) { return x * EDITED${round}; }` },
    { what: 'an error', text: () => error },
    { what: 'its fix', backspaces: error.length },
];
const typingPauseMs = 300;  // the playground's wait after the last keystroke before it compiles
const editAimMs = 500;
const [width, height] = [1280, 720];  // the page's size
const percentile95 = (values) => [...values].sort((a, b) => a - b)[Math.ceil(values.length * 0.95) - 1];

const work = mkdtempSync(join(tmpdir(), 'bench-playground-'));
const server = await serveSite(site);
const browser = await launchChromium('chromium', work);
const loadStart = loadNow();
const figures = { demo: [], playground: [], edits: [] };
try {
    const { page } = browser;
    await page('Runtime.enable');
    await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    const { evaluate, until } = pageValues(page);
    // Each visit's time in the page's own clock, from the navigation's start.
    const visit = async (url, ready) => {
        await page('Page.navigate', { url: 'about:blank' });
        await page('Page.navigate', { url });
        return until(`(${ready}) && performance.now()`);
    };
    for (let i = 0; i < visits; i++) {
        figures.demo.push(await visit(server.url, '!document.getElementById("start-button").disabled'));
        // The first picture: both scenes reported and a frame drawn after them.
        figures.playground.push(await visit(`${server.url}playground.html`,
            'window.playgroundPicture && playgroundPicture.reports >= 2 && playgroundPicture.frame !== null'));
    }

    // Edits: the keystroke's time, then the first frame the program reports after compiling it.
    await evaluate(`(() => {
        const scene = Module.onPlaygroundScene, frame = Module.onPlaygroundFrame;
        Module.onPlaygroundScene = (...report) => { window.benchCompiled = true; scene(...report); };
        Module.onPlaygroundFrame = (shown) => {
            if (window.benchCompiled && window.benchDrawn === null) window.benchDrawn = performance.now();
            frame(shown);
        };
    })()`);
    const key = async (key, code, keyCode, modifiers = 0) => {
        for (const type of ['keyDown', 'keyUp']) await page('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
    };
    for (let round = 0; round < rounds; round++) {
        for (const edit of edits) {
            // To the end of the text, then the edit typed.
            await evaluate(`document.querySelector('.cm-content').focus()`);
            await key('Escape', 'Escape', 27);  // the completion a typed word may have opened
            await key('End', 'End', 35, 2);
            // The time of the last keystroke: the last Backspace, or the typed text.
            for (let i = 1; i < (edit.backspaces ?? 0); i++) await key('Backspace', 'Backspace', 8);
            await evaluate('window.benchCompiled = false; window.benchDrawn = null');
            const typed = await evaluate('performance.now()');
            if (edit.text) await page('Input.insertText', { text: edit.text(round) });
            else await key('Backspace', 'Backspace', 8);
            const drawn = await until('window.benchDrawn', 20).catch(async (failure) => {
                const seen = await evaluate(`JSON.stringify([playgroundTexts()['beam2.fs'].slice(-300), playgroundPicture.reports,
                    window.benchCompiled, document.getElementById('messages').textContent, document.activeElement.className])`);
                throw new Error(`${edit.what} in round ${round + 1}: ${failure.message}; ${seen}`);
            });
            figures.edits.push({ what: edit.what, ms: drawn - typed });
        }
    }
} finally {
    await browser.close();
    await server.close();
    rmSync(work, { recursive: true, force: true });
}
const editTimes = figures.edits.map((edit) => edit.ms);
writeFigures(out, 'playground', {
    quick, machine: machine(loadStart), viewport: `${width}x${height}`,
    demo_ms: figures.demo, playground_ms: figures.playground,
    demo_median_ms: median(figures.demo), playground_median_ms: median(figures.playground),
    playground_to_demo: median(figures.playground) / median(figures.demo),
    typing_pause_ms: typingPauseMs, edit_aim_ms: editAimMs,
    edit_median_ms: median(editTimes), edit_p95_ms: percentile95(editTimes), edits: figures.edits,
});
