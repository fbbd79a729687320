// Checks screenshots of one whole run in the browser against the demo's timeline. Each sample
// holds its time (seconds after the click), the animation frames counted before and after it
// was taken, and the picture's brightness (picture.mjs). The demo draws one frame per animation
// frame, so the page's own frame times, fed to the demo's clock and timeline exactly as the
// program steps them, say on which frame the fade steps, the cut, the cover and the end must
// come, whatever frame rate the software renderer reaches. Node only, no packages.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { check, median } from '../../tools/lib/checks.mjs';

const blackPeak = 3 / 255;     // no channel of any pixel above this: black
const whiteFloor = 250 / 255;  // no channel of any pixel below this: flat white
const sceneVariation = 0.25;   // how far the first scene's brightness strays from its steady median
const driftSeconds = 0.05;     // how far the page's frame times may drift from the demo's own over a scene
const startUpSteps = 50;       // start-up lengths tried, from none to a second

export const lit = (sample) => sample.peak > blackPeak;
const white = (sample) => sample.floor >= whiteFloor;
const warm = (sample) => sample.mean >= 0.05 && sample.channels[0] > sample.channels[2];
const cool = (sample) => sample.mean >= 0.05 && sample.channels[2] > sample.channels[0];
const range = (values) => [Math.min(...values), Math.max(...values)];
const overlap = ([low, high], [from, to], slack) => low <= to + slack && high >= from - slack;

// The frames a screenshot can show: from a little before the count taken before it (the page
// draws its frames a frame or two before they reach the screen) to the count taken after it.
const shown = (sample) => [sample.frames - 3, sample.framesAfter];

// The demo clock's step (32-bit floats, in the program's order) and the seconds it is fed on the
// frame drawn in animation frame i: raylib measures each frame as it ends, so the frame before.
const f32 = Math.fround;
function step(clock, seconds) {
    clock.fraction = f32(f32(seconds) + clock.fraction);
    if (clock.fraction >= 1) {
        clock.whole = f32(1 + clock.whole);
        clock.fraction = f32(clock.fraction - f32(1 + f32(seconds)));
    }
}
const frameSeconds = (frameTimes, i) => (frameTimes[i - 1] - frameTimes[i - 2]) / 1000;

// The first scene from the demo's first frame: that frame reports 0 s, the second the start-up.
// Returns the frame of the cut, the fraction carried over, and the fade's alpha on each frame.
function firstScene(frameTimes, firstFrame, startUp) {
    const clock = { whole: 0, fraction: 0 };
    const alpha = new Map();
    let fade = 0;
    for (let i = firstFrame; i < frameTimes.length; i++) {
        step(clock, i === firstFrame ? 0 : i === firstFrame + 1 ? startUp : frameSeconds(frameTimes, i));
        if (f32(clock.whole + clock.fraction) >= 30) return { cut: i, fraction: clock.fraction, alpha };
        if (clock.whole >= 25) {
            alpha.set(i, fade);
            if (fade < 255 && clock.fraction >= 0) fade += 1;
        }
    }
    return null;
}

// The second scene from the cut: the frames of the cover and of the end.
function secondScene(frameTimes, cut, fraction) {
    const clock = { whole: 0, fraction };
    let cover = null;
    for (let i = cut + 1; i < frameTimes.length; i++) {
        step(clock, frameSeconds(frameTimes, i));
        if (clock.whole >= 20 && cover === null) cover = i;
        if (clock.whole >= 29) return { cover, end: i };
    }
    return { cover, end: null };
}

// The test scene (probe.fs) in both places tells the scenes apart by the time it shows: a clean
// picture of it (no fade over it) belongs to the second scene once its time falls back. Each
// sample with such a picture (sample.probe, picture.mjs's readProbe) is labelled with its scene.
function labelProbeScenes(run) {
    let latest = -Infinity;
    let second = false;
    for (const sample of run) {
        if (!sample.probe || sample.probe.wrong !== 0 || !sample.probe.steady) continue;
        if (sample.probe.seconds < latest - 1) second = true;
        sample.scene = second ? 'second' : 'first';
        latest = sample.probe.seconds;
    }
}

