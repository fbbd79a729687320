// The web page in Debian's headless Chromium under what a visitor's browser does to it, one row
// of the table below per case: odd windows and pixel ratios, a resize and a turn mid-run, full
// screen on and off, a hidden page, an assets package missing or broken. Each visit opens the
// page, checks that the start screen fits the window, starts the demo, takes each step of its
// row with the checks that follow every step, ends the demo, and checks the end screen.
// Most rows run the site with a test scene (probe-site.mjs): its screenshots, taken in device
// pixels, must match the scene drawn at exactly their size, pixel by pixel, which holds only when
// the drawing buffer is the canvas's CSS size times the pixel ratio (at most 2) and iResolution is
// that buffer's size; its top eighth shows the scene time.
// Usage: node page-cases.mjs <case> <site folder> <work folder> <chromium>
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { beginVisit, shown, watchPage } from './page-session.mjs';
import { decodePng, describe, readProbe } from './picture.mjs';
import { makeProbeSite } from './probe-site.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';

// A row: the site ('built' as tools/build-web.sh made it, or 'probe' with the test scene), files
// the server leaves out or cuts short, the page's size and pixel ratio (none: the browser
// window's own, set by its flags), the start screen's note, the button that starts the demo,
// what the scenes show, the steps taken once they show, whether the track's player is checked,
// and how the demo ends.
const plainVisit = {
    site: 'probe', leftOut: [], cutShort: [], viewport: [320, 180], ratio: 1, flags: [],
    note: /^About a minute/, start: 'start-button', scenes: 'probe', steps: [], track: false, end: 'Escape',
};
const assetsNote = /^The scenes and the score did not load: the demo plays silent, with white scenes\.$/;
const cases = {
    // The start and end screens in a tiny window, with the real scenes.
    'small-window': { site: 'built', viewport: [100, 100], scenes: 'picture' },
    // Crisp at a device pixel ratio of 2: twice the pixels each way.
    'ratio-2': { ratio: 2 },
    // A window resized, a device turned to portrait, then moved to a denser screen, and back.
    'resize': {
        viewport: [800, 450],
        steps: [{ resize: [400, 800], portrait: true }, { ratio: 2 }, { resize: [800, 450], portrait: false, ratio: 1 }],
    },
    // Picture and sound stand still together while the page is hidden: a few seconds, and half a
    // second early in a counted second, which the demo's clock would count if given it.
    'hidden-page': { steps: [{ hide: 4 }, { hide: 0.5 }] },
    // Full screen from the start screen; F, a double-click and Escape; the end screen in full screen.
    'full-screen': {
        viewport: null, flags: ['--window-size=640,360', '--screen-info={1280x720}'], start: 'fullscreen-button',
        steps: [{ press: 'f', fullScreen: false }, { doubleClick: true, fullScreen: true },
            { press: 'Escape', fullScreen: false }, { press: 'f', fullScreen: true }],
        end: 'by itself',
    },
    // The assets package missing or broken: a word on the start screen, then a silent run with
    // white scenes.
    'no-assets-data': { site: 'built', leftOut: ['assets.data'], note: assetsNote, scenes: 'white' },
    'no-assets-script': { site: 'built', leftOut: ['assets.js'], note: assetsNote, scenes: 'white' },
    'assets-data-cut-short': { site: 'built', cutShort: ['assets.data'], note: assetsNote, scenes: 'white' },
    // The track decoded by the browser and played by one AudioBufferSourceNode, on the browser's
    // audio thread: started once, from the click, never looping, and still playing a while later.
    'track-source': { track: true },
};
const readySeconds = 60;    // page load and the program's download, on a busy machine
const pictureSeconds = 30;  // from the click to the first picture
const stepSeconds = 20;     // for the page to settle after a step
const endSeconds = 120;     // for the demo to end by itself (about a minute)
const visitSeconds = 270;   // the whole visit, inside CTest's time limit
const syncSeconds = 0.1;    // how far the scene time may move against the track over a hidden spell
const windowMs = 500;       // the frames the lead is taken over
const trackSeconds = [50.7, 50.9];  // the track's length (tests/score checks the file's)
const trackRateHz = 48000;  // the sound device's, which the browser decodes the track to
const laterSeconds = 3;     // after the first picture, for a second start or an end to show

