#!/usr/bin/env node
// What the built site weighs as a browser transfers it: each file compressed as a web server
// sends it (gzip at level 6 and brotli at quality 5, the usual levels of compression on the fly;
// PNG and JPEG pictures as they are, being compressed already), by part and in all.
//   node tools/site-weight.mjs [FOLDER]     (build/web/site when left out)
import { readdir, readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Each part by the file's path in the site; the pages by their folders.
const base = (name) => path.posix.basename(name);
const PARTS = [
    ['the engine and course module', (name) => base(name) === 'drill.js' || base(name) === 'drill.wasm'],
    ['the course file reader, loaded when a file is opened', (name) => base(name).startsWith('drill_reader.')],
    ['the app icons', (name) => name.endsWith('.png')],
    ['the message icons', (name) => name.endsWith('.svg')],
    ['the version screen\'s picture', (name) => name.endsWith('.jpg')],
    ['the sharing panel of a chapter, with its QR code generator', (name) => /^(share\.(js|css)|qrcode\.js)$/.test(base(name))],
    ['the SCORM package of a chapter: its schemas and its zip writer', (name) => name.endsWith('.xsd') || /^(scorm_package|zip)\.js$/.test(base(name))],
    ['the chapter editor (editor/)', (name) => name.startsWith('editor/')],
    ['the class table (class/)', (name) => name.startsWith('class/')],
    ['what the pages share (shared/)', (name) => name.startsWith('shared/')],
    ['the learner\'s page, the service worker and the old addresses', () => true],
];
const SENT_AS_IS = /\.(png|jpe?g)$/;

export async function siteWeight(folder) {
    const files = [];
    // Each file of the site's folders by its path in the site.
    const names = [];
    for (const name of await readdir(folder, { recursive: true })) {
        if ((await stat(path.join(folder, name))).isFile()) names.push(name.split(path.sep).join('/'));
    }
    for (const name of names.sort()) {
        const bytes = await readFile(path.join(folder, name));
        const asIs = SENT_AS_IS.test(name);
        files.push({
            name,
            part: PARTS.find(([, test]) => test(name))[0],
            raw: bytes.length,
            gzip: asIs ? bytes.length : gzipSync(bytes, { level: 6 }).length,
            brotli: asIs ? bytes.length : brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 5 } }).length,
        });
    }
    const sum = (list, key) => list.reduce((total, file) => total + file[key], 0);
    const parts = PARTS.map(([part]) => {
        const of = files.filter((file) => file.part === part);
        return { part, files: of.map((file) => file.name), raw: sum(of, 'raw'), gzip: sum(of, 'gzip'), brotli: sum(of, 'brotli') };
    });
    return { files, parts, total: { raw: sum(files, 'raw'), gzip: sum(files, 'gzip'), brotli: sum(files, 'brotli') } };
}

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

export function weightTable({ parts, total }) {
    const rows = parts.map((p) => `| ${p.part} (${p.files.join(', ')}) | ${kib(p.raw)} | ${kib(p.gzip)} | ${kib(p.brotli)} |`);
    return ['| part | as stored | gzip | brotli |', '|---|---|---|---|', ...rows,
        `| **the whole site** | ${kib(total.raw)} | ${kib(total.gzip)} | ${kib(total.brotli)} |`].join('\n');
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
    const here = path.dirname(fileURLToPath(import.meta.url));
    console.log(weightTable(await siteWeight(process.argv[2] ?? path.join(here, '../build/web/site'))));
}
