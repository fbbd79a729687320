// The video export as a visitor uses it, in headless Chromium (tools/lib/chromium.mjs), at the
// small size the tests ask for in the address (videosize=320x180), with the probe scenes
// (video-probe.fs in place of both) brought in by a scene link. One case a run:
//   playground  the playground opens the link's scenes in its editor; "Make a video", WebM: the
//               file downloads by its name, the panel says its size, its time and its flashes
//   link        the demo's page plays the link's scenes; "Make a video" on its start screen, MP4,
//               the page hidden for a few seconds half way (its window minimised): the export
//               goes on meanwhile, and the file's frames are checked like any other
//   stops       Cancel half way: no file, and the page goes on; an encoder the browser refuses:
//               the one line, and nothing started; a context lost during an export: its message
//               and no file
// The files of the first two are checked against tools/capture.sh by check-video-export.py.
// Node only, no packages. Usage: node video-export.mjs CASE SITE WORK CHROMIUM
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep, waitUntil } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, pythonLink, watchPage } from './page-session.mjs';

const [caseName, siteFolder, work, chromium] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'index.html', work, 420);
const probe = readFileSync(new URL('video-probe.fs', import.meta.url), 'utf8');
const link = pythonLink({ 'beam2.fs': probe, 'beam3.fs': probe });
const size = '320x180';
const downloads = join(work, 'downloads');

// What the panel shows, in one look.
const panelNow = `(() => { const panel = window.morvaskVideoPanel; const text = (id) => document.getElementById(id)?.textContent ?? '';
    return panel ? { state: panel.state, status: text('video-status'), flashes: text('video-flashes'), file: text('video-file'),
        formats: [...document.getElementById('video-format').options].map((o) => o.value),
        sizes: [...document.getElementById('video-size').options].map((o) => o.value),
        loaded: typeof window.createMorvaskVideo === 'function' } : null; })()`;

async function openPanel(session, opener) {
    await session.evaluate(`${opener}.click()`);
    await session.waitFor(`window.morvaskVideoPanel && morvaskVideoPanel.state !== 'asking'`, 60);
    return session.evaluate(panelNow);
}

async function start(session, format) {
    await session.evaluate(`(() => { const format = document.getElementById('video-format'); format.value = '${format}';
        format.dispatchEvent(new Event('change')); document.getElementById('video-size').value = '${size}'; })()`);
    await session.clickOn('video-start');
    return session.waitFor(`morvaskVideoPanel.state === 'making'`, 30);
}

const downloaded = () => (existsSync(downloads) ? readdirSync(downloads).filter((name) => !name.endsWith('.crdownload')) : []);

