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

const blackPeak = 3 / 255;   // no channel of any pixel above this: black
const whiteFloor = 250 / 255;  // no channel of any pixel below this: flat white
const largestGapSeconds = 0.6;  // between screenshots: each edge is placed to within half of it
const shownFramesLater = 4;     // a screenshot shows the last frame counted before it, or up to this many later
const sceneVariation = 0.25;    // how far a scene's brightness strays from its steady median

export const failures = [];

export function check(what, passed, detail) {
    console.log(`${passed ? 'ok   ' : 'FAIL '} ${what}: ${detail}`);
    if (!passed) failures.push(what);
}

const within = (value, [low, high]) => value >= low && value <= high;
const lit = (sample) => sample.peak > blackPeak;
const white = (sample) => sample.floor >= whiteFloor;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const span = ([low, high]) => `${low}-${high} s`;

// checkTimeline(samples, frame times in ms, 'pictures' | 'white', folder for stills)
export function checkTimeline(samples, frameTimes, scenes, work) {
    const run = samples.filter((sample) => !sample.ended);
    const endScreen = samples.find((sample) => sample.ended);
    // The phases: first picture, the cut (the second scene appears), the cover, the end screen.
    // The cut is the second scene's look after the first scene's own: the warm light in the hall
    // (it opens on blue shadow), or with white scenes the fade.
    const warm = (sample) => sample.mean >= 0.05 && sample.channels[0] > sample.channels[2];
    const cool = (sample) => sample.mean >= 0.05 && sample.channels[2] > sample.channels[0];
    const secondSceneShows = scenes === 'pictures' ? cool : white;
    const first = run.findIndex(lit);
    const firstSceneOwn = run.findIndex((sample, i) => i > first && (scenes === 'pictures' ? warm(sample) : !white(sample)));
    const cut = run.findIndex((sample, i) => i > firstSceneOwn && secondSceneShows(sample));
    const cover = run.findIndex((sample, i) => i > cut && !lit(sample));
    const inOrder = first >= 0 && firstSceneOwn > 0 && cut > 0 && cover > 0 && endScreen;
    check('the phases in order', inOrder,
        `first picture ${at(first)}, cut ${at(cut)}, cover ${at(cover)}, end screen ${endScreen?.seconds.toFixed(1)} s`);
    if (!inOrder) return;

    // Each edge lies between the screenshot before it (or the click) and the first one after it.
    const before = (i) => (i > 0 ? run[i - 1].seconds : 0);
    const edge = (i) => (before(i) + run[i].seconds) / 2;
    const endEdge = (run.at(-1).seconds + endScreen.seconds) / 2;
    const gap = (i) => run[i].seconds - before(i);
    const edgeGaps = [gap(first), gap(cut), gap(cover), endScreen.seconds - run.at(-1).seconds];
    check('screenshots close enough at each edge', Math.max(...edgeGaps) <= largestGapSeconds,
        `${run.length} screenshots, ${edgeGaps.map((g) => g.toFixed(2)).join(', ')} s apart at the edges, wanted ${largestGapSeconds} at most`);
    check("first scene's length", within(edge(cut) - edge(first), firstSceneSpan),
        `${(edge(cut) - edge(first)).toFixed(2)} s, wanted ${span(firstSceneSpan)}`);
    check("second scene's length", within(edge(cover) - edge(cut), secondSceneSpan),
        `${(edge(cover) - edge(cut)).toFixed(2)} s, wanted ${span(secondSceneSpan)}`);
    check("cover's length to the end screen", within(endEdge - edge(cover), coverSpan),
        `${(endEdge - edge(cover)).toFixed(2)} s, wanted ${span(coverSpan)}`);

    const secondScene = run.slice(cut, cover);
    check('the second scene holds until the cover', secondScene.every(secondSceneShows),
        `${secondScene.filter((sample) => !secondSceneShows(sample)).length} of ${secondScene.length} screenshots not the second scene`);
    const covered = run.slice(cover);
    check('the cover is black over the whole page until the end', covered.every((sample) => !lit(sample)),
        `${covered.filter(lit).length} of ${covered.length} screenshots not black`);

    const steadyFirst = run.filter((s) => s.seconds >= run[first].seconds + 15 && s.seconds <= run[first].seconds + 23);
    const steadySecond = secondScene.filter((s) => s.seconds >= run[cut].seconds + 2 && s.seconds <= run[cover].seconds - 2);
    if (scenes === 'pictures') {
        const picture = (sample) => sample.peak >= 0.3 && sample.peak - sample.floor >= 0.05;
        check('the first scene: a warm picture', steadyFirst.length > 0 && steadyFirst.every((s) => warm(s) && picture(s)),
            describeSamples(steadyFirst));
        check('the second scene: a cool picture', steadySecond.length > 0 && steadySecond.every((s) => cool(s) && picture(s)),
            describeSamples(steadySecond));
    } else {
        const plainFirst = run.slice(first, firstSceneOwn);
        check('both scenes white', plainFirst.length > 0 && plainFirst.every(white) && secondScene.every(white),
            `${plainFirst.length} and ${secondScene.length} screenshots`);
    }

    checkFade(run, cut, frameTimes, scenes, median(steadyFirst.map((s) => s.mean)));

    const nearest = (seconds) => run.reduce((best, s) => (Math.abs(s.seconds - seconds) < Math.abs(best.seconds - seconds) ? s : best));
    const stills = {
        'first-scene': nearest(run[first].seconds + 12), 'before-cut': run[cut - 1], 'second-scene': nearest(run[cut].seconds + 8),
        'cover': nearest(run[cover].seconds + 3), 'end-screen': endScreen,
    };
    for (const [name, sample] of Object.entries(stills)) writeFileSync(join(work, `${name}.png`), sample.png);

    function at(i) {
        return i >= 0 ? `${run[i].seconds.toFixed(1)} s` : 'never';
    }
}

