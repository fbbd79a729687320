// One visit to the web build in Debian's headless Chromium, as a viewer would make it: the page
// opens at a small viewport, nothing plays before the click, a real (trusted) click starts the
// demo, and screenshots follow it to the end screen; then the pictures are checked against the
// timeline (timeline-checks.mjs), with the console, the sound device and the end screen.
// Cases: assets (the whole demo), missing-assets (the site without its assets package, on a
// screen reported smaller than the page), escape (Escape during the first scene, then play
// again), no-webgl (a browser without WebGL: the end screen says so), link (the whole demo with
// the test scene in both places given by a scene link, #scenes=..., made here by Node's zlib).
// Usage: node browser-run.mjs <case> <site folder> <work folder> <chromium>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { beginVisit, openAudio, shown, watchPage } from './page-session.mjs';
import { decodePng, describe, readProbe } from './picture.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { checkTimeline, lit } from './timeline-checks.mjs';

// What each case changes from a plain visit: files left out of the site, the page's size and the
// screen size the browser reports, its flags, the address's fragment and what the start screen
// says of it, what the scenes look like, when Escape is pressed, the end note. The whole run is
// watched at a quarter of the usual page: the software renderer then draws the second scene fast
// enough for every counted second to span many screenshots.
const plainVisit = {
    leftOut: [], viewport: [320, 180], screen: [320, 180], flags: [], hash: '', linkNote: '', scenes: 'pictures',
    escapeAfterSeconds: null, endNote: '',
};
// The test scene as an author writes it for the desktop, in both places.
const probeScene = readFileSync(new URL('probe.fs', import.meta.url), 'utf8').replace(/^#version 300 es\n/, '#version 330\n');
const probeLink = '#scenes=' + deflateRawSync(JSON.stringify({ 'beam2.fs': probeScene, 'beam3.fs': probeScene }))
    .toString('base64url');
const cases = {
    'assets': { viewport: [160, 90], screen: [160, 90] },
    'missing-assets': { leftOut: ['assets.js', 'assets.data'], screen: [160, 90], scenes: 'white' },
    'escape': { escapeAfterSeconds: 3 },
    'no-webgl': {
        flags: ['--disable-3d-apis'], scenes: null, endNote: 'This browser cannot show the demo: it needs WebGL 2.',
    },
    'link': {
        viewport: [160, 90], screen: [160, 90], hash: probeLink, linkNote: 'The scenes come from a link.', scenes: 'probe',
    },
};
const title = 'Morvask | demo';
const readySeconds = 60;  // page load and the program's download, on a busy machine
const runSeconds = 150;   // the demo takes about a minute
const sampleSleepMs = 100;  // between screenshots, which cost the software renderer time too
const visitSeconds = 225;   // the whole visit, inside CTest's time limit, so the browser is stopped here
// Escape must end the demo: it is pressed a few seconds into the first scene, about a minute
// before the demo would end by itself, so this bound tells the two apart on however busy a
// machine; how soon the end screen shows is printed.
const escapeEndSeconds = 20;
const trackRateHz = 48000;  // assets/sfx/ambient.mp3's rate, which platform/raylib/options.cmake gives the device

const [caseName, siteFolder, work, chromiumProgram] = process.argv.slice(2);
if (!cases[caseName]) throw new Error(`no such case: ${caseName}`);
const { check } = beginVisit(siteFolder, 'index.html', work, visitSeconds);
const chosen = { ...plainVisit, ...cases[caseName] };
const site = await serveSite(siteFolder, chosen.leftOut);
const browser = await launchChromium(chromiumProgram, work, chosen.flags);
try {
    await visit(chosen);
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots, the console and the browser's log in ${work}`);

async function visit({ leftOut, viewport, screen, hash, linkNote, scenes, escapeAfterSeconds, endNote }) {
    const page = browser.page;
    const session = await watchPage(browser);
    const { consoleLines, errors, evaluate, screenshot, clickOn } = session;
    const waitFor = (expression) => session.waitFor(expression, readySeconds);
    await page('Emulation.setDeviceMetricsOverride', {
        width: viewport[0], height: viewport[1], deviceScaleFactor: 1, mobile: false,
        screenWidth: screen[0], screenHeight: screen[1],
    });
    await page('Page.navigate', { url: site.url + hash });

    // Before the click: the page waits, and nothing plays.
    const asked = Date.now();
    if (!(await waitFor('!document.getElementById("start-button").disabled'))) {
        check('the page gets ready to start', false, `no start button within ${readySeconds} s`);
        return;
    }
    await sleep(1500);
    const before = await evaluate(`({ title: document.title, start: ${shown('start')}, audio: testAudioContexts.length,
        linkNote: document.getElementById('link-note').textContent,
        size: [innerWidth, innerHeight, screen.width, screen.height],
        scrolls: document.documentElement.scrollWidth > innerWidth
            || document.documentElement.scrollHeight > innerHeight })`);
    const started = consoleLines.some((line) => line.includes('raylib'));
    const waited = ((Date.now() - asked) / 1000).toFixed(1);
    check('before the click', before.start && before.audio === 0 && !started,
        `start screen ${before.start ? 'shown' : 'missing'}, ${before.audio} audio context(s), ` +
        `program ${started ? 'started' : 'waiting'}, ${waited} s after asking for the page`);
    check('the page', before.title === title && !before.scrolls,
        `title "${before.title}", ${before.scrolls ? 'scroll bars' : 'no scroll bars'}, ` +
        `page ${before.size[0]}x${before.size[1]} on a screen of ${before.size[2]}x${before.size[3]}`);
    check("the start screen's word on the link", before.linkNote === linkNote, `"${before.linkNote}"`);
    writeFileSync(join(work, 'before-click.png'), await screenshot());

    // Screenshots until the end screen, each between two looks at the page: the animation frames
    // counted and the audio contexts open before it, and whether the end screen was up after it
    // (then the screenshot may show either), with the frames counted by then.
    const framesBeforeClick = await evaluate('testFrameTimes.length');
    await clickOn('start-button');
    const clickedAt = Date.now();
    const secondsSinceClick = () => (Date.now() - clickedAt) / 1000;
    const samples = [];
    let escapedAt = null;
    while (secondsSinceClick() < runSeconds) {
        const state = await evaluate(`({ frames: testFrameTimes.length, audio: ${openAudio} })`);
        const png = await screenshot();
        const seconds = secondsSinceClick();
        const after = await evaluate(`({ ended: ${shown('end')}, framesAfter: testFrameTimes.length })`);
        const picture = decodePng(png);
        samples.push({ seconds, png, ...state, ...after, ...describe(picture),
            ...(scenes === 'probe' ? { probe: readProbe(picture) } : {}) });
        if (after.ended) break;
        const firstPicture = samples.find(lit);
        if (escapeAfterSeconds !== null && escapedAt === null && firstPicture &&
            secondsSinceClick() - firstPicture.seconds >= escapeAfterSeconds) {
            await session.press('Escape');
            escapedAt = secondsSinceClick();
        }
        await sleep(sampleSleepMs);
    }
    const frameTimes = await evaluate('testFrameTimes');
    const numbers = samples.map(({ png, ...rest }) => rest);
    writeFileSync(join(work, 'samples.json'), JSON.stringify({ samples: numbers, frameTimes, framesBeforeClick }));
    writeFileSync(join(work, 'console.log'), consoleLines.join('\n') + '\n');

    // The click started the sound: its context opens suspended and resumes at once, and runs
    // until the program ends; then it is closed. It runs at the rate raylib asks for, the track's
    // own (the browser resamples to its output), so the track is not converted while the demo starts.
    // Picture and sound start together: the sound runs by the first picture's screenshot, or
    // the one after it, as the context's resumption may finish a moment after the first frame.
    const firstPicture = samples.find((sample) => lit(sample) && !sample.ended);
    if (scenes) {
        const playing = (sample) => sample.audio.length === 1 && sample.audio[0] === `running at ${trackRateHz} Hz`;
        const from = samples.findIndex(playing);
        const pictureAt = samples.indexOf(firstPicture);
        const during = samples.slice(from).filter((sample) => !sample.ended);
        check('Web Audio running from the first picture to the end', from >= 0 && pictureAt >= 0 &&
            from <= pictureAt + 1 && during.every(playing),
            from < 0 ? `never: ${samples[0].audio.join(', ') || 'no audio context'}`
            : `${samples[from].audio[0]} ${samples[from].seconds.toFixed(1)} s after the click, the first picture ` +
              `${pictureAt >= 0 ? `${samples[pictureAt].seconds.toFixed(1)} s` : 'never'}; ` +
              `${during.filter((sample) => !playing(sample)).length} screenshots later without`);
    } else {
        const opened = await evaluate('testAudioContexts.length');
        check('no picture and no sound', !firstPicture && opened === 0,
            `${firstPicture ? 'a picture' : 'no picture'}, ${opened} audio context(s) opened`);
    }
    const last = samples.at(-1);
    check('the end screen', last.ended,
        last.ended ? `after ${last.seconds.toFixed(1)} s` : `not within ${runSeconds} s`);
    const end = await evaluate(`({ note: document.getElementById('end-note').textContent, audio: ${openAudio} })`);
    check('the sound device closes with the program', end.audio.length === 0, end.audio.join(', ') || 'closed');
    check("the end screen's note", end.note === endNote, `"${end.note}"`);
    if (scenes) checkConsole(consoleLines, scenes);
    // Without the assets package the browser reports the files it could not find; nothing else.
    const notFound = (name) => `404 (Not Found) ${site.url}${name}`;
    const unexpected = errors.filter((error) => !leftOut.some((name) => error.includes(notFound(name))));
    check('no errors in the page', unexpected.length === 0, unexpected.join('; ') || 'none');

    if (scenes && escapeAfterSeconds === null) checkTimeline(samples, frameTimes, framesBeforeClick, scenes, work);
    if (escapeAfterSeconds === null) return;
    check('Escape ends the demo', escapedAt !== null && last.ended && last.seconds - escapedAt <= escapeEndSeconds,
        escapedAt === null ? 'no picture to press Escape on'
            : `end screen ${(last.seconds - escapedAt).toFixed(2)} s after it`);
    await clickOn('again-button');
    await sleep(500);
    const again = await waitFor(`${shown('start')} && !${shown('end')}`);
    check('play again starts over', again, again ? 'the start screen is back' : 'no start screen after the reload');
}

// raylib's log: the scenes (the packaged ones or a link's) load and compile, or, without the
// package, each asset is reported missing and both scenes fall back to raylib's default shader.
function checkConsole(lines, scenes) {
    const count = (text) => lines.filter((line) => line.includes(text)).length;
    const programs = count('Program shader loaded successfully');
    const assets = ['[beam2.fs]', '[beam3.fs]', '[sfx/ambient.mp3]'];
    if (scenes !== 'white') {
        const loaded = assets.every((name) => count(`${name} File loaded`) + count(`${name} Text file loaded`) === 1);
        const failed = lines.filter((line) => /failed|error/i.test(line));
        check('both scenes and the track load, and the scenes compile', loaded && programs === 3 && !failed.length,
            `${programs - 1} scene program(s) besides raylib's default; ${failed.join('; ') || 'no failures'}`);
    } else {
        const missing = assets.every((name) => count(`${name} Failed to open`) === 1);
        check('the assets are reported missing, and the scenes fall back to the default shader',
            missing && programs === 1,
            `${missing ? 'all three' : 'not all three'} reported missing, ${programs} program(s)`);
    }
}
