// The browser's video export ("Make a video" on the demo's page, packaged scenes, WebM) in
// Debian's headless Chromium, whose WebGL 2 is software (SwiftShader), against tools/capture.sh at
// the same sizes in the same run (Mesa's software renderer on a virtual display): frames a second
// of each over the same frames of the demo, and their ratio; and the tab's memory (its renderer
// process's private memory in use, the GPU process's beside it) at its peak during an export at 1920x1080
// and 3840x2160, against the tab before it. Each render is stopped once it has passed its frames
// (Cancel; the capture by its process id, which leaves no file). Writes the figures as the
// benchmark page's data (video-export.json) and the page anew (bench/page.py).
// Needs the web build (tools/build-web.sh) and the desktop build (tools/setup.sh).
// Usage: node bench/video-export.mjs [-q] [-p PRESET] [-W WEB-PRESET] [-o FOLDER] [SITE]
//   -q  quick: small sizes and few frames, for the tests
//   -p  the desktop build whose capture renders, by its preset (default: default)
//   -W  the web build, by its preset (default web): its site/, or else SITE
//   -o  where benchmarks.md and its data (benchmarks/) are (default docs)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../tools/lib/chromium.mjs';
import { serveSite } from '../tools/lib/site-server.mjs';
import { benchOptions, loadNow, machine, pageValues, root, sleep, writeFigures } from './page-bench.mjs';

const { preset, webBuild, out, quick, sites } = benchOptions(import.meta.url, 'desktop');
const site = sites[0] ?? join(webBuild, 'site');
if (!existsSync(join(site, 'video.js'))) {
    console.error(`bench: no video export in ${site}: tools/build-web.sh makes it`);
    process.exit(1);
}
// The rate is taken from the first second's end (frame 60, the scenes compiled and the encoder
// started) to the frame given, all in the first scene.
const speedSizes = quick ? ['160x90', '320x180'] : ['1280x720', '1920x1080'];
const speedFrames = quick ? 120 : 600;
const memorySizes = quick ? ['320x180', '640x360'] : ['1920x1080', '3840x2160'];
// Two halves: a tab whose memory grows frame by frame peaks higher in the second.
const memoryFrames = quick ? 30 : 240;
const fromFrame = 60;

