// What the browser benchmarks share (bench/playground.mjs, bench/web-start.mjs): reading a
// page's values over its DevTools session (tools/lib/chromium.mjs) and waiting for one, and
// writing a benchmark's section into docs/benchmarks.md between its own marks. Node only.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// pageValues(page): evaluate(expression), its value in the page; until(expression, seconds),
// polling every few milliseconds until it holds a value, which it returns, or failing.
export function pageValues(page) {
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    const until = async (expression, seconds = 60) => {
        const since = Date.now();
        while (Date.now() - since < seconds * 1000) {
            const value = await evaluate(expression).catch(() => null);
            if (value) return value;
            await sleep(5);
        }
        throw new Error(`not within ${seconds} s: ${expression}`);
    };
    return { evaluate, until };
}

// writeSection(folder, name, section): puts the section, which opens with
// "<!-- NAME: written by ... -->" and closes with "<!-- end of NAME -->", into the folder's
// benchmarks.md: in place of the one there between the same marks, or else before the web page's
// section (bench/web-ratio.mjs's, the page's last), or else at the end.
export function writeSection(folder, name, section) {
    const pagePath = join(folder, 'benchmarks.md');
    let text = existsSync(pagePath) ? readFileSync(pagePath, 'utf8') : '# Benchmarks\n';
    const marked = new RegExp(`<!-- ${name}: written by [\\s\\S]*?<!-- end of ${name} -->\\n?`);
    const webHeading = '\n## The web page at a device pixel ratio of 2\n';
    if (marked.test(text)) text = text.replace(marked, () => section);
    else if (text.includes(webHeading)) text = text.replace(webHeading, () => `\n${section}${webHeading}`);
    else text = `${text.replace(/\n*$/, '\n\n')}${section}`;
    writeFileSync(pagePath, text);
    console.log(section);
    console.error(`bench: wrote its section of ${pagePath}`);
}
