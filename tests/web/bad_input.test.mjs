// What a learner may do that the drill must survive: clicks under an open message, a double
// press of 次へ, a module that does not load, a course file reader that does not load, files that
// the reader cannot read to the end (nested too deeply) again and again, and a folder.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { engine, openSite } from './harness.mjs';
import { answerMessage, choose, goToExercise, openDrill, openWindows, press, shownMessage } from './drill_page.mjs';

const example = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../courses/chapter2.drill.toml');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function centreOf(page, selector) {
    return page.$eval(selector, (e) => {
        const r = e.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    });
}

test('while a message is open, nothing else on the page takes a click or a key', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    const next = await centreOf(page, '#cmdNext');
    const close = await centreOf(page, '#Form2 .close-box');
    await press(page, '#cmdS');
    await page.mouse.click(...next);
    await page.mouse.click(...close);
    assert.deepEqual(await openWindows(page), ['Form2']);
    assert.equal((await shownMessage(page))?.title, 'Ｓボックス', 'the message is still open');
    assert.equal((await shownMessage(page))?.focused, 'message-ok', 'the clicks beside it leave the focus on OK');
    await page.keyboard.press('Tab');
    assert.equal((await shownMessage(page))?.focused, 'message-ok', 'Tab keeps to OK');
    await page.keyboard.press('Enter');
    assert.equal(await shownMessage(page), null, 'so Enter closes it');
    await page.close();
});

test('two quick presses of 次へ move one screen', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    await page.mouse.click(...(await centreOf(page, '#cmdNext')), { count: 2 });
    assert.deepEqual(await openWindows(page), ['Form3']);
    // Two clicks handed to the same button before the first one's move is drawn.
    await page.$eval('#cmdNext', (button) => { button.click(); button.click(); });
    assert.deepEqual(await openWindows(page), ['Form4']);
    await page.close();
});

test('a page whose module does not load says so in one sentence', async () => {
    // A server that lacks a file of the engine: trying again will not help, telling the teacher will.
    for (const failing of ['/shared/drill.wasm', '/shared/drill.js', '/main.js', '/host.js']) {
        const page = await site.newPage({ failing: [failing] });
        await page.setViewport({ width: 1280, height: 900 });
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'failed');
        const shown = await page.$$eval('.load-error', (all) => all.filter((e) => !e.hidden).map((e) => ({ id: e.id, text: e.textContent })));
        assert.deepEqual(shown.map(({ id }) => id), ['start-error'], `without ${failing} the page says why`);
        assert.match(shown[0].text, /^[^。]+。$/u);
        assert.deepEqual(await openWindows(page), [], 'and shows no half a screen');
        await page.close();
    }
});

test('a course file reader that cannot be fetched says so in one sentence, the drill goes on, and a later try opens the file', async () => {
    for (const missing of ['/shared/drill_reader.js', '/shared/drill_reader.wasm']) {
        // The server lacks the file until the list is emptied; the service worker, whose cache
        // would have it, is not installed without it either.
        const failing = [missing];
        const page = await site.newPage({ failing });
        await openDrill(site, page);
        await goToExercise(page, 1);
        await choose(page, '#cboS', 2);
        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.getElementById('message').open);
        const shown = await shownMessage(page);
        assert.match(shown.text, /^[^。]+。$/u, `without ${missing}: one sentence`);
        assert.match(shown.text, /教材ファイル/u);
        assert.equal(shown.icon, 0x10);
        await answerMessage(page);
        assert.deepEqual(await openWindows(page), ['Form2'], 'the drill goes on as it was');
        assert.equal(await page.title(), 'Exercise1-1');
        assert.equal(await page.$eval('#cboS', (list) => list.selectedIndex), 2);
        assert.equal(await page.$eval('#reader-status', (e) => e.textContent), '');

        failing.length = 0;
        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
        assert.deepEqual(await openWindows(page), ['Form1'], `without ${missing} at first: the file opens at the next try`);
        await page.close();
    }
});

// Nested 300,000 levels deep: dotted keys and a table header, 600 KB each, within the reader's
// limit of a megabyte.
const LEVELS = 300_000;
const DEEP = {
    'deep-keys.drill.toml': `${'a.'.repeat(LEVELS - 1)}a = 1\n`,
    'deep-header.drill.toml': `[${'a.'.repeat(LEVELS - 1)}a]\n`,
};
// What an engine says of its own failures, never to be shown.
const RAW = /Maximum call stack|too much recursion|RuntimeError|InternalError|RangeError|out of bounds|signature mismatch|abort/iu;

// 90,000 unknown keys, 979 KB: a fault each.
const MANY_FAULTS = `title = "多すぎ"\n${Array.from({ length: 90_000 }, (_, i) => `k${i} = 1\n`).join('')}`;

