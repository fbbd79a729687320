// What the browser scripts share (tests/web, tools/*.mjs, bench/*.mjs): a pause, a wait until
// something holds, the median, and "ok" and "FAIL" lines in the words of tools/lib/report.sh and
// tools/lib/media.py. Node only, no packages.

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// waitUntil(test, seconds, everyMs): calls the async test until it gives a true value, which it
// returns, or until the seconds have passed: then false. The test runs once at least.
export async function waitUntil(test, seconds, everyMs = 100) {
    const since = Date.now();
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() - since >= seconds * 1000) return false;
        await sleep(everyMs);
    }
}

// The middle value (the upper one of an even count); NaN for none.
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

// What failed so far, by what was checked.
export const failures = [];

// check(what, passed, detail): one check's line, and a failure kept for finishChecks.
export function check(what, passed, detail) {
    console.log(`${passed ? 'ok   ' : 'FAIL '} ${what}: ${detail}`);
    if (!passed) failures.push(what);
}

// finishChecks(where): once any check failed, a summary line that says where to look, then the
// script ends with status 1.
export function finishChecks(where) {
    if (!failures.length) return;
    console.log(`FAIL  ${failures.length} check(s) failed: ${failures.join(', ')}; ${where}`);
    process.exit(1);
}
