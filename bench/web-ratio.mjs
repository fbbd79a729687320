// What a device pixel ratio of 2 costs the web page: the demo in one run of Debian's headless
// Chromium (software WebGL 2), its page's device pixel ratio switched between 1 and 2 every few
// counted seconds of each scene, so that both ratios share whatever load the machine carries.
// A frame's cost is the time between the demo's frames (their scene times as the program hands
// them to the scene), left out the first half second after each switch. Prints the figures as a
// section of docs/benchmarks.md, writes it to docs/benchmarks-web.md, and puts it in place of
// the same section in docs/benchmarks.md (bench/report.py takes it from there when bench/run.sh
// remakes that page). Never fails because the machine is slow. Node only, no packages.
// Usage: node bench/web-ratio.mjs [-p WEB-PRESET] [-o FOLDER] [-s WIDTHxHEIGHT] [-q] [-h]
//   -p  the web build, by its preset in CMakePresets.json (default web; tools/build-web.sh makes it)
//   -o  where benchmarks.md and benchmarks-web.md are (default docs)
//   -s  the page's size in CSS pixels (default 320x180)
//   -q  a quick check that the measurement works: a tiny page, the first scene's first switches
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { pageProbe } from '../tools/lib/page-probe.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const options = { preset: 'web', out: join(root, 'docs'), size: '320x180', quick: false };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i++) {
    const flag = args[i];
    if (flag === '-p') options.preset = args[++i];
    else if (flag === '-o') options.out = resolve(args[++i]);
    else if (flag === '-s') options.size = args[++i];
    else if (flag === '-q') options.quick = true;
    else {
        console.log(readFileSync(fileURLToPath(import.meta.url), 'utf8').split('\n').slice(8, 14).join('\n'));
        process.exit(flag === '-h' ? 0 : 2);
    }
}
if (options.quick) options.size = '80x45';
// The build folder is the preset's, as every script reads it (tools/lib/preset_folder.py).
const presetFolder = join(root, 'tools', 'lib', 'preset_folder.py');
try {
    options.build = execFileSync('python3', [presetFolder, options.preset], { encoding: 'utf8' }).trim();
} catch {
    process.exit(2);
}
const [width, height] = options.size.split('x').map(Number);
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
const sceneNames = { first: 'beam2 (the first scene)', second: 'beam3 (the second scene)' };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serveSite(site);
const browser = await launchChromium('chromium', join(options.build, 'bench-web-ratio'));
const load = { start: loadavg().slice(0, 3) };
let phases;
try {
    phases = await measure();
} finally {
    await browser.close();
    await server.close();
}
load.end = loadavg().slice(0, 3);
const section = report(phases);
writeFileSync(join(options.out, 'benchmarks-web.md'), section);
const page = join(options.out, 'benchmarks.md');
const heading = section.split('\n')[0];
const before = existsSync(page) ? readFileSync(page, 'utf8') : '# Benchmarks\n';
const kept = before.includes(`\n${heading}\n`) ? before.slice(0, before.indexOf(`\n${heading}\n`) + 1) : before;
writeFileSync(page, `${kept.replace(/\n*$/, '\n\n')}${section}`);
console.log(section);
console.error(`bench: wrote ${join(options.out, 'benchmarks-web.md')} and its section of ${page}`);

// Runs the demo and switches the ratio as the scene times pass; returns every phase: its scene,
// ratio, drawing buffer and frame times in ms.
async function measure() {
    const call = browser.page;
    const evaluate = async (expression) => (await call('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    const setRatio = (ratio) => call('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
    await call('Page.enable');
    await call('Page.addScriptToEvaluateOnNewDocument', { source: pageProbe });
    await setRatio(1);
    await call('Page.navigate', { url: server.url });
    const since = Date.now();
    while (!(await evaluate('!document.getElementById("start-button").disabled').catch(() => false))) {
        if (Date.now() - since > 60000) throw new Error('the page did not get ready within 60 s');
        await sleep(100);
    }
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

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

// The section of the benchmark page.
function report(phases) {
    const rows = [];
    const figures = {};
    for (const scene of Object.keys(switchesAt)) {
        const at = (ratio) => phases.filter((p) => p.scene === scene && p.ratio === ratio);
        const gaps = (ratio) => at(ratio).flatMap((p) => p.gaps);
        const buffers = (ratio) => [...new Set(at(ratio).map((p) => p.buffer))].join(', ') || 'none';
        const [one, two] = [gaps(1), gaps(2)];
        const [costOne, costTwo] = [median(one), median(two)];
        figures[scene] = { costOne, costTwo };
        rows.push(`| ${sceneNames[scene]} | ${buffers(1)} | ${costOne.toFixed(1)} (${one.length}) | ` +
            `${buffers(2)} | ${costTwo.toFixed(1)} (${two.length}) | ${(costTwo / costOne).toFixed(2)} |`);
    }
    const worst = Object.values(figures).reduce((a, b) => (b.costTwo > a.costTwo ? b : a));
    const ratioWorst = worst.costTwo / worst.costOne;
    const pixelsPerSecond = (4 * width * height) / (worst.costTwo / 1000);
    const fullHd = 3840 * 2160 * 60;  // a 1920x1080 window at ratio 2, sixty frames a second
    const capped = Object.values(figures).some((f) => f.costOne < 18);
    const lines = [
        '## The web page at a device pixel ratio of 2',
        '',
        `Made by \`bench/web-ratio.mjs\`${options.quick ? ' (a quick check at a tiny page, not a measurement)' : ''}: ` +
        `one run of the demo in Debian's headless Chromium, whose WebGL 2 is software (SwiftShader) on ` +
        `${cpus().length} cores of ${cpus()[0]?.model.trim() ?? 'an unknown processor'}; load average ` +
        `${load.start.map((v) => v.toFixed(2)).join(' ')} as it began and ${load.end.map((v) => v.toFixed(2)).join(' ')} ` +
        `as it ended. The page is ${width}x${height} CSS pixels; its device pixel ratio switches between 1 and 2 ` +
        `every few counted seconds of each scene (${Object.entries(switchesAt).map(([scene, at]) => `${scene}: at ${at.join(', ')}`).join('; ')}), ` +
        'so both ratios share the machine\'s load. A frame\'s cost is the time between two of the demo\'s frames, ' +
        `left out the first ${settleSeconds} s after each switch: the median, with the number of frames.`,
        '',
        '| Scene | ratio 1: drawing buffer | frame (ms) | ratio 2: drawing buffer | frame (ms) | ratio 2 ÷ ratio 1 |',
        '|---|---|---|---|---|---|',
        ...rows,
        '',
        `At ratio 2 the page draws four times the pixels of ratio 1, and its frames cost ${ratioWorst.toFixed(2)} ` +
        `times as much for the dearer scene (${(1000 / worst.costTwo).toFixed(1)} frames a second here). ` +
        (capped ? 'A browser draws at most one frame per display refresh (60 a second here), so a cost under 17 ms ' +
            'shows the display\'s pace, not the renderer\'s, and the ratio is then a lower bound. ' : '') +
        `The software renderer shades that scene at ${(pixelsPerSecond / 1e6).toFixed(1)} million pixels a second ` +
        'at ratio 2; a viewer with a 1920x1080 window at ratio 2 (a 3840x2160 drawing buffer) needs ' +
        `${(fullHd / 1e6).toFixed(0)} million a second for 60 frames a second, ${(fullHd / pixelsPerSecond).toFixed(0)} ` +
        'times as many: a GPU\'s work. The ratio is capped at 2 whatever the screen, and not lowered for the ' +
        'software renderer.',
        '',
    ];
    return lines.join('\n');
}
