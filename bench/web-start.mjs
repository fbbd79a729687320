// The web page's start in Debian's headless Chromium (software WebGL 2): from the click on Play
// to the demo's first frame, and to its first frame with the score playing (the track handed
// over and the page's audio context running), for the site as built, whose track the
// browser decodes and plays (platform/web/raylib-web-sound.patch), against the baseline, whose
// track raylib decodes and its mixer plays in a ScriptProcessorNode (tools/build-web.sh -b);
// with a click as soon as Play is ready, and one a while later, as a visitor who reads the start
// screen first gives it (the site begins decoding the track when its program has loaded); visits
// of the two taken in turn, the medians set side by side. Writes its section into
// docs/benchmarks.md, between its marks (bench/report.py keeps it there).
// Usage: node bench/web-start.mjs [-q] [-o FOLDER] [SITE BASELINE-SITE]
//   -q  quick: one visit of each, for the tests
//   -o  where benchmarks.md is (default docs)
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { pageProbe } from '../tools/lib/page-probe.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';
import { median, pageValues, sleep, writeSection } from './page-bench.mjs';

const root = new URL('..', import.meta.url).pathname;
const args = process.argv.slice(2);
const quick = args.includes('-q');
const outAt = args.indexOf('-o');
const out = outAt >= 0 ? args[outAt + 1] : join(root, 'docs');
const sites = args.filter((arg, i) => !arg.startsWith('-') && (outAt < 0 || i !== outAt + 1));
const builds = [
    { name: 'as built', what: 'the browser decodes the track and plays it',
      site: sites[0] ?? join(root, 'build-web/site') },
    { name: 'baseline', what: "raylib decodes the track and its mixer plays it",
      site: sites[1] ?? join(root, 'build-web/bench-baseline/site') },
];
for (const { site } of builds) {
    if (!existsSync(join(site, 'index.html'))) {
        console.error(`bench: no site in ${site}: tools/build-web.sh makes it, and tools/build-web.sh -b the baseline`);
        process.exit(1);
    }
}
const visits = quick ? 1 : 7;
const readingMs = 2000;  // how long the later click waits after Play is ready

const work = mkdtempSync(join(tmpdir(), 'bench-web-start-'));
const servers = await Promise.all(builds.map(({ site }) => serveSite(site)));
const browser = await launchChromium('chromium', work);
const load = { start: loadavg().slice(0, 3) };
for (const build of builds) Object.assign(build, { visits: [], later: [] });
try {
    const { page } = browser;
    await page('Runtime.enable');
    await page('Page.enable');
    await page('Page.addScriptToEvaluateOnNewDocument', { source: pageProbe });
    await page('Emulation.setDeviceMetricsOverride', { width: 640, height: 360, deviceScaleFactor: 1, mobile: false });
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
load.end = loadavg().slice(0, 3);

const ms = (value) => `${Math.round(value)}`;
const medians = builds.map((build) => ({
    firstFrame: median(build.visits.map((v) => v.firstFrameMs)),
    withScore: median(build.visits.map((v) => v.withScoreMs)),
    later: median(build.later.map((v) => v.withScoreMs)),
}));
const rows = builds.map((build, b) => `| ${build.name}: ${build.what} | ${ms(medians[b].firstFrame)} | ` +
    `${ms(medians[b].withScore)} | ${ms(medians[b].later)} |`);
const ratio = medians[0].withScore / medians[1].withScore;
const laterRatio = medians[0].later / medians[1].later;
const sooner = (as, base) => (as < base ? `${ms(base - as)} ms sooner` : `${ms(as - base)} ms later`);
const section = `<!-- web-start: written by bench/web-start.mjs -->
## The web page's start

Made by \`bench/web-start.mjs\`${quick ? ' (quick: one visit of each)' : ''}: Debian's headless Chromium, whose WebGL 2 is software (SwiftShader), on ${cpus().length} cores of ${cpus()[0].model.trim()}; load average ${load.start.map((v) => v.toFixed(2)).join(' ')} as it began and ${load.end.map((v) => v.toFixed(2)).join(' ')} as it ended; the page at 640x360. From the click on Play, in the page's own clock, to the demo's first frame and to its first frame with the score playing (the track handed over, which the program does before it loads the scenes, and the page's audio context running), ${visits} visit${visits === 1 ? '' : 's'} of each site with each click taken in turn: the site as built, and a baseline built the same way without \`platform/web/raylib-web-sound.patch\` (\`tools/build-web.sh -b\`), as the page played the track before.

| Site | clicked at once: to the first frame (ms) | clicked at once: to the first frame with the score (ms) | clicked ${readingMs / 1000} s after Play is ready: to the first frame with the score (ms) |
|---|---|---|---|
${rows.join('\n')}

Medians. With the browser decoding and playing the track, the first frame with the score comes ${ratio.toFixed(2)} times as long after a click as soon as Play is ready as with raylib's own decoding and mixer (${sooner(medians[0].withScore, medians[1].withScore)}), and ${laterRatio.toFixed(2)} times as long after a click ${readingMs / 1000} s later (${sooner(medians[0].later, medians[1].later)}). The site begins decoding the track when its program has loaded${ratio > 1 ? ', and the browser takes longer to decode it than raylib does, so a click at once waits for the rest of the decoding' : ''}.
<!-- end of web-start -->
`;
writeSection(out, 'web-start', section);
