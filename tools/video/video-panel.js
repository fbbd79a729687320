// The "Make a video" panel of the demo's page and the playground: the demo rendered offline in
// this tab by video.js (the demo's own frame in C++, every frame exactly 1/60 s of its clock, into
// a framebuffer of the video's size), each frame encoded by the browser (WebCodecs) as soon as it
// is read back, the score decoded by the browser from its first sample, encoded and padded with
// silence to the video's length, all muxed by mediabunny; the flash rule's verdict (compiled into
// video.js) said before the file is offered. Rendering and encoding take turns with the page, the
// encoder's queue is mediabunny's (a few frames), and the file grows as Blob parts, which the
// browser keeps out of the tab's memory. An ES module, bundled with mediabunny by esbuild
// (tools/video/CMakeLists.txt) and loaded by the pages only when the panel is opened.
import {
    AudioBufferSource, Mp4OutputFormat, Output, Quality, StreamTarget, VideoSample, VideoSampleSource, WebMOutputFormat,
    canEncodeAudio, canEncodeVideo,
} from 'mediabunny';

import { assetFiles, fetchAssetsPackage } from '../playground/assets-package.js';

export const framesPerSecond = 60;
export const standardSizes = [[1280, 720], [1920, 1080], [2560, 1440], [3840, 2160]];
const defaultSize = '1920x1080';
const audioRate = 48000;
const audioBitrate = 192000;
// A constant quality, as the desktop capture's CRF 16: each codec's finest quantizer that mediabunny
// names, with a bitrate to fall back on where an encoder takes no quantizer (about 12 Mbit/s at
// 1920x1080 and 60 frames a second).
const quantizers = { avc: 16, vp9: 20 };
const bitsPerPixel = 0.1;  // per frame
const leastVideoBitrate = 2e6;
const formats = [
    { id: 'webm', video: 'vp9', audio: ['opus'], extension: 'webm', name: 'WebM', videoName: 'VP9',
        make: () => new WebMOutputFormat() },
    // AAC where the browser encodes it, as the desktop capture's MP4 has; Opus otherwise.
    { id: 'mp4', video: 'avc', audio: ['aac', 'opus'], extension: 'mp4', name: 'MP4', videoName: 'H.264',
        make: () => new Mp4OutputFormat({ fastStart: false }) },
];
const audioNames = { opus: 'Opus', aac: 'AAC' };
const element = (tag, properties = {}, children = []) => {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
};

const videoBitrate = (width, height) => Math.max(leastVideoBitrate, Math.round(bitsPerPixel * width * height * framesPerSecond));
// H.264 High at the level that takes the size at 60 frames a second, by its macroblocks a second
// (the codec string mediabunny makes names a level by the size alone).
const avcLevels = [[108000, '1f'], [216000, '20'], [522240, '2a'], [983040, '33'], [2073600, '34'], [4177920, '3c']];
function videoEncoding(format, width, height) {
    const encoding = { codec: format.video, quality: new Quality({ quantizer: quantizers[format.video], bitrate: videoBitrate(width, height) }) };
    if (format.video === 'avc') {
        const macroblocks = Math.ceil(width / 16) * Math.ceil(height / 16) * framesPerSecond;
        const level = avcLevels.find(([most]) => macroblocks <= most);
        if (level) encoding.fullCodecString = `avc1.6400${level[1]}`;
    }
    return encoding;
}
const sizeName = ([width, height]) => `${width}x${height}`;
export const videoFileName = (width, height, extension) => `morvask-${width}x${height}-${framesPerSecond}.${extension}`;
const minutes = (seconds) => {
    const whole = Math.max(0, Math.round(seconds));
    return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
};
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;

// A size asked for in the page's address (videosize=WIDTHxHEIGHT, among the fragment's or the
// query's keys), offered beside the standard ones where the encoder takes it: a small draft, or
// the tests' quick export. Outside input: even sides from 16 to 3840 only, else nothing.
export function addressSize(hash = location.hash, search = location.search) {
    for (const part of [hash, search]) {
        const key = part.slice(1).split('&').find((field) => field.startsWith('videosize='));
        const found = key && /^videosize=(\d{2,4})x(\d{2,4})$/.exec(key);
        if (!found) continue;
        const [width, height] = [Number(found[1]), Number(found[2])];
        if (width % 2 || height % 2 || width < 16 || height < 16 || width > 3840 || height > 3840) return null;
        return [width, height];
    }
    return null;
}

