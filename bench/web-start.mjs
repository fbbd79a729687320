// The web page's start in Debian's headless Chromium (software WebGL 2): from the click on Play
// to the demo's first frame, and to its first frame with the score playing (the track handed
// over and the page's audio context running), for the site as built, whose track the
// browser decodes and plays (platform/web/raylib-web-sound.patch), against the baseline, whose
// track raylib decodes and its mixer plays in a ScriptProcessorNode (tools/build-web.sh -b);
// with a click as soon as Play is ready, and one a while later, as a visitor who reads the start
// screen first gives it (the site begins decoding the track when its program has loaded); visits
// of the two taken in turn, the medians set side by side. Writes them as the benchmark page's
// data (web-start.json) and the page anew (bench/page.py).
// Usage: node bench/web-start.mjs [-p WEB-PRESET] [-q] [-o FOLDER] [SITE BASELINE-SITE]
//   -p  the web build, by its preset in CMakePresets.json (default web): its site/ and
//       bench-baseline/site/, or else SITE and BASELINE-SITE
//   -q  quick: one visit of each, for the tests
//   -o  where benchmarks.md and its data (benchmarks/) are (default docs)
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { pageProbe } from '../tools/lib/page-probe.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';
import { benchOptions, loadNow, machine, median, pageValues, sleep, writeFigures } from './page-bench.mjs';

const { build, out, quick, sites } = benchOptions(import.meta.url);
const builds = [
    { name: 'as built', site: sites[0] ?? join(build, 'site') },
    { name: 'baseline', site: sites[1] ?? join(build, 'bench-baseline', 'site') },
];
for (const { site } of builds) {
    if (!existsSync(join(site, 'index.html'))) {
        console.error(`bench: no site in ${site}: tools/build-web.sh makes it, and tools/build-web.sh -b the baseline`);
        process.exit(1);
    }
}
const visits = quick ? 1 : 7;
const readingMs = 2000;  // how long the later click waits after Play is ready
const [width, height] = [640, 360];  // the page's size

const work = mkdtempSync(join(tmpdir(), 'bench-web-start-'));
const servers = await Promise.all(builds.map(({ site }) => serveSite(site)));
const browser = await launchChromium('chromium', work);
const loadStart = loadNow();
for (const build of builds) Object.assign(build, { visits: [], later: [] });
try {
    const { page } = browser;
    await page('Runtime.enable');
    await page('Page.enable');
    await page('Page.addScriptToEvaluateOnNewDocument', { source: pageProbe });
    await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    const { evaluate, until } = pageValues(page);
    // One visit: the page ready, a click on its Play button, then the page's own
    // clock at the first scene time a frame hands its scene, and at the first with the audio
    // context's clock running (the program starts the track before it loads the scenes, so
    // every frame has it handed over).
    const visit = async (url, waitMs) => {
        await page('Page.navigate', { url: 'about:blank' });
        await page('Page.navigate', { url });
        await until('!document.getElementById("start-button").disabled');
        await sleep(waitMs);
        const [x, y] = await evaluate(`(() => { const box = document.getElementById('start-button').getBoundingClientRect();
            return [box.x + box.width / 2, box.y + box.height / 2]; })()`);
        const clicked = await evaluate('performance.now()');
        for (const type of ['mousePressed', 'mouseReleased'])
            await page('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
        const firstFrame = await until(`probeSceneTimes.length > 0 && probeSceneTimes[0][2]`);
        const withScore = await until(`(probeSceneTimes.find(([, trackS]) => trackS > 0) ?? [])[2]`);
        return { firstFrameMs: firstFrame - clicked, withScoreMs: withScore - clicked };
    };
    for (let i = 0; i < visits; i++) {
        for (const [b, build] of builds.entries()) {
            build.visits.push(await visit(servers[b].url, 0));
            build.later.push(await visit(servers[b].url, readingMs));
        }
    }
} finally {
    await browser.close();
    await Promise.all(servers.map((server) => server.close()));
    rmSync(work, { recursive: true, force: true });
}
const sitesFigures = builds.map((build) => ({
    name: build.name,
    first_frame_ms: median(build.visits.map((v) => v.firstFrameMs)),
    with_score_ms: median(build.visits.map((v) => v.withScoreMs)),
    later_ms: median(build.later.map((v) => v.withScoreMs)),
}));
const [asBuilt, baseline] = sitesFigures;
writeFigures(out, 'web-start', {
    quick, machine: machine(loadStart), viewport: `${width}x${height}`, visits, reading_ms: readingMs,
    sites: sitesFigures, ratio: asBuilt.with_score_ms / baseline.with_score_ms,
    later_ratio: asBuilt.later_ms / baseline.later_ms,
});
