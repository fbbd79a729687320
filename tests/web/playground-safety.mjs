// The scene playground (playground.html) never locked up by a scene, in Debian's headless
// Chromium: a scene that never finishes a frame, from a link and then from the browser's storage,
// is held back and not drawn until asked, and the page goes on answering; a costly scene is
// drawn small first and then at the size its time allows; a tab that dies while a scene is tried
// (its compile takes many seconds) opens again with that scene named and not compiled, a button
// to try it again, and an editor that takes typing.
// Usage: node playground-safety.mjs <site folder> <work folder> <chromium>
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, openAfresh, pythonLink, typeOver, watchPage } from './page-session.mjs';

const readySeconds = 90;    // page, program and editor loaded, on a busy machine (and after a stuck compile)
const answerSeconds = 5;    // a page that is not locked up answers within this
const pictureSeconds = 30;  // from an edit to its picture
const visitSeconds = 420;

const [siteFolder, work, chromiumProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

const scene = (main) => ['#version 330', 'uniform float iTime;', 'out vec4 colour;', 'void main()', '{', ...main, '}', ''].join('\n');
// Never ends: iTime is never below 0.
const endless = scene(['    float x = 0.0;', '    while (iTime >= 0.0) { x += 1.0; }', '    colour = vec4(x);']);
// Seconds a frame at the picture's size on the software renderer: a fixed loop of work.
const costly = scene(['    vec2 p = gl_FragCoord.xy;', '    float v = 0.0;',
    '    for (int i = 0; i < 3000; i++) { v += sin(p.x * 0.01 + float(i)) * cos(p.y * 0.01 - v); }',
    '    colour = vec4(fract(v), 0.2, 0.3, 1.0);']);
// Ten thousand statements, from a few lines of macros: many seconds to compile.
const macros = ['#define A(x) x = x * 1.0001 + 0.0001;', '#define B(x) A(x) A(x) A(x) A(x) A(x) A(x) A(x) A(x) A(x) A(x)',
    '#define C(x) B(x) B(x) B(x) B(x) B(x) B(x) B(x) B(x) B(x) B(x)', '#define D(x) C(x) C(x) C(x) C(x) C(x) C(x) C(x) C(x) C(x) C(x)',
    '#define E(x) D(x) D(x) D(x) D(x) D(x) D(x) D(x) D(x) D(x) D(x)'];
const slowToCompile = ['#version 330', ...macros, 'uniform float iTime;', 'out vec4 colour;',
    'void main() { float v = iTime; E(v) colour = vec4(v); }', ''].join('\n');
const plain = scene(['    colour = vec4(0.1, 0.5, 0.2, 1.0);']);

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 600, deviceScaleFactor: 1, mobile: false });
    const text = (id) => evaluate(`document.getElementById('${id}').textContent`);
    const open = (address) => openAfresh(browser, session, `${site.url}playground.html${address}`,
        'window.playgroundTexts && window.playgroundPicture?.ready && document.getElementById("status").textContent.startsWith("frame ")',
        readySeconds);
    // Whether the page answers at all: a locked-up page does not.
    const answers = () => Promise.race([evaluate('1 + 1').then((two) => two === 2), sleep(answerSeconds * 1000).then(() => false)]);
    const typeScene = (scene) => typeOver(browser, session, scene);

    // A never-ending scene from a link, then from storage: held back, named, a button to draw it.
    for (const [from, address] of [['a link', pythonLink({ 'beam2.fs': endless })], ['storage', '']]) {
        const opened = await open(address);
        await session.waitFor('playgroundPicture.reports >= 2', pictureSeconds);
        const held = await evaluate(`({ held: playgroundPicture.held[0], ask: document.getElementById('ask-beam2.fs')?.textContent,
            editor: playgroundTexts()['beam2.fs'] })`);
        const messages = await text('messages');
        check(`a scene that never finishes a frame, from ${from}: held back, not drawn`,
            opened && held.held && held.ask === 'Draw beam2.fs anyway' && held.editor === endless &&
                messages.includes('beam2.fs is held back') && messages.includes('line 7') && (await answers()),
            `"${messages}"; button "${held.ask}"`);
    }

    // A costly scene: drawn once small and timed, then at the size its time allows. Should the
    // scene rules find its bound too large for a frame, it is drawn as its author asks.
    await typeScene(costly);
    if (await session.waitFor(`document.getElementById('ask-beam2.fs') !== null && playgroundPicture.held[0]`, 3))
        await session.clickOn('ask-beam2.fs');
    const small = await session.waitFor('playgroundPicture.frame.drawDivisor > 1 && ' +
        'document.getElementById("drawing").textContent.startsWith("beam2.fs is drawn at 1/")', pictureSeconds);
    const drawn = await evaluate('playgroundPicture.frame');
    writeFileSync(join(work, 'costly.png'), await session.screenshot());
    check('a costly scene is drawn small first, then at the size its time allows', small && (await answers()),
        `"${await text('drawing')}"; a frame at full size ${drawn.fullFrameSeconds.toFixed(2)} s, drawn at 1/${drawn.drawDivisor}`);

    // A tab that dies while a scene is being tried: the scene's compile takes many seconds, and
    // the tab is crashed meanwhile.
    // The tab is crashed once the scene is marked as being tried, or once the page stops
    // answering (its compile under way).
    await typeScene(slowToCompile);
    const since = Date.now();
    let marked = false;
    while (!marked && Date.now() - since < pictureSeconds * 1000) {
        marked = await Promise.race([
            evaluate(`localStorage.getItem('morvask-playground:trying')?.includes('#define E(x)') === true`),
            sleep(1000).then(() => 'no answer')]);
        await sleep(50);
    }
    const crashedAfter = (Date.now() - since) / 1000;
    // The browser does not answer a crash; the tab is gone a moment later.
    browser.page('Page.crash').catch(() => {});
    await sleep(2000);
    const reopened = await open('');
    await session.waitFor('playgroundPicture.reports >= 1', pictureSeconds);
    const after = await evaluate(`({ editor: playgroundTexts()['beam2.fs'], ask: document.getElementById('ask-beam2.fs')?.textContent,
        status: document.getElementById('status').textContent })`);
    const named = await text('messages');
    await typeScene(plain);
    const typed = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(plain)} && ` +
        `document.getElementById('messages').textContent === ''`, pictureSeconds);
    check('a tab that died trying a scene opens again with it named, paused and not compiled; the editor takes typing',
        reopened && after.editor === slowToCompile && after.ask === 'Try beam2.fs again' && named.includes('beam2.fs was being tried') &&
            after.status.includes('frame 0 of') && typed,
        `crashed ${crashedAfter.toFixed(1)} s after typing (${marked === true ? 'marked' : marked || 'not marked'}); ` +
        `"${named}"; button "${after.ask}"; "${after.status}"; ${typed ? 'typing took' : 'typing did not take'}`);
    check('no errors in the page', session.errors.length === 0, session.errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots and the browser's log in ${work}`);
