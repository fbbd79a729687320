// Makes docs/authoring.md's pictures of the scene playground, docs/playground.png and
// docs/playground-convert.png, from the web build in Debian's headless Chromium: the playground
// at 1280x720, twelve seconds into the first scene, after an edit that calls a misspelt function,
// so the picture shows the compiler's error over the last good picture and its mark in the
// editor; then a shader written for another shader site pasted over it, beside its conversion.
// Needs the web build (tools/build-web.sh). Node only.
// Usage: node tools/make-playground-picture.mjs [SITE [OUT.png [CONVERT.png]]]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { sleep } from './lib/checks.mjs';
import { launchChromium } from './lib/chromium.mjs';
import { controlKey, pageInput } from './lib/page-input.mjs';
import { presetFolder } from './lib/preset-folder.mjs';
import { serveSite } from './lib/site-server.mjs';

const root = new URL('..', import.meta.url).pathname;
const [site = join(presetFolder('web'), 'site'), out = join(root, 'docs/playground.png'),
    convertOut = join(root, 'docs/playground-convert.png')] = process.argv.slice(2);

const work = mkdtempSync(join(tmpdir(), 'playground-picture-'));
const server = await serveSite(site);
const browser = await launchChromium('chromium', work);
try {
    const { page } = browser;
    const { evaluate, clickAt, clickOn, press, ...input } = pageInput(page);
    const waitFor = async (expression) => {
        if (!(await input.waitFor(expression, 60))) throw new Error(`the playground never showed ${expression}`);
    };
    await page('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await page('Page.navigate', { url: `${server.url}playground.html` });
    await waitFor('window.playgroundPicture && playgroundPicture.reports >= 2');

    // Twelve seconds on, by the picture's keys.
    await clickOn('canvas');
    for (let second = 0; second < 12; second++) await press('ArrowRight');
    await waitFor(`document.getElementById('status').textContent.startsWith('frame 720 ')`);

    // A line calling hash12 misspelt, after line 58, its first call: reached by the keys, as the
    // editor draws only the lines in view.
    const [lineX, lineY] = await evaluate(`(() => { const box = document.querySelector('.cm-line').getBoundingClientRect();
        return [box.x + 20, box.y + box.height / 2]; })()`);
    await clickAt(lineX, lineY);
    for (let line = 1; line < 58; line++) await press('ArrowDown');
    await press('End');
    await press('Enter');
    await page('Input.insertText', { text: 'a += hash1Z(i);' });
    await waitFor(`document.getElementById('messages').textContent.includes('beam2.fs:')`);
    await sleep(500);
    const shot = await page('Page.captureScreenshot', { format: 'png' });
    writeFileSync(out, Buffer.from(shot.data, 'base64'));
    console.log(`make-playground-picture: ${out}`);

    // A shader written for another site, copied from a field of its own with the keyboard and
    // pasted over the editor's text: the conversion beside it, at the line it changes.
    const shader = ['// Warm ripples spreading from the middle of the screen', 'precision mediump float;', '',
        'void mainImage(out vec4 fragColor, in vec2 fragCoord)', '{',
        '    vec2 p = (2.0 * fragCoord - iResolution.xy) / iResolution.y;', '    float r = length(p);',
        '    float wave = 0.5 + 0.5 * sin(18.0 * r - 3.0 * iTime);',
        '    vec3 colour = mix(vec3(0.05, 0.02, 0.1), vec3(1.0, 0.6, 0.2), wave * exp(-1.5 * r));',
        '    fragColor = vec4(colour, 1.0);', '}', ''].join('\n');
    const withControl = (letter, command) => press(letter, { modifiers: controlKey, commands: [command] });
    await evaluate(`(() => { const copied = document.createElement('textarea'); copied.value = ${JSON.stringify(shader)};
        document.body.append(copied); copied.focus(); copied.select(); window.copiedField = copied; })()`);
    await withControl('c', 'copy');
    await evaluate('window.copiedField.remove()');
    await clickAt(lineX, lineY);
    await withControl('a', 'selectAll');
    await withControl('v', 'paste');
    await waitFor(`!document.getElementById('conversion').hidden && document.querySelector('#conversion-lines tr.changed')`);
    await evaluate(`document.querySelector('#conversion-lines tr.changed').scrollIntoView({ block: 'center' })`);
    await sleep(500);
    const converted = await page('Page.captureScreenshot', { format: 'png' });
    writeFileSync(convertOut, Buffer.from(converted.data, 'base64'));
    console.log(`make-playground-picture: ${convertOut}`);
} finally {
    await browser.close();
    await server.close();
    rmSync(work, { recursive: true, force: true });
}
