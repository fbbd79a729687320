// What the browser benchmarks share (bench/playground.mjs, bench/web-start.mjs,
// bench/web-ratio.mjs, bench/video-export.mjs): their options, reading a page's values over its
// DevTools session (tools/lib/chromium.mjs) and waiting for one, the machine they ran on, and
// writing their figures as the benchmark page's data and the page anew (bench/page.py). Node, and
// python3 for the page.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { median, sleep, waitUntil } from '../tools/lib/checks.mjs';
import { pageInput } from '../tools/lib/page-input.mjs';
import { presetFolder } from '../tools/lib/preset-folder.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
// The browser scripts' pause and median (the upper of the middle two; NaN, null in the data, of none).
export { median, sleep };

// benchOptions(script, builds): the options every browser benchmark takes: -p WEB-PRESET (the web
// build, default web; build is its folder), -o FOLDER (where benchmarks.md and its data are,
// default docs), -q (quick) and -h; the script's own -s SIZE where it has one, and its positional
// arguments. With builds 'desktop', -p is the desktop build's preset (default default) and -W
// WEB-PRESET the web build's (webBuild). The usage is the header's "Usage:" line and the
// indented lines after it; a wrong option prints it with status 2.
export function benchOptions(script, builds = 'web') {
    const lines = readFileSync(fileURLToPath(script), 'utf8').split('\n');
    const from = lines.findIndex((line) => line.startsWith('// Usage:'));
    let to = from + 1;
    while (lines[to]?.startsWith('//  ')) to++;
    const usage = lines.slice(from, to).map((line) => line.slice(3)).join('\n');
    const refuse = (message) => {
        console.error(`${message}\n${usage}`);
        process.exit(2);
    };
    let parsed;
    try {
        parsed = parseArgs({ allowPositionals: true, options: {
            p: { type: 'string', default: builds === 'desktop' ? 'default' : 'web' },
            W: { type: 'string', default: 'web' }, o: { type: 'string', default: join(root, 'docs') },
            s: { type: 'string' }, q: { type: 'boolean', default: false }, h: { type: 'boolean', default: false } } });
    } catch (failure) {
        refuse(failure.message);
    }
    const { values, positionals } = parsed;
    if (values.h) {
        console.log(usage);
        process.exit(0);
    }
    if (builds !== 'desktop' && values.W !== 'web') refuse('-W: no such option here');
    let build, webBuild;
    try {
        build = presetFolder(values.p);
        webBuild = builds === 'desktop' ? presetFolder(values.W) : build;
    } catch (failure) {
        refuse(failure.message);
    }
    return { preset: values.p, build, webBuild, out: resolve(values.o), size: values.s, quick: values.q,
             sites: positionals };
}

// pageValues(page): evaluate(expression), its value in the page; until(expression, seconds),
// polling every few milliseconds until it holds a value, which it returns, or failing.
export function pageValues(page) {
    const { evaluate } = pageInput(page);
    const until = async (expression, seconds = 60) =>
        (await waitUntil(() => evaluate(expression).catch(() => null), seconds, 5)) ||
        Promise.reject(new Error(`not within ${seconds} s: ${expression}`));
    return { evaluate, until };
}

// machine(loadStart): the processor and the load average as the run began and as it ended.
export function machine(loadStart) {
    return { cores: cpus().length, cpu: cpus()[0]?.model.trim() ?? 'an unknown processor', load_start: loadStart,
             load_end: loadavg().slice(0, 3) };
}
export const loadNow = () => loadavg().slice(0, 3);

// writeFigures(folder, name, figures): the figures as FOLDER/benchmarks/NAME.json, then the page
// FOLDER/benchmarks.md written anew from all the data there, which it prints (bench/page.py).
export function writeFigures(folder, name, figures) {
    execFileSync('/usr/bin/python3', [join(root, 'bench', 'page.py'), '--figures', name, folder],
        { input: JSON.stringify(figures), stdio: ['pipe', 'inherit', 'inherit'] });
    console.error(`bench: wrote ${join(folder, 'benchmarks', `${name}.json`)} and ${join(folder, 'benchmarks.md')}`);
}
