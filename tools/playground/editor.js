// The scene playground's page: CodeMirror 6 with a tab for each scene, kept in the browser's
// storage as it is typed and handed to the picture (playground.js, the demo's frame in C++)
// about 300 ms after typing stops, each version first kept in the history (history.js); the
// compiler's messages over the picture and at their lines; the picture's buttons, keys and
// timeline bar; Reset, Download, Share, Watch and History, with scene links read and made by
// scene-link.js. The picture never takes the author's work down with it: a scene is marked as
// being tried before it is compiled and until it has drawn a frame, and a page that opens to find
// the mark (its tab froze or died on it) leaves that scene uncompiled until asked; a scene the
// scene rules find may never finish a frame is held back until asked. Bundled by esbuild
// (tools/playground/CMakeLists.txt). A scene written for another shader site, pasted in or asked
// for with Convert, is shown converted beside the tab's text before it replaces it
// (conversion.js); the Examples menu and example links open an example into a tab (examples.js).
// Whatever comes from a link, the editor or the compiler reaches the page as text, never as markup.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState } from '@codemirror/state';
import { cpp } from '@codemirror/lang-cpp';
import { lintGutter, setDiagnostics } from '@codemirror/lint';

import {
    encodeSceneLink, loneSurrogateProblem, readSceneLink, sceneForWebGL, sceneLinkIn, sceneNames,
} from '../../platform/web/scene-link.js';
import {
    conversionDiagnostics, conversionEdit, conversionExtensions, conversionWarnings, convertSceneText, lineNumbering,
    showOffer,
} from './conversion.js';
import { fetchAssetsPackage } from './assets-package.js';
import { exampleLinkIn, readExampleLink, wireExamplesMenu } from './examples.js';
import { historyLimitBytes, openHistory } from './history.js';

const recompileMs = 300;
const framesPerSecond = 60;  // the picture's fixed frame rate (playground_main.cpp)
const storageKey = (name) => `morvask-playground:${name}`;
const tryingKey = 'morvask-playground:trying';  // { name: text } of the scenes being tried
const beingTried = () => JSON.parse(stored(tryingKey) ?? '{}');
const commands = { togglePlay: 0, stepFrames: 1, goToFrame: 2, goToSecondScene: 3, toggleBar: 4 };
const element = (id) => document.getElementById(id);
const note = (text) => { element('note').textContent = text; };

