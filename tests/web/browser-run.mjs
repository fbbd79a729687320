// One visit to the web build in Debian's headless Chromium, as a viewer would make it: the page
// opens at a small viewport, nothing plays before the click, a real (trusted) click starts the
// demo, and screenshots follow it to the end screen; then the pictures are checked against the
// timeline (timeline-checks.mjs), with the console, the sound device and the end screen.
// Cases: assets (the whole demo), missing-assets (the site without its assets package, on a
// screen reported smaller than the page), escape (Escape during the first scene, then play again).
// Usage: node browser-run.mjs <case> <site folder> <work folder> <chromium>
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium } from './chromium.mjs';
import { decodePng, describe } from './picture.mjs';
import { serveSite } from './site-server.mjs';
import { check, checkTimeline, failures } from './timeline-checks.mjs';

const [caseName, siteFolder, work, chromiumProgram] = process.argv.slice(2);
const cases = {
    'assets': { leftOut: [], screen: [320, 180], scenes: 'pictures', escapeAfterSeconds: null },
    'missing-assets': { leftOut: ['assets.js', 'assets.data'], screen: [160, 90], scenes: 'white', escapeAfterSeconds: null },
    'escape': { leftOut: [], screen: [320, 180], scenes: 'pictures', escapeAfterSeconds: 3 },
};
const viewport = [320, 180];
const title = 'Morvask | demo';
const readySeconds = 60;  // page load and the program's download, on a busy machine
const runSeconds = 150;   // the demo takes about a minute
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Seen by the test in the page before any of the page's own scripts: every animation frame's
// time, and every audio context the program opens.
const pageProbe = `
    window.testFrameTimes = [];
    requestAnimationFrame(function count(time) { testFrameTimes.push(time); requestAnimationFrame(count); });
    window.testAudioContexts = [];
    window.AudioContext = class extends window.AudioContext {
        constructor(options) { super(options); testAudioContexts.push(this); }
    };`;

const chosen = cases[caseName];
if (!chosen) throw new Error(`no such case: ${caseName}`);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

const site = await serveSite(siteFolder, chosen.leftOut);
const browser = await launchChromium(chromiumProgram, work);
try {
    await visit(chosen);
} finally {
    await browser.close();
    await site.close();
}
if (failures.length) {
    console.log(`FAIL  ${failures.length} check(s); screenshots and the browser's log in ${work}`);
    process.exit(1);
}

