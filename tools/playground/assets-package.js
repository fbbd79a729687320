// The assets package the pages load: assets.js (emscripten's loader, which names each file's place)
// and assets.data, fetched together and checked whole; and its files by name. Shared by the
// playground's picture, which hands the package to its program, and the video panel, which reads
// the score and the packaged scenes out of it. Plain browser JavaScript, bundled by esbuild.

export async function fetchAssetsPackage() {
    const [script, data] = await Promise.all([fetch('assets.js'), fetch('assets.data')]);
    if (!script.ok || !data.ok) throw new Error('the assets package did not load');
    const [text, bytes] = [await script.text(), await data.arrayBuffer()];
    const size = /"remote_package_size":\s*(\d+)/.exec(text);
    if (!size || Number(size[1]) !== bytes.byteLength) throw new Error('assets.data is not whole');
    return { script: text, bytes };
}

// Each file of a fetched package by its name: { '/beam2.fs': bytes, ... }.
export function assetFiles({ script, bytes }) {
    const found = /loadPackage\((\{.*\})\);/.exec(script);
    if (!found) throw new Error('assets.js names no files');
    const whole = new Uint8Array(bytes);
    const files = {};
    for (const file of JSON.parse(found[1]).files) {
        if (file.end > whole.length) throw new Error('assets.data is not whole');
        files[file.filename] = whole.subarray(file.start, file.end);
    }
    return files;
}
