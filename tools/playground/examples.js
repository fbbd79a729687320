// The examples to start from, as the site holds them (examples/, with the list the build writes,
// examples/index.json): the playground's Examples menu, and the links that open one into the
// first scene's tab, playground.html#example=rings (or ?example=rings). A link's example name is
// outside input: only a name on the list is fetched. Bundled into the editor by esbuild (editor.js).
import { sceneLimitBytes } from '../../platform/web/scene-link.js';

const element = (id) => document.getElementById(id);

// [{ file, title }], fetched once (again after a failed fetch).
let listing = null;
export function listExamples() {
    listing ??= fetch('examples/index.json').then(async (response) => {
        if (!response.ok) throw new Error(`examples/index.json: ${response.status}`);
        const list = await response.json();
        return list.filter((example) => typeof example.file === 'string' && /^[\w-]+\.fs$/.test(example.file) &&
            typeof example.title === 'string');
    }).catch((error) => {
        listing = null;
        throw error;
    });
    return listing;
}

// The example= key of an address's fragment, or else of its query, as written, or null.
export function exampleLinkIn(hash, search = '') {
    for (const part of [hash, search]) {
        const key = part.slice(1).split('&').find((field) => field.startsWith('example='));
        if (key !== undefined) return key.slice('example='.length);
    }
    return null;
}

// An example by its name, with or without ".fs": { file, text } or { refusal } in one line.
export async function readExample(name) {
    let list;
    try {
        list = await listExamples();
    } catch (error) {
        return { refusal: `The examples did not load (${error.message})` };
    }
    const file = name.endsWith('.fs') ? name : `${name}.fs`;
    const example = list.find((each) => each.file === file);
    if (!example) {
        const shown = name.replace(/[^\w.-]/g, '?').slice(0, 40);
        return { refusal: `There is no example "${shown}" (there are ${list.map((each) => each.file).join(', ')})` };
    }
    const response = await fetch(`examples/${example.file}`).catch(() => null);
    const text = response?.ok ? await response.text() : null;
    if (text === null) return { refusal: `The example ${example.file} did not load` };
    if (new TextEncoder().encode(text).length > sceneLimitBytes) return { refusal: `The example ${example.file} is over 256 KiB` };
    return { file: example.file, text };
}

// A link's example, as the editor opens a link's scenes: { scenes: { [tab]: text }, note }.
export async function readExampleLink(name, tab) {
    const example = await readExample(name);
    if (example.refusal) return { scenes: {}, note: `${example.refusal}: the editor holds your own or the packaged scenes.` };
    return { scenes: { [tab]: example.text }, note: `The example ${example.file} is in ${tab}; your own edits are in the History.` };
}

// The Examples menu: the list, made when first opened; choosing one calls open(file, text), and
// a refusal is said by say(line). The menu closes on a choice, Escape or a click elsewhere.
export function wireExamplesMenu(open, say) {
    const menu = element('examples-menu');
    menu.addEventListener('toggle', async () => {
        if (!menu.open || element('examples-list').childElementCount) return;
        let list;
        try {
            list = await listExamples();
        } catch (error) {
            say(`The examples did not load (${error.message}).`);
            menu.open = false;
            return;
        }
        const items = list.map((example) => {
            const button = document.createElement('button');
            button.id = `example-${example.file}`;
            button.setAttribute('role', 'menuitem');
            const title = document.createElement('span');
            title.textContent = example.title;
            button.append(example.file, title);
            button.addEventListener('click', async () => {
                menu.open = false;
                const read = await readExample(example.file);
                if (read.refusal) say(`${read.refusal}.`);
                else open(read.file, read.text);
            });
            return button;
        });
        element('examples-list').replaceChildren(...items);
    });
    document.addEventListener('click', (event) => {
        if (menu.open && !menu.contains(event.target)) menu.open = false;
    });
    menu.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') menu.open = false;
    });
}
