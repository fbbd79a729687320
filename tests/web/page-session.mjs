// What the browser tests do on the demo's page, over one DevTools session (tools/lib/chromium.mjs):
// put a probe into the page before its own scripts, read values and screenshots from it, collect
// its console and its errors, click its buttons and press keys as a visitor would. Node only.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import { check, sleep } from '../../tools/lib/checks.mjs';
import { controlKey, pageInput } from '../../tools/lib/page-input.mjs';
import { pageProbe } from '../../tools/lib/page-probe.mjs';

// The shared probe (the audio contexts, the scene times; tools/lib/page-probe.mjs) under the
// tests' names, every animation frame's time, every change of the page's visibility with its
// time, and every AudioBufferSourceNode the page makes: its context's number, its buffer's
// length, rate and channels, whether it was connected to its context's output, its loop flag,
// time and context time at each start (with its arguments), and whether it ended.
const testProbe = `${pageProbe}
    window.testAudioContexts = probeAudioContexts;
    window.testSceneTimes = probeSceneTimes;
    window.testFrameTimes = [];
    requestAnimationFrame(function count(time) { testFrameTimes.push(time); requestAnimationFrame(count); });
    window.testVisibility = [];
    document.addEventListener('visibilitychange', () => testVisibility.push([document.visibilityState, performance.now()]));
    window.testBufferSources = [];
    (() => {
        const createBufferSource = BaseAudioContext.prototype.createBufferSource;
        BaseAudioContext.prototype.createBufferSource = function () {
            const node = createBufferSource.call(this);
            const entry = { context: testAudioContexts.indexOf(this), seconds: null, rateHz: null, channels: null,
                toOutput: false, starts: [], ended: false };
            testBufferSources.push(entry);
            const connect = node.connect, start = node.start;
            node.connect = function (target, ...rest) {
                if (target === this.context.destination) entry.toOutput = true;
                return connect.call(this, target, ...rest);
            };
            node.start = function (...args) {
                Object.assign(entry, { seconds: this.buffer?.duration, rateHz: this.buffer?.sampleRate,
                    channels: this.buffer?.numberOfChannels });
                entry.starts.push({ at: performance.now(), contextTime: this.context.currentTime, loop: this.loop, args });
                return start.apply(this, args);
            };
            node.addEventListener('ended', () => { entry.ended = true; });
            return node;
        };
    })();`;

// An expression: the audio contexts still open, each as "<state> at <rate> Hz".
export const openAudio = `testAudioContexts.filter((context) => context.state !== 'closed')
    .map((context) => context.state + ' at ' + context.sampleRate + ' Hz')`;
// An expression: whether the element of that id is shown.
export const shown = (id) => `!document.getElementById('${id}').hidden`;

// beginVisit(site folder, its page, work folder, seconds): ends at once with a FAIL line where
// the site lacks the page, starts a clean work folder, and gives check(what, passed, detail)
// (tools/lib/checks.mjs); a visit that takes longer than the seconds given ends with a FAIL line.
export function beginVisit(siteFolder, pageFile, work, visitSeconds) {
    if (!existsSync(join(siteFolder, pageFile))) {
        console.log(`FAIL  no ${pageFile} in ${siteFolder}: tools/build-web.sh makes it`);
        process.exit(1);
    }
    rmSync(work, { recursive: true, force: true });
    mkdirSync(work, { recursive: true });
    setTimeout(() => {
        console.log(`FAIL  the visit took more than ${visitSeconds} s`);
        process.exit(1);
    }, visitSeconds * 1000).unref();
    return { check };
}

// Python's zlib, an implementation of the scene links' format of its own: raw DEFLATE both ways
// (wbits -15). pythonLink(scenes) makes "#scenes=PAYLOAD"; pythonRead(address) reads the scenes
// from an address or a fragment that holds one.
function python(code, input) {
    const run = spawnSync('python3', ['-c', code], { input, encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`python3: ${run.stderr}`);
    return run.stdout;
}
export const pythonLink = (scenes) => python(`import base64, sys, zlib
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
data = packer.compress(sys.stdin.read().encode('utf-8')) + packer.flush()
print('#scenes=' + base64.urlsafe_b64encode(data).decode().rstrip('='), end='')`, JSON.stringify(scenes));
export const pythonRead = (address) => JSON.parse(python(`import base64, json, sys, zlib
payload = sys.stdin.read().split('#scenes=', 1)[1]
scenes = json.loads(zlib.decompress(base64.urlsafe_b64decode(payload + '=' * (-len(payload) % 4)), -15).decode('utf-8'))
print(json.dumps(scenes), end='')`, address));

// watchPage(browser): the page's console and errors from now on, and what the tests do with it.
export async function watchPage(browser) {
    const page = browser.page;
    const consoleLines = [];
    const errors = [];
    browser.onEvent(({ method, params }) => {
        if (method === 'Runtime.consoleAPICalled') {
            consoleLines.push(params.args.map((arg) => arg.value ?? arg.description).join(' '));
        } else if (method === 'Runtime.exceptionThrown') {
            errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
        } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
            errors.push(`${params.entry.text} ${params.entry.url ?? ''}`);
        }
    });
    await page('Runtime.enable');
    await page('Log.enable');
    await page('Page.enable');
    await page('Page.addScriptToEvaluateOnNewDocument', { source: testProbe });

    // evaluate, waitFor, clickAt, clickOn and press: tools/lib/page-input.mjs.
    return {
        consoleLines,
        errors,
        ...pageInput(page),
        screenshot: async () =>
            Buffer.from((await page('Page.captureScreenshot', { format: 'png', optimizeForSpeed: true })).data, 'base64'),
    };
}

// openAfresh(browser, session, url, ready, seconds): the page at that address in a page of its
// own (a new fragment alone would not load it again), once the expression holds; whether it did.
export async function openAfresh(browser, session, url, ready, seconds) {
    await browser.page('Page.navigate', { url: 'about:blank' });
    await browser.page('Page.navigate', { url });
    await sleep(300);
    return session.waitFor(ready, seconds);
}

// typeOver(browser, session, text): as an author would, everything in the playground's editor
// selected and the text typed over it.
export async function typeOver(browser, session, text) {
    await session.clickOn('editor');
    await session.press('a', { modifiers: controlKey });
    await browser.page('Input.insertText', { text });
}

// pasteOver(browser, session, text): as an author would, the text copied from another page (a
// field of its own, its text selected and copied with the keyboard), then everything in the
// playground's editor selected and the clipboard pasted over it: a paste the page sees as one.
export async function pasteOver(browser, session, text) {
    const key = (letter, command) => session.press(letter, { modifiers: controlKey, commands: [command] });
    await session.evaluate(`(() => { const copied = document.createElement('textarea'); copied.id = 'test-copied';
        copied.value = ${JSON.stringify(text)}; document.body.append(copied); copied.focus(); copied.select(); })()`);
    await key('c', 'copy');
    await session.evaluate(`document.getElementById('test-copied').remove()`);
    await session.clickOn('editor');
    await key('a', 'selectAll');
    await key('v', 'paste');
}
