// Both pages on a phone, in Debian's headless Chromium: a 390x844 viewport at a device pixel
// ratio of 3, touch only. Every button a finger can reach (44 CSS pixels at least each way), the
// demo's start screen speaking of taps, and the playground's timeline bar seeking by a tap and by
// a drag, as a finger makes them. Screenshots of both pages are kept.
// Usage: node phone.mjs <site folder> <work folder> <chromium>
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { finishChecks, sleep } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, watchPage } from './page-session.mjs';

const readySeconds = 60;
const seekSeconds = 20;
const visitSeconds = 240;
const fingerPixels = 44;  // the least a button takes each way, in CSS pixels
const seekSlack = 0.03;   // how far from the bar's place a seek may land, as a share of the timeline

const [siteFolder, work, chromiumProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await browser.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // The buttons shown that a finger cannot take, as "label WxH": smaller than a finger, or
    // under something else once scrolled to.
    const small = `[...document.querySelectorAll('button')].filter((button) => button.getClientRects().length)
        .filter((button) => {
            button.scrollIntoView({ block: 'center' });
            const box = button.getBoundingClientRect();
            return box.width < ${fingerPixels} || box.height < ${fingerPixels} ||
                !button.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
        }).map((button) => { const box = button.getBoundingClientRect();
            return button.textContent.trim() + ' ' + Math.round(box.width) + 'x' + Math.round(box.height); })`;

    // The demo's page: fingers and taps.
    await browser.page('Page.navigate', { url: site.url });
    await session.waitFor('!document.getElementById("start-button").disabled', readySeconds);
    const demo = await evaluate(`({ small: ${small}, hint: document.getElementById('start-hint').textContent,
        coarse: matchMedia('(pointer: coarse)').matches })`);
    writeFileSync(join(work, 'demo-start.png'), await session.screenshot());
    check("the demo's start screen on a phone", demo.coarse && demo.small.length === 0 && demo.hint.startsWith('Tap') &&
        !/double-click|Escape|\bF\b/.test(demo.hint), `buttons a finger cannot take: ${demo.small.join(', ') || 'none'}; hint "${demo.hint}"`);

    // The playground: fingers, and the timeline bar under a tap and a drag.
    await browser.page('Page.navigate', { url: `${site.url}playground.html` });
    await session.waitFor('window.playgroundTexts && playgroundPicture.reports >= 2 && playgroundPicture.frame', readySeconds);
    const smallHere = await evaluate(small);
    await evaluate('scrollTo(0, 0)');
    check('the playground on a phone: every button takes a finger', smallHere.length === 0,
        `buttons a finger cannot take: ${smallHere.join(', ') || 'none'}`);
    // Where the bar is: the lowest band of the picture that seeks (asked of the picture itself),
    // in the page's CSS pixels.
    const bar = await evaluate(`(() => {
        const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
        for (let y = canvas.height - 1; y > canvas.height / 2; y--) {
            if (Module._playgroundBarFrame(canvas.width / 2, y, 0) >= 0)
                return { left: box.left, width: box.width, y: box.top + (y - 8) * box.height / canvas.height };
        }
        return null; })()`);
    const lastFrame = await evaluate('playgroundPicture.frame.lastFrame');
    const frameNow = () => evaluate('playgroundPicture.frame.frame');
    const at = (share) => ({ x: bar.left + bar.width * share, y: bar.y });
    const touch = (type, point) => browser.page('Input.dispatchTouchEvent', { type, touchPoints: point ? [point] : [] });
    const landsNear = (share) => session.waitFor(`Math.abs(playgroundPicture.frame.frame / ${lastFrame} - ${share}) <= ${seekSlack}`, seekSeconds);
    let tapped = false;
    let dragged = false;
    if (bar) {
        await touch('touchStart', at(0.75));
        await touch('touchEnd');
        tapped = await landsNear(0.75);
        const tappedTo = await frameNow();
        await touch('touchStart', at(0.6));
        for (const share of [0.5, 0.4, 0.3, 0.25]) {
            await touch('touchMove', at(share));
            await sleep(50);
        }
        await touch('touchEnd');
        dragged = await landsNear(0.25);
        writeFileSync(join(work, 'playground.png'), await session.screenshot());
        check('the timeline bar seeks by a tap and by a drag', tapped && dragged,
            `a tap at 3/4 of the bar: frame ${tappedTo} of ${lastFrame}; a drag to 1/4: frame ${await frameNow()}`);
    } else {
        check('the timeline bar seeks by a tap and by a drag', false, 'no band of the picture seeks');
    }
    check('no errors in the pages', session.errors.length === 0, session.errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`screenshots and the browser's log in ${work}`);
