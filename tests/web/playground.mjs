// The scene playground (playground.html) in Debian's headless Chromium, as an author uses it:
// it opens with the packaged scenes and draws the first at frame 0; an edit changes the picture;
// an error is named at its line, over the last picture, marked in the editor and shown as text
// (markup in it makes no element); the fix clears it; a reload keeps the edit. Share makes a
// link that Python's zlib decodes to the editor's text, in a field and not in the address, and
// a link made by Python opens in the editor with the author's own edits in the History, as does
// a link pasted into the open page, or with scenes= beside other keys or in the query; a link
// without scenes says so, and a broken one is refused in one line. Play starts picture and sound
// together; a lost WebGL context leaves a message and a reload, paused.
// Usage: node playground.mjs <site folder> <work folder> <chromium>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, openAfresh, pythonLink, pythonRead, typeOver, watchPage } from './page-session.mjs';
import { decodePng, describe } from './picture.mjs';

const readySeconds = 60;    // page, program and editor loaded, on a busy machine
const pictureSeconds = 20;  // from an edit to its picture
const visitSeconds = 270;

const [siteFolder, work, chromiumProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

const desktop = (name) => readFileSync(new URL(`../../assets/${name}`, import.meta.url), 'utf8');
// A scene of one colour, with the colour's line at line 7.
const flat = (colour, line7 = `    colour = vec4(${colour}, 1.0);`) => ['#version 330', 'uniform float iTime;',
    'uniform vec2 iResolution;', 'out vec4 colour;', 'void main()', '{', line7, '}', ''].join('\n');
const red = flat('1.0, 0.0, 0.0');
const green = flat('0.0, 1.0, 0.0') + '// grün ✓ 𝄞\n';
const broken = flat('', '    colour = vec4(1.0) <img src=x onerror="window.injected=1">;');
// The fix, with an iTime of the wrong type: it compiles, and the scene rules warn of it.
const fixed = red.replace('uniform float iTime;', 'uniform vec3 iTime;');

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate, errors } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 600, deviceScaleFactor: 1, mobile: false });
    const text = (id) => evaluate(`document.getElementById('${id}').textContent`);
    const texts = () => evaluate('playgroundTexts()');
    const open = (hash) => openAfresh(browser, session, `${site.url}playground.html${hash}`,
        'window.playgroundTexts && window.playgroundPicture.reports >= 2 && document.getElementById("status").textContent.startsWith("frame ")',
        readySeconds);
    // The picture below the messages and above the timeline bar and its status lines, measured.
    const picture = async () => {
        const box = await evaluate(`(() => { const box = document.getElementById('picture').getBoundingClientRect();
            return { x: box.x, y: box.y + box.height * 0.64, width: box.width, height: box.height * 0.1, scale: 1 }; })()`);
        const png = Buffer.from((await browser.page('Page.captureScreenshot', { format: 'png', clip: box })).data, 'base64');
        return { png, ...describe(decodePng(png)) };
    };
    const isRed = (shot) => shot.channels[0] > 0.6 && shot.channels[1] < 0.2 && shot.channels[2] < 0.2;
    const waitForPicture = async (test) => {
        const since = Date.now();
        let shot = await picture();
        while (!test(shot) && Date.now() - since < pictureSeconds * 1000) {
            await sleep(200);
            shot = await picture();
        }
        return shot;
    };
    const describeShot = (shot) => `mean ${shot.mean.toFixed(2)}, rgb ${shot.channels.map((c) => c.toFixed(2)).join(' ')}`;
    const typeScene = (scene) => typeOver(browser, session, scene);

    // Opened: the packaged scenes, paused at frame 0 of the first, which opens on black; the
    // picture's keys then step it on to the first scene's warm light.
    const opened = await open('');
    const first = opened ? await texts() : {};
    const status = await text('status');
    const shot = await picture();
    writeFileSync(join(work, 'opened.png'), shot.png);
    check('opens with the packaged scenes, paused at frame 0', opened && first['beam2.fs'] === desktop('beam2.fs') &&
        first['beam3.fs'] === desktop('beam3.fs') && status.startsWith('frame 0 of ') && status.includes('scene 1,') &&
        shot.peak < 0.02 && (await text('messages')) === '' && (await text('play')) === 'Play',
        opened ? `"${status}"; ${describeShot(shot)}; messages "${await text('messages')}"` : 'not ready');
    await session.clickOn('canvas');
    for (let second = 0; second < 12; second++) await session.press('ArrowRight');
    await session.waitFor(`document.getElementById('status').textContent.startsWith('frame 720 ')`, pictureSeconds);
    const later = await waitForPicture((s) => s.channels[0] > s.channels[2] && s.mean > 0.05);
    writeFileSync(join(work, 'twelve-seconds.png'), later.png);
    check('the first scene at 12 s, by the picture\'s keys', (await text('status')).startsWith('frame 720 ') &&
        later.channels[0] > later.channels[2] && later.mean > 0.05, `"${await text('status')}"; ${describeShot(later)}`);

    // The cut frame: the status line says what the overlay says, the time the second scene holds
    // as linked, not the first scene's.
    await session.press('2');
    const onCut = await session.waitFor(`document.getElementById('status').textContent.includes('scene 2, iTime 0.000 (the cut frame')`, pictureSeconds);
    check('the cut frame: the status line gives the time the second scene holds, as the overlay does', onCut,
        `"${await text('status')}"`);
    await session.press('Home');

    // An edit: the picture follows it.
    await typeScene(red);
    const edited = await waitForPicture(isRed);
    writeFileSync(join(work, 'edited.png'), edited.png);
    check('an edit changes the picture', isRed(edited), describeShot(edited));

    // An error: named at its line over the last picture, marked in the editor, all as text.
    await typeScene(broken);
    const named = await session.waitFor(`document.getElementById('messages').textContent.includes('beam2.fs:7:')`,
        pictureSeconds);
    // A screenshot may catch the picture between two of its frames, on a busy machine: the one
    // that counts is the picture the page goes on showing.
    const failed = await waitForPicture(isRed);
    writeFileSync(join(work, 'error.png'), failed.png);
    const marks = await evaluate(`({ underlined: document.querySelectorAll('.cm-lintRange-error').length,
        gutter: document.querySelectorAll('.cm-lint-marker-error').length, images: document.images.length,
        injected: window.injected === 1 })`);
    check('an error is named at its line and keeps the last picture', named && isRed(failed) && marks.underlined > 0 &&
        marks.gutter > 0 && marks.images === 0 && !marks.injected,
        `"${await text('messages')}"; ${describeShot(failed)}; ${marks.underlined} underline(s), ` +
        `${marks.gutter} gutter mark(s), ${marks.images} image(s)${marks.injected ? ', markup run' : ''}`);

    await typeScene(fixed);
    const cleared = await session.waitFor(`document.getElementById('messages').textContent === ''`, pictureSeconds);
    const warned = await text('warnings');
    check("the fix clears the message; the scene rules' warning shows", cleared && warned.startsWith('beam2.fs ') &&
        warned.includes('iTime'), `messages "${await text('messages')}", warnings "${warned}"`);

    const reopened = await open('');
    const kept = reopened ? await texts() : {};
    const keptShot = await waitForPicture(isRed);
    check('a reload keeps the edit', kept['beam2.fs'] === fixed && isRed(keptShot), describeShot(keptShot));

    // Share: a link Python reads as the editor's scenes, in a field, and not in the address.
    await session.clickOn('share');
    await session.waitFor('document.getElementById("shared").value.includes("#scenes=")', 10);
    const shared = await evaluate('document.getElementById("shared").value');
    const decoded = pythonRead(shared);
    const address = await evaluate('location.href');
    check("Share's link, decoded by Python's zlib, in a field and not in the address",
        JSON.stringify(decoded) === JSON.stringify(kept) && shared.startsWith(`${site.url}playground.html#`) &&
        !address.includes('#'), `${shared.length} characters; ` +
        `${decoded['beam2.fs'] === fixed ? 'beam2.fs as edited' : 'beam2.fs not as edited'}; the address ${address}`);

    // A link made by Python opens in the editor, and leaves the address; the author's own edit
    // is in the History (tests/web/edit-keeping.mjs opens every kind of version kept).
    const linked = await open(pythonLink({ 'beam2.fs': green }));
    const fromLink = linked ? await texts() : {};
    const inHistory = await evaluate(`playgroundHistory.versions().some((version) => version.scenes['beam2.fs'] === ${JSON.stringify(fixed)})`);
    const greenShot = await waitForPicture((s) => s.channels[1] > 0.6 && s.channels[0] < 0.2);
    check("a link made by Python's zlib opens in the editor", fromLink['beam2.fs'] === green &&
        fromLink['beam3.fs'] === desktop('beam3.fs') && inHistory && greenShot.channels[1] > 0.6 &&
        !(await evaluate('location.href')).includes('#'),
        `"${await text('note')}"; own edit ${inHistory ? '' : 'not '}in the History; ${describeShot(greenShot)}`);

    // A link set while the page is open (a pasted address: only the fragment changes) opens as a
    // fresh load would; so does one whose scenes= comes after another key, or in the query.
    await evaluate(`location.hash = ${JSON.stringify(`t=1&${pythonLink({ 'beam2.fs': red }).slice(1)}`)}`);
    const pasted = await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(red)}`, pictureSeconds);
    const greenKept = await evaluate(`playgroundHistory.versions().some((version) => version.scenes['beam2.fs'] === ${JSON.stringify(green)})`);
    check('a link set in the open page, after another key, opens in the editor', pasted && greenKept,
        `${pasted ? 'beam2.fs from the link' : 'not opened'}; the scene before ${greenKept ? '' : 'not '}in the History`);
    const queried = await open(`?${pythonLink({ 'beam2.fs': green }).slice(1)}`);
    check('a link with ?scenes= opens in the editor', queried && (await texts())['beam2.fs'] === green,
        `"${await text('note')}"`);
    const sceneless = await open(`#${pythonLink({ ['__proto__']: 'x', constructor: 'y' }).slice(1)}`);
    check('a link holding no scene keys says so', sceneless &&
        (await text('note')).startsWith('The link holds no scenes'), `"${await text('note')}"`);
    await open(pythonLink({ 'beam2.fs': fixed }));

    const refused = await open('#scenes=____');
    const afterRefusal = refused ? await texts() : {};
    const refusal = await text('note');
    check('a broken link is refused in one line', afterRefusal['beam2.fs'] === fixed &&
        refusal.startsWith('The scenes in this link could not be used (not DEFLATE data)') && !refusal.includes('\n'),
        `"${refusal}"`);
    // Play: the click starts picture and score together; Pause stops both.
    await session.clickOn('play');
    const playing = await session.waitFor(`document.getElementById('play').textContent === 'Pause' &&
        testAudioContexts.some((context) => context.state === 'running')`, pictureSeconds);
    await sleep(2000);
    const played = await evaluate('playgroundPicture.frame.frame');
    await session.clickOn('play');
    await session.waitFor(`document.getElementById('play').textContent === 'Play'`, pictureSeconds);
    const stoppedAt = await evaluate('playgroundPicture.frame.frame');
    await sleep(1000);
    const still = await evaluate(`({ frame: playgroundPicture.frame.frame,
        audio: testAudioContexts.map((context) => context.state).join(' ') })`);
    check('Play runs picture and score, Pause stops the picture', playing && played > 30 && still.frame === stoppedAt,
        `${playing ? 'playing with the sound running' : 'not playing with sound'}, frame ${played} after 2 s, ` +
        `paused at ${stoppedAt}, ${still.frame} a second later; audio ${still.audio}`);
    // A GPU reset: the browser drops the picture's context; a message and a way back, paused.
    await evaluate(`document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext()`);
    const told = await session.waitFor(`document.getElementById('lost') !== null`, 10);
    const lostNote = await text('note');
    const reloadButton = await evaluate(`[...document.querySelectorAll('#note button')].map((b) => b.textContent).join()`);
    await evaluate(`document.querySelector('#note button').id = 'reload-paused'`);
    await session.clickOn('reload-paused');
    await sleep(500);
    const reloaded = await session.waitFor('window.playgroundPicture && playgroundPicture.reports >= 2 && ' +
        'document.getElementById("status").textContent.startsWith("frame 0 ")', readySeconds);
    const reloadedTexts = reloaded ? await texts() : {};
    check('a lost WebGL context: a message, and a reload that opens paused with the edits', told &&
        reloadButton === 'Reload, paused' && reloaded && reloadedTexts['beam2.fs'] === fixed,
        `"${lostNote}", button "${reloadButton}"; ${reloaded ? `"${await text('status')}"` : 'not back'}`);
    check('no errors in the page', errors.length === 0, errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots and the browser's log in ${work}`);