// What this browser encodes: for each format, the sizes its video encoder takes at 60 frames a
// second and the audio codec it uses; a format without both is not offered.
export async function encodableChoices(extraSizes = []) {
    const sizes = [...extraSizes, ...standardSizes];
    const choices = [];
    for (const format of formats) {
        let audio = null;
        for (const codec of format.audio) {
            if (await canEncodeAudio(codec, { numberOfChannels: 2, sampleRate: audioRate, bitrate: audioBitrate })) {
                audio = codec;
                break;
            }
        }
        const taken = [];
        for (const [width, height] of sizes) {
            const { codec, ...encoding } = videoEncoding(format, width, height);
            if (await canEncodeVideo(codec, { width, height, frameRate: framesPerSecond, ...encoding }).catch(() => false)) taken.push([width, height]);
        }
        if (audio && taken.length) choices.push({ format, audio, sizes: taken });
    }
    return choices;
}

// The score and the packaged scenes, as the pages load them: { '/beam2.fs': bytes, ... }.
export const readAssetsPackage = async () => assetFiles(await fetchAssetsPackage());

// The file as it is written: Blob parts in order, a write into what was written (the container's
// sizes and index, filled in at the end) spliced into its part.
function blobFile() {
    const parts = [];  // { start, blob }
    let size = 0;
    const writable = new WritableStream({
        write({ data, position }) {
            let at = position;
            let rest = data;
            for (const part of parts) {
                const end = part.start + part.blob.size;
                if (!rest.length || at >= end || at + rest.length <= part.start) continue;
                const from = at - part.start;
                const length = Math.min(rest.length, end - at);
                part.blob = new Blob([part.blob.slice(0, from), rest.slice(0, length), part.blob.slice(from + length)]);
                at += length;
                rest = rest.subarray(length);
            }
            if (!rest.length) return;
            if (at !== size) throw new Error(`a write at ${at} past the file's end at ${size}`);
            parts.push({ start: at, blob: new Blob([rest.slice()]) });
            size += rest.length;
        },
    });
    return { writable, blob: (type) => new Blob(parts.map((part) => part.blob), { type }), size: () => size };
}

// The score from its first sample at the video's first frame, at 48 kHz in stereo, cut or padded
// with silence to exactly the video's length.
async function scoreFor(trackBytes, frames) {
    const length = Math.round((frames * audioRate) / framesPerSecond);
    const padded = new AudioBuffer({ length, numberOfChannels: 2, sampleRate: audioRate });
    if (!trackBytes) return padded;
    const decoder = new OfflineAudioContext(2, 1, audioRate);
    const track = await decoder.decodeAudioData(trackBytes.slice().buffer);
    for (let channel = 0; channel < 2; channel++) {
        const samples = track.getChannelData(Math.min(channel, track.numberOfChannels - 1));
        padded.copyToChannel(samples.subarray(0, length), channel);
    }
    return padded;
}

// A turn for the page between frames and while the GPU draws: a message, which the browser runs
// after the input and the painting waiting before it, and which neither clamps to 4 ms like a
// timer chain nor waits a second or more like a timer in a hidden tab, where the export goes on.
// One channel for every turn: a channel made for each turn lives on with its listener, and the
// many turns of each frame kept megabytes a frame of them.
const turns = new MessageChannel();
const waitingForTurn = [];
turns.port1.onmessage = () => waitingForTurn.shift()?.();
function turnForPage() {
    return new Promise((resolve) => {
        waitingForTurn.push(resolve);
        turns.port2.postMessage(null);
    });
}

// video.js, loaded once and kept, with the small canvas its context lives on.
let videoModule = null;
async function loadVideoModule() {
    if (videoModule) return videoModule;
    await new Promise((loaded, failed) => {
        const script = element('script', { src: 'video.js' });
        script.onload = loaded;
        script.onerror = () => failed(new Error('video.js did not load'));
        document.head.append(script);
    });
    const canvas = element('canvas', { width: 16, height: 16, id: 'video-canvas' });
    canvas.style.display = 'none';
    document.body.append(canvas);
    const state = { lost: false };
    canvas.addEventListener('webglcontextlost', (event) => {
        event.preventDefault();
        state.lost = true;
    });
    const module = await window.createMorvaskVideo({ canvas, print: () => {}, printErr: () => {} });
    videoModule = { module, canvas, state };
    return videoModule;
}

