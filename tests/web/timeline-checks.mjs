// Checks screenshots of one whole run in the browser against the demo's timeline. Each sample
// holds its time (seconds after the click), the count of animation frames before it was taken
// and the picture's brightness (picture.mjs). The demo draws one frame per animation frame, so
// the page's frame times give the fade's arithmetic: it steps once a frame, except on the frame
// a counted second ticks, from 25 counted seconds to the cut at 30. Node only, no packages.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

// Spans of the timeline in seconds, as in the desktop's end-to-end checks: a counted second
// lasts one frame longer than a second, and start-up may take up to a second off the first scene.
const firstSceneSpan = [28.5, 33.0];   // first picture to the cut: 30 counted seconds
const secondSceneSpan = [19.5, 22.5];  // cut to cover: 20 counted seconds
const coverSpan = [8.5, 10.5];         // cover to the end screen: 9 counted seconds
const fadeCountedSeconds = 5;          // the fade runs from 25 counted seconds to the cut at 30

const blackPeak = 3 / 255;      // no channel of any pixel above this: black
const whiteFloor = 250 / 255;   // no channel of any pixel below this: flat white
const largestGapSeconds = 0.6;  // between screenshots at an edge, which is placed to within half of it
const shownFramesLater = 4;     // a screenshot shows the last frame counted before it, or up to this many later
const sceneVariation = 0.25;    // how far the first scene's brightness strays from its steady median

export const failures = [];

export function check(what, passed, detail) {
    console.log(`${passed ? 'ok   ' : 'FAIL '} ${what}: ${detail}`);
    if (!passed) failures.push(what);
}

export const lit = (sample) => sample.peak > blackPeak;
const white = (sample) => sample.floor >= whiteFloor;
const warm = (sample) => sample.mean >= 0.05 && sample.channels[0] > sample.channels[2];
const cool = (sample) => sample.mean >= 0.05 && sample.channels[2] > sample.channels[0];
const within = (value, [low, high]) => value >= low && value <= high;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