// The browser's storage may be full, or refused (a private window): the edits then last the visit.
function store(key, text) {
    try {
        if (text === null) localStorage.removeItem(key);
        else localStorage.setItem(key, text);
    } catch {
        note('This browser does not keep the edits: download them before leaving.');
    }
}
function stored(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

async function fetchText(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return response.text();
}

// The picture: the program, started at once, paused at frame 0. It takes its track from the
// demo's assets package, loaded as the demo's page loads it.
const picture = {
    ready: false,
    reports: 0,  // scenes compiled or refused so far
    frame: null,
    messages: [[], []],  // the compiler's lines for each scene, as the program reports them
    warnings: [[], []],
    held: [false, false],  // held back by the scene rules, until the author asks
};
const drawRisky = {};     // scenes the author asked to be drawn though the rules find them risky
const untried = {};       // a scene found marked as tried when the page opened: not compiled until asked
let authorHistory = null;

function startPicture() {
    const canvas = element('canvas');
    // raylib hears keys through emscripten's GLFW, which listens on the whole window (and stops
    // Backspace and Tab there): here they are the editor's unless the picture has focus.
    const listen = window.addEventListener;
    window.addEventListener = function (type, listener, options) {
        if (type.startsWith('key')) {
            const inner = listener;
            listener = function (event) {
                if (event.target === canvas) return inner.call(this, event);
            };
        }
        return listen.call(this, type, listener, options);
    };
    const assetsPackage = fetchAssetsPackage()
        .then(({ script, bytes }) => {
            window.Module.getPreloadedPackage = () => bytes;
            const run = document.createElement('script');
            run.textContent = script;
            document.body.appendChild(run);
        })
        .catch((error) => note(`The score did not load (${error.message}): the picture plays silent.`));
    window.Module = {
        canvas,
        preRun: [() => {
            window.Module.addRunDependency('assets package');
            assetsPackage.then(() => window.Module.removeRunDependency('assets package'));
        }],
        onRuntimeInitialized() {
            picture.ready = true;
            followPointPixels();
            for (const name of sceneNames) handIn(name);
        },
        onPlaygroundFrame: showFrame,
        onPlaygroundScene: showScene,
        onAbort: (what) => note(`The picture stopped: ${what}. Reload the page; the edits are kept.`),
    };
    canvas.addEventListener('webglcontextlost', (event) => {
        event.preventDefault();
        element('messages').textContent = '';
        note('');
        const lost = document.createElement('span');
        lost.id = 'lost';
        lost.textContent = 'The browser dropped the picture (a GPU reset: a scene may take too long a frame). ' +
            'The edits are kept; ';
        const again = document.createElement('button');
        again.textContent = 'Reload, paused';
        again.addEventListener('click', () => location.reload());
        element('note').append(lost, again);
    });
    const program = document.createElement('script');
    program.src = 'playground.js';
    document.body.appendChild(program);
}

function control(command, frames = 0) {
    if (picture.ready) window.Module._playgroundControl(command, frames);
}

// The canvas's drawing buffer is its CSS size times the pixel ratio, at most 2 (raylib-web.patch):
// the overlay's text is sized by it.
function followPointPixels() {
    if (picture.ready) window.Module._playgroundSetPointPixels(Math.min(window.devicePixelRatio || 1, 2));
}
window.addEventListener('resize', followPointPixels);

// The scene as the editor holds it now, kept in the history, marked as being tried, and then
// handed to the picture, to be compiled before its next frame. Its bytes are counted, so that the
// program sees the text the editor holds (a zero byte in it too).
async function handIn(name) {
    if (!picture.ready || !states[name] || untried[name]) return;
    const text = textOf(name);
    await keepVersion('edit');
    if (textOf(name) !== text) return;  // typed on meanwhile: that text is handed in next
    store(tryingKey, JSON.stringify({ ...beingTried(), [name]: text }));
    const module = window.Module;
    const web = sceneForWebGL(text);
    const put = (value) => {
        const bytes = new TextEncoder().encode(value);
        const at = module._malloc(bytes.length + 1);
        module.HEAPU8.set(bytes, at);
        module.HEAPU8[at + bytes.length] = 0;
        return [at, bytes.length];
    };
    const [webAt, webLength] = put(web);
    const [authorAt, authorLength] = put(text);
    module.ccall('playgroundHandInScene', null, ['number', 'number', 'number', 'number', 'number', 'string', 'number'],
        [sceneNames.indexOf(name), webAt, web === text ? -1 : webLength, authorAt, authorLength,
            loneSurrogateProblem(text), drawRisky[name] ? 1 : 0]);
    module._free(webAt);
    module._free(authorAt);
}

// Both scenes as the editor holds them, kept in the history when they differ from the last kept.
async function keepVersion(why) {
    if (!authorHistory || !sceneNames.every((name) => states[name])) return;
    await authorHistory.keep(Object.fromEntries(sceneNames.map((name) => [name, textOf(name)])), why);
    showHistoryCount();
}

function showFrame(frame) {
    const last = picture.frame;
    picture.frame = frame;
    showDrawing(frame);
    if (last && last.frame === frame.frame && last.playing === frame.playing) return;
    const fade = frame.fadeLevel < 0 ? 'none' : `${frame.fadeLevel}`;
    element('status').textContent = `frame ${frame.frame} of ${frame.lastFrame}, scene ${frame.scene}, ` +
        `iTime ${frame.sceneTime.toFixed(3)}${frame.cut ? ' (the cut frame: as linked)' : ''}, ` +
        `counted ${frame.countedSeconds.toFixed(0)} s, fade ${fade}`;
    element('play').textContent = frame.playing ? 'Pause' : 'Play';
}

// How the shown scene is drawn, when that is not at the picture's size.
function showDrawing(frame) {
    const name = sceneNames[frame.scene - 1];
    const full = frame.fullFrameSeconds.toFixed(frame.fullFrameSeconds < 10 ? 2 : 0);
    const said = frame.tooSlow
        ? `${name} takes about ${full} s a frame at full size, too long even at 1/${frame.drawDivisor} of the ` +
          'picture\'s size: the picture is paused.'
        : frame.drawDivisor > 1
            ? `${name} is drawn at 1/${frame.drawDivisor} of the picture's size and scaled up: a frame at full ` +
              `size would take about ${full} s here.`
            : '';
    if (element('drawing').textContent !== said) element('drawing').textContent = said;
}

function showScene(index, good, errors, warnings, held) {
    const name = sceneNames[index];
    picture.reports += 1;
    picture.messages[index] = errors.split('\n').filter(Boolean);
    picture.warnings[index] = warnings.split('\n').filter(Boolean).map((line) => `${name} ${line}`);
    picture.held[index] = held;
    // Judged, and drawn once if it compiled: no longer being tried.
    const trying = beingTried();
    delete trying[name];
    store(tryingKey, Object.keys(trying).length ? JSON.stringify(trying) : null);
    element('messages').textContent = picture.messages.flat().join('\n');
    showWarnings();
    showAsks();
    markLines(name);
}

// The scene rules' warnings, then the converter's stand-ins and refusals by line.
function showWarnings() {
    const converted = sceneNames.filter((name) => states[name])
        .flatMap((name) => conversionWarnings(name, stateOf(name), offers[name]));
    element('warnings').textContent = [...picture.warnings.flat(), ...converted].join('\n');
}

// The buttons that draw a held-back scene, or try again a scene the page was found trying.
function showAsks() {
    const asks = [];
    for (const [index, name] of sceneNames.entries()) {
        const ask = untried[name] ? `Try ${name} again` : picture.held[index] ? `Draw ${name} anyway` : null;
        if (!ask) continue;
        const button = document.createElement('button');
        button.textContent = ask;
        button.id = `ask-${name}`;
        button.addEventListener('click', () => {
            if (untried[name]) delete untried[name];
            else drawRisky[name] = true;
            showAsks();
            handIn(name);
        });
        asks.push(button);
    }
    element('asks').replaceChildren(...asks);
}

// The compiler's lines in the preview's form, FILE:LINE[:COLUMN]: message, marked at their
// lines (gutter and underline) in that scene's editor, a line after a #line by its number there;
// and the converter's notes at theirs.
const placed = /^(beam[23]\.fs):(\d+)(?::(\d+))?:\s*(.*)$/;
function diagnosticsFor(name, state) {
    const found = conversionDiagnostics(state, offers[name]);
    const numbering = lineNumbering(state.doc);
    for (const line of picture.messages[sceneNames.indexOf(name)]) {
        const match = placed.exec(line);
        if (!match || match[1] !== name) continue;
        const row = state.doc.line(numbering.editorLine(Number(match[2])));
        const column = match[3] ? Math.min(Number(match[3]) - 1, row.length) : 0;
        found.push({ from: row.from + Math.max(column, 0), to: row.to, severity: 'error', message: match[4] || line });
    }
    return found;
}

// The editor: one state per scene, each with its own undo history.
const states = {};
let shown = sceneNames[0];
let view = null;
const recompileTimers = {};

const extensions = (name) => [
    basicSetup,
    cpp(),
    lintGutter(),
    conversionExtensions,
    EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        states[name] = update.state;
        store(storageKey(name), update.state.doc.toString());
        if (untried[name]) {
            // An edit is the author's word on the scene found being tried.
            delete untried[name];
            showAsks();
        }
        clearTimeout(recompileTimers[name]);
        recompileTimers[name] = setTimeout(() => handIn(name), recompileMs);
        followConversion(name, update);
    }),
];