// checkTimeline(samples, frame times in ms, frames counted before the click,
// 'pictures' | 'white' | 'probe', folder for stills)
export function checkTimeline(samples, frameTimes, framesBeforeClick, scenes, work) {
    const run = samples.filter((sample) => !sample.ended);
    const endScreen = samples.find((sample) => sample.ended);

    // The phases as the screenshots show them: the first picture, the cut, the cover, the end
    // screen. The cut is the second scene's look after the first scene's own: after the warm
    // light in the hall (the scene opens on blue shadow), with white scenes after the fade, or
    // the test scene's time falling back.
    if (scenes === 'probe') labelProbeScenes(run);
    const looks = {
        pictures: [warm, cool],
        white: [(sample) => !white(sample), white],
        probe: [(sample) => sample.scene === 'first', (sample) => sample.scene === 'second'],
    };
    const [firstSceneShows, secondSceneShows] = looks[scenes];
    const first = run.findIndex(lit);
    const firstSceneOwn = run.findIndex((sample, i) => i > first && firstSceneShows(sample));
    const cut = run.findIndex((sample, i) => i > firstSceneOwn && secondSceneShows(sample));
    const cover = run.findIndex((sample, i) => i > cut && !lit(sample));
    const at = (i) => (i >= 0 ? `${run[i].seconds.toFixed(1)} s` : 'never');
    const inOrder = first >= 0 && firstSceneOwn > 0 && cut > 0 && cover > 0 && endScreen;
    check('the phases in order', inOrder, `first picture ${at(first)}, cut ${at(cut)}, cover ${at(cover)}, ` +
        `end screen ${endScreen ? `${endScreen.seconds.toFixed(1)} s` : 'never'} after the click`);
    if (!inOrder) return;

    const secondScenePictures = run.slice(cut, cover);
    const notSecond = secondScenePictures.filter((sample) => !secondSceneShows(sample));
    check('the second scene holds until the cover', notSecond.length === 0,
        `${notSecond.length} of ${secondScenePictures.length} screenshots not the second scene`);
    const covered = run.slice(cover);
    check('the cover is black over the whole page until the end', covered.every((sample) => !lit(sample)),
        `${covered.filter(lit).length} of ${covered.length} screenshots not black`);

    const between = (list, from, to) => list.filter((sample) => sample.seconds >= from && sample.seconds <= to);
    const steadyFirst = between(run, run[first].seconds + 15, run[first].seconds + 23);
    if (scenes === 'pictures') {
        const steadySecond = between(secondScenePictures, run[cut].seconds + 2, run[cover].seconds - 2);
        const picture = (sample) => sample.peak >= 0.3 && sample.peak - sample.floor >= 0.05;
        check('the first scene: a warm picture',
            steadyFirst.length > 0 && steadyFirst.every((s) => warm(s) && picture(s)), describeSamples(steadyFirst));
        check('the second scene: a cool picture',
            steadySecond.length > 0 && steadySecond.every((s) => cool(s) && picture(s)), describeSamples(steadySecond));
    } else if (scenes === 'probe') {
        const steadySecond = between(secondScenePictures, run[cut].seconds + 2, run[cover].seconds - 2);
        check('the first scene: the test scene', steadyFirst.length > 0 && steadyFirst.every(firstSceneShows),
            `${steadyFirst.filter(firstSceneShows).length} of ${steadyFirst.length} screenshots`);
        check('the second scene: the test scene', steadySecond.length > 0 && steadySecond.every(secondSceneShows),
            `${steadySecond.filter(secondSceneShows).length} of ${steadySecond.length} screenshots`);
    } else {
        const plainFirst = run.slice(first, firstSceneOwn);
        check('both scenes white', plainFirst.length > 0 && plainFirst.every(white) && secondScenePictures.every(white),
            `${plainFirst.length} and ${secondScenePictures.length} screenshots`);
    }

    const distance = (sample, seconds) => Math.abs(sample.seconds - seconds);
    const nearest = (seconds) => run.reduce((best, s) => (distance(s, seconds) < distance(best, seconds) ? s : best));
    const stills = {
        'first-scene': nearest(run[first].seconds + 12), 'before-cut': run[cut - 1],
        'second-scene': nearest(run[cut].seconds + 8), 'cover': nearest(run[cover].seconds + 3),
        'end-screen': endScreen,
    };
    for (const [name, sample] of Object.entries(stills)) writeFileSync(join(work, `${name}.png`), sample.png);

    checkFrames(run, endScreen, { first, cut, cover }, frameTimes, framesBeforeClick, scenes,
        median(steadyFirst.map((sample) => sample.mean)));
}