// checkTimeline(samples, frame times in ms, 'pictures' | 'white', folder for stills)
export function checkTimeline(samples, frameTimes, scenes, work) {
    const run = samples.filter((sample) => !sample.ended);
    const endScreen = samples.find((sample) => sample.ended);

    // The phases: first picture, the cut, the cover, the end screen. The cut is the second
    // scene's look after the first scene's own: after the warm light in the hall (the scene
    // opens on blue shadow), or with white scenes after the fade.
    const secondSceneShows = scenes === 'pictures' ? cool : white;
    const firstSceneShows = scenes === 'pictures' ? warm : (sample) => !white(sample);
    const first = run.findIndex(lit);
    const firstSceneOwn = run.findIndex((sample, i) => i > first && firstSceneShows(sample));
    const cut = run.findIndex((sample, i) => i > firstSceneOwn && secondSceneShows(sample));
    const cover = run.findIndex((sample, i) => i > cut && !lit(sample));
    const at = (i) => (i >= 0 ? `${run[i].seconds.toFixed(1)} s` : 'never');
    const inOrder = first >= 0 && firstSceneOwn > 0 && cut > 0 && cover > 0 && endScreen;
    check('the phases in order', inOrder, `first picture ${at(first)}, cut ${at(cut)}, cover ${at(cover)}, ` +
        `end screen ${endScreen ? `${endScreen.seconds.toFixed(1)} s` : 'never'}`);
    if (!inOrder) return;

    // Each edge lies between the screenshot before it and the first one after it, placed midway.
    // The first picture is the exception: start-up holds the page, and no screenshot is taken
    // between the click and the first frame, so the first scene's length is a range.
    const edge = (i) => (run[i - 1].seconds + run[i].seconds) / 2;
    const endEdge = (run.at(-1).seconds + endScreen.seconds) / 2;
    const gaps = [cut, cover].map((i) => run[i].seconds - run[i - 1].seconds);
    gaps.push(endScreen.seconds - run.at(-1).seconds);
    check('screenshots close enough at the cut, the cover and the end', Math.max(...gaps) <= largestGapSeconds,
        `${gaps.map((gap) => gap.toFixed(2)).join(', ')} s apart, wanted ${largestGapSeconds} at most`);
    const wanted = (span) => `wanted ${span[0]}-${span[1]} s`;
    const firstScene = [edge(cut) - run[first].seconds, edge(cut) - (first > 0 ? run[first - 1].seconds : 0)];
    check("first scene's length", firstScene.every((length) => within(length, firstSceneSpan)),
        `${firstScene.map((length) => length.toFixed(2)).join('-')} s, ${wanted(firstSceneSpan)}`);
    for (const [what, length, span] of [
        ["second scene's length", edge(cover) - edge(cut), secondSceneSpan],
        ["cover's length to the end screen", endEdge - edge(cover), coverSpan],
    ]) check(what, within(length, span), `${length.toFixed(2)} s, ${wanted(span)}`);

    const secondScene = run.slice(cut, cover);
    const notSecond = secondScene.filter((sample) => !secondSceneShows(sample));
    check('the second scene holds until the cover', notSecond.length === 0,
        `${notSecond.length} of ${secondScene.length} screenshots not the second scene`);
    const covered = run.slice(cover);
    check('the cover is black over the whole page until the end', covered.every((sample) => !lit(sample)),
        `${covered.filter(lit).length} of ${covered.length} screenshots not black`);

    const between = (list, from, to) => list.filter((sample) => sample.seconds >= from && sample.seconds <= to);
    const steadyFirst = between(run, run[first].seconds + 15, run[first].seconds + 23);
    if (scenes === 'pictures') {
        const steadySecond = between(secondScene, run[cut].seconds + 2, run[cover].seconds - 2);
        const picture = (sample) => sample.peak >= 0.3 && sample.peak - sample.floor >= 0.05;
        check('the first scene: a warm picture',
            steadyFirst.length > 0 && steadyFirst.every((s) => warm(s) && picture(s)), describeSamples(steadyFirst));
        check('the second scene: a cool picture',
            steadySecond.length > 0 && steadySecond.every((s) => cool(s) && picture(s)), describeSamples(steadySecond));
    } else {
        const plainFirst = run.slice(first, firstSceneOwn);
        check('both scenes white', plainFirst.length > 0 && plainFirst.every(white) && secondScene.every(white),
            `${plainFirst.length} and ${secondScene.length} screenshots`);
    }

    checkFade(run, cut, frameTimes, scenes, median(steadyFirst.map((sample) => sample.mean)));

    const distance = (sample, seconds) => Math.abs(sample.seconds - seconds);
    const nearest = (seconds) => run.reduce((best, s) => (distance(s, seconds) < distance(best, seconds) ? s : best));
    const stills = {
        'first-scene': nearest(run[first].seconds + 12), 'before-cut': run[cut - 1],
        'second-scene': nearest(run[cut].seconds + 8), 'cover': nearest(run[cover].seconds + 3),
        'end-screen': endScreen,
    };
    for (const [name, sample] of Object.entries(stills)) writeFileSync(join(work, `${name}.png`), sample.png);
}

