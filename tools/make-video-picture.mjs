// Makes the README's picture of the "Make a video" panel, docs/video-panel.png, from the web build
// in Debian's headless Chromium: the playground at 1280x720 with the packaged scenes, the panel
// open on 1920x1080 in WebM, a few seconds into an export (its bar, frame count, time and
// estimate), which is then cancelled. Needs the web build (tools/build-web.sh). Node only.
// Usage: node tools/make-video-picture.mjs [SITE [OUT.png]]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from './lib/chromium.mjs';
import { serveSite } from './lib/site-server.mjs';

const root = new URL('..', import.meta.url).pathname;
const [site = join(root, 'build-web/site'), out = join(root, 'docs/video-panel.png')] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const work = mkdtempSync(join(tmpdir(), 'video-picture-'));
const server = await serveSite(site);
const browser = await launchChromium('chromium', work);
try {
    const { page } = browser;
    const evaluate = async (expression) => (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    const waitFor = async (expression, seconds = 120) => {
        for (let tries = 0; tries < seconds * 10; tries++) {
            if (await evaluate(expression).catch(() => false)) return;
            await sleep(100);
        }
        throw new Error(`the page never showed ${expression}`);
    };
    await page('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await page('Page.setDownloadBehavior', { behavior: 'deny' });
    await page('Page.navigate', { url: `${server.url}playground.html` });
    await waitFor('window.playgroundPicture && playgroundPicture.reports >= 2 && playgroundPicture.frame !== null');
    await evaluate(`document.getElementById('make-video').click()`);
    await waitFor(`window.morvaskVideoPanel && morvaskVideoPanel.state === 'ready'`);
    await evaluate(`(() => { const format = document.getElementById('video-format'); format.value = 'webm';
        format.dispatchEvent(new Event('change')); document.getElementById('video-size').value = '1920x1080';
        document.getElementById('video-start').click(); })()`);
    // Past the first seconds, when the estimate is made.
    await waitFor(`/about \\d+:\\d\\d left/.test(document.getElementById('video-status').textContent)`, 600);
    const shot = await page('Page.captureScreenshot', { format: 'png' });
    writeFileSync(out, Buffer.from(shot.data, 'base64'));
    await evaluate(`document.getElementById('video-cancel').click()`);
    console.log(`make-video-picture: ${out}`);
} finally {
    await browser.close();
    await server.close();
    rmSync(work, { recursive: true, force: true });
}
