// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (JSON messages, each
// ending in a NUL byte, on the browser's file descriptors 3 and 4). Node only, no packages.
// The browser keeps its profile in a folder of its own and is stopped by its process id.
import { spawn } from 'node:child_process';
import { mkdirSync, openSync } from 'node:fs';
import { join } from 'node:path';

// Software WebGL 2 (SwiftShader through ANGLE); no sandbox as root; nothing that reaches for a
// network this machine may not have; sound only after a user gesture, as for a visitor.
const browserFlags = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--no-default-browser-check', '--autoplay-policy=document-user-activation-required',
    '--remote-debugging-pipe',
];

// launchChromium(program, work folder, more flags): the browser, a session on one blank page,
// and its events.
export async function launchChromium(program, work, moreFlags = []) {
    mkdirSync(join(work, 'profile'), { recursive: true });
    const log = openSync(join(work, 'chromium.log'), 'w');
    const flags = [...browserFlags, ...moreFlags, `--user-data-dir=${join(work, 'profile')}`, 'about:blank'];
    const child = spawn(program, flags, {
        stdio: ['ignore', log, log, 'pipe', 'pipe'],
    });
    const exited = new Promise((resolve) => child.once('exit', resolve));
    // However the driver ends (an error, a time limit's signal), the browser goes with it.
    const running = () => child.exitCode === null && child.signalCode === null;
    process.once('exit', () => running() && child.kill('SIGKILL'));
    for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));
    const toBrowser = child.stdio[3];
    const fromBrowser = child.stdio[4];

    let nextId = 1;
    const pending = new Map();
    const listeners = [];
    let buffered = Buffer.alloc(0);
    fromBrowser.on('data', (chunk) => {
        buffered = Buffer.concat([buffered, chunk]);
        for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
            const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
            buffered = buffered.subarray(end + 1);
            if (message.id !== undefined && pending.has(message.id)) {
                const { resolve, reject, method } = pending.get(message.id);
                pending.delete(message.id);
                if (message.error) reject(new Error(`${method}: ${message.error.message}`));
                else resolve(message.result);
            } else if (message.method) {
                for (const listener of listeners) listener(message);
            }
        }
    });
    child.once('exit', () => {
        for (const { reject, method } of pending.values()) reject(new Error(`${method}: the browser exited`));
        pending.clear();
    });

    // send(method, params, session): one command, answered by its result.
    function send(method, params = {}, sessionId = undefined) {
        const id = nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            pending.set(id, { resolve, reject, method });
            toBrowser.write(JSON.stringify(message) + '\0');
        });
    }

    const { targetInfos } = await send('Target.getTargets');
    const blank = targetInfos.find((target) => target.type === 'page');
    const { sessionId } = await send('Target.attachToTarget', { targetId: blank.targetId, flatten: true });

    return {
        pid: child.pid,
        // page(method, params): a command to the page.
        page: (method, params) => send(method, params, sessionId),
        // onEvent(listener): every event of the page, as { method, params }.
        onEvent: (listener) => listeners.push((message) => message.sessionId === sessionId && listener(message)),
        // close(): asks the browser to quit, and stops it by its id if it does not.
        async close() {
            if (!running()) return;
            send('Browser.close').catch(() => {});
            const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
            await exited;
            clearTimeout(timer);
        },
    };
}