function stateOf(name) {
    return name === shown && view ? view.state : states[name];
}

function textOf(name) {
    return stateOf(name).doc.toString();
}

function markLines(name) {
    if (name === shown && view) {
        view.dispatch(setDiagnostics(view.state, diagnosticsFor(name, view.state)));
    } else if (states[name]) {
        states[name] = states[name].update(setDiagnostics(states[name], diagnosticsFor(name, states[name]))).state;
    }
}

function showTab(name) {
    if (view) states[shown] = view.state;
    shown = name;
    view.setState(states[name]);
    // An offer made for a text the tab no longer holds (replaced while it was not shown) is gone.
    if (offers[name] && offers[name].original !== textOf(name)) delete offers[name];
    markLines(name);
    showOffer(name, offers[name]);
    for (const other of sceneNames) element(`tab-${other}`).setAttribute('aria-selected', String(other === name));
}

// Conversions offered, by tab: { original, conversion } while the tab holds that original text.
const offers = {};
const offerTimers = {};
const offersAsked = {};  // the newest asked for, by tab: an older conversion finishing later is dropped

// The tab's text through the scene rules' converter, shown beside it in the panel. Asked for
// (Convert), whatever it finds is said; after a paste or a drop, only a text written for another
// shader site is offered.
async function offerConversion(name, asked) {
    const original = textOf(name);
    const turn = (offersAsked[name] ?? 0) + 1;
    offersAsked[name] = turn;
    let conversion;
    try {
        conversion = await convertSceneText(original);
    } catch (error) {
        if (asked) note(`The converter did not load (${error.message}); the tab's text is as it was.`);
        return;
    }
    if (offersAsked[name] !== turn || textOf(name) !== original) return;
    if (asked || (conversion.convention && !conversion.problem)) offers[name] = { original, conversion };
    else delete offers[name];
    if (name === shown) showOffer(name, offers[name]);
    markLines(name);
    showWarnings();
}