// The timeline in frames. The frame of the cut lies after the frames the screenshot before it can
// show and no later than the one after it shows; the same for the cover and the end. The frame of
// the cut itself draws the second scene before its first uniforms arrive, which makes a scene
// nearly black: a dark screenshot just before the cut shows either that frame or the fade at
// black. Start-up is not seen (it holds the page), so every first frame between the click and the
// first picture is tried with start-ups from none to a second: those that put the cut where it
// was seen (and the fade at black where that is what a dark screenshot shows) predict the rest.
// A prediction is checked only as finely as the screenshots place its edge: a fault of one
// counted second must not fit both.
function checkFrames(run, endScreen, phases, frameTimes, framesBeforeClick, scenes, reference) {
    const dark = scenes === 'pictures' && run[phases.cut - 1].mean < 0.05 ? run[phases.cut - 1] : null;
    const lastBefore = dark ? phases.cut - 2 : phases.cut - 1;
    const cutHypotheses = dark
        ? [{ seen: [shown(run[lastBefore])[0] + 1, shown(dark)[1]] },
            { seen: [shown(dark)[0] + 1, shown(run[phases.cut])[1]], black: shown(dark) }]
        : [{ seen: [shown(run[lastBefore])[0] + 1, shown(run[phases.cut])[1]] }];
    const seen = {
        cut: [shown(run[lastBefore])[0] + 1, shown(run[phases.cut])[1]],
        cover: [shown(run[phases.cover - 1])[0] + 1, shown(run[phases.cover])[1]],
        end: [run.at(-1).framesAfter - 2, endScreen.framesAfter],
    };
    const seconds = (frame) =>  // since the click
        (frameTimes[Math.min(frame, frameTimes.length - 1)] - frameTimes[framesBeforeClick - 1]) / 1000;
    const perSecond = (from, to) => (to - from) / (seconds(to) - seconds(from));
    const slack = (from, to) => Math.ceil(driftSeconds * perSecond(from, to)) + 1;
    const frames = ([from, to]) => `${from}-${to} (${seconds(from).toFixed(2)}-${seconds(to).toFixed(2)} s)`;

    const firstFrames = [framesBeforeClick, shown(run[phases.first])[1]];
    const startUpLimit = Math.min(1, seconds(firstFrames[1] + 1));
    const tried = [];
    for (let firstFrame = firstFrames[0]; firstFrame <= firstFrames[1]; firstFrame++) {
        for (let k = 0; k <= startUpSteps; k++) {
            const scene = firstScene(frameTimes, firstFrame, (startUpLimit * k) / startUpSteps);
            if (scene) tried.push(scene);
        }
    }
    const cutSlack = 2;  // start-ups tried are a fiftieth of a second apart
    const opaque = (scene, [from, to]) => {
        for (let frame = from; frame <= to; frame++) if (scene.alpha.get(frame) !== 255) return false;
        return true;
    };
    const fitting = tried.filter((scene) => cutHypotheses.some((hypothesis) =>
        overlap([scene.cut, scene.cut], hypothesis.seen, cutSlack)
        && (!hypothesis.black || opaque(scene, hypothesis.black))));
    check('the cut after 30 counted seconds', fitting.length > 0,
        `seen on frame ${frames(seen.cut)}; the clock puts it on ${frames(range(tried.map((s) => s.cut)))}`);
    if (!fitting.length) return;
    const fittingFade = checkFade(run.slice(0, lastBefore + 1), run[phases.cut], fitting, scenes, reference, perSecond);
    if (!fittingFade.length) return;

    const after = fittingFade.map((scene) => secondScene(frameTimes, scene.cut, scene.fraction));
    for (const [what, name, threshold] of [['the cover', 'cover', 20], ['the end', 'end', 29]]) {
        // A start-up that puts it after the last frame recorded cannot be the one that ran.
        const reached = after.map((scene) => scene[name]).filter((frame) => frame !== null);
        const predicted = reached.length ? range(reached) : null;
        const edgeSlack = slack(seen.cut[0], seen[name][1]);
        const counted = Math.round(perSecond(seen[name][0] - 60, seen[name][1])) + 1;  // frames a counted second
        const fits = (shift) => predicted !== null &&
            overlap([predicted[0] + shift, predicted[1] + shift], seen[name], edgeSlack);
        const secondOffFits = fits(counted) || fits(-counted);
        check(`${what} after ${threshold} counted seconds of the second scene`, fits(0) && !secondOffFits,
            `seen on frame ${frames(seen[name])}; the clock puts it ` +
            `${predicted ? `on ${frames(predicted)}` : 'after the last frame recorded'}, ` +
            `and a counted second (${counted} frames) off would ${secondOffFits ? 'fit too' : 'not'}`);
    }
}