test('files nested too deeply, chosen eight times and dropped once in one page, each say so in Japanese once; a good file then plays; a folder and a file of 90,000 faults say so', async (t) => {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-deep-'));
    t.after(() => rm(folder, { recursive: true, force: true }));
    for (const [name, text] of Object.entries(DEEP)) await writeFile(path.join(folder, name), text);
    await writeFile(path.join(folder, 'many.drill.toml'), MANY_FAULTS);
    await mkdir(path.join(folder, 'chapters.drill.toml'));
    const page = await site.newPage();
    await openDrill(site, page);
    const refusedOnce = async (what) => {
        const playing = { windows: await openWindows(page), title: await page.title() };
        await page.waitForFunction(() => document.getElementById('message').open, { timeout: 30_000 });
        const shown = await shownMessage(page);
        assert.equal(shown.title, '教材ファイルを開けません', what);
        assert.doesNotMatch(shown.text, RAW, what);
        assert.match(shown.text, /[\u3040-\u30ff]/u, `${what}: in Japanese`);
        await answerMessage(page);
        // Told once: no second message follows the first.
        await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
        assert.equal(await shownMessage(page), null, what);
        assert.deepEqual({ windows: await openWindows(page), title: await page.title() }, playing, `${what}: the chapter played before goes on`);
        return shown.text;
    };
    const names = Object.keys(DEEP);
    for (let round = 0; round < 8; ++round) {
        const name = names[round % names.length];
        await (await page.$('#chapter-file')).uploadFile(path.join(folder, name));
        await refusedOnce(`${name}, try ${round + 1}`);
    }
    // Dropped: the same file made in the page, handed over as a drop hands it.
    await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'dropped.drill.toml'));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, DEEP[names[0]]);
    await refusedOnce('dropped');

    // The first ten faults and a count of the rest, OK in view.
    await (await page.$('#chapter-file')).uploadFile(path.join(folder, 'many.drill.toml'));
    await page.waitForFunction(() => document.getElementById('message').open, { timeout: 30_000 });
    const many = await page.evaluate(() => ({
        lines: document.getElementById('message-text').textContent.trimEnd().split('\n'),
        okInView: document.getElementById('message-ok').getBoundingClientRect().bottom <= innerHeight,
    }));
    assert.equal(many.lines.length, 11);
    assert.match(many.lines[1], /^many\.drill\.toml:2:1: 「k0」というキーはありません/u);
    assert.equal(many.lines[10], 'ほかに 89991 件の誤りがあります。 / and 89991 more faults.');
    assert.ok(many.okInView);
    await answerMessage(page);

    await (await page.$('#chapter-file')).uploadFile(example);
    await page.waitForFunction(() => document.title === '２．一般動詞を使った文', { timeout: 30_000 });
    assert.deepEqual(await openWindows(page), ['Form1'], 'after them all, a good file plays');
    await press(page, '#Command1');
    assert.deepEqual(await openWindows(page), ['Form2']);

    // A folder handed over as a file: Chromium reads it as one that cannot be read.
    if (engine === 'chromium') {
        await (await page.$('#chapter-file')).uploadFile(path.join(folder, 'chapters.drill.toml'));
        const text = await refusedOnce('a folder');
        assert.match(text, /「chapters\.drill\.toml」は中身を読めない.*フォルダー/u);
    }
    await page.close();
});

// A call that fails inside the reader's module: a form whose title is a number makes the module's
// own conversion throw through its frames, as a read that overflows the stack does, whatever the
// reader's bound on nesting lets through.
test('calls that fail inside the reader\'s module, again and again, each give one sentence, and a fresh module then reads right', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const outcome = await page.evaluate(async (text) => {
        const { loadReader, ReadFailure } = await import('./shared/reader.js');
        const sentences = new Set();
        const readers = new Set();
        for (let round = 0; round < 8; ++round) {
            const read = await loadReader();
            readers.add(read);
            try {
                read.writeForm({ heading: [], title: 42, chart: [], exercises: [] });
                return { thrown: 'nothing' };
            } catch (error) {
                if (!(error instanceof ReadFailure)) return { thrown: String(error) };
                sentences.add(error.message);
            }
            if (!read.broken) return { thrown: 'a reader left in use' };
        }
        const fresh = await loadReader();
        const reading = fresh.readChapter(new TextEncoder().encode(text), 'good', () => 100);
        const count = reading.chapter?.exerciseCount();
        reading.chapter?.delete();
        return { sentences: [...sentences], readers: readers.size, fresh: !readers.has(fresh), count };
    }, readFileSync(example, 'utf8'));
    assert.equal(outcome.thrown, undefined, outcome.thrown);
    assert.equal(outcome.sentences.length, 1);
    assert.match(outcome.sentences[0], /^[^。]+。[^。]*$/u);
    assert.deepEqual({ readers: outcome.readers, fresh: outcome.fresh, count: outcome.count }, { readers: 8, fresh: true, count: 6 });
    await page.close();
});

// Numbers where a file wants text: the web reader converts a TOML number with the C library, the
// desktop's with a stream. A number it reads is a value of the wrong type; one past a double's range
// cannot be read at all; one too small for a double is read as zero, as on the desktop.
const NUMBERS = [
    { value: '2.5e3', fault: /^numbers\.drill\.toml:1:9: 「title」は文字列（"…"）で書いてください/u },
    { value: '-0.000_1', fault: /^numbers\.drill\.toml:1:9: 「title」は文字列（"…"）で書いてください/u },
    { value: '1e-400', fault: /^numbers\.drill\.toml:1:9: 「title」は文字列（"…"）で書いてください/u },
    { value: '1e400', fault: /^numbers\.drill\.toml:1:\d+: TOML として読めません（Error while parsing floating-point: '1e400' could not be interpreted as a value）/u },
];

test('numbers in a file, read or past a double\'s range, give the desktop\'s faults', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const faults = await page.evaluate(async (values) => {
        const { loadReader } = await import('./shared/reader.js');
        const read = await loadReader();
        return values.map((value) => read.readChapter(new TextEncoder().encode(`title = ${value}\n`), 'numbers.drill.toml', () => 100).errors);
    }, NUMBERS.map(({ value }) => value));
    NUMBERS.forEach(({ value, fault }, i) => assert.ok(String(faults[i]).split("\n").some((line) => fault.test(line)), `${value}: ${faults[i]}`));
    await page.close();
});