function closeOffer(name) {
    delete offers[name];
    offersAsked[name] = (offersAsked[name] ?? 0) + 1;
    if (name === shown) showOffer(name, null);
    markLines(name);
    showWarnings();
}

// An edit to a tab: a paste or a drop may bring a scene written for another shader site, and an
// offer open for the tab follows its text once typing stops; the applied notes follow the text.
function followConversion(name, update) {
    const brought = update.transactions.some((transaction) => transaction.isUserEvent('input.paste') ||
        transaction.isUserEvent('input.drop'));
    clearTimeout(offerTimers[name]);
    if (brought) offerConversion(name, false);
    else if (offers[name]) offerTimers[name] = setTimeout(() => offerConversion(name, false), recompileMs);
    // A conversion applied, undone or redone: its marks and warnings at once, after this update.
    if (update.transactions.some((transaction) => ['convert', 'undo', 'redo'].some((event) => transaction.isUserEvent(event)))) {
        setTimeout(() => {
            markLines(name);
            showWarnings();
        });
    }
}

// Apply: the version in place kept in the History first, then the converted text put in the tab
// as one edit, which undo takes back.
async function applyConversion(name) {
    const offer = offers[name];
    if (!offer || name !== shown || !offer.conversion.convention || offer.conversion.refused) return;
    if (textOf(name) !== offer.original) return offerConversion(name, true);
    await keepVersion('before a conversion');
    if (textOf(name) !== offer.original) return offerConversion(name, true);
    closeOffer(name);
    view.dispatch(conversionEdit(view.state, offer.conversion));
    view.focus();
    note(`${name} is converted; undo brings your text back, and the version before is in the History.`);
}

