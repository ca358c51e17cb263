#!/usr/bin/env node
// A static file server for the built site, on 127.0.0.1 only.
//   node web/serve.mjs FOLDER [PORT]     (PORT 0: any free port; 8080 when left out)
// Prints the address to open, http://127.0.0.1:PORT/, on one line.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.jpg': 'image/jpeg',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.toml': 'text/plain; charset=utf-8',
};

function inside(root, file) {
    const relative = path.relative(root, file);
    return relative !== '' && relative.split(path.sep)[0] !== '..' && !path.isAbsolute(relative);
}

// The file of the site that a request path names, or null: nothing outside the folder, also not
// through a symbolic link, and only regular files.
async function resolve(root, requestPath) {
    let name;
    try {
        name = decodeURIComponent(new URL(requestPath, 'http://host').pathname);
    } catch {
        return null;
    }
    if (name.includes('\0')) return null;
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, name);
    if (!inside(root, file)) return null;
    try {
        const real = await realpath(file);
        if (!inside(root, real)) return null;
        const info = await stat(real);
        return info.isFile() ? { file: real, size: info.size } : null;
    } catch {
        return null;
    }
}

async function answer(root, types, request, response) {
    response.setHeader('Cache-Control', 'no-cache');
    response.setHeader('X-Content-Type-Options', 'nosniff');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    const found = await resolve(root, request.url);
    if (!found) {
        response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
        return;
    }
    const type = types[path.extname(found.file).toLowerCase()] ?? 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': found.size });
    if (request.method === 'HEAD') {
        response.end();
        return;
    }
    createReadStream(found.file).on('error', () => response.destroy()).pipe(response);
}

// Serves folder on 127.0.0.1:port (0: any free port); resolves to the server and its address.
// `before(request, response)`, when given, sees every request first and may hold it back, or
// answer it itself and resolve to true (the browser tests' server lacks or delays files so).
// `types`, when given, is the table of types by file name extension in place of this server's own
// (the browser tests serve as a learning platform does); any other file is application/octet-stream.
export async function serve(folder, port = 0, { before, types = TYPES } = {}) {
    const root = await realpath(folder);
    const server = createServer(async (request, response) => {
        try {
            if (!(await before?.(request, response))) await answer(root, types, request, response);
        } catch {
            response.destroy();
        }
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', () => {
            server.off('error', fail);
            done();
        });
    });
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

async function main(args) {
    const [folder, portText = '8080'] = args;
    const port = Number(portText);
    if (!folder || args.length > 2 || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: node serve.mjs FOLDER [PORT]    (PORT 0: any free port)');
        process.exit(2);
    }
    try {
        const { url } = await serve(folder, port);
        console.log(url);
    } catch (error) {
        console.error(`Cannot serve ${folder} on port ${port}: ${error.message}`);
        process.exit(1);
    }
}

if (process.argv[1] && import.meta.url === pathToFileURL(await realpath(process.argv[1])).href) {
    await main(process.argv.slice(2));
}
