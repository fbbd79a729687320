// The web build's site with a test scene in place of both scenes (probe.fs): the page and the
// program as built, and an assets package of the same format holding the probe and the real
// track, written with the site's own package script, only its file list changed. Node only.
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const metadataCall = /loadPackage\((\{.*\})\);/;

// makeProbeSite(site folder, folder to write it in): returns that folder.
export function makeProbeSite(siteFolder, folder) {
    mkdirSync(folder, { recursive: true });
    for (const name of ['index.html', 'index.js', 'index.wasm']) copyFileSync(join(siteFolder, name), join(folder, name));
    const script = readFileSync(join(siteFolder, 'assets.js'), 'utf8');
    const data = readFileSync(join(siteFolder, 'assets.data'));
    const found = metadataCall.exec(script);
    if (!found) throw new Error(`no package file list in ${join(siteFolder, 'assets.js')}`);
    const metadata = JSON.parse(found[1]);
    const track = metadata.files.find((file) => file.filename === '/sfx/ambient.mp3');
    const probe = readFileSync(new URL('probe.fs', import.meta.url));
    const contents = [['/beam2.fs', probe], ['/beam3.fs', probe],
        ['/sfx/ambient.mp3', data.subarray(track.start, track.end)]];
    let start = 0;
    const files = contents.map(([filename, bytes]) => {
        const entry = { filename, start, end: start + bytes.length };
        start = entry.end;
        return filename.endsWith('.mp3') ? { ...entry, audio: 1 } : entry;
    });
    const probeMetadata = { ...metadata, files, remote_package_size: start };
    writeFileSync(join(folder, 'assets.js'), script.replace(metadataCall, () => `loadPackage(${JSON.stringify(probeMetadata)});`));
    writeFileSync(join(folder, 'assets.data'), Buffer.concat(contents.map(([, bytes]) => bytes)));
    return folder;
}
