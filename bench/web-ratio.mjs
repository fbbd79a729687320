// What a device pixel ratio of 2 costs the web page: the demo in one run of Debian's headless
// Chromium (software WebGL 2), its page's device pixel ratio switched between 1 and 2 every few
// counted seconds of each scene, so that both ratios share whatever load the machine carries.
// A frame's cost is the time between the demo's frames (their scene times as the program hands
// them to the scene), left out the first half second after each switch. Writes the figures as
// the benchmark page's data (web-ratio.json) and the page anew (bench/page.py). Never fails
// because the machine is slow. Node, and python3 for the page.
// Usage: node bench/web-ratio.mjs [-p WEB-PRESET] [-o FOLDER] [-s WIDTHxHEIGHT] [-q] [-h]
//   -p  the web build, by its preset in CMakePresets.json (default web; tools/build-web.sh makes it)
//   -o  where benchmarks.md and its data (benchmarks/) are (default docs)
//   -s  the page's size in CSS pixels (default 320x180)
//   -q  a quick check that the measurement works: a tiny page, the first scene's first switches
import { existsSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { pageProbe } from '../tools/lib/page-probe.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';
import { benchOptions, loadNow, machine, median, pageValues, sleep, writeFigures } from './page-bench.mjs';

const options = benchOptions(import.meta.url);
const size = options.quick ? '80x45' : options.size ?? '320x180';
const [width, height] = size.split('x').map(Number);
const site = join(options.build, 'site');
if (!existsSync(join(site, 'index.html'))) {
    console.error(`bench: no web build in ${options.build}; tools/build-web.sh makes it`);
    process.exit(1);
}

// The counted seconds of each scene at which the ratio switches; the last one ends the scene's
// measurement, before its fade (25) or its cover (20).
const switchesAt = options.quick ? { first: [1, 3, 5] } : { first: [1, 5, 9, 13, 17, 21, 24], second: [1, 4, 7, 10, 13, 16, 19] };
const settleSeconds = 0.5;  // after a switch, for the buffer to follow and the renderer to settle
const runSeconds = 200;     // the whole run, on a busy machine at a low frame rate

const server = await serveSite(site);
const browser = await launchChromium('chromium', join(options.build, 'bench-web-ratio'));
const loadStart = loadNow();
let phases;
try {
    phases = await measure();
} finally {
    await browser.close();
    await server.close();
}
writeFigures(options.out, 'web-ratio', figures(phases));

// Runs the demo and switches the ratio as the scene times pass; returns every phase: its scene,
// ratio, drawing buffer and frame times in ms.
async function measure() {
    const call = browser.page;
    const { evaluate, until } = pageValues(call);
    const setRatio = (ratio) => call('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
    await call('Page.enable');
    await call('Page.addScriptToEvaluateOnNewDocument', { source: pageProbe });
    await setRatio(1);
    await call('Page.navigate', { url: server.url });
    const since = Date.now();
    await until('!document.getElementById("start-button").disabled');
    const [x, y] = await evaluate(`(() => { const box = document.getElementById('start-button').getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2]; })()`);
    for (const type of ['mousePressed', 'mouseReleased'])
        await call('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });

    // Each switch: its scene, the ratio from then on (none after the scene's last), its time
    // (performance.now) and the drawing buffer just before it, which the phase before it drew.
    const switches = [];
    let scene = 'first';
    let next = 0;
    let lastTime = -1;
    while (Date.now() - since < runSeconds * 1000) {
        const last = await evaluate('probeSceneTimes.at(-1)');
        if (!last) {
            await sleep(50);
            continue;
        }
        const time = last[0];
        if (time < lastTime - 1 && scene === 'first') {  // the cut: the second scene's time starts over
            scene = 'second';
            next = 0;
        }
        lastTime = time;
        const at = switchesAt[scene];
        if (!at) break;
        if (next < at.length && time >= at[next]) {
            const ends = next === at.length - 1;
            const ratio = ends ? null : next % 2 === 0 ? 1 : 2;
            const [clock, buffer] = await evaluate('[performance.now(), [Module.canvas.width, Module.canvas.height]]');
            await setRatio(ratio ?? 1);
            switches.push({ scene, ratio, at: clock, bufferBefore: buffer });
            next++;
            if (ends && (scene === 'second' || !switchesAt.second)) break;
        }
        await sleep(50);
    }
    const frames = await evaluate('probeSceneTimes.map(([, , now]) => now)');
    // A phase runs from one switch (once settled) to the next of the same scene.
    const result = [];
    for (let i = 0; i + 1 < switches.length; i++) {
        const [from, to] = [switches[i], switches[i + 1]];
        if (from.scene !== to.scene || from.ratio === null) continue;
        const times = frames.filter((now) => now >= from.at + settleSeconds * 1000 && now <= to.at);
        const gaps = times.slice(1).map((now, k) => now - times[k]);
        result.push({ scene: from.scene, ratio: from.ratio, buffer: to.bufferBefore.join('x'), gaps });
    }
    return result;
}

// The figures of the benchmark page: each scene's frame cost at either ratio, and what the
// dearer scene's cost at ratio 2 means for a large window.
function figures(phases) {
    const rows = Object.keys(switchesAt).map((scene) => {
        const at = (ratio) => phases.filter((p) => p.scene === scene && p.ratio === ratio);
        const atRatio = (ratio) => {
            const gaps = at(ratio).flatMap((p) => p.gaps);
            return { buffers: [...new Set(at(ratio).map((p) => p.buffer))].join(', ') || 'none',
                     frame_ms: median(gaps), frames: gaps.length };
        };
        const [one, two] = [atRatio(1), atRatio(2)];
        return { scene, ratio_1: one, ratio_2: two, cost_ratio: two.frame_ms / one.frame_ms };
    });
    const dearer = rows.reduce((a, b) => (b.ratio_2.frame_ms > a.ratio_2.frame_ms ? b : a));
    const pixelsPerSecond = (4 * width * height) / (dearer.ratio_2.frame_ms / 1000);
    const fullHd = 3840 * 2160 * 60;  // a 1920x1080 window at ratio 2, sixty frames a second
    return {
        quick: options.quick, machine: machine(loadStart), page_size: size, switches_at: switchesAt,
        settle_s: settleSeconds, rows,
        dearer: { cost_ratio: dearer.cost_ratio, frames_per_s: 1000 / dearer.ratio_2.frame_ms,
                  mpixels_per_s: pixelsPerSecond / 1e6 },
        // Under a display refresh's time (60 a second here) a cost shows the display's pace.
        display_paced: rows.some((row) => row.ratio_1.frame_ms < 18),
        full_hd_mpixels_per_s: fullHd / 1e6, full_hd_times: fullHd / pixelsPerSecond,
    };
}