// An example from the menu, into the tab shown, as a link opens: the edits in place kept first.
async function openExample(file, text) {
    await keepVersion('before an example');
    replaceText(shown, text);
    await keepVersion('an example');
    note(`The example ${file} is in ${shown}; undo, or the History, brings your scene back.`);
}

function wireConversionAndExamples() {
    element('convert').addEventListener('click', () => offerConversion(shown, true));
    element('conversion-apply').addEventListener('click', () => applyConversion(shown));
    element('conversion-close').addEventListener('click', () => closeOffer(shown));
    wireExamplesMenu(openExample, note);
}

// Replaces a scene's text as an edit, so that undo brings the old one back.
function replaceText(name, text) {
    const state = name === shown ? view.state : states[name];
    if (state.doc.toString() === text) return;
    const change = { changes: { from: 0, to: state.doc.length, insert: text } };
    if (name === shown) {
        view.dispatch(change);
    } else {
        states[name] = state.update(change).state;
        store(storageKey(name), text);
        handIn(name);
    }
}

// The scenes of a link in the address (the fragment's or the query's scenes= key), or null, with
// what to say of it; the address then loses it, so that a reload opens the edits made since.
async function readAddressLink() {
    const found = sceneLinkIn(location.hash, location.search);
    const example = exampleLinkIn(location.hash, location.search);
    if (!found && example === null) return null;
    window.history.replaceState(null, '', location.pathname);
    if (!found) return readExampleLink(example, sceneNames[0]);
    // A scene that is no text (a zero byte, half of a surrogate pair) opens in the editor like any
    // other, for the author to mend; the picture refuses it with its line.
    const { scenes, refusal } = await readSceneLink(found);
    const names = Object.keys(scenes);
    if (refusal) return { scenes: {}, note: refusal.replace('the packaged scenes play', 'the editor holds your own or the packaged scenes') };
    if (!names.length) return { scenes: {}, note: 'The link holds no scenes: the editor holds your own or the packaged scenes.' };
    return { scenes, note: `${names.length === 2 ? 'The scenes come' : `The scene ${names[0]} comes`} from a link; ` +
        'your own edits are in the History.' };
}

// A link opened in an open tab, as a fresh load opens one: the edits in place are kept first.
async function openLinkInPlace() {
    const link = await readAddressLink();
    if (!link) return;
    await keepVersion('before a link');
    for (const name of Object.keys(link.scenes)) replaceText(name, link.scenes[name]);
    await keepVersion('a link');
    note(link.note);
}

async function openScenes(packaged) {
    const texts = {};
    for (const name of sceneNames) texts[name] = stored(storageKey(name)) ?? packaged[name];
    // The edits in place are kept before a link's scenes take their place.
    await authorHistory.keep({ ...texts }, 'opened');
    const link = await readAddressLink();
    if (link) {
        for (const name of Object.keys(link.scenes)) {
            texts[name] = link.scenes[name];
            store(storageKey(name), texts[name]);
        }
        await authorHistory.keep({ ...texts }, 'a link');
        note(link.note);
    }
    // A scene the page was trying when it last closed, froze or died stays uncompiled until asked.
    for (const [name, text] of Object.entries(beingTried())) {
        if (!sceneNames.includes(name) || texts[name] !== text) continue;
        untried[name] = true;
        picture.messages[sceneNames.indexOf(name)] = [`${name} was being tried when this page last closed, froze ` +
            'or died: it is not compiled until you ask (or edit it). Your edits are kept.'];
    }
    element('messages').textContent = picture.messages.flat().join('\n');
    // Only those stay marked: a page closed again before they are asked for finds them again.
    const still = Object.fromEntries(Object.entries(beingTried()).filter(([name]) => untried[name]));
    store(tryingKey, Object.keys(still).length ? JSON.stringify(still) : null);
    return texts;
}

