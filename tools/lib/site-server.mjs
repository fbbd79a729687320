// A static web server for the site tools/build-web.sh writes, on the loopback address at a port
// the system picks, as any plain host would serve it. Files listed as left out answer 404, as if
// they had not been uploaded; files listed as cut short are served in half, as an upload broken
// off. Node only, no packages.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
};

// serveSite(folder, leftOut, cutShort): resolves to { url, close } once the server listens.
export function serveSite(folder, leftOut = [], cutShort = []) {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://site').pathname));
        const name = path === '/' ? 'index.html' : path.slice(1);
        const file = join(folder, name);
        let found = !name.includes('..') && !leftOut.includes(name);
        try {
            found = found && statSync(file).isFile();
        } catch {
            found = false;
        }
        if (!found) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        response.writeHead(200, { 'Content-Type': contentTypes[extname(name)] || 'application/octet-stream' });
        const end = cutShort.includes(name) ? Math.floor(statSync(file).size / 2) - 1 : undefined;
        createReadStream(file, { end }).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => {
                    server.closeAllConnections();
                    return new Promise((done) => server.close(done));
                },
            });
        });
    });
}