// One export: renders, encodes and muxes, reporting progress; resolves to the file and what the
// flash rule found, or to { stopped } (Cancel, a lost context) with no file.
export async function makeVideo({ width, height, choice, scenes, track, onProgress, control }) {
    const { module, canvas, state } = await loadVideoModule();
    // The event of a lost context may come after the render has seen it lost.
    const lost = () => state.lost || canvas.getContext('webgl2')?.isContextLost() === true;
    if (lost()) return { stopped: 'lost' };
    for (const [name, text] of Object.entries(scenes)) {
        // With the file system calls every build of raylib's exports (see shell.html).
        try { module.FS_unlink(`/${name}`); } catch { /* not there yet */ }
        const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
        module.FS_createDataFile('/', name, bytes, true, true, true);
    }
    const frames = module._videoFrameCount(framesPerSecond);
    const score = await scoreFor(track, frames);

    const file = blobFile();
    const output = new Output({ format: choice.format.make(), target: new StreamTarget(file.writable, { chunked: true, chunkSize: 4 << 20 }) });
    const video = new VideoSampleSource({ ...videoEncoding(choice.format, width, height), keyFrameInterval: 2 });
    const audio = new AudioBufferSource({ codec: choice.audio, bitrate: audioBitrate });
    output.addVideoTrack(video, { frameRate: framesPerSecond });
    output.addAudioTrack(audio);
    await output.start();
    await audio.add(score);
    audio.close();

    const flashing = { general: [], red: [] };
    const noteSecond = ({ second, generalFails, redFails }) => {
        if (second < 0) return;
        if (generalFails) flashing.general.push(second);
        if (redFails) flashing.red.push(second);
    };
    const colorSpace = { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false };
    module.videoCancelled = false;
    module.videoTurn = turnForPage;
    module.onVideoLastSecond = noteSecond;
    module.onVideoFrame = async (frame) => {
        if (control.cancelled || lost()) return 1;
        const picture = new VideoFrame(frame.planes, {
            format: 'I420', codedWidth: width, codedHeight: height, colorSpace,
            timestamp: Math.round(((frame.frame - 1) * 1e6) / framesPerSecond), duration: Math.round(1e6 / framesPerSecond),
        });
        const sample = new VideoSample(picture);
        await video.add(sample);
        sample.close();
        noteSecond(frame);
        onProgress({ frame: frame.frame, frames, scene: frame.scene });
        await turnForPage();
        return control.cancelled || lost() ? 1 : 0;
    };
    control.stopNow = () => { module.videoCancelled = true; };
    let status;
    try {
        status = await module.ccall('videoRender', 'number', ['number', 'number', 'number'], [width, height, framesPerSecond], { async: true });
    } catch (error) {
        await output.cancel();
        throw error;
    }
    if (status !== 0 || control.cancelled || lost()) {
        await output.cancel();
        if (lost()) return { stopped: 'lost' };
        if (status === 1 && !control.cancelled) throw new Error('this browser could not make a framebuffer of that size');
        return { stopped: 'cancelled' };
    }
    video.close();
    await output.finalize();
    const blob = file.blob(output.format.mimeType);
    return { blob, frames, flashing };
}

const panelStyle = `
.video-panel { position: fixed; z-index: 10; right: 1em; bottom: 1em; max-width: min(30em, calc(100vw - 2em));
  box-sizing: border-box; padding: 0.8em 1em; background: #1b1b1b; color: #ddd; border: 1px solid #555;
  border-radius: 0.4em; font: 14px/1.4 sans-serif; text-align: left; display: flex; flex-direction: column; gap: 0.5em; }
.video-panel[hidden] { display: none; }
.video-panel h2 { margin: 0; font-size: 1em; font-weight: 600; color: #eee; }
.video-panel label { display: flex; gap: 0.5em; align-items: center; }
.video-panel select, .video-panel button { font: inherit; color: #eee; background: #222; border: 1px solid #555; border-radius: 0.3em; padding: 0.2em 0.6em; }
.video-panel button { cursor: pointer; }
.video-panel button:disabled { color: #666; cursor: default; }
.video-panel progress { width: 100%; }
.video-panel p { margin: 0; }
.video-panel p:empty { display: none; }
.video-panel .video-flashes-fail { color: #fc6; }
.video-panel a { color: #9bd; }
.video-panel .video-row { display: flex; flex-wrap: wrap; gap: 0.5em; align-items: center; }
@media (pointer: coarse) { .video-panel button, .video-panel select { min-height: 44px; } }
`;