// The History list: each version kept by its time and the first line that changed; opening one
// puts it in the editor as an edit, the version in place kept first.
function showHistoryCount() {
    if (!authorHistory) return;
    const count = authorHistory.versions().length;
    const mib = (bytes) => (bytes / (1024 * 1024)).toFixed(1);
    element('history-count').textContent = `${count} version${count === 1 ? '' : 's'} kept in this browser ` +
        `(${mib(authorHistory.bytes())} of ${mib(historyLimitBytes)} MiB; past that the oldest go first)` +
        `${authorHistory.stored ? '' : '. This browser does not keep them past this visit: download your scenes.'}`;
    if (!element('history').hidden) listHistory();
}

function listHistory() {
    const items = authorHistory.versions().reverse().map((version) => {
        const item = document.createElement('li');
        const button = document.createElement('button');
        const time = new Date(version.time).toLocaleString();
        button.textContent = `${time} · ${version.why} · ${version.change}`;
        button.dataset.version = String(version.id);
        button.addEventListener('click', async () => {
            await keepVersion('before a version from the History');
            for (const name of sceneNames) replaceText(name, version.scenes[name]);
            note(`The version of ${time} is in the editor; undo in each tab brings the one before back.`);
        });
        item.append(button);
        return item;
    });
    element('history-list').replaceChildren(...items);
}

// Timeline bar seeking: a click or a tap on the bar goes to its frame, and a drag that started
// on it follows the pointer. The bar is the picture's own (its place is the program's).
function seekByTimelineBar(canvas) {
    let dragging = false;
    const frameAt = (event, held) => {
        const box = canvas.getBoundingClientRect();
        const x = ((event.clientX - box.left) * canvas.width) / box.width;
        const y = ((event.clientY - box.top) * canvas.height) / box.height;
        return picture.ready ? window.Module._playgroundBarFrame(x, y, held ? 1 : 0) : -1;
    };
    canvas.addEventListener('pointerdown', (event) => {
        const frame = frameAt(event, false);
        if (frame < 0) return;
        dragging = true;
        canvas.setPointerCapture(event.pointerId);
        control(commands.goToFrame, frame);
        event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
        if (dragging) control(commands.goToFrame, frameAt(event, true));
    });
    for (const type of ['pointerup', 'pointercancel']) canvas.addEventListener(type, () => { dragging = false; });
}