const [caseName, siteFolder, work, chromiumProgram] = process.argv.slice(2);
if (!cases[caseName]) throw new Error(`no such case: ${caseName}`);
const row = { ...plainVisit, ...cases[caseName] };
const { check } = beginVisit(siteFolder, 'index.html', work, visitSeconds);
const served = row.site === 'probe' ? makeProbeSite(siteFolder, join(work, 'site')) : siteFolder;
const site = await serveSite(served, row.leftOut, row.cutShort);
const browser = await launchChromium(chromiumProgram, work, row.flags);
try {
    await visit();
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots, the console and the browser's log in ${work}`);

async function visit() {
    const page = browser.page;
    const session = await watchPage(browser);
    const { evaluate, screenshot } = session;
    const saveScreenshot = async (name) => {
        const png = await screenshot();
        writeFileSync(join(work, `${name}.png`), png);
        return png;
    };
    const setMetrics = ({ resize, portrait, ratio }) => page('Emulation.setDeviceMetricsOverride', {
        width: resize[0], height: resize[1], deviceScaleFactor: ratio, mobile: false,
        screenOrientation: portrait ? { type: 'portraitPrimary', angle: 0 } : { type: 'landscapePrimary', angle: 90 },
    });
    let metrics = row.viewport && { resize: row.viewport, portrait: false, ratio: row.ratio };
    let drawings = 0;  // screenshots of the scene, numbered in order
    if (metrics) await setMetrics(metrics);
    await page('Page.navigate', { url: site.url });

    if (!(await session.waitFor('!document.getElementById("start-button").disabled', readySeconds))) {
        check('the page gets ready to start', false, `no start button within ${readySeconds} s`);
        return;
    }
    const note = await evaluate('document.getElementById("start-note").textContent');
    check("the start screen's note", row.note.test(note), `"${note}"`);
    await checkScreenFits('start');

    const [clickedAt, sourcesBeforeClick] = await evaluate('[performance.now(), testBufferSources.length]');
    await session.clickOn(row.start);
    const wantFullScreen = row.start === 'fullscreen-button';
    if (!(await session.waitFor(`!!document.fullscreenElement === ${wantFullScreen}`, stepSeconds)))
        check('full screen from the start screen', false, 'the page did not go full screen');
    if (!(await waitForScenes())) return;
    await checkDrawing('first picture', wantFullScreen);
    if (row.track) await checkTrackSource();

    for (const step of row.steps) {
        if (step.hide) {
            await hidePage(step.hide);
            continue;
        }
        let what;
        if (step.resize || step.ratio) {
            metrics = { ...metrics, ...step };
            await setMetrics(metrics);
            what = `the page at ${metrics.resize.join('x')} CSS pixels, ratio ${metrics.ratio}` +
                `${metrics.portrait ? ', portrait' : ''}`;
        } else if (step.press) {
            await session.press(step.press);
            what = `${step.press} pressed`;
        } else if (step.doubleClick) {
            await session.clickOn('canvas', 2);
            what = 'a double-click';
        }
        await checkDrawing(what, step.fullScreen);
    }

    if (row.end === 'Escape') await session.press('Escape');
    const ended = await session.waitFor(shown('end'), row.end === 'Escape' ? stepSeconds : endSeconds);
    check(`the end screen (${row.end === 'Escape' ? 'after Escape' : 'the demo ended by itself'})`, ended,
        ended ? 'shown' : 'not shown');
    if (!ended) return;
    const endFullScreen = await evaluate('!!document.fullscreenElement');
    check('the end screen in the same mode', endFullScreen === (row.end !== 'Escape' && wantFullScreen),
        endFullScreen ? 'full screen' : 'in the window');
    await checkScreenFits('end');
    await session.clickOn('again-button');
    await sleep(500);
    const again = await session.waitFor(`${shown('start')} && !${shown('end')}`, readySeconds);
    check('play again starts over', again, again ? 'the start screen is back' : 'no start screen after the reload');

    checkLog(session);

    // Every part of a screen lies inside the window, and the title's letters inside its box.
    async function checkScreenFits(id) {
        const png = await saveScreenshot(`${id}-screen`);
        const { outside, fontSize, size } = await evaluate(`(() => {
            const outside = [];
            for (const element of document.querySelectorAll('#${id} h1, #${id} p, #${id} button')) {
                const box = element.getBoundingClientRect();
                if (box.width === 0 && box.height === 0) continue;
                if (box.left < -0.5 || box.top < -0.5 || box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5
                    || element.scrollWidth > element.clientWidth + 1)
                    outside.push(element.tagName.toLowerCase() + ' "' + element.textContent.trim().slice(0, 24) + '" at '
                        + [box.left, box.top, box.right, box.bottom].map(Math.round).join(','));
            }
            return { outside, fontSize: parseFloat(getComputedStyle(document.getElementById('${id}')).fontSize),
                size: [innerWidth, innerHeight] };
        })()`);
        const { width, height } = decodePng(png);
        check(`the ${id} screen fits the window`, outside.length === 0,
            `${size.join('x')} CSS pixels (${width}x${height} on the screenshot), text at ${fontSize} px` +
            `${outside.length ? `; outside: ${outside.join('; ')}` : ''}`);
    }

    // Waits for the scenes the row expects; the screenshot is kept as scenes.png.
    async function waitForScenes() {
        const shows = {
            probe: (png) => readProbe(decodePng(png)).wrong === 0,
            picture: (png) => describe(decodePng(png)).peak > 0.3,
            white: (png) => describe(decodePng(png)).floor >= 250 / 255,
        }[row.scenes];
        const since = Date.now();
        let png;
        while (Date.now() - since < pictureSeconds * 1000) {
            png = await screenshot();
            if (shows(png)) break;
            await sleep(200);
        }
        writeFileSync(join(work, 'scenes.png'), png);
        const found = shows(png);
        check(`the scenes show (${row.scenes})`, found,
            `${found ? '' : 'not '}within ${((Date.now() - since) / 1000).toFixed(1)} s of the click (scenes.png)`);
        return found;
    }

    // After a step: the drawing buffer takes the canvas's size times the pixel ratio (at most 2)
    // within a few frames, and the scene covers it pixel for pixel with iResolution at that size.
    async function checkDrawing(what, fullScreen) {
        const wanted = `(() => {
            const ratio = Math.min(devicePixelRatio, 2), box = Module.canvas.getBoundingClientRect();
            return [Math.round(box.width * ratio), Math.round(box.height * ratio)]; })()`;
        const settled = await session.waitFor(`(() => { const [width, height] = ${wanted};
            return Module.canvas.width === width && Module.canvas.height === height
                && (${fullScreen === undefined} || !!document.fullscreenElement === ${fullScreen}); })()`, stepSeconds);
        const frames = await evaluate('testFrameTimes.length');
        await session.waitFor(`testFrameTimes.length >= ${frames + 3}`, stepSeconds);
        const state = await evaluate(`({ buffer: [Module.canvas.width, Module.canvas.height], wanted: ${wanted},
            ratio: devicePixelRatio, fullScreen: !!document.fullscreenElement, ended: ${shown('end')} })`);
        const mode = state.fullScreen ? 'full screen' : 'in the window';
        check(`${what}: the drawing buffer`, settled && !state.ended,
            `${state.buffer.join('x')} at ratio ${state.ratio}, wanted ${state.wanted.join('x')}, ${mode}` +
            `${fullScreen === undefined ? '' : `, wanted ${fullScreen ? 'full screen' : 'in the window'}`}` +
            `${state.ended ? '; the demo ended' : ''}`);
        if (row.scenes !== 'probe') return;
        drawings++;
        const name = `${drawings}-${what.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').toLowerCase()}`;
        const png = await saveScreenshot(name);
        const picture = decodePng(png);
        const probe = readProbe(picture);
        check(`${what}: every pixel drawn, iResolution the buffer's size`,
            probe.wrong === 0 && picture.width === state.buffer[0] && picture.height === state.buffer[1],
            `screenshot ${picture.width}x${picture.height}, ${probe.wrong} pixel(s) wrong` +
            `${probe.example ? ` (${probe.example})` : ''} (${name}.png)`);
    }

    // Hides the page (its window minimised, which is what makes a page hidden in headless
    // Chromium) and shows it again: no frames and no sound meanwhile, and the scene time stays
    // with the track's position (its audio context's time) across the spell, as the program
    // hands each frame's time to the scene. The demo's clock drops a frame that completes a
    // counted second, however long, so the page is hidden early in one: the frame over the
    // hidden spell does not complete it, and a spell shorter than a second would show in the
    // scene time if that frame's time counted it.
    async function hidePage(seconds) {
        while (sceneTimeFraction(await sceneAndTrack()) > 0.3) await sleep(20);
        const before = await sceneAndTrack();
        const { windowId } = await page('Browser.getWindowForTarget');
        await page('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
        const hiddenAt = Date.now();
        const wentHidden = await session.waitFor('document.hidden', stepSeconds);
        // The sound device takes its suspension in its own time: waited for, not slept on.
        const suspended = await session.waitFor("testAudioContexts[0]?.state === 'suspended'", stepSeconds);
        const hidden = await evaluate('[testFrameTimes.length, testAudioContexts[0]?.currentTime]');
        await sleep(seconds * 1000);
        const still = await evaluate('[testFrameTimes.length, testAudioContexts[0]?.currentTime]');
        await page('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
        const hiddenFor = (Date.now() - hiddenAt) / 1000;
        await session.waitFor('!document.hidden', stepSeconds);
        const shownAt = await evaluate('performance.now()');
        await session.waitFor(`testSceneTimes.at(-1)[2] >= ${shownAt} + ${windowMs} + 100`, stepSeconds);
        const after = await sceneAndTrack();
        const states = await evaluate('testVisibility.map(([state]) => state).join(", ")');
        writeFileSync(join(work, 'scene-times.json'), JSON.stringify(await evaluate('({ visibility: testVisibility, sceneTimes: testSceneTimes, sources: testBufferSources })')));
        check(`the page hidden for ${hiddenFor.toFixed(1)} s: neither frames nor sound`,
            wentHidden && suspended && still[0] === hidden[0] && still[1] === hidden[1],
            `visibility: ${states}; the sound device ${suspended ? '' : 'not '}suspended; ` +
            `${still[0] - hidden[0]} animation frame(s) and ` +
            `${(still[1] - hidden[1]).toFixed(2)} s of sound while hidden`);
        const shift = after.lead - before.lead;
        check('the scene time and the track went on together', Math.abs(shift) <= syncSeconds,
            `scene time ${before.scene.toFixed(2)} to ${after.scene.toFixed(2)} s, track ${before.track.toFixed(2)} to ` +
            `${after.track.toFixed(2)} s; scene time less track ${before.lead.toFixed(3)} s before, ` +
            `${after.lead.toFixed(3)} s after: ${shift.toFixed(3)} s apart, ${syncSeconds} s allowed`);
        await checkDrawing('after the page showed again');
    }

    // The track's player, a while after the first picture: one AudioBufferSourceNode of the
    // sound device's context (the page's first), connected to its output, started once after the
    // click and not looping, not ended, holding the whole track at the device's rate in stereo.
    async function checkTrackSource() {
        await sleep(laterSeconds * 1000);
        const sources = await evaluate('testBufferSources');
        const source = sources[0] ?? { starts: [] };
        const starts = source.starts;
        check('the track plays through an AudioBufferSourceNode, once, from the click',
            sourcesBeforeClick === 0 && sources.length === 1 && source.context === 0 && source.toOutput &&
                starts.length === 1 && starts[0].at >= clickedAt && !starts[0].loop && !source.ended,
            `${sourcesBeforeClick} source(s) before the click, ${sources.length} after; the first: context ` +
            `${source.context}, ${source.toOutput ? '' : 'not '}connected to its output, started ` +
            `${starts.map(({ at, loop }) => `${((at - clickedAt) / 1000).toFixed(2)} s after the click` +
                `${loop ? ' looping' : ''}`).join(', ') || 'never'}, ${source.ended ? 'ended' : 'playing'} ` +
            `${laterSeconds} s after the first picture`);
        const seconds = source.seconds ?? NaN;
        check("the source's buffer: the whole track, in stereo at the device's rate",
            seconds >= trackSeconds[0] && seconds <= trackSeconds[1] && source.rateHz === trackRateHz &&
                source.channels === 2,
            `${seconds.toFixed(3)} s, ${source.rateHz} Hz, ${source.channels} channel(s)`);
    }

    // The scene time of the last frame drawn and the track's position heard when it was handed
    // over, and how far the scene time led the track: the median over the frames drawn in the
    // last half second. The position heard is the sound device's context time being output then
    // (its output timestamp, tools/lib/page-probe.mjs), less the context time the track's source
    // started at; the context's own time runs a whole output buffer (up to 170 ms) ahead of it.
    async function sceneAndTrack() {
        const last = await evaluate(`testSceneTimes.filter(([, , now]) => now >= testSceneTimes.at(-1)[2] - ${windowMs})`);
        const starts = (await evaluate('testBufferSources')).filter((source) => source.context === 0)
            .flatMap((source) => source.starts).sort((a, b) => a.contextTime - b.contextTime);
        const trackAt = (contextTime) => {
            const start = starts.filter((each) => each.contextTime <= contextTime).at(-1);
            return start ? contextTime - start.contextTime + (start.args[1] ?? 0) : NaN;
        };
        const leads = last.map(([scene, , , heard]) => scene - trackAt(heard)).filter(Number.isFinite)
            .sort((a, b) => a - b);
        const [scene, , , heard] = last.at(-1) ?? [NaN, NaN, NaN, NaN];
        return { scene, track: trackAt(heard), lead: leads[Math.floor(leads.length / 2)] ?? NaN };
    }
    function sceneTimeFraction({ scene }) {
        return scene - Math.floor(scene);
    }

    // The program's log and the page's errors: with the assets package missing or broken, each
    // asset is reported missing, and the only errors are the files the server did not have.
    function checkLog({ consoleLines, errors }) {
        writeFileSync(join(work, 'console.log'), consoleLines.join('\n') + '\n');
        if (row.scenes === 'white') {
            const missing = ['[beam2.fs]', '[beam3.fs]', '[sfx/ambient.mp3]']
                .filter((name) => consoleLines.some((line) => line.includes(`${name} Failed to open`)));
            check('each asset reported missing', missing.length === 3, missing.join(', ') || 'none');
        }
        const unexpected = errors.filter((error) =>
            !row.leftOut.some((name) => error.includes(`404 (Not Found) ${site.url}${name}`)));
        check('no errors in the page', unexpected.length === 0, unexpected.join('; ') || 'none');
    }
}
