#!/usr/bin/env node
// Writes the served form of one of the site's scripts: INPUT minified by terser into OUTPUT (the
// same file may be both). Every script the site serves is an ES module, but for the service
// worker, a classic script (--script). Only terser's safe transformations: every export and import
// keeps its name, and nothing the page does changes, only its size. A licence in the file's first
// lines (qrcode.js) is kept as it is.
//   node web/minify.mjs [--script] INPUT OUTPUT
import { readFile, writeFile } from 'node:fs/promises';
import { minify } from 'terser';

const args = process.argv.slice(2);
const script = args[0] === '--script';
const [input, output] = script ? args.slice(1) : args;
if (!input || !output) {
    console.error('usage: node web/minify.mjs [--script] INPUT OUTPUT');
    process.exit(2);
}

// The file's opening comment (one /* */ block, or // lines up to the first blank line), when it
// is a licence.
function licenceOf(source) {
    const opening = source.match(/^\s*(?:\/\*[\s\S]*?\*\/|(?:\/\/[^\n]*\n)+)/)?.[0] ?? '';
    return /licen[cs]e|copyright/i.test(opening) ? `${opening.trim()}\n` : '';
}

const source = await readFile(input, 'utf8');
try {
    const { code } = await minify(source, {
        module: !script, // a module's top-level names are its own, so they are shortened too
        ecma: 2020,
        compress: true,
        mangle: true,
        format: { comments: false },
    });
    await writeFile(output, licenceOf(source) + code + '\n');
} catch (error) {
    // terser's errors name the place in the source.
    console.error(`${input}:${error.line ?? '?'}:${error.col ?? '?'}: ${error.message}`);
    process.exit(1);
}