function download(name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([textOf(name)], { type: 'text/plain' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function sceneLink() {
    const scenes = {};
    for (const name of sceneNames) scenes[name] = textOf(name);
    return encodeSceneLink(scenes);
}

function toggleFullScreen() {
    if (!document.fullscreenEnabled) return;
    if (document.fullscreenElement) document.exitFullscreen();
    else element('picture').requestFullscreen().catch(() => {});
}

function wireButtons(packaged) {
    for (const name of sceneNames) element(`tab-${name}`).addEventListener('click', () => showTab(name));
    element('reset').addEventListener('click', async () => {
        await keepVersion('before Reset');
        for (const name of sceneNames) replaceText(name, packaged[name]);
        note('The packaged scenes; undo in each tab, or the History, brings yours back.');
    });
    element('download').addEventListener('click', () => sceneNames.forEach(download));
    // The link goes on the clipboard and in a field beside the buttons, never into the address,
    // which a reload would then open over the edits made since.
    element('share').addEventListener('click', async () => {
        const address = new URL(`playground.html${await sceneLink()}`, location.href).href;
        element('shared').value = address;
        element('shared').hidden = false;
        element('shared').select();
        const copied = await navigator.clipboard?.writeText(address).then(() => true, () => false);
        note(copied ? 'The link to these scenes is copied, and in the field above.' : 'The link to these scenes is in the field above.');
    });
    element('watch').addEventListener('click', async () => window.open(`index.html${await sceneLink()}`, '_blank'));
    element('show-history').addEventListener('click', () => {
        element('history').hidden = !element('history').hidden;
        showHistoryCount();
    });
    window.addEventListener('hashchange', () => openLinkInPlace());

    element('go-start').addEventListener('click', () => control(commands.goToFrame, 0));
    element('second-back').addEventListener('click', () => control(commands.stepFrames, -framesPerSecond));
    element('frame-back').addEventListener('click', () => control(commands.stepFrames, -1));
    element('play').addEventListener('click', () => control(commands.togglePlay));
    element('frame-on').addEventListener('click', () => control(commands.stepFrames, 1));
    element('second-on').addEventListener('click', () => control(commands.stepFrames, framesPerSecond));
    element('first-scene').addEventListener('click', () => control(commands.goToFrame, 0));
    element('second-scene').addEventListener('click', () => control(commands.goToSecondScene));

    // The desktop preview's keys while the picture has focus (H hides the timeline bar); F and a
    // double-click: full screen.
    const canvas = element('canvas');
    canvas.addEventListener('keydown', (event) => {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        const step = event.shiftKey ? 1 : framesPerSecond;
        const keys = {
            ' ': () => control(commands.togglePlay),
            ArrowLeft: () => control(commands.stepFrames, -step),
            ArrowRight: () => control(commands.stepFrames, step),
            Home: () => control(commands.goToFrame, 0),
            1: () => control(commands.goToFrame, 0),
            2: () => control(commands.goToSecondScene),
            h: () => control(commands.toggleBar),
            H: () => control(commands.toggleBar),
            f: toggleFullScreen,
            F: toggleFullScreen,
        };
        if (!keys[event.key] || (event.repeat && !event.key.startsWith('Arrow'))) return;
        event.preventDefault();
        keys[event.key]();
    });
    canvas.addEventListener('dblclick', toggleFullScreen);
    canvas.addEventListener('click', () => canvas.focus());
    seekByTimelineBar(canvas);
}

// The "Make a video" panel (video-panel.js, loaded when first asked for), for the scenes as the
// editor holds them: only once each has compiled and drawn here, so that the video shows what the
// picture shows and no scene held back is drawn without the author's word.
async function scenesForVideo() {
    const scenes = {};
    for (const [index, name] of sceneNames.entries()) {
        const text = textOf(name);
        const web = sceneForWebGL(text);
        if (untried[name]) throw new Error(`${name} was being tried when this page last closed: try it again first`);
        if (picture.held[index]) throw new Error(`${name} is held back: draw it anyway first, or mend it`);
        if (picture.messages[index].length || web === text) throw new Error(`${name} does not compile as the demo compiles it: mend it first`);
        scenes[name] = web;
    }
    return scenes;
}

const addressAtOpen = { hash: location.hash, search: location.search };  // a link's keys leave the address
function wireVideoButton() {
    element('make-video').addEventListener('click', async () => {
        try {
            const panel = await import(new URL('video-panel.js', location.href).href);
            panel.openVideoPanel({ scenes: scenesForVideo, extraSizes: [panel.addressSize(addressAtOpen.hash, addressAtOpen.search)].filter(Boolean) });
        } catch (error) {
            note(`The video panel did not load: ${error.message}`);
        }
    });
}

async function openPlayground() {
    authorHistory = await openHistory();
    startPicture();
    const packaged = {};
    for (const name of sceneNames) packaged[name] = await fetchText(name);
    const texts = await openScenes(packaged);
    for (const name of sceneNames) states[name] = EditorState.create({ doc: texts[name], extensions: extensions(name) });
    view = new EditorView({ state: states[shown], parent: element('editor') });
    wireButtons(packaged);
    wireVideoButton();
    wireConversionAndExamples();
    showAsks();
    for (const name of sceneNames) handIn(name);
    // For the browser tests and anyone at the console: the scenes as the editor holds them.
    window.playgroundPicture = picture;
    window.playgroundTexts = () => Object.fromEntries(sceneNames.map((name) => [name, textOf(name)]));
    window.playgroundHistory = authorHistory;
    showHistoryCount();
}

openPlayground().catch((error) => note(`The playground did not start: ${error.message}`));
