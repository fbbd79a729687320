// Writes the notices of the npm packages bundled into the playground's editor and the video panel: each package the
// lock file installs for the page (not the build's tools), its version, licence and LICENSE file.
// Node only. Usage: node notices.mjs <notices file>
import { readFileSync, writeFileSync } from 'node:fs';

const here = new URL('.', import.meta.url);
const lock = JSON.parse(readFileSync(new URL('package-lock.json', here), 'utf8'));
const sections = ['Third-party notices for the Morvask scene playground\n\n' +
    'playground-editor.js and video-panel.js contain these npm packages, bundled unmodified by esbuild:\n'];
for (const [folder, entry] of Object.entries(lock.packages)) {
    if (!folder || entry.dev) continue;
    const name = folder.replace(/^node_modules\//, '');
    const licence = readFileSync(new URL(`${folder}/LICENSE`, here), 'utf8').trim();
    sections.push(`${name} ${entry.version} (${entry.license})\n\n${licence}\n`);
}
writeFileSync(process.argv[2], sections.join('\n----\n\n'));
