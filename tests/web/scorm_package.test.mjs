// The chapter as a SCORM 1.2 package, made by the editor: its manifest valid against the SCORM
// 1.2 schemas in the package, the zip read back by Python's zipfile and Debian's unzip, and the
// package, run by a platform, asking for no file it lacks and holding none the page never asks for.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
import { frameWindows, openPlatform, platformFolder, pressInFrame } from './lms.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '../../courses/chapter2.drill.toml');
const screenshots = process.env.DRILL_SCREENSHOTS;

let site;
let work;
before(async () => {
    site = await openSite();
    work = await mkdtemp(path.join(tmpdir(), 'drill-package-'));
});
after(async () => {
    await site?.close();
    await rm(work, { recursive: true, force: true });
});

// The editor with the example chapter open, its saving caught: each file it writes is kept in
// globalThis.saved as its name and its bytes in base64.
async function editorWithExample() {
    const page = await site.newPage();
    await page.evaluateOnNewDocument(() => {
        globalThis.saved = [];
        window.showSaveFilePicker = async ({ suggestedName }) => ({
            name: suggestedName,
            async createWritable() {
                const parts = [];
                return {
                    async write(part) { parts.push(part); },
                    async close() {
                        const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
                        let binary = '';
                        for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
                        globalThis.saved.push({ name: suggestedName, base64: btoa(binary) });
                    },
                };
            },
        });
    });
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${site.url}editor/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await (await page.$('#open-file')).uploadFile(example);
    await page.waitForFunction(() => /を開きました/.test(document.getElementById('status').textContent));
    return page;
}

// What 「学習管理システム用に保存」 gives with this mastery score written: the package ({name,
// bytes}) or the message that refuses it ({message}).
async function savePackage(page, masteryScore) {
    const count = await page.evaluate(() => globalThis.saved.length);
    await page.$eval('#mastery-score', (input, score) => { input.value = score; }, masteryScore);
    await page.click('#save-scorm');
    await page.waitForFunction((n) => globalThis.saved.length > n || document.getElementById('message').open, { timeout: 30_000 }, count);
    const message = await page.evaluate(() => document.getElementById('message').open && document.getElementById('message-text').textContent);
    if (message) {
        await page.click('#message-ok');
        return { message };
    }
    const { name, base64 } = await page.evaluate(() => globalThis.saved.at(-1));
    return { name, bytes: Buffer.from(base64, 'base64') };
}

// The package the editor writes for the example chapter with this mastery score, as bytes, and
// what it says a package holds.
async function editorPackage(masteryScore) {
    const page = await editorWithExample();
    await page.$eval('#mastery-score', (input, score) => { input.value = score; }, masteryScore);
    if (screenshots) await page.screenshot({ path: path.join(screenshots, `editor-scorm-${site.engine}.png`) });
    const { name, bytes } = await savePackage(page, masteryScore);
    const { learner, schemas } = await page.evaluate(async () => {
        const { LEARNER_FILES, SCHEMA_FILES } = await import('./scorm_package.js');
        return { learner: LEARNER_FILES, schemas: SCHEMA_FILES };
    });
    await page.close();
    return { name, bytes, learner, schemas };
}

