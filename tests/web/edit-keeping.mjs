// No edit lost in the scene playground (playground.html), in Debian's headless Chromium: one row
// of the table below a step an author takes (typing, opening a link, a second link, a link changed
// and reloaded, Share then more typing then a reload, Reset); after each, the editor holds what
// it should, and every version of beam2.fs made so far is in the History. At the end, each
// version is opened from the History list and is then in the editor.
// Usage: node edit-keeping.mjs <site folder> <work folder> <chromium>
import { finishChecks } from '../../tools/lib/checks.mjs';
import { launchChromium } from '../../tools/lib/chromium.mjs';
import { serveSite } from '../../tools/lib/site-server.mjs';
import { beginVisit, openAfresh, pythonLink, typeOver, watchPage } from './page-session.mjs';

const readySeconds = 60;  // page, program and editor loaded, on a busy machine
const keptSeconds = 20;   // from typing to the version in the History
const visitSeconds = 270;

const [siteFolder, work, chromiumProgram] = process.argv.slice(2);
const { check } = beginVisit(siteFolder, 'playground.html', work, visitSeconds);

// A scene of its own for each version, told apart by its colour.
const scene = (green) => `#version 330\nout vec4 colour;\nvoid main() { colour = vec4(0.2, ${green}, 0.2, 1.0); }\n`;
const own = scene('0.1');
const firstLink = scene('0.2');
const secondLink = scene('0.3');
const linkChanged = scene('0.4');
const sharedThenTyped = scene('0.5');

// A row: what the author does, and what the editor then holds in beam2.fs (null: the packaged
// scene). The versions made by the rows before are all to be in the History after it.
const rows = [
    { name: 'own edits', type: own, holds: own },
    { name: 'a link', open: pythonLink({ 'beam2.fs': firstLink }), holds: firstLink },
    { name: 'a second link', open: pythonLink({ 'beam2.fs': secondLink }), holds: secondLink },
    { name: 'a link changed, then a reload', type: linkChanged, reload: true, holds: linkChanged },
    { name: 'Share, more typing, then a reload', share: true, type: sharedThenTyped, reload: true, holds: sharedThenTyped },
    { name: 'Reset', reset: true, holds: null },
];

const site = await serveSite(siteFolder);
const browser = await launchChromium(chromiumProgram, work);
try {
    const session = await watchPage(browser);
    const { evaluate } = session;
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 600, deviceScaleFactor: 1, mobile: false });
    const open = (address) => openAfresh(browser, session, `${site.url}playground.html${address}`,
        'window.playgroundTexts && window.playgroundPicture.reports >= 2', readySeconds);
    const beam2 = () => evaluate(`playgroundTexts()['beam2.fs']`);
    const keptTexts = () => evaluate(`playgroundHistory.versions().map((version) => version.scenes['beam2.fs'])`);
    const typeScene = async (text) => {
        await typeOver(browser, session, text);
        // Kept once typing has stopped for a moment.
        await session.waitFor(`playgroundHistory.versions().at(-1)?.scenes['beam2.fs'] === ${JSON.stringify(text)}`, keptSeconds);
    };

    if (!(await open(''))) throw new Error(`the playground was not ready within ${readySeconds} s`);
    const packaged = await beam2();
    const made = [packaged];
    for (const row of rows) {
        if (row.open && !(await open(row.open))) check(row.name, false, 'the page did not open');
        if (row.share) {
            await session.clickOn('share');
            await session.waitFor('document.getElementById("shared").value !== ""', 10);
        }
        if (row.type) await typeScene(row.type);
        if (row.reload && !(await open(''))) check(row.name, false, 'the page did not open again');
        if (row.reset) {
            await session.clickOn('reset');
            await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(packaged)}`, keptSeconds);
        }
        const holds = await beam2();
        made.push(holds);
        const kept = await keptTexts();
        const missing = made.filter((text) => !kept.includes(text)).length;
        check(row.name, holds === (row.holds ?? packaged) && missing === 0,
            `the editor holds ${holds === (row.holds ?? packaged) ? 'what it should' : 'something else'}; ` +
            `${kept.length} version(s) kept, ${missing} of the ${new Set(made).size} made so far missing`);
    }

    // Every version opens from the History list, the newest first; each is then in the editor.
    await session.clickOn('show-history');
    const opened = [];
    for (const text of new Set(made)) {
        const id = await evaluate(`playgroundHistory.versions().findLast((version) => version.scenes['beam2.fs'] === ${JSON.stringify(text)})?.id`);
        // Taken from the keyboard: the page's height follows what is said under the picture, so a
        // click by the button's place can miss it, the page scrolled meanwhile.
        await evaluate(`document.querySelector('#history-list button[data-version="${id}"]').focus()`);
        await session.press('Enter');
        // Then kept as the newest version, which lists the versions anew (the focus gone with them):
        // the next one is found after that.
        opened.push(await session.waitFor(`playgroundTexts()['beam2.fs'] === ${JSON.stringify(text)}`, keptSeconds) &&
            await session.waitFor(`playgroundHistory.versions().at(-1).scenes['beam2.fs'] === ${JSON.stringify(text)}`, keptSeconds));
    }
    const count = await evaluate(`document.getElementById('history-count').textContent`);
    check('each version opens from the History', opened.every(Boolean) && /^\d+ versions kept/.test(count),
        `${opened.filter(Boolean).length} of ${opened.length} opened; "${count}"`);
    check('no errors in the page', session.errors.length === 0, session.errors.join('; ') || 'none');
} finally {
    await browser.close();
    await site.close();
}
finishChecks(`the browser's log in ${work}`);