async function visit({ screen, scenes, escapeAfterSeconds }) {
    const consoleLines = [];
    const errors = [];
    browser.onEvent(({ method, params }) => {
        if (method === 'Runtime.consoleAPICalled')
            consoleLines.push(params.args.map((arg) => arg.value ?? arg.description).join(' '));
        else if (method === 'Runtime.exceptionThrown') errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
        else if (method === 'Log.entryAdded' && params.entry.level === 'error') errors.push(`${params.entry.text} ${params.entry.url ?? ''}`);
    });
    const page = browser.page;
    const evaluate = async (expression) => (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    await page('Runtime.enable');
    await page('Log.enable');
    await page('Page.enable');
    await page('Emulation.setDeviceMetricsOverride', {
        width: viewport[0], height: viewport[1], deviceScaleFactor: 1, mobile: false,
        screenWidth: screen[0], screenHeight: screen[1],
    });
    await page('Page.addScriptToEvaluateOnNewDocument', { source: pageProbe });
    await page('Page.navigate', { url: site.url });

    // Before the click: the page waits and nothing plays.
    const readySince = Date.now();
    while (!(await evaluate('!document.getElementById("start-button").disabled'))) {
        if (Date.now() - readySince > readySeconds * 1000) {
            check('the page gets ready to start', false, `no start button within ${readySeconds} s`);
            return;
        }
        await sleep(100);
    }
    await sleep(1500);
    const before = await evaluate(`({ title: document.title, startShown: !document.getElementById('start').hidden,
        audio: testAudioContexts.length, size: [innerWidth, innerHeight, screen.width, screen.height],
        scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight })`);
    check('before the click', before.startShown && before.audio === 0 && !consoleLines.some((line) => line.includes('raylib')),
        `start screen ${before.startShown ? 'shown' : 'missing'}, ${before.audio} audio context(s), ` +
        `${consoleLines.length} console line(s), ${((Date.now() - readySince) / 1000).toFixed(1)} s after the page was asked for`);
    check('the page', before.title === title && !before.scrolls,
        `title "${before.title}", ${before.scrolls ? 'scroll bars' : 'no scroll bars'}, page ${before.size[0]}x${before.size[1]} ` +
        `on a screen of ${before.size[2]}x${before.size[3]}`);
    await saveScreenshot('before-click.png');

    await clickOn('start-button');
    const clickedAt = Date.now();

    // Screenshots until the end screen, each with the animation frame count and the open audio
    // contexts just before it.
    const samples = [];
    let escapedAt = null;
    while ((Date.now() - clickedAt) / 1000 < runSeconds) {
        const state = await evaluate(`({ frames: testFrameTimes.length, ended: !document.getElementById('end').hidden,
            audio: testAudioContexts.filter((context) => context.state !== 'closed')
                .map((context) => context.state + ' at ' + context.sampleRate + ' Hz') })`);
        const shot = Buffer.from((await page('Page.captureScreenshot', { format: 'png' })).data, 'base64');
        const seconds = (Date.now() - clickedAt) / 1000;
        samples.push({ seconds, png: shot, ...state, ...describe(decodePng(shot)) });
        if (state.ended) break;
        if (escapeAfterSeconds !== null && escapedAt === null && firstLitSeconds(samples) !== null &&
            seconds - firstLitSeconds(samples) >= escapeAfterSeconds) {
            await pressEscape();
            escapedAt = (Date.now() - clickedAt) / 1000;
        }
        await sleep(50);
    }
    const frameTimes = await evaluate('testFrameTimes');
    writeFileSync(join(work, 'samples.json'), JSON.stringify({ samples: samples.map(({ png, ...numbers }) => numbers), frameTimes }));
    const ended = samples.at(-1);

    // The click started the sound: it plays from before the first picture.
    const firstPicture = samples.find((sample) => sample.peak > 3 / 255 && !sample.ended);
    const audio = firstPicture ? firstPicture.audio : [];
    check('Web Audio running at the first picture', audio.length === 1 && audio[0] === 'running at 44100 Hz',
        `${audio.join(', ') || 'no audio context'}`);
    check('the end screen', ended.ended, ended.ended ? `after ${ended.seconds.toFixed(1)} s` : `not within ${runSeconds} s`);
    const end = await evaluate(`({ note: document.getElementById('end-note').textContent,
        audio: testAudioContexts.filter((context) => context.state !== 'closed').length })`);
    check('the sound device closes with the program', end.audio === 0, `${end.audio} audio context(s) still open`);
    check('the end screen says nothing went wrong', end.note === '', `"${end.note}"`);
    writeFileSync(join(work, 'console.log'), consoleLines.join('\n') + '\n');
    checkConsole(consoleLines, scenes);
    check('no errors in the page', errors.every(expectedError), errors.filter((error) => !expectedError(error)).join('; ') || 'none');

    if (escapeAfterSeconds !== null) {
        check('Escape ends the demo', escapedAt !== null && ended.ended && ended.seconds - escapedAt <= 2,
            escapedAt === null ? 'no picture to press Escape on' : `end screen ${(ended.seconds - escapedAt).toFixed(2)} s after Escape`);
        await clickOn('again-button');
        await sleep(500);
        const since = Date.now();
        let again = false;
        while (!again && Date.now() - since < readySeconds * 1000) {
            again = await evaluate(`!document.getElementById('start').hidden && document.getElementById('end').hidden`).catch(() => false);
            await sleep(100);
        }
        check('play again starts over', again, again ? 'the start screen is back' : 'no start screen after the reload');
    } else {
        checkTimeline(samples, frameTimes, scenes, work);
    }

    function expectedError(error) {
        // A site without its assets package: the browser reports the file it could not find.
        return chosen.leftOut.some((name) => error.includes('404') && error.includes(`/${name}`));
    }

    async function clickOn(id) {
        const box = await evaluate(`(() => { const r = document.getElementById('${id}').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
        for (const type of ['mousePressed', 'mouseReleased'])
            await page('Input.dispatchMouseEvent', { type, x: box[0], y: box[1], button: 'left', clickCount: 1 });
    }

    async function pressEscape() {
        for (const type of ['keyDown', 'keyUp'])
            await page('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    }

    async function saveScreenshot(name) {
        writeFileSync(join(work, name), Buffer.from((await page('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
    }
}

function firstLitSeconds(samples) {
    const lit = samples.find((sample) => sample.peak > 3 / 255 && !sample.ended);
    return lit ? lit.seconds : null;
}

// raylib's log: the scenes compiled (or, without the package, fell back to its default shader).
function checkConsole(lines, scenes) {
    const count = (text) => lines.filter((line) => line.includes(text)).length;
    const programs = count('Program shader loaded successfully');
    if (scenes === 'pictures') {
        const loaded = ['[beam2.fs] Text file loaded', '[beam3.fs] Text file loaded', '[sfx/ambient.mp3] File loaded']
            .every((text) => count(text) === 1);
        const failed = lines.filter((line) => /Failed|error/i.test(line));
        check('both scenes and the track load and the scenes compile', loaded && programs === 3 && failed.length === 0,
            `${programs - 1} scene program(s) besides raylib's default; ${failed.join('; ') || 'no failures'}`);
    } else {
        const missing = ['[beam2.fs] Failed to open', '[beam3.fs] Failed to open', '[sfx/ambient.mp3] Failed to open']
            .every((text) => count(text) === 1);
        check('the missing assets are reported and the scenes fall back to the default shader', missing && programs === 1,
            `${missing ? 'all three reported missing' : 'not all three reported missing'}, ${programs} program(s)`);
    }
}
