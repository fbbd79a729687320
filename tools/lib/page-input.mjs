// A page's values read, and a visitor's clicks and keys sent to it, over its DevTools session
// (tools/lib/chromium.mjs): for the browser tests and the tools that picture the pages. Node only.
import { waitUntil } from './checks.mjs';

// The keys sent by name, each with the code and the Windows key code the keyboard gives it.
const namedKeys = {
    Enter: ['Enter', 13], Escape: ['Escape', 27], End: ['End', 35], Home: ['Home', 36],
    ArrowLeft: ['ArrowLeft', 37], ArrowUp: ['ArrowUp', 38], ArrowRight: ['ArrowRight', 39], ArrowDown: ['ArrowDown', 40],
};
export const controlKey = 2;  // DevTools' modifier bits: Control
export const shiftKey = 8;

// pageInput(page): for page(method, params), a command to the page (chromium.mjs's browser.page).
export function pageInput(page) {
    // evaluate(expression): its value in the page.
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    // clickAt(x, y, clicks): a left click at that point of the page, or a double click.
    const clickAt = async (x, y, clicks = 1) => {
        for (let clickCount = 1; clickCount <= clicks; clickCount++) {
            for (const type of ['mousePressed', 'mouseReleased'])
                await page('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount });
        }
    };
    return {
        evaluate,
        // waitFor(expression, seconds): polls the page until the expression holds, through a
        // reload; whether it did.
        waitFor: async (expression, seconds) =>
            !!(await waitUntil(() => evaluate(expression).catch(() => false), seconds)),
        clickAt,
        // clickOn(id, clicks): a click, or a double click, in the middle of the element of that id.
        async clickOn(id, clicks = 1) {
            const [x, y] = await evaluate(`(() => { const box = document.getElementById('${id}').getBoundingClientRect();
                return [box.x + box.width / 2, box.y + box.height / 2]; })()`);
            await clickAt(x, y, clicks);
        },
        // press(key, { modifiers, commands }): the key down and up, as a keyboard sends it: a
        // named key (Enter, Escape, End, Home, the arrows), a letter or a digit, which types
        // itself unless a modifier is held (controlKey, shiftKey, added up); commands are the
        // editing commands the browser runs for it ("copy", "selectAll", "paste").
        async press(key, { modifiers = 0, commands } = {}) {
            const [code, keyCode] = namedKeys[key] ??
                [/^\d$/.test(key) ? `Digit${key}` : `Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0)];
            const text = key === 'Enter' ? '\r' : key.length === 1 && !modifiers ? key : undefined;
            const sent = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
            await page('Input.dispatchKeyEvent', { type: 'keyDown', ...sent, ...(text ? { text } : {}), ...(commands ? { commands } : {}) });
            await page('Input.dispatchKeyEvent', { type: 'keyUp', ...sent });
        },
    };
}