// The fade: each screenshot before the cut can show the alphas of its frames in any start-up
// that fits. Opaque black is exact whatever the scene. A white scene shows the alpha itself, so
// one start-up must fit every screenshot of its fade: a step a frame, none on tick frames.
// Returns the start-ups that fit the fade as well as the cut.
function checkFade(beforeCut, cutSample, fitting, scenes, reference, perSecond) {
    // Folded, not spread: on a slow run many start-ups fit, and their frames overflow the stack
    // as arguments.
    const fadeFrom = fitting.reduce((first, scene) =>
        [...scene.alpha.keys()].reduce((a, b) => Math.min(a, b), first), Infinity);
    const fading = beforeCut.filter((sample) => shown(sample)[1] >= fadeFrom);
    if (!fading.length) {
        check('screenshots of the fade', false, 'none in the 5 counted seconds before the cut');
        return [];
    }
    const alphas = (scenes, sample) => {
        const [from, to] = shown(sample);
        const values = [];
        for (const scene of scenes) {
            for (let frame = from; frame <= to; frame++) values.push(scene.alpha.get(frame) ?? 0);
        }
        return range(values);
    };
    const predicted = fading.map((sample) => {
        const [low, high] = alphas(fitting, sample);
        return { sample, low, high };
    });
    const rate = `${perSecond(fadeFrom, Math.max(...fitting.map((scene) => scene.cut))).toFixed(1)} frames a second`;

    const black = predicted.filter((p) => p.low === 255);
    check('black before the cut where the fade has reached 255', black.every((p) => !lit(p.sample)),
        `${black.filter((p) => !lit(p.sample)).length} of ${black.length} screenshot(s) black; ${rate} over the fade`);
    // Whether a screenshot must land in the black depends on how long it lasts and their spacing.
    const opaque = fitting.map((scene) => [...scene.alpha].filter(([, alpha]) => alpha === 255).length);
    const blackSeconds = Math.min(...opaque) / perSecond(fadeFrom, Math.max(...fitting.map((scene) => scene.cut)));
    const largestGap = Math.max(...fading.map((sample, i) => (fading[i + 1] ?? cutSample).seconds - sample.seconds));
    if (blackSeconds >= 2 * largestGap) {
        check('the fade reaches black before the cut', black.length > 0,
            `black for about ${blackSeconds.toFixed(2)} s at ${rate}, screenshots ${largestGap.toFixed(2)} s apart`);
    }

    if (scenes === 'white') {
        const shownAlpha = (sample) => Math.round(255 * (1 - sample.mean));
        const uneven = fading.filter((sample) => sample.peak - sample.floor > 2 / 255);
        check('the fade even over the whole page', uneven.length === 0,
            `${uneven.length} of ${fading.length} screenshots uneven`);
        const agrees = (scene, sample) => {
            const [low, high] = alphas([scene], sample);
            return shownAlpha(sample) >= low - 2 && shownAlpha(sample) <= high + 2;
        };
        const fits = fitting.filter((scene) => fading.every((sample) => agrees(scene, sample)));
        check('the fade: a step a frame, as the clock says', fits.length > 0,
            `${fits.length} of ${fitting.length} start-ups fit all ${fading.length} screenshots of the fade; ` +
            predicted.map(({ sample, low, high }) => `${shownAlpha(sample)} in ${low}-${high}`).join(', '));
        return fits;
    } else {
        // A picture dims by the fade's alpha, give or take what the scene itself does meanwhile.
        const { sample, low, high } = predicted.at(-1);
        const allowed = [(1 - high / 255) * reference * (1 - sceneVariation) - 0.005,
            (1 - low / 255) * reference * (1 + sceneVariation) + 0.005];
        check('the first scene dimmed as predicted just before the cut',
            sample.mean >= allowed[0] && sample.mean <= allowed[1],
            `mean ${sample.mean.toFixed(3)} at alpha ${low}-${high}, wanted ` +
            `${allowed.map((v) => v.toFixed(3)).join('-')} (steady ${reference.toFixed(3)}); ${rate}`);
        return fitting;
    }
}

function describeSamples(samples) {
    if (!samples.length) return 'no screenshots';
    const means = samples.map((sample) => sample.mean);
    const channel = (i) => median(samples.map((sample) => sample.channels[i])).toFixed(3);
    return `${samples.length} screenshots, mean ${Math.min(...means).toFixed(3)}-${Math.max(...means).toFixed(3)}, ` +
        `red ${channel(0)}, blue ${channel(2)}`;
}
