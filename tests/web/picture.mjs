// What a screenshot shows, in numbers: a PNG from the browser decoded (8-bit RGB or RGBA, not
// interlaced, as Chromium writes them) and reduced to its brightness and a coarse thumbnail.
// Node only, no packages.
import { inflateSync } from 'node:zlib';

function paeth(left, up, upLeft) {
    const estimate = left + up - upLeft;
    const toLeft = Math.abs(estimate - left);
    const toUp = Math.abs(estimate - up);
    const toUpLeft = Math.abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// decodePng(buffer): { width, height, rgb } with rgb holding three bytes a pixel.
export function decodePng(png) {
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const compressed = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString('latin1', offset + 4, offset + 8);
        const data = png.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            const [bitDepth, colourType, , , interlace] = data.subarray(8, 13);
            if (bitDepth !== 8 || (colourType !== 2 && colourType !== 6) || interlace !== 0)
                throw new Error(`unexpected PNG: depth ${bitDepth}, colour type ${colourType}, interlace ${interlace}`);
            channels = colourType === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            compressed.push(data);
        }
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            pixels[y * stride + x] = (line[x] + predicted) & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; i++) pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
    return { width, height, rgb };
}

// describe(picture): brightness in 0 to 1: mean luminance, brightest and darkest channel value,
// the mean of each channel, and a 16x9 thumbnail of luminance for telling pictures apart.
export function describe({ width, height, rgb }) {
    let sum = 0, peak = 0, floor = 255;
    const channelSums = [0, 0, 0];
    const thumb = new Array(16 * 9).fill(0);
    const cellCounts = new Array(16 * 9).fill(0);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const i = (y * width + x) * 3;
            const [r, g, b] = [rgb[i], rgb[i + 1], rgb[i + 2]];
            const luma = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
            sum += luma;
            peak = Math.max(peak, r, g, b);
            floor = Math.min(floor, r, g, b);
            channelSums[0] += r;
            channelSums[1] += g;
            channelSums[2] += b;
            const cell = Math.floor((y * 9) / height) * 16 + Math.floor((x * 16) / width);
            thumb[cell] += luma;
            cellCounts[cell] += 1;
        }
    }
    const count = width * height;
    return {
        mean: sum / count,
        peak: peak / 255,
        floor: floor / 255,
        channels: channelSums.map((channel) => channel / count / 255),
        thumb: thumb.map((cell, i) => cell / Math.max(cellCounts[i], 1)),
    };
}

// thumbDistance(a, b): root mean square difference of two descriptions' thumbnails.
export function thumbDistance(a, b) {
    const squares = a.thumb.reduce((total, cell, i) => total + (cell - b.thumb[i]) ** 2, 0);
    return Math.sqrt(squares / a.thumb.length);
}

// readProbe(picture): a screenshot of the test scene (probe.fs) checked pixel by pixel against
// its own size, which must be the scene's iResolution: { wrong, example, seconds, steady }, with
// the count of pixels whose place or parity is not what that size gives, the first of them, and
// the scene time the top eighth shows (steady when all of it shows the same).
export function readProbe({ width, height, rgb }) {
    let wrong = 0;
    let example = null;
    const times = new Map();
    for (let row = 0; row < height; row++) {
        const y = height - 1 - row;  // the scene's y, from the bottom
        const placeY = (y + 0.5) / height;
        const nearEdge = Math.abs(placeY - 0.875) < 1 / height;
        for (let x = 0; x < width; x++) {
            const i = (row * width + x) * 3;
            const [r, g, b] = [rgb[i], rgb[i + 1], rgb[i + 2]];
            let right = Math.abs(r - ((x + 0.5) / width) * 255) <= 1.5;
            if (placeY < 0.875 && !nearEdge) {
                right = right && Math.abs(g - placeY * 255) <= 1.5 && b === ((x + y) % 2 ? 255 : 0);
            } else if (!nearEdge) {
                const seconds = g + b / 255;
                times.set(seconds, (times.get(seconds) ?? 0) + 1);
            }
            if (!right) {
                wrong++;
                example ??= `pixel ${x},${row} is ${r},${g},${b}`;
            }
        }
    }
    const [seconds] = [...times].reduce((most, entry) => (entry[1] > most[1] ? entry : most), [NaN, 0]);
    return { wrong, example, seconds, steady: times.size === 1 };
}