// A process's private memory in use: its anonymous resident pages (the JavaScript heap, the
// programs' memory, buffers), not the shared library pages every Chromium process maps, by /proc.
const privateKiB = (pid) => {
    try {
        const found = /RssAnon:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
        return found ? Number(found[1]) : 0;
    } catch {
        return 0;
    }
};
// The browser's renderer and GPU processes: its descendants (renderers come from its zygote).
function chromiumProcesses(browserPid) {
    const parents = new Map();
    for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            parents.set(Number(entry), Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${entry}/status`, 'utf8'))[1]));
        } catch {
            // gone meanwhile
        }
    }
    const descends = (pid) => pid === browserPid || (parents.has(pid) && pid > 1 && descends(parents.get(pid)));
    const kinds = { renderer: [], gpu: [] };
    for (const pid of parents.keys()) {
        if (pid === browserPid || !descends(pid)) continue;
        const command = (() => { try { return readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { return ''; } })();
        if (command.includes('--type=renderer')) kinds.renderer.push(pid);
        if (command.includes('--type=gpu-process')) kinds.gpu.push(pid);
    }
    return kinds;
}

// The capture at this size until it has passed the frames: its rate from its progress lines.
function captureRate(size, frames, work) {
    return new Promise((resolve, reject) => {
        const child = spawn('bash', [join(root, 'tools/capture.sh'), '-p', preset, '-s', size, '-r', '60', '-o', join(work, `capture-${size}.mp4`)],
            { stdio: ['ignore', 'ignore', 'pipe'] });
        const seen = [];
        let text = '';
        child.stderr.on('data', (chunk) => {
            text += chunk;
            for (const found of text.matchAll(/capture: frame (\d+) /g)) {
                const frame = Number(found[1]);
                if (!seen.some(([f]) => f === frame)) seen.push([frame, performance.now()]);
            }
            text = text.slice(text.lastIndexOf('\n') + 1);
            const first = seen.find(([f]) => f >= fromFrame);
            const last = seen.find(([f]) => f >= frames);
            if (first && last && child.exitCode === null) {
                child.kill('SIGINT');
                resolve((last[0] - first[0]) / ((last[1] - first[1]) / 1000));
            }
        });
        child.once('exit', (code) => reject(new Error(`tools/capture.sh at ${size} ended (status ${code}) before frame ${frames}`)));
    });
}

// The demo's page in this browser, its panel opened on the packaged scenes at a size, in WebM;
// Start, the frame reached, Cancel.
function panelSteps(page) {
    const { evaluate, until } = pageValues(page);
    const openPanel = async (size) => {
        await page('Page.navigate', { url: 'about:blank' });
        await page('Page.navigate', { url: `${server.url}?videosize=${size}` });
        await until(`!document.querySelector('#start .make-video').disabled`, 60);
        await evaluate(`document.querySelector('#start .make-video').click()`);
        await until(`window.morvaskVideoPanel && morvaskVideoPanel.state === 'ready'`, 60);
        await evaluate(`document.getElementById('video-format').value = 'webm'; document.getElementById('video-format').dispatchEvent(new Event('change'));
            document.getElementById('video-size').value = '${size}'`);
        const chosen = await evaluate(`document.getElementById('video-size').value`);
        if (chosen !== size) throw new Error(`the panel does not offer ${size}`);
    };
    const startExport = () => evaluate(`document.getElementById('video-start').click()`);
    const frameAt = (frame) => until(`morvaskVideoPanel.progress && morvaskVideoPanel.progress.frame >= ${frame} && [morvaskVideoPanel.progress.frame, morvaskVideoPanel.progress.at]`, 3600);
    const cancel = async () => {
        await evaluate(`document.getElementById('video-cancel').click()`);
        await until(`morvaskVideoPanel.state === 'stopped'`, 120);
    };
    return { openPanel, startExport, frameAt, cancel };
}

const server = await serveSite(site);
const work = mkdtempSync(join(tmpdir(), 'bench-video-'));
const browser = await launchChromium('chromium', work);
const loadStart = loadNow();
const speeds = [];
const memory = [];
try {
    const { page } = browser;
    await page('Runtime.enable');
    await page('Page.setDownloadBehavior', { behavior: 'deny' });
    const { openPanel, startExport, frameAt, cancel } = panelSteps(page);
    for (const size of speedSizes) {
        await openPanel(size);
        await startExport();
        const [firstFrame, firstAt] = await frameAt(fromFrame);
        const [lastFrame, lastAt] = await frameAt(speedFrames);
        await cancel();
        const browserRate = (lastFrame - firstFrame) / ((lastAt - firstAt) / 1000);
        const captured = await captureRate(size, speedFrames, work);
        speeds.push({ size, browserRate, captured });
        console.error(`bench: ${size}: the browser ${browserRate.toFixed(2)} frames/s, the capture ${captured.toFixed(2)}`);
    }
} finally {
    await browser.close();
}
// Each memory figure in a browser of its own, whose one page's renderer is the tab.
for (const size of memorySizes) {
    const own = await launchChromium('chromium', join(work, `memory-${size}`));
    try {
        const { page } = own;
        await page('Runtime.enable');
        await page('Page.setDownloadBehavior', { behavior: 'deny' });
        const { openPanel, startExport, frameAt, cancel } = panelSteps(page);
        await openPanel(size);
        await sleep(2000);
        const { renderer, gpu } = chromiumProcesses(own.pid);
        const tab = renderer.reduce((largest, pid) => (privateKiB(pid) > privateKiB(largest) ? pid : largest), renderer[0]);
        const gpuKiB = () => gpu.reduce((sum, pid) => sum + privateKiB(pid), 0);
        const before = { renderer: privateKiB(tab), gpu: gpuKiB() };
        const peak = { ...before };
        let sampling = true;
        const sampler = (async () => {
            while (sampling) {
                peak.renderer = Math.max(peak.renderer, privateKiB(tab));
                peak.gpu = Math.max(peak.gpu, gpuKiB());
                await sleep(100);
            }
        })();
        await startExport();
        await frameAt(memoryFrames / 2);
        const firstHalf = { ...peak };
        await frameAt(memoryFrames);
        sampling = false;
        await sampler;
        await cancel();
        memory.push({ size, before, firstHalf, peak });
        console.error(`bench: ${size}: the tab ${before.renderer} KiB before, ${peak.renderer} KiB at its peak`);
    } finally {
        await own.close();
    }
}
await server.close();
rmSync(work, { recursive: true, force: true });
const mib = (kib) => kib / 1024;
writeFigures(out, 'video-export', {
    quick, machine: machine(loadStart), from_frame: fromFrame, speed_frames: speedFrames, memory_frames: memoryFrames,
    speeds: speeds.map(({ size, browserRate, captured }) => ({ size, browser_fps: browserRate, capture_fps: captured,
                                                               ratio: browserRate / captured })),
    memory: memory.map(({ size, before, firstHalf, peak }) => ({
        size, tab_before_mib: mib(before.renderer), tab_first_half_peak_mib: mib(firstHalf.renderer),
        tab_peak_mib: mib(peak.renderer), tab_growth_mib: mib(peak.renderer - before.renderer),
        gpu_before_mib: mib(before.gpu), gpu_peak_mib: mib(peak.gpu) })),
});