// The panel, opened over the page. scenes() gives the two scenes as WebGL compiles them
// ({ 'beam2.fs': text, 'beam3.fs': text }) or throws with what stops them being used; the score
// comes from the assets package. Returns the panel's element, also kept as window.morvaskVideoPanel
// for the browser tests and anyone at the console.
export function openVideoPanel({ scenes, extraSizes = [] }) {
    if (window.morvaskVideoPanel) {
        window.morvaskVideoPanel.element.hidden = false;
        return window.morvaskVideoPanel;
    }
    document.head.append(element('style', { textContent: panelStyle }));
    const size = element('select', { id: 'video-size' });
    const format = element('select', { id: 'video-format' });
    const start = element('button', { id: 'video-start', textContent: 'Start', disabled: true });
    const cancel = element('button', { id: 'video-cancel', textContent: 'Cancel', hidden: true });
    const close = element('button', { id: 'video-close', textContent: 'Close' });
    const progress = element('progress', { id: 'video-progress', max: 1, value: 0, hidden: true });
    const status = element('p', { id: 'video-status', textContent: 'Asking the browser what it encodes…' });
    const flashes = element('p', { id: 'video-flashes' });
    const link = element('p', { id: 'video-file' });
    const panel = element('section', { className: 'video-panel', id: 'video-panel' }, [
        element('h2', { textContent: 'Make a video' }),
        element('label', {}, ['Size', size]),
        element('label', {}, ['Format', format]),
        element('p', { textContent: `${framesPerSecond} frames a second, every frame exactly 1/${framesPerSecond} s of the demo's clock, rendered here, not recorded.` }),
        element('div', { className: 'video-row' }, [start, cancel, close]),
        progress, status, flashes, link,
    ]);
    // A click here is the panel's, never the start screen's (which would start the demo).
    panel.addEventListener('click', (event) => event.stopPropagation());
    document.body.append(panel);

    const api = { element: panel, state: 'asking', result: null, control: null, choices: [] };
    window.morvaskVideoPanel = api;
    const say = (text) => { status.textContent = text; };

    const showSizes = () => {
        const choice = api.choices.find((c) => c.format.id === format.value);
        const kept = size.value;
        size.replaceChildren(...choice.sizes.map((s) => element('option', { value: sizeName(s), textContent: sizeName(s) })));
        const names = choice.sizes.map(sizeName);
        size.value = names.includes(kept) ? kept : names.includes(defaultSize) ? defaultSize : names[0];
    };
    format.addEventListener('change', showSizes);
    close.addEventListener('click', () => {
        if (api.state === 'making') return;
        panel.hidden = true;
    });

    const refusal = (what) => `This browser cannot encode video here (${what}): nothing was started.`;
    (async () => {
        if (typeof VideoEncoder === 'undefined' || typeof AudioEncoder === 'undefined') throw new Error('it has no WebCodecs encoders');
        api.choices = await encodableChoices(extraSizes);
        if (!api.choices.length) throw new Error('its encoders take none of WebM with VP9 and Opus, MP4 with H.264');
        format.replaceChildren(...api.choices.map((c) => element('option', {
            value: c.format.id, textContent: `${c.format.name}: ${c.format.videoName} and ${audioNames[c.audio]}`,
        })));
        showSizes();
        start.disabled = false;
        api.state = 'ready';
        say('');
    })().catch((error) => {
        api.state = 'refused';
        say(refusal(error.message));
    });

    start.addEventListener('click', async () => {
        if (api.state !== 'ready' && api.state !== 'done' && api.state !== 'stopped') return;
        const choice = api.choices.find((c) => c.format.id === format.value);
        const [width, height] = size.value.split('x').map(Number);
        flashes.textContent = '';
        flashes.className = '';
        link.replaceChildren();
        // The chosen encoder asked again at Start: a browser may take back what it offered.
        const { codec, ...encoding } = videoEncoding(choice.format, width, height);
        const encodable = await canEncodeVideo(codec, { width, height, frameRate: framesPerSecond, ...encoding }).catch(() => false);
        if (!encodable) {
            say(refusal(`its ${choice.format.videoName} encoder refuses ${width}x${height} at ${framesPerSecond} frames a second`));
            return;
        }
        let chosenScenes, files;
        try {
            chosenScenes = await scenes();
            files = await readAssetsPackage();
        } catch (error) {
            say(`No video: ${error.message}.`);
            return;
        }
        const control = { cancelled: false };
        api.control = control;
        api.state = 'making';
        start.disabled = true;
        close.disabled = true;
        size.disabled = true;
        format.disabled = true;
        cancel.hidden = false;
        progress.hidden = false;
        progress.value = 0;
        const began = performance.now();
        const recent = [];  // [time, frame] over the last seconds, for the rate now
        let shown = 0;
        say('Starting…');
        const onProgress = ({ frame, frames }) => {
            const now = performance.now();
            api.progress = { frame, frames, at: now };
            recent.push([now, frame]);
            while (recent.length > 2 && now - recent[0][0] > 10000) recent.shift();
            if (now - shown < 250 && frame < frames) return;
            shown = now;
            progress.value = frame / frames;
            const elapsed = (now - began) / 1000;
            const span = (now - recent[0][0]) / 1000;
            const rate = span > 0 ? (frame - recent[0][1]) / span : 0;
            // Until a few seconds have run, a rate is a guess: the scenes differ in cost.
            const left = elapsed < 3 || rate <= 0 ? 'estimating what is left' : `about ${minutes((frames - frame) / rate)} left at ${rate.toFixed(1)} frames/s`;
            say(`Frame ${frame} of ${frames} · ${minutes(elapsed)} elapsed · ${left}`);
        };
        const name = videoFileName(width, height, choice.format.extension);
        try {
            const result = await makeVideo({ width, height, choice, scenes: chosenScenes, track: files['/sfx/ambient.mp3'] ?? null, onProgress, control });
            api.result = result;
            if (result.stopped) {
                api.state = 'stopped';
                say(result.stopped === 'lost'
                    ? 'The browser dropped the video\'s picture (a GPU reset: a scene may take too long a frame): no file. Reload the page to try again.'
                    : 'Cancelled: no file.');
                return;
            }
            // The verdict first, then the file: a video that flashes is still offered, its seconds named.
            const { general, red } = result.flashing;
            if (!general.length && !red.length) {
                flashes.textContent = 'Flashes: it passes WCAG 2.3.1, no more than three general or red flashes in any second.';
            } else {
                const named = (kind, seconds) => seconds.length ? `${kind} flashes in second${seconds.length > 1 ? 's' : ''} ${seconds.join(', ')}` : null;
                flashes.textContent = `Flashes: it fails WCAG 2.3.1, ${[named('general', general), named('red', red)].filter(Boolean).join('; ')} ` +
                    '(more than three in a second over more than a quarter of a 10-degree field of view).';
                flashes.className = 'video-flashes-fail';
            }
            const address = URL.createObjectURL(result.blob);
            const download = element('a', { href: address, download: name, textContent: name, id: 'video-download' });
            link.replaceChildren(download, ` · ${megabytes(result.blob.size)}, ${result.frames} frames, made in ${minutes((performance.now() - began) / 1000)}`);
            api.state = 'done';
            api.file = { name, size: result.blob.size, url: address };
            say('Done: the video is downloading.');
            progress.value = 1;
            download.click();
        } catch (error) {
            api.state = 'stopped';
            say(`The video stopped: ${error.message}. No file.`);
        } finally {
            start.disabled = false;
            close.disabled = false;
            size.disabled = false;
            format.disabled = false;
            cancel.hidden = true;
            start.textContent = 'Start again';
        }
    });
    cancel.addEventListener('click', () => {
        if (!api.control) return;
        api.control.cancelled = true;
        api.control.stopNow?.();
        say('Cancelling…');
    });
    return api;
}
