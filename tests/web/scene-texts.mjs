// The browser takes the scenes the desktop takes, with the desktop's verdicts, in Debian's headless
// Chromium. One table of scene texts the desktop compiles (the scene rules find them fit and
// glslang compiles them as GLSL 3.30): each compiles in the playground, and an error put into
// its body is named at the author's own line. One table of texts the desktop refuses or plays
// otherwise: a byte-order mark, a zero byte, half of a surrogate pair (which only a browser's
// string can hold), an empty scene; each gets the same verdict, in the same words, in the
// playground and on the demo's page as from the scene rules, and an empty scene shows white on
// both, as the desktop demo shows it.
// Usage: node scene-texts.mjs <site folder> <work folder> <chromium> <scene_rules program> <glslangValidator>
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { loneSurrogateProblem } from '../../platform/web/scene-link.js';
import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, openAfresh, pythonLink, watchPage } from './page-session.mjs';
import { decodePng, describe } from './picture.mjs';

const readySeconds = 60;    // page, program and editor loaded, on a busy machine
const compileSeconds = 30;  // from a text to its verdict
const visitSeconds = 420;

const [siteFolder, work, chromiumProgram, sceneRules, glslang] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

// The scene's body, its line of colour the one an error is put into.
const body = ['uniform float iTime;', 'out vec4 colour;', 'void main()', '{', '    colour = vec4(0.3, 0.6, 0.9, 1.0);', '}', ''];
const scene = (before, version, after = []) => [...before, version, ...after, ...body].join('\n');
const compiled = [
    { name: 'a version line with core', text: scene([], '#version 330 core') },
    { name: 'a comment and a blank line before the version', text: scene(['// a scene', '/* of light', ' */', ''], '#version 330') },
    { name: 'an #extension line after the version', text: scene([], '#version 330', ['#extension GL_ARB_shading_language_420pack : enable', '// beams']) },
    { name: 'CRLF line ends', text: scene(['// written on Windows'], '#version 330').replaceAll('\n', '\r\n') },
];
const shipped = scene([], '#version 330');
const otherwise = [
    { name: 'a byte-order mark before the version', text: `\ufeff${shipped}` },
    { name: 'a zero byte', text: shipped.replace('void main()', 'void main()\u0000') },
    { name: 'half of a surrogate pair before a line end', text: shipped.replace('out vec4 colour;', '// \ud800\nout vec4 colour;'), browserOnly: true },
    { name: 'an empty scene', text: '', white: true },
];

// The desktop's verdict: the scene rules' FAIL words (the scene_rules program the checker runs),
// and whether glslang compiles it.
function desktop(text) {
    const file = join(work, 'scene.fs');
    writeFileSync(file, text);
    const rules = spawnSync(sceneRules, [file], { encoding: 'utf8' });
    const fail = rules.stdout.split('\n').find((line) => line.startsWith('FAIL\t'));
    const compiles = spawnSync(glslang, ['-S', 'frag', file], { encoding: 'utf8' }).status === 0;
    return { fail: fail ? fail.slice(5) : null, compiles };
}

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 600, deviceScaleFactor: 1, mobile: false });
    const messages = () => evaluate(`document.getElementById('messages').textContent`);
    // The playground with beam2.fs from a link, once both scenes are judged.
    const playground = (text) => openAfresh(browser, session, `${site.url}playground.html${pythonLink({ 'beam2.fs': text })}`,
        'window.playgroundTexts && playgroundPicture.reports >= 2', readySeconds);
    const picture = async () => {
        const box = await evaluate(`(() => { const box = document.getElementById('picture').getBoundingClientRect();
            return { x: box.x, y: box.y + box.height * 0.7, width: box.width, height: box.height * 0.05, scale: 1 }; })()`);
        return describe(decodePng(Buffer.from((await browser.page('Page.captureScreenshot', { format: 'png', clip: box })).data, 'base64')));
    };

    for (const row of compiled) {
        const verdict = desktop(row.text);
        const opened = await playground(row.text);
        // The editor holds its lines, whatever ends them.
        const clean = opened && (await messages()) === '' &&
            (await evaluate(`playgroundTexts()['beam2.fs']`)) === row.text.replaceAll('\r\n', '\n');
        // The error, in the colour's line, and the line's number in the author's text.
        const errorLine = row.text.split('\n').findIndex((line) => line.includes('colour = vec4(')) + 1;
        await playground(row.text.replace('vec4(0.3, 0.6, 0.9, 1.0);', 'vec4(0.3, 0.6, 0.9, 1.0) beams;'));
        const named = await session.waitFor(`document.getElementById('messages').textContent.includes('beam2.fs:${errorLine}:')`, compileSeconds);
        check(`${row.name}: the desktop compiles it, and so does the playground, at the author's lines`,
            !verdict.fail && verdict.compiles && clean && named,
            `scene rules: ${verdict.fail ?? 'fit'}; glslang: ${verdict.compiles ? 'compiles' : 'refuses'}; ` +
            `playground: ${clean ? 'compiled' : `"${await messages()}"`}; the error ${named ? '' : 'not '}named at line ${errorLine}`);
    }

    for (const row of otherwise) {
        const verdict = desktop(row.text);
        // The words the desktop's rules give, or for what only a browser holds, the pages' own.
        const problem = row.browserOnly ? loneSurrogateProblem(row.text) : verdict.fail;
        await playground(row.text);
        const inPlayground = await session.waitFor(`document.getElementById('messages').textContent.includes(${JSON.stringify(`beam2.fs ${problem}`)})`, compileSeconds);
        // The white frame follows the verdict, a frame later on a busy machine.
        let playgroundWhite = !row.white;
        for (const since = Date.now(); !playgroundWhite && Date.now() - since < compileSeconds * 1000; await sleep(200))
            playgroundWhite = (await picture()).floor >= 250 / 255;
        const playgroundSaid = await messages();

        await browser.page('Page.navigate', { url: 'about:blank' });
        await browser.page('Page.navigate', { url: `${site.url}${pythonLink({ 'beam2.fs': row.text })}` });
        await session.waitFor('!document.getElementById("start-button").disabled', readySeconds);
        const demoSaid = await evaluate(`document.getElementById('link-note').textContent + ' ' + document.getElementById('link-warnings').textContent`);
        let demoWhite = true;
        if (row.white) {
            await session.clickOn('start-button');
            await session.waitFor('document.getElementById("start").hidden', compileSeconds);
            await sleep(1500);
            demoWhite = describe(decodePng(await session.screenshot())).floor >= 250 / 255;
        }
        check(`${row.name}: the same verdict on the desktop, in the playground and on the demo's page`,
            Boolean(problem) && inPlayground && demoSaid.includes(`beam2.fs ${problem}`) && playgroundWhite && demoWhite &&
                (row.browserOnly || !!verdict.fail),
            `desktop: ${row.browserOnly ? 'no file can hold it' : verdict.fail}; playground: "${playgroundSaid}"` +
            `${row.white ? `, ${playgroundWhite ? 'white' : 'not white'}` : ''}; demo page: "${demoSaid.trim()}"` +
            `${row.white ? `, ${demoWhite ? 'white' : 'not white'}` : ''}`);
    }
    check('no errors in the pages', session.errors.length === 0, session.errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`the browser's log in ${work}`);
