// The SCORM 1.2 package on a learning platform that serves its files by a table of types of its
// own, not this project's server's: the package, made by the editor's scorm_package.js, played to
// the end in the platform's frame over scorm-again, its status, score and interactions left in the
// run-time; the same on this project's server. A drill that cannot start there (scripts refused,
// WebAssembly that does not compile) says so in one sentence and tells the platform nothing; a
// network that fails says to check the network.
import assert from 'node:assert/strict';
import { createReadStream } from 'node:fs';
import { readFile, readdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
import { plannedAnswers, playPlanted } from './drill_page.mjs';
import { PLATFORM_TYPES, frameWindows, openPlatform, platformData, platformFolder, pressInFrame, unzippedPackage } from './lms.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '../../courses/chapter2.drill.toml');

let made;
let folder;
let chapterText;
before(async () => {
    chapterText = await readFile(example, 'utf8');
    const title = /^title = "(.*)"/m.exec(chapterText)[1];
    made = await unzippedPackage(siteFolder(), { id: 'platform-test', title, masteryScore: 70, chapterText });
    folder = await platformFolder(made.unzipped);
});
after(async () => {
    await rm(folder, { recursive: true, force: true });
    await rm(made.folder, { recursive: true, force: true });
});

// Plays the package's chapter in the platform's frame from its start screen to its closing
// screen, every box checked with its right entry (modules loaded in the platform's page, apart
// from the frame's, say which), a wrong entry checked first where `wrongAt` says ({exercise: box
// index}). Gives each box's interaction id, its first answer and whether a mistake was planted.
function playToTheEnd(page, wrongAt) {
    const mistakes = Object.fromEntries(Object.entries(wrongAt).map(([n, box]) => [n, { box, kind: 'wrong' }]));
    const inPlatform = async (text, planted, planned, play) => {
        const drill = await (await import('./drill/shared/drill.js')).default();
        const reader = await (await import('./drill/shared/drill_reader.js')).default();
        const { measureText } = await import('./drill/shared/toolkit.js');
        const checked = reader.checkChapter(new TextEncoder().encode(text), '');
        const chapter = drill.layOutChapter(checked.text, measureText, checked.id);
        const numbers = Array.from({ length: chapter.exerciseCount() }, (_, i) => i + 1);
        const answers = planned(drill, chapter, numbers);
        const frame = document.getElementById('sco').contentDocument;
        frame.getElementById('Command1').click();
        await play(frame, numbers, answers, planted);
        return numbers.flatMap((n) => answers[n].map((box, b) => {
            const wrong = planted[n]?.box === b;
            return { id: `ex${n}-box${b + 1}-${box.role}`, response: wrong ? box.wrongText : box.rightText, wrong };
        }));
    };
    return page.evaluate(`(${inPlatform})(${JSON.stringify(chapterText)}, ${JSON.stringify(mistakes)}, ${plannedAnswers}, ${playPlanted})`);
}

// The servers the package is played from: a platform's table of types, and this project's own.
const servers = [
    { name: "a platform's table of types", types: PLATFORM_TYPES },
    { name: "this project's server (web/serve.mjs)", types: undefined },
];

test('the package plays to the end on a platform that serves it by its own types, and its result is in the run-time', async () => {
    for (const { name, types } of servers) {
        const site = await openSite({ folder, types });
        try {
            const page = await site.newPage();
            await openPlatform(site, page, { src: made.launch, data: { student_data: { mastery_score: '70' } } });
            const played = await playToTheEnd(page, { 2: 1 });
            assert.equal((await frameWindows(page)).at(-1), 'Form14', `${name}: the closing screen`);
            // The version screen's picture, which such a platform serves as application/octet-stream.
            await pressInFrame(page, 'mnuAbout');
            await page.waitForFunction(() => document.getElementById('sco').contentDocument.querySelector('#Form15 img')?.complete);
            assert.ok(await page.evaluate(() => document.getElementById('sco').contentDocument.querySelector('#Form15 img').naturalWidth > 0), `${name}: the picture is drawn`);

            await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
            await page.waitForFunction(() => window.calls.some(([call]) => call === 'LMSFinish'));
            const { cmi } = await platformData(page);
            const raw = Math.round((100 * (played.length - 1)) / played.length);
            assert.ok(raw >= 70 && raw < 100, `${name}: ${raw}`);
            assert.deepEqual([cmi.core.score.raw, cmi.core.score.min, cmi.core.score.max], [String(raw), '0', '100'], name);
            assert.equal(cmi.core.lesson_status, 'passed', name);
            const interactions = Object.values(cmi.interactions.childArray ?? cmi.interactions);
            assert.deepEqual(interactions.map((i) => [i.id, i.student_response, i.result]),
                played.map(({ id, response, wrong }) => [id, response, wrong ? 'wrong' : 'correct']), name);
            await page.close();
        } finally {
            await site.close();
        }
    }
});

const cutOff = (request, response) => response.destroy();
const notWebAssembly = (request, response) => response.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end('not WebAssembly\n');
// Every script of the package as text/plain (the platform's own page and run-time keep theirs).
const scriptsAsText = async () => Object.fromEntries((await readdir(made.unzipped, { recursive: true })).filter((file) => file.endsWith('.js')).map((file) => [
    `/drill/${file}`,
    (request, response) => {
        response.writeHead(200, { 'Content-Type': 'text/plain', 'X-Content-Type-Options': 'nosniff' });
        createReadStream(path.join(made.unzipped, file)).pipe(response);
    },
]));

// Each drill that does not start, on a platform's table of types, the answers that differ from it,
// and which of the page's sentences says why.
const failures = [
    { name: 'its scripts served as text/plain', answers: scriptsAsText, fault: 'refused', shown: 'start-error' },
    { name: 'its WebAssembly not compiled', answers: async () => ({ '/drill/shared/drill.wasm': notWebAssembly }), fault: 'refused', shown: 'start-error' },
    { name: "the network gone for the engine's script", answers: async () => ({ '/drill/shared/drill.js': cutOff }), fault: 'network', shown: 'load-error' },
    { name: 'the network gone for its WebAssembly', answers: async () => ({ '/drill/shared/drill.wasm': cutOff }), fault: 'network', shown: 'load-error' },
    // The engine starts, the course file reader that reads the package's chapter does not: the
    // built-in chapter does not play in its place.
    { name: "its course file reader's WebAssembly not compiled", answers: async () => ({ '/drill/shared/drill_reader.wasm': notWebAssembly }), fault: 'refused', shown: 'message' },
    { name: "the network gone for the course file reader's script", answers: async () => ({ '/drill/shared/drill_reader.js': cutOff }), fault: 'network', shown: 'message' },
];

// What the frame shows of a drill that did not start: the page's sentence, or the message of a
// chapter that could not be read.
function whatTheFrameSays(page, shown) {
    return page.evaluate(async (kind) => {
        const frame = document.getElementById('sco').contentDocument;
        const sentences = [...frame.querySelectorAll('.load-error')].filter((p) => !p.hidden);
        if (kind === 'message') {
            while (!frame.getElementById('message').open) await new Promise((done) => setTimeout(done, 50));
            return { shown: 'message', text: frame.getElementById('message-text').textContent, others: sentences.length, windows: frame.querySelectorAll('.window').length };
        }
        return { fault: frame.documentElement.dataset.fault, shown: sentences.map((p) => p.id).join(), text: sentences[0]?.textContent, windows: frame.querySelectorAll('.window').length };
    }, shown);
}

test('a drill that cannot start says why in one sentence, and the platform hears nothing of it', async () => {
    const site = await openSite({ folder, types: PLATFORM_TYPES });
    try {
        for (const { name, answers, fault, shown } of failures) {
            const page = await site.newPage({ answers: await answers() });
            await openPlatform(site, page, { src: made.launch, ready: shown === 'message' ? 'true' : 'failed' });
            const seen = await whatTheFrameSays(page, shown);
            if (shown === 'message') assert.equal(seen.others, 0, name);
            else assert.equal(seen.fault, fault, name);
            assert.equal(seen.shown, shown, name);
            assert.match(seen.text, /^[^。]+。$/u, `${name}: one sentence`);
            assert.match(seen.text, fault === 'network' ? /ネットワーク/u : /先生に知らせて/u, `${name}: ${seen.text}`);
            assert.equal(seen.windows, 0, `${name}: no screen`);
            await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
            const { calls } = await platformData(page);
            assert.deepEqual(calls, [], `${name}: no session begun, no value set`);
            await page.close();
        }
    } finally {
        await site.close();
    }
});
