// The playground's history of the author's scenes: every version of both that differs from the
// last one kept, in the browser's IndexedDB, each with its time, why it was kept and the first
// line that changed; bounded by size, the oldest dropped first. A browser that refuses IndexedDB
// (some private windows) keeps the history for the visit only, and the page says so.
// Bundled into the editor by esbuild (editor.js).

export const historyLimitBytes = 16 * 1024 * 1024;
const databaseName = 'morvask-playground';
const storeName = 'versions';

const request = (asked) => new Promise((resolve, reject) => {
    asked.onsuccess = () => resolve(asked.result);
    asked.onerror = () => reject(asked.error);
});
const finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
});

function openDatabase() {
    const opening = indexedDB.open(databaseName, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(storeName, { keyPath: 'id', autoIncrement: true });
    return request(opening);
}

// What changed from one version to the next: the first scene and line that differ, as
// "beam2.fs line 7: colour = vec4(1.0);" (the line cut to 60 characters).
export function firstChange(before, after) {
    for (const name of Object.keys(after)) {
        if (before && before[name] === after[name]) continue;
        const old = (before?.[name] ?? '').split('\n');
        const now = after[name].split('\n');
        let line = 0;
        while (line < now.length && line < old.length && now[line] === old[line]) line++;
        if (line >= now.length) return `${name} line ${now.length}: lines removed after it`;
        const text = now[line].trim();
        return `${name} line ${line + 1}: ${text.length > 60 ? `${text.slice(0, 59)}…` : text || '(blank)'}`;
    }
    return 'no change';
}

const sizeOf = (scenes) => Object.values(scenes).reduce((sum, text) => sum + text.length * 2, 0);

// openHistory(): { keep(scenes, why), versions(), version(id), stored }: keep resolves once the
// version is written (or at once when it is the same as the last one kept), to the version or null.
export async function openHistory() {
    let database = null;
    let versions = [];
    try {
        database = await openDatabase();
        versions = await request(database.transaction(storeName).objectStore(storeName).getAll());
    } catch {
        database = null;
    }
    let queue = Promise.resolve();
    async function keepNow(scenes, why) {
        const last = versions.at(-1);
        if (last && Object.keys(scenes).every((name) => last.scenes[name] === scenes[name])) return null;
        const version = { time: Date.now(), why, scenes: { ...scenes }, change: firstChange(last?.scenes, scenes),
            bytes: sizeOf(scenes) };
        // The oldest go first, down to the limit; the newest is always kept.
        const dropped = [];
        let total = versions.reduce((sum, kept) => sum + kept.bytes, version.bytes);
        while (versions.length && total > historyLimitBytes) {
            const oldest = versions.shift();
            total -= oldest.bytes;
            dropped.push(oldest.id);
        }
        if (database) {
            try {
                const transaction = database.transaction(storeName, 'readwrite');
                const store = transaction.objectStore(storeName);
                for (const id of dropped) store.delete(id);
                const added = store.add(version);
                await finished(transaction);
                version.id = added.result;
            } catch {
                database = null;
            }
        }
        if (version.id === undefined) version.id = (last?.id ?? 0) + 1;
        versions.push(version);
        return version;
    }
    return {
        // Versions are kept in the order asked for.
        keep(scenes, why) {
            const kept = queue.then(() => keepNow(scenes, why));
            queue = kept.catch(() => null);
            return kept;
        },
        versions: () => versions.slice(),
        version: (id) => versions.find((version) => version.id === id) ?? null,
        get stored() {
            return database !== null;
        },
        bytes: () => versions.reduce((sum, kept) => sum + kept.bytes, 0),
    };
}