// The fade from the arithmetic. It begins on the tick to 25 counted seconds; up to the cut at 30
// come frames whose times add up to 5 s and the 5 frames that tick (their time does not count).
// Its n-th frame shows alpha n minus the ticks so far. A screenshot shows the frame drawn in the
// last animation frame counted before it, or one a little later; the cut lies between two
// screenshots. So each screenshot gets the range of alphas its frames can show.
// The frame of the cut itself draws the second scene before its first uniforms arrive, which
// makes a scene nearly black: a dark screenshot just before the cut may show that frame.
function checkFade(run, cut, frameTimes, scenes, reference) {
    const fadeStart = (cutFrame) => {
        let frame = cutFrame, frameMs = 0, frames = 0;
        while (frame > 0 && frameMs < fadeCountedSeconds * 1000) {
            frameMs += frameTimes[frame] - frameTimes[frame - 1];
            frame -= 1;
            frames += 1;
        }
        return { frame: cutFrame - frames - fadeCountedSeconds, perSecond: frames / fadeCountedSeconds };
    };
    const shown = (sample) => [sample.frames - 1, sample.frames - 1 + shownFramesLater];
    const alpha = (frame, start) => {
        const steps = Math.max(frame - start.frame, 0);
        return Math.min(steps - Math.floor(steps / (start.perSecond + 1)), 255);
    };
    const lastBefore = scenes === 'pictures' && run[cut - 1].mean < 0.05 ? cut - 2 : cut - 1;
    const earliest = fadeStart(shown(run[lastBefore])[0] + 1);
    const latest = fadeStart(shown(run[cut])[1]);
    const fading = run.slice(0, lastBefore + 1).filter((sample) => shown(sample)[1] >= earliest.frame);
    if (!fading.length) {
        check('screenshots of the fade', false, 'none in the 5 counted seconds before the cut');
        return;
    }
    const predicted = fading.map((sample) => ({
        sample,
        low: alpha(shown(sample)[0], latest),
        high: alpha(shown(sample)[1], earliest),
    }));
    const rate = `${earliest.perSecond.toFixed(1)} frames a second`;

    // Opaque black is exact whatever the scene: where the arithmetic says 255, the page is black.
    // Whether a screenshot must land there depends on the frame rate and the screenshots' spacing.
    const black = predicted.filter((p) => p.low === 255);
    check('black before the cut where the fade has reached 255', black.every((p) => !lit(p.sample)),
        `${black.filter((p) => !lit(p.sample)).length} of ${black.length} screenshot(s) black; ${rate} over the fade`);
    const blackSeconds = (fadeCountedSeconds * earliest.perSecond - 255) / earliest.perSecond;
    const largestGap = Math.max(...fading.map((sample, i) => (fading[i + 1] ?? run[cut]).seconds - sample.seconds));
    if (blackSeconds >= 2 * largestGap) {
        check('the fade reaches black before the cut', black.length > 0,
            `black for about ${blackSeconds.toFixed(2)} s at ${rate}, screenshots ${largestGap.toFixed(2)} s apart`);
    }

    if (scenes === 'white') {
        // A white scene shows the fade's alpha itself, evenly over the whole page.
        const shownAlpha = (sample) => Math.round(255 * (1 - sample.mean));
        const wrong = predicted.filter(({ sample, low, high }) =>
            shownAlpha(sample) < low - 2 || shownAlpha(sample) > high + 2 || sample.peak - sample.floor > 2 / 255);
        check('the fade steps once a frame, skipping tick frames, over the whole page', wrong.length === 0,
            `${fading.length} screenshots in the fade; ` + (wrong.map(({ sample, low, high }) =>
                `alpha ${shownAlpha(sample)} (spread ${(255 * (sample.peak - sample.floor)).toFixed(0)}) ` +
                `at ${sample.seconds.toFixed(2)} s, predicted ${low}-${high}`).join('; ') || 'each as predicted'));
    } else {
        // A picture dims by the fade's alpha, give or take what the scene itself does meanwhile.
        const { sample, low, high } = predicted.at(-1);
        const allowed = [(1 - high / 255) * reference * (1 - sceneVariation) - 0.005,
            (1 - low / 255) * reference * (1 + sceneVariation) + 0.005];
        check('the first scene dimmed as predicted just before the cut', within(sample.mean, allowed),
            `mean ${sample.mean.toFixed(3)} at alpha ${low}-${high}, ` +
            `wanted ${allowed.map((v) => v.toFixed(3)).join('-')} (steady ${reference.toFixed(3)}); ${rate}`);
    }
}

function describeSamples(samples) {
    if (!samples.length) return 'no screenshots';
    const means = samples.map((sample) => sample.mean);
    const channel = (i) => median(samples.map((sample) => sample.channels[i])).toFixed(3);
    return `${samples.length} screenshots, mean ${Math.min(...means).toFixed(3)}-${Math.max(...means).toFixed(3)}, ` +
        `red ${channel(0)}, blue ${channel(2)}`;
}
