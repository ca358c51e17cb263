// The static server of web/serve.mjs on a folder made here: what it serves, with which type, and
// that nothing outside the folder can be read through it.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../web/serve.mjs';

let scratch;
let server;
let port;
before(async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'drill-serve-'));
    const site = path.join(scratch, 'site');
    await mkdir(path.join(site, 'icons'), { recursive: true });
    const files = {
        'index.html': '<!doctype html>', 'main.js': '', 'drill.js': '', 'drill.wasm': '\0asm',
        'style.css': '', 'icons/error.svg': '<svg/>', 'author.jpg': '', 'icon.png': '',
        'app.webmanifest': '{}', 'icons/index.html': 'icons',
    };
    for (const [name, text] of Object.entries(files)) await writeFile(path.join(site, name), text);
    await writeFile(path.join(scratch, 'secret.txt'), 'secret');
    await symlink(path.join(scratch, 'secret.txt'), path.join(site, 'link.txt'));
    await symlink(scratch, path.join(site, 'up'));
    await symlink(path.join(site, 'main.js'), path.join(site, 'alias.js'));
    let url;
    ({ server, url } = await serve(site, 0));
    const address = new URL(url);
    assert.equal(address.hostname, '127.0.0.1');
    assert.equal(server.address().address, '127.0.0.1');
    port = Number(address.port);
});
after(async () => {
    server?.close();
    if (scratch) await rm(scratch, { recursive: true, force: true });
});

// The path is sent exactly as written: an HTTP client would tidy away the dot segments.
function get(rawPath, method = 'GET') {
    return new Promise((done, fail) => {
        const sent = request({ host: '127.0.0.1', port, path: rawPath, method }, (response) => {
            let body = '';
            response.setEncoding('utf8');
            response.on('data', (chunk) => (body += chunk));
            response.on('end', () => done({ status: response.statusCode, headers: response.headers, body }));
        });
        sent.on('error', fail).end();
    });
}

test('serves each kind of file with its type, uncached', async () => {
    const cases = [
        ['/', 'text/html; charset=utf-8', '<!doctype html>'],
        ['/index.html', 'text/html; charset=utf-8', '<!doctype html>'],
        ['/icons/', 'text/html; charset=utf-8', 'icons'],
        ['/main.js', 'text/javascript; charset=utf-8'],
        ['/drill.js', 'text/javascript; charset=utf-8'],
        ['/drill.wasm', 'application/wasm', '\0asm'],
        ['/style.css', 'text/css; charset=utf-8'],
        ['/icons/error.svg', 'image/svg+xml', '<svg/>'],
        ['/author.jpg', 'image/jpeg'],
        ['/icon.png', 'image/png'],
        ['/app.webmanifest', 'application/manifest+json', '{}'],
        ['/main.js?v=2', 'text/javascript; charset=utf-8'],
        ['/alias.js', 'text/javascript; charset=utf-8'],
    ];
    for (const [requested, type, body] of cases) {
        const response = await get(requested);
        assert.equal(response.status, 200, requested);
        assert.equal(response.headers['content-type'], type, requested);
        assert.equal(response.headers['cache-control'], 'no-cache', requested);
        if (body !== undefined) assert.equal(response.body, body, requested);
    }
});

test('refuses everything outside the folder and what is not a file', async () => {
    const refused = [
        '/../secret.txt', '/icons/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt',
        '/icons/..%2f..%2fsecret.txt', '/link.txt', '/up/secret.txt',
        '/missing.js', '/icons', '/main.js%00.png', '/%E0%A4%A', '//etc/passwd',
    ];
    for (const requested of refused) {
        const response = await get(requested);
        assert.equal(response.status, 404, requested);
        assert.doesNotMatch(response.body, /secret/, requested);
    }
    assert.equal((await get('/index.html', 'POST')).status, 405);
});
