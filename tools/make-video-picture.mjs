// Makes docs/video-panel.png, the "Make a video" panel in docs/video.md, from the web build
// in Debian's headless Chromium: the playground at 1280x720 with the packaged scenes, the panel
// open on 1920x1080 in WebM, a few seconds into an export (its bar, frame count, time and
// estimate), which is then cancelled. Needs the web build (tools/build-web.sh). Node only.
// Usage: node tools/make-video-picture.mjs [SITE [OUT.png]]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from './lib/chromium.mjs';
import { pageInput } from './lib/page-input.mjs';
import { presetFolder } from './lib/preset-folder.mjs';
import { serveSite } from './lib/site-server.mjs';

const root = new URL('..', import.meta.url).pathname;
const [site = join(presetFolder('web'), 'site'), out = join(root, 'docs/video-panel.png')] = process.argv.slice(2);

const work = mkdtempSync(join(tmpdir(), 'video-picture-'));
const server = await serveSite(site);
const browser = await launchChromium('chromium', work);
try {
    const { page } = browser;
    const { evaluate, ...input } = pageInput(page);
    const waitFor = async (expression, seconds = 120) => {
        if (!(await input.waitFor(expression, seconds))) throw new Error(`the page never showed ${expression}`);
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