// The fade from the arithmetic. It begins on the tick to 25 counted seconds; up to the cut at 30
// come frames whose times add up to 5 s and the 5 frames that tick (their time does not count).
// Its n-th frame shows alpha n minus the ticks so far. A screenshot shows the frame drawn in the
// last animation frame counted before it, or one a little later; the cut lies between two
// screenshots. So each screenshot gets the range of alphas its frames can show.
// The frame of the cut itself draws the second scene before its first uniforms arrive, which
// makes a scene nearly black: a dark screenshot just before the cut may show that frame.
function checkFade(run, cut, frameTimes, scenes, reference) {
    const mayShowCutFrame = scenes === 'pictures' && run[cut - 1].mean < 0.05;
    const lastBefore = mayShowCutFrame ? cut - 2 : cut - 1;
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
    const earliest = fadeStart(shown(run[lastBefore])[0] + 1);
    const latest = fadeStart(shown(run[cut])[1]);
    const alpha = (frame, start) => {
        const steps = Math.max(frame - start.frame, 0);
        return Math.min(steps - Math.floor(steps / (start.perSecond + 1)), 255);
    };
    const fading = run.slice(0, lastBefore + 1).filter((sample) => shown(sample)[1] >= earliest.frame);
    const predictions = fading.map((sample) => ({
        sample,
        low: alpha(shown(sample)[0], latest),
        high: alpha(shown(sample)[1], earliest),
    }));
    if (!predictions.length) {
        check('screenshots of the fade', false, 'none taken in the 5 counted seconds before the cut');
        return;
    }
    const rate = `${earliest.perSecond.toFixed(1)} frames a second over the fade`;
    const largestGap = Math.max(...fading.slice(1).map((s, i) => s.seconds - fading[i].seconds), run[cut].seconds - fading.at(-1).seconds);

    // Opaque black is exact whatever the scene: where the arithmetic says 255, the screen is black.
    const black = predictions.filter((p) => p.low === 255);
    const blackSeconds = black.length ? run[cut].seconds - black[0].sample.seconds : 0;
    check('black before the cut where the fade has reached 255', black.every((p) => !lit(p.sample)),
        `${black.length} screenshot(s) at alpha 255, ${black.filter((p) => !lit(p.sample)).length} black; ${rate}`);
    const blackExpected = (fadeCountedSeconds * earliest.perSecond - 255) / earliest.perSecond;
    if (blackExpected >= 2 * largestGap)
        check('the fade reaches black before the cut', black.length > 0,
            `black for about ${blackExpected.toFixed(2)} s at ${rate}; screenshots in it from ${blackSeconds.toFixed(2)} s before the cut`);

    // A white scene shows the fade's alpha directly, and evenly over the whole page.
    if (scenes === 'white') {
        const wrong = predictions.filter(({ sample, low, high }) => {
            const shownAlpha = Math.round(255 * (1 - sample.mean));
            return shownAlpha < low - 2 || shownAlpha > high + 2 || sample.peak - sample.floor > 2 / 255;
        });
        check('the fade steps once a frame, skipping tick frames, over the whole page', fading.length > 0 && wrong.length === 0,
            `${fading.length} screenshots in the fade; ${wrong.map(({ sample, low, high }) =>
                `alpha ${Math.round(255 * (1 - sample.mean))} (spread ${(255 * (sample.peak - sample.floor)).toFixed(0)}) ` +
                `at ${sample.seconds.toFixed(2)} s, predicted ${low}-${high}`).join('; ') || 'each as predicted'}`);
    } else {
        const last = predictions.at(-1);
        const [dimmest, brightest] = [1 - last.high / 255, 1 - last.low / 255].map((level) => level * reference);
        const allowed = [dimmest * (1 - sceneVariation) - 0.005, brightest * (1 + sceneVariation) + 0.005];
        check('the first scene dimmed as predicted just before the cut', within(last.sample.mean, allowed),
            `mean ${last.sample.mean.toFixed(3)} at alpha ${last.low}-${last.high}, wanted ${allowed.map((v) => v.toFixed(3)).join('-')} ` +
            `(steady ${reference.toFixed(3)}); ${rate}`);
    }
}

function describeSamples(samples) {
    if (!samples.length) return 'no screenshots';
    const means = samples.map((s) => s.mean);
    const reds = samples.map((s) => s.channels[0]);
    const blues = samples.map((s) => s.channels[2]);
    return `${samples.length} screenshots, mean ${Math.min(...means).toFixed(3)}-${Math.max(...means).toFixed(3)}, ` +
        `red ${median(reds).toFixed(3)}, blue ${median(blues).toFixed(3)}`;
}
