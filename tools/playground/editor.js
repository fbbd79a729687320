// The scene playground's page: CodeMirror 6 with a tab for each scene, kept in the browser's
// storage as it is typed and handed to the picture (playground.js, the demo's frame in C++)
// about 300 ms after typing stops; the compiler's messages over the picture and at their lines;
// the picture's buttons and keys; Reset, Download, Share and Watch, with scene links read and
// made by scene-link.js. Bundled by esbuild (tools/playground/CMakeLists.txt). Whatever comes
// from a link, the editor or the compiler reaches the page as text, never as markup.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState } from '@codemirror/state';
import { cpp } from '@codemirror/lang-cpp';
import { lintGutter, setDiagnostics } from '@codemirror/lint';

import { encodeSceneLink, hasSceneLink, readSceneLink, sceneForWebGL, sceneNames } from '../../platform/web/scene-link.js';

const recompileMs = 300;
const framesPerSecond = 60;  // the picture's fixed frame rate (playground_main.cpp)
const storageKey = (name) => `morvask-playground:${name}`;
const ownEditsKey = (name) => `morvask-playground:before-link:${name}`;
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
};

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
    const assetsPackage = Promise.all([fetch('assets.js'), fetch('assets.data')])
        .then(async ([script, data]) => {
            if (!script.ok || !data.ok) throw new Error('the assets package did not load');
            const [text, bytes] = [await script.text(), await data.arrayBuffer()];
            const size = /"remote_package_size":\s*(\d+)/.exec(text);
            if (!size || Number(size[1]) !== bytes.byteLength) throw new Error('assets.data is not whole');
            window.Module.getPreloadedPackage = () => bytes;
            const run = document.createElement('script');
            run.textContent = text;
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

// The scene as the editor holds it now, to be compiled before the picture's next frame.
function handIn(name) {
    if (!picture.ready || !states[name]) return;
    const text = textOf(name);
    window.Module.ccall('playgroundHandInScene', null, ['number', 'string', 'string'],
        [sceneNames.indexOf(name), sceneForWebGL(text), text]);
}

function showFrame(frame) {
    const last = picture.frame;
    picture.frame = frame;
    if (last && last.frame === frame.frame && last.playing === frame.playing) return;
    const fade = frame.fadeLevel < 0 ? 'none' : `${frame.fadeLevel}`;
    element('status').textContent = `frame ${frame.frame} of ${frame.lastFrame}, scene ${frame.scene}, ` +
        `iTime ${frame.sceneTime.toFixed(3)}, counted ${frame.countedSeconds.toFixed(0)} s, fade ${fade}`;
    element('play').textContent = frame.playing ? 'Pause' : 'Play';
}

function showScene(index, good, errors, warnings) {
    picture.reports += 1;
    picture.messages[index] = errors.split('\n').filter(Boolean);
    picture.warnings[index] = warnings.split('\n').filter(Boolean).map((line) => `${sceneNames[index]} ${line}`);
    element('messages').textContent = picture.messages.flat().join('\n');
    element('warnings').textContent = picture.warnings.flat().join('\n');
    markLines(sceneNames[index]);
}

// The compiler's lines in the preview's form, FILE:LINE[:COLUMN]: message, marked at their
// lines (gutter and underline) in that scene's editor.
const placed = /^(beam[23]\.fs):(\d+)(?::(\d+))?:\s*(.*)$/;
function diagnosticsFor(name, state) {
    const found = [];
    for (const line of picture.messages[sceneNames.indexOf(name)]) {
        const match = placed.exec(line);
        if (!match || match[1] !== name) continue;
        const number = Math.min(Math.max(Number(match[2]), 1), state.doc.lines);
        const row = state.doc.line(number);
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
    EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        states[name] = update.state;
        store(storageKey(name), update.state.doc.toString());
        clearTimeout(recompileTimers[name]);
        recompileTimers[name] = setTimeout(() => handIn(name), recompileMs);
    }),
];

function textOf(name) {
    return (name === shown && view ? view.state : states[name]).doc.toString();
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
    markLines(name);
    for (const other of sceneNames) element(`tab-${other}`).setAttribute('aria-selected', String(other === name));
}

// Replaces a scene's text as an edit, so that undo brings the old one back.
function replaceText(name, text) {
    const state = name === shown ? view.state : states[name];
    const change = { changes: { from: 0, to: state.doc.length, insert: text } };
    if (name === shown) {
        view.dispatch(change);
    } else {
        states[name] = state.update(change).state;
        store(storageKey(name), text);
        handIn(name);
    }
}

async function openScenes(packaged) {
    const texts = {};
    for (const name of sceneNames) texts[name] = stored(storageKey(name)) ?? packaged[name];
    if (hasSceneLink(location.hash)) {
        const { scenes, refusal } = await readSceneLink(location.hash);
        if (refusal) {
            note(refusal.replace('the packaged scenes play', 'the editor holds your own or the packaged scenes'));
        } else if (Object.keys(scenes).length) {
            // The visitor's own edits are kept aside, to go back to.
            let setAside = false;
            for (const name of Object.keys(scenes)) {
                if (texts[name] !== packaged[name] && texts[name] !== scenes[name]) {
                    store(ownEditsKey(name), texts[name]);
                    setAside = true;
                }
                texts[name] = scenes[name];
                store(storageKey(name), scenes[name]);
            }
            note(`The scenes come from a link.${setAside ? ' Your own edits are kept: "Back to my edits".' : ''}`);
        }
    }
    element('own-edits').hidden = !sceneNames.some((name) => stored(ownEditsKey(name)) !== null);
    return texts;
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
    element('reset').addEventListener('click', () => {
        for (const name of sceneNames) replaceText(name, packaged[name]);
        note('The packaged scenes; undo in each tab brings yours back.');
    });
    element('download').addEventListener('click', () => sceneNames.forEach(download));
    element('share').addEventListener('click', async () => {
        history.replaceState(null, '', `playground.html${await sceneLink()}`);
        const copied = await navigator.clipboard?.writeText(location.href).then(() => true, () => false);
        note(copied ? 'The link to these scenes is copied, and in the address bar.'
            : 'The link to these scenes is in the address bar.');
    });
    element('watch').addEventListener('click', async () => window.open(`index.html${await sceneLink()}`, '_blank'));
    element('own-edits').addEventListener('click', () => {
        for (const name of sceneNames) {
            const own = stored(ownEditsKey(name));
            if (own !== null) replaceText(name, own);
            store(ownEditsKey(name), null);
        }
        element('own-edits').hidden = true;
        note('Your own edits; undo brings the link\'s scenes back.');
    });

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
}

async function openPlayground() {
    startPicture();
    const packaged = {};
    for (const name of sceneNames) packaged[name] = await fetchText(name);
    const texts = await openScenes(packaged);
    for (const name of sceneNames) states[name] = EditorState.create({ doc: texts[name], extensions: extensions(name) });
    view = new EditorView({ state: states[shown], parent: element('editor') });
    wireButtons(packaged);
    for (const name of sceneNames) handIn(name);
    // For the browser tests and anyone at the console: the scenes as the editor holds them.
    window.playgroundPicture = picture;
    window.playgroundTexts = () => Object.fromEntries(sceneNames.map((name) => [name, textOf(name)]));
}

openPlayground().catch((error) => note(`The playground did not start: ${error.message}`));