// A whole export at 320x180: the file as it downloaded, its name the panel's.
async function exportWhole(browser, session, format, extension, hideSeconds = 0) {
    const began = await start(session, format);
    check('the export starts', began, JSON.stringify(await session.evaluate(panelNow)));
    if (hideSeconds) {
        await session.waitFor(`morvaskVideoPanel.progress?.frame >= 1200`, 120);
        const { windowId } = await browser.page('Browser.getWindowForTarget');
        await browser.page('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
        const hidden = await session.waitFor('document.hidden', 10);
        const from = await session.evaluate('morvaskVideoPanel.progress.frame');
        await sleep(hideSeconds * 1000);
        const to = await session.evaluate('[morvaskVideoPanel.progress.frame, document.hidden]');
        await browser.page('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
        check('a hidden page goes on with the export', hidden && to[1] && to[0] > from + 60,
            `${hidden ? 'hidden' : 'never hidden'}: from frame ${from} to ${to[0]} over ${hideSeconds} s`);
    }
    const ended = await session.waitFor(`morvaskVideoPanel.state !== 'making'`, 300);
    const panel = await session.evaluate(panelNow);
    const name = `morvask-${size}-60.${extension}`;
    check('the export ends with a file', ended && panel.state === 'done', `${panel.state}: ${panel.status} ${panel.file}`);
    check('the panel names the file, its size and how long it took', new RegExp(`^${name} · \\d+\\.\\d MB, \\d+ frames, made in \\d+:\\d\\d$`).test(panel.file), panel.file);
    check('the flashes are judged before the file is offered', /^Flashes: it passes WCAG 2\.3\.1/.test(panel.flashes), panel.flashes);
    await waitUntil(async () => downloaded().includes(name), 30, 200);
    const path = join(downloads, name);
    check('the file downloads by its name', existsSync(path), `${downloaded().join(', ') || 'nothing'} in ${downloads}`);
    if (existsSync(path)) console.log(`made ${path} (${statSync(path).size} bytes)`);
}

async function caseStops(browser, session, server) {
    // Cancel half way, on the demo's page: nothing downloads, and the demo still plays.
    await browser.page('Page.navigate', { url: `${server.url}index.html?videosize=${size}${link}` });
    await session.waitFor(`!document.querySelector('#start .make-video').disabled`, 60);
    await openPanel(session, `document.querySelector('#start .make-video')`);
    await start(session, 'webm');
    await session.waitFor(`morvaskVideoPanel.state !== 'making' || /^Frame (1[0-9]{3}|[2-9][0-9]{3}) of/.test(document.getElementById('video-status').textContent)`, 120);
    const before = await session.evaluate(panelNow);
    await session.clickOn('video-cancel');
    const said = Date.now();
    const cancelled = await session.waitFor(`morvaskVideoPanel.state === 'stopped'`, 30);
    const after = await session.evaluate(panelNow);
    check('Cancel half way stops the export', cancelled && after.status === 'Cancelled: no file.',
        `from "${before.status}" to ${after.state}: "${after.status}" in ${Date.now() - said} ms`);
    await sleep(1500);
    check('Cancel leaves no file', downloaded().length === 0 && !after.file, `${downloaded().join(', ') || 'nothing downloaded'}`);
    await session.evaluate(`document.getElementById('video-close').click()`);
    // The probe counts every iTime handed to WebGL, the export's too: the demo's are those after Play.
    const handedBefore = await session.evaluate('testSceneTimes.length');
    await session.clickOn('start-button');
    const plays = await session.waitFor(`testSceneTimes.length > ${handedBefore} + 30`, 60);
    check('the page goes on: the demo plays after a cancelled export', plays,
        `${(await session.evaluate('testSceneTimes.length')) - handedBefore} frames played`);

    // A context lost during an export: its message, and no file.
    await browser.page('Page.navigate', { url: 'about:blank' });
    await browser.page('Page.navigate', { url: `${server.url}index.html?videosize=${size}${link}` });
    await session.waitFor(`!document.querySelector('#start .make-video').disabled`, 60);
    await openPanel(session, `document.querySelector('#start .make-video')`);
    await start(session, 'webm');
    await session.waitFor(`/^Frame [0-9]{3,} of/.test(document.getElementById('video-status').textContent)`, 60);
    await session.evaluate(`document.getElementById('video-canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext()`);
    const stopped = await session.waitFor(`morvaskVideoPanel.state === 'stopped'`, 30);
    const lost = await session.evaluate(panelNow);
    check('a lost context stops the export with its message', stopped && /dropped the video's picture.*no file/.test(lost.status), `${lost.state}: "${lost.status}"`);
    await sleep(1500);
    check('a lost context leaves no file', downloaded().length === 0 && !lost.file, `${downloaded().join(', ') || 'nothing downloaded'}`);

    // An encoder the browser refuses: said in one line before anything starts.
    // Only where there is an encoder to refuse: the blank page between is no secure context.
    await browser.page('Page.addScriptToEvaluateOnNewDocument', {
        source: `if (typeof VideoEncoder !== 'undefined') VideoEncoder.isConfigSupported = async (config) => ({ supported: false, config });`,
    });
    await browser.page('Page.navigate', { url: 'about:blank' });
    await browser.page('Page.navigate', { url: `${server.url}playground.html?videosize=${size}` });
    await session.waitFor(`!!window.playgroundPicture`, 60);
    const refused = (await openPanel(session, `document.getElementById('make-video')`)) ?? {};
    const disabled = await session.evaluate(`document.getElementById('video-start').disabled`);
    check('an encoder refused is said in one line, and nothing starts',
        refused.state === 'refused' && /^This browser cannot encode video here \(.*\): nothing was started\.$/.test(refused.status) &&
        !refused.status.includes('\n') && disabled && !refused.loaded,
        `${refused.state}: "${refused.status}", Start ${disabled ? 'disabled' : 'enabled'}, video.js ${refused.loaded ? 'loaded' : 'not loaded'}`);
}

const server = await serveSite(siteFolder);
const browser = await launchChromium(chromium, work);
try {
    const session = await watchPage(browser);
    await browser.page('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    if (caseName === 'playground') {
        await browser.page('Page.navigate', { url: `${server.url}playground.html?videosize=${size}${link}` });
        const compiled = await session.waitFor(`window.playgroundPicture && playgroundPicture.reports >= 2 &&
            playgroundPicture.messages.every((lines) => !lines.length)`, 90);
        check('the playground has the link\'s scenes compiled', compiled, await session.evaluate(`JSON.stringify(window.playgroundPicture?.messages)`));
        const panel = await openPanel(session, `document.getElementById('make-video')`);
        check('the panel offers WebM and the size asked for', panel.formats.includes('webm') && panel.sizes.includes(size),
            `formats ${panel.formats.join(', ')}; sizes ${panel.sizes.join(', ')}`);
        console.log(`offered: formats ${panel.formats.join(', ')}; sizes ${panel.sizes.join(', ')}`);
        await exportWhole(browser, session, 'webm', 'webm');
    } else if (caseName === 'link') {
        await browser.page('Page.navigate', { url: `${server.url}index.html?videosize=${size}${link}` });
        await session.waitFor(`!document.querySelector('#start .make-video').disabled`, 60);
        const note = await session.evaluate(`document.getElementById('link-note').textContent`);
        check('the page plays the link\'s scenes', note === 'The scenes come from a link.', note);
        const panel = await openPanel(session, `document.querySelector('#start .make-video')`);
        check('the panel offers MP4 and the size asked for', panel.formats.includes('mp4') && panel.sizes.includes(size),
            `formats ${panel.formats.join(', ')}; sizes ${panel.sizes.join(', ')}`);
        await exportWhole(browser, session, 'mp4', 'mp4', 3);
    } else if (caseName === 'stops') {
        await caseStops(browser, session, server);
    } else {
        check(`case ${caseName}`, false, 'no such case');
    }
    check('no errors on the page', session.errors.length === 0, session.errors.join(' | ') || 'none');
} finally {
    await browser.close();
    await server.close();
}
finishChecks(`the browser's log in ${work}`);