// Every script the learner's page of the built site may load: its module, and every module that
// one imports, at once or later, and so on, by their paths in the site.
async function modulesOfTheLearnersPage() {
    const folder = siteFolder();
    const page = await readFile(path.join(folder, 'index.html'), 'utf8');
    const waiting = [...page.matchAll(/<script type="module" src="([^"]+)"/g)].map(([, src]) => src);
    const reached = new Set();
    while (waiting.length) {
        const file = waiting.pop();
        if (reached.has(file)) continue;
        reached.add(file);
        const code = await readFile(path.join(folder, file), 'utf8');
        for (const [, specifier] of code.matchAll(/(?:\bfrom\s*|\bimport\s*\(\s*)["'](\.{1,2}\/[^"']+\.js)["']/g)) {
            waiting.push(path.posix.join(path.posix.dirname(file), specifier));
        }
    }
    return [...reached].sort();
}

// The names in the zip and its check by Python's zipfile, which reads every member's CRC.
function zipfileNames(file) {
    const script = 'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\nprint("\\n".join(z.namelist()))';
    return execFileSync('python3', ['-c', script, file], { encoding: 'utf8' }).trim().split('\n');
}

// A schema that takes in both namespaces a SCORM 1.2 manifest uses, each from the package's own
// schema file, for xmllint's one --schema.
const bothSchemas = `<?xml version="1.0"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <xsd:import namespace="http://www.imsproject.org/xsd/imscp_rootv1p1p2" schemaLocation="imscp_rootv1p1p2.xsd"/>
  <xsd:import namespace="http://www.adlnet.org/xsd/adlcp_rootv1p2" schemaLocation="adlcp_rootv1p2.xsd"/>
</xsd:schema>
`;

// The manifest of an unzipped package, validated by xmllint against the package's own schemas.
async function validManifest(folder) {
    await writeFile(path.join(folder, 'both.xsd'), bothSchemas);
    execFileSync('xmllint', ['--noout', '--schema', path.join(folder, 'both.xsd'), path.join(folder, 'imsmanifest.xml')], { stdio: 'pipe' });
    await rm(path.join(folder, 'both.xsd'));
    return readFile(path.join(folder, 'imsmanifest.xml'), 'utf8');
}

test('the package: a valid manifest, the schemas, the page and the chapter, read back by other readers, and played by a platform', async () => {
    const { name, bytes, learner, schemas } = await editorPackage('70');
    assert.equal(name, '２．一般動詞を使った文.zip');
    const zip = path.join(work, 'package.zip');
    await writeFile(zip, bytes);

    const names = zipfileNames(zip);
    assert.deepEqual([...names].sort(), ['imsmanifest.xml', 'chapter.drill.toml', ...schemas, ...learner].sort());
    // A play need not reach every module (speech.js comes when a voice control is first used).
    assert.deepEqual((await modulesOfTheLearnersPage()).filter((file) => !names.includes(file)), [], 'every module the page may import');
    execFileSync('unzip', ['-tq', zip]);
    const unzipped = path.join(work, 'package');
    execFileSync('unzip', ['-q', zip, '-d', unzipped]);
    assert.equal(await readFile(path.join(unzipped, 'chapter.drill.toml'), 'utf8'), await readFile(example, 'utf8'));

    const manifest = await validManifest(unzipped);
    assert.match(manifest, /<adlcp:masteryscore>70<\/adlcp:masteryscore>/);
    assert.equal((manifest.match(/<title>２．一般動詞を使った文<\/title>/g) ?? []).length, 2, 'the organisation and its item carry the chapter\'s title');
    const listed = [...manifest.matchAll(/<file href="([^"]+)"\/>/g)].map((m) => m[1]);
    assert.deepEqual(listed.sort(), ['chapter.drill.toml', ...learner].sort());
    const [, launch] = /adlcp:scormtype="sco" href="([^"]+)"/.exec(manifest);

    // Played by a platform, through the manifest's own launch address: the package's chapter, a
    // check's message, the version screen's picture; every file asked for is in it.
    const platform = await openSite({ folder: await platformFolder(unzipped) });
    try {
        const page = await platform.newPage();
        await openPlatform(platform, page, { src: launch });
        await pressInFrame(page, 'Command1', 'cmdS');
        const title = await page.evaluate(() => document.getElementById('sco').contentDocument.getElementById('message-title').textContent);
        assert.ok(title.length > 0, 'a check shows its message');
        await page.evaluate(() => document.getElementById('sco').contentDocument.getElementById('message-ok').click());
        const count = Number(execFileSync('python3', ['-c', 'import sys, tomllib; print(len(tomllib.load(open(sys.argv[1], "rb"))["exercise"]))', example], { encoding: 'utf8' }));
        await pressInFrame(page, ...Array(count).fill('cmdNext'), 'mnuAbout');
        assert.deepEqual((await frameWindows(page)).at(-1), 'Form15');
        await page.waitForFunction(() => document.getElementById('sco').contentDocument.querySelector('#Form15 img')?.complete);
        const asked = new Set(platform.requestedPaths().filter((p) => p.startsWith('/drill/')).map((p) => p.slice('/drill/'.length)));
        const inPackage = new Set(names);
        assert.deepEqual([...asked].filter((file) => !inPackage.has(file)), [], 'every file the page asks for is in the package');
        // What the page did not ask for in this play: the icons of messages it did not show, those
        // of its web app manifest, which a browser takes only to install it, and its English voice.
        const unasked = learner.filter((file) => !asked.has(file)).sort();
        const conditional = /^(shared\/icon-(warning|question|information|error)\.svg|manifest\.webmanifest|icon-(192|512|maskable-512)\.png|apple-touch-icon\.png|speech\.js)$/;
        assert.deepEqual(unasked.filter((file) => !conditional.test(file)), [], 'the package holds nothing the page never loads');
        assert.deepEqual(platform.requestedPaths().filter((p) => p.endsWith('sw.js')), [], 'no service worker in a package');
        await page.close();
    } finally {
        await platform.close();
    }
});

// Each mastery score written, and the package's mastery score, or the start of the message that
// refuses it.
const masteryScores = [
    { written: '', mastery: null },
    { written: '100', mastery: '100' },
    { written: '120', message: '合格点は 0 から 100 までの整数' },
    { written: '7.5', message: '合格点は 0 から 100 までの整数' },
];

test('the mastery score: none when left empty, refused outside 0 to 100', async () => {
    const page = await editorWithExample();
    for (const [i, { written, mastery, message }] of masteryScores.entries()) {
        const saved = await savePackage(page, written);
        if (message) {
            assert.ok(saved.message?.startsWith(message), `${written}: ${saved.message}`);
            continue;
        }
        const folder = path.join(work, `mastery-${i}`);
        await writeFile(`${folder}.zip`, saved.bytes);
        execFileSync('unzip', ['-q', `${folder}.zip`, 'imsmanifest.xml', '*.xsd', '-d', folder]);
        const manifest = await validManifest(folder);
        assert.equal(/<adlcp:masteryscore>([^<]*)</.exec(manifest)?.[1] ?? null, mastery, written);
    }
    await page.close();
});
