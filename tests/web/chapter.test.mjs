// A teacher's course file in the page: chosen or dropped, read by the module, played through as
// the engine says, laid out without overlaps and at the places the desktop program gives it; a
// faulty file's errors in one dialog; a reload back to the built-in chapter.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { openSite } from './harness.mjs';
import {
    answerMessage, askEngine, checkChapter, choose, drawn, goToExercise, openDrill, openWindows, press, shownMessage, useChapter, verdictsOf,
} from './drill_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '../../courses/chapter2.drill.toml');
const exampleText = readFileSync(example, 'utf8');
const faulty = `title = "３．テスト"

[[exercise]]
prompt = "１．私は学生です。"

[[exercise.box]]
role = "X"
answer = "I"
choices = ["I", "My"]
hint = "ヒント"

[[exercise.box]]
role = "V"
answer = "am"
choices = ["is", "are"]
hint = "ヒント"
`;

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function openExample(page) {
    await openDrill(site, page);
    await useChapter(page, exampleText);
    const title = await askEngine(page, (drill) => drill.chapter.screenDesign(0).caption);
    await (await page.$('#chapter-file')).uploadFile(example);
    await page.waitForFunction((t) => document.title === t, {}, title);
    return title;
}

const READER = ['/shared/drill_reader.js', '/shared/drill_reader.wasm'];
const readerIn = (paths) => [...new Set(paths.filter((p) => READER.includes(p)))].sort();

// The page's requests, seen two ways: those that reached the server (the service worker's own,
// for its cache, left out) and the page's own list of the resources it loaded, which also has
// those that the worker answered from its cache.
async function pageRequests(page) {
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname));
    return { server: site.requestedPaths(), loaded };
}

// With no service worker every request of the page reaches the server; in the worker's control,
// as from the second visit on, none of the site's files does, and the page's list alone sees them.
const visits = [
    { name: 'with no service worker', options: { failing: ['/sw.js'] }, seenIn: 'server' },
    { name: 'in the service worker\'s control', options: {}, seenIn: 'loaded', worker: true },
];

for (const visit of visits) {
    test(`the built-in chapter asks for no course file reader until a file is chosen, then the file plays: ${visit.name}`, async () => {
        const page = await site.newPage(visit.options);
        await openDrill(site, page);
        if (visit.worker) await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller));
        // Every screen of the built-in chapter, the menu's version screen and the end panel.
        await goToExercise(page, 12);
        await press(page, '#cmdNext');
        await press(page, '#mnuAbout');
        await press(page, '#mnuClose');
        await press(page, '#Form15 .close-box');
        await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
        await press(page, '#restart');
        const played = await pageRequests(page);
        assert.ok(played[visit.seenIn].includes('/author.jpg'), 'the version screen\'s picture, asked for while playing, is seen');
        assert.deepEqual(readerIn([...played.server, ...played.loaded]), [], 'no request for the reader');

        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
        const chosen = await pageRequests(page);
        assert.deepEqual(readerIn(chosen[visit.seenIn]), READER, 'then the reader');
        if (visit.worker) {
            assert.deepEqual(readerIn(site.requestedPaths({ worker: true })), READER, 'which the worker fetched for its cache');
            assert.deepEqual(readerIn(chosen.server), [], 'and answered from there');
        }
        assert.deepEqual(await openWindows(page), ['Form1']);
        await press(page, '#Command1');
        assert.deepEqual(await openWindows(page), ['Form2']);
        assert.equal(await page.title(), 'Exercise2-1');
        // What the file says of its first box's colour, through the reader to the page.
        assert.equal((await drawn(page, '#cmdS')).background, 'rgb(255, 0, 255)');
        await page.close();
    });
}

// How a learner reaches for a file before choosing one, as the page hears it: the chooser's click,
// or a file dragged over the page.
const reaches = [
    { name: 'the chooser opened', reach: () => document.getElementById('chapter-file').dispatchEvent(new MouseEvent('click')) },
    { name: 'a file dragged over the page', reach: () => {
        const dragged = new DataTransfer();
        dragged.items.add(new File(['title = ""'], 'dragged.drill.toml'));
        document.getElementById('desk').dispatchEvent(new DragEvent('dragenter', { bubbles: true, dataTransfer: dragged }));
    } },
];

for (const { name, reach } of reaches) {
    test(`reaching for a file loads the reader and reads its practice chapter before the file comes: ${name}`, async () => {
        const page = await site.newPage();
        await openDrill(site, page);
        await page.evaluate(() => {
            globalThis.logged = [];
            const log = console.error;
            console.error = (...args) => { globalThis.logged.push(args.map(String).join(' ')); log(...args); };
        });
        await page.evaluate(reach);
        await page.waitForFunction(() => performance.getEntriesByType('resource').some((entry) => entry.name.endsWith('/shared/drill_reader.wasm')));
        // The page's own preparation was the first to wait for the reader, so it is done once this is.
        const logged = await page.evaluate(async () => {
            await (await import('./shared/reader.js')).loadReader();
            await new Promise((done) => setTimeout(done));
            return globalThis.logged;
        });
        assert.deepEqual(logged, [], 'the practice chapter reads and lays out without a fault');
        assert.equal(await page.title(), '１．ｂｅ動詞を使った文', 'and nothing of it is played');
        assert.deepEqual(await openWindows(page), ['Form1']);
        await page.close();
    });
}

test('a reader slow to arrive is said to be on its way in the strip, and the file opens', async () => {
    // The server holds the reader's code back until the strip has been read. The service worker's
    // install waits for the same file, so it is not in control and the page asks the server too.
    let arrive;
    const page = await site.newPage({ slow: { '/shared/drill_reader.wasm': new Promise((done) => { arrive = done; }) } });
    try {
        await openDrill(site, page);
        const status = () => page.$eval('#reader-status', (e) => ({ text: e.textContent, live: e.getAttribute('aria-live') }));
        assert.deepEqual(await status(), { text: '', live: 'polite' }, 'nothing while nothing is loading');
        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.getElementById('reader-status').textContent !== '');
        assert.equal((await status()).text, '教材ファイルを読む準備をしています…');
        assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), false);
        assert.deepEqual(await openWindows(page), ['Form1']);
        assert.equal(await page.title(), '１．ｂｅ動詞を使った文', 'the built-in chapter until the reader is there');
        arrive();
        await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
        assert.equal((await status()).text, '', 'and the strip is quiet again');
    } finally {
        arrive();
    }
    await page.close();
});

test('the example chapter played through: every box wrong and right, a hint, the model answer, on to the closing screen', async () => {
    const page = await site.newPage();
    const title = await openExample(page);
    assert.deepEqual(await openWindows(page), ['Form1']);
    assert.equal(await page.$eval('#Form1 #Label1', (e) => e.textContent), title);
    await press(page, '#Command1');
    const count = await askEngine(page, (drill) => drill.chapter.exerciseCount());
    assert.equal(count, 6);
    for (let number = 1; number <= count; ++number) {
        const exercise = await askEngine(page, (drill, n) => drill.chapter.exercise(n), number);
        assert.deepEqual(await openWindows(page), [`Form${number + 1}`]);
        assert.equal(await page.title(), exercise.caption);
        for (const box of exercise.rows.flatMap((row) => row.boxes)) {
            const verdicts = await verdictsOf(page, number, box.index);
            for (const [position, expected] of [[verdicts.wrong, verdicts.wrongCheck], [verdicts.right, verdicts.rightCheck]]) {
                await choose(page, `#${box.listName}`, position);
                await press(page, `#${box.buttonName}`);
                assert.equal((await shownMessage(page))?.text, expected.text, `${exercise.caption} ${box.buttonName}`);
                await answerMessage(page);
            }
        }
        const first = exercise.rows[0].boxes[0];
        await press(page, `#${first.hintName}`);
        const lines = await askEngine(page, (drill, n, box) => {
            const state = new drill.ExerciseState(drill.chapter, n);
            state.showHint(box);
            const hint = state.messageLineText(0);
            state.showModelAnswer();
            const answers = drill.chapter.exercise(n).rows.map((_, r) => state.messageLineText(r));
            state.delete();
            return { hint, answers };
        }, number, first.index);
        assert.equal(await page.$eval(`#${exercise.rows[0].messageLine.name}`, (e) => e.textContent), lines.hint);
        await press(page, '#cmdGo');
        for (const [row, { messageLine }] of exercise.rows.entries())
            assert.equal(await page.$eval(`#${messageLine.name}`, (e) => e.textContent), lines.answers[row]);
        await press(page, '#cmdNext');
    }
    assert.deepEqual(await openWindows(page), ['Form14']);
    await page.close();
});

test('the example chapter\'s layout: nothing overlaps, every list wide enough for its longest phrase', async () => {
    const page = await site.newPage();
    await openExample(page);
    await press(page, '#Command1');
    for (let number = 1; number <= 6; ++number) {
        const faults = await page.evaluate(async (form) => {
            const { measureText } = await import('./shared/toolkit.js');
            const client = document.querySelector(`#${form} .client`);
            const controls = [...client.children].filter((e) => !e.hidden).map((e) => ({ id: e.id, e, r: e.getBoundingClientRect() }));
            const bounds = client.getBoundingClientRect();
            const found = [];
            for (const [i, a] of controls.entries()) {
                if (a.r.left < bounds.left || a.r.right > bounds.right + 0.5 || a.r.bottom > bounds.bottom + 0.5)
                    found.push(`${a.id} leaves the window`);
                for (const b of controls.slice(i + 1)) {
                    const overlap = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left) > 0.5
                        && Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top) > 0.5;
                    if (overlap) found.push(`${a.id} overlaps ${b.id}`);
                }
                if (a.e.tagName === 'SELECT') {
                    // The list's face shows its text beside the drop-down arrow.
                    const longest = Math.max(...[...a.e.options].map((o) => measureText(o.text, 12) / 15));
                    if (longest + 24 > a.r.width) found.push(`${a.id} is ${a.r.width} px wide for a phrase of ${longest} px`);
                }
            }
            return found;
        }, `Form${number + 1}`);
        assert.deepEqual(faults, [], `exercise ${number}`);
        await press(page, '#cmdNext');
    }
    await page.close();
});

test('the example chapter at the places the desktop program gives it', async (t) => {
    const dump = process.env.DRILL_LAYOUT_DUMP;
    if (site.engine === 'firefox') {
        // The page lays a chapter out with the engine's own measure of its text; the other tests
        // here hold Firefox's layout.
        t.skip('Firefox draws the designed face\'s bold a third of a pixel wider a character than Qt, Chromium and WebKit do');
        return;
    }
    if (!dump || !existsSync(dump)) {
        t.skip('the desktop build (chapter_layout_dump of the dev preset) is not there to compare with');
        return;
    }
    const desktop = JSON.parse(execFileSync(dump, [example], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } }));
    const page = await site.newPage();
    await openDrill(site, page);
    await useChapter(page, exampleText);
    const web = await askEngine(page, (drill) => {
        const rect = (name, r) => [name, r.x, r.y, r.width ?? 0, r.height ?? 0];
        const start = drill.chapter.screenDesign(0);
        const exercises = [];
        for (let n = 1; n <= drill.chapter.exerciseCount(); ++n) {
            const e = drill.chapter.exercise(n);
            const controls = [rect('Label1', e.prompt)];
            for (const row of e.rows) {
                for (const box of row.boxes)
                    controls.push(rect(box.buttonName, box.button), rect(box.listName, { ...box.list, height: 0 }), rect(box.hintName, box.hintButton));
                controls.push(rect(row.messageLine.name, row.messageLine));
            }
            for (const button of e.buttons) controls.push(rect('', button));
            exercises.push({ size: [e.clientWidth, e.clientHeight], controls });
        }
        return { start: [...start.labels.map((l) => rect(l.name, l)), ...start.buttons.map((b) => rect(b.name, b))], exercises };
    });
    // A twip is 1/15 of a pixel: within a pixel is the same place on the screen.
    const samePlace = (a, b, what) => {
        assert.equal(a[0], b[0], what);
        for (let i = 1; i < 5; ++i) assert.ok(Math.abs(a[i] - b[i]) < 15, `${what} ${a[0]}: desktop ${a}, web ${b}`);
    };
    web.start.forEach((control, i) => samePlace(desktop.start[i], control, 'start screen'));
    assert.equal(web.exercises.length, desktop.exercises.length);
    web.exercises.forEach((exercise, n) => {
        assert.deepEqual(exercise.size, desktop.exercises[n].size, `exercise ${n + 1} size`);
        assert.equal(exercise.controls.length, desktop.exercises[n].controls.length);
        exercise.controls.forEach((control, i) => samePlace(desktop.exercises[n].controls[i], control, `exercise ${n + 1}`));
    });
    await page.close();
});

test('a faulty file, chosen or dropped: every error in one dialog, and the drill goes on as it was', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await press(page, '#Command1');
    const expected = (await checkChapter(page, faulty, 'faulty.drill.toml')).errors;
    const lines = expected.split('\n').filter(Boolean);
    assert.equal(lines.length, 2, 'the fixture has two faults');
    assert.match(lines[0], /^faulty\.drill\.toml:7:\d+: .*「role」.* \/ .*role/u);
    assert.match(lines[1], /^faulty\.drill\.toml:\d+:\d+: .*「answer」.* \/ .*answer/u);

    const drop = (text) => page.evaluate((source) => {
        const data = new DataTransfer();
        data.items.add(new File([source], 'faulty.drill.toml'));
        document.getElementById('desk').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    await drop(faulty);
    await page.waitForFunction(() => document.getElementById('message').open);
    const message = await shownMessage(page);
    assert.equal(message.text, expected);
    assert.equal(message.icon, 0x10);
    await drop(exampleText); // under the open message: ignored
    await answerMessage(page);
    assert.deepEqual(await openWindows(page), ['Form2']);
    assert.equal(await page.title(), 'Exercise1-1', 'the built-in chapter goes on');

    // A file of 64 MiB: the page hands the reader no more than it takes, and the reader refuses it.
    await page.evaluate(() => {
        const data = new DataTransfer();
        data.items.add(new File([new Uint8Array(64 * 1024 * 1024).fill(0x23)], 'long.drill.toml'));
        document.getElementById('desk').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match((await shownMessage(page)).text, /^long\.drill\.toml:1:1: .*1 MiB/u);
    await answerMessage(page);

    await drop(exampleText);
    await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
    assert.deepEqual(await openWindows(page), ['Form1'], 'a dropped chapter starts at its start screen');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.equal(await page.title(), '１．ｂｅ動詞を使った文', 'a reload returns to the built-in chapter');
    await page.close();
});

// A chapter whose every text is markup, an entity, a mnemonic or a window title's placeholder:
// each shows as it is written, as text and never as elements.
const markup = {
    title: "<b>２．</b>[*] &amp; &S", chart: "<h1 style='color:red'>BIG</h1>", prompt: '<i>１．</i>&lt;私&gt;',
    answer: '<u>I</u>', choice: "<img src='x.png'>", hint: '<font color=red>ヒント</font>',
    unlisted: "<h1 style='color:red'>BIG</h1><img src='/usr/share/icons/hicolor/48x48/apps/firefox-esr.png'>",
};
const markupCourse = (answer) => `title = "${markup.title}"
chart = ["${markup.chart}"]
[[exercise]]
prompt = "${markup.prompt}"
[[exercise.box]]
role = "S"
answer = "${answer}"
choices = ["${markup.answer}", "${markup.choice}"]
hint = "${markup.hint}"
`;
// What shows a text in the front window, and that it holds the text alone.
// A text in a language of its own is one span that says so (lang), itself holding text alone.
const labelsShowing = (page, text) => page.$$eval('.window .label', (labels, t) =>
    labels.filter((l) => l.textContent.includes(t)).map((l) => ({
        text: l.textContent,
        elements: [...l.children].filter((c) => !(c.tagName === 'SPAN' && c.lang && c.children.length === 0)).length,
    })), text);
const dropCourse = (page, text) => page.evaluate((source) => {
    const data = new DataTransfer();
    data.items.add(new File([source], 'markup.drill.toml'));
    document.getElementById('desk').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
}, text);
const onExercise = (steps = async () => {}) => async (page) => { await press(page, '#Command1'); await steps(page); };

const places = [
    { name: 'title, the page\'s title and the window\'s caption', written: markup.title, shows: async (page) => {
        assert.equal(await page.title(), markup.title);
        assert.deepEqual(await page.$eval('#Form1 .caption', (e) => [e.textContent, e.children.length]), [markup.title, 0]);
    } },
    { name: 'title, on the start screen', written: markup.title },
    { name: 'chart line', written: markup.chart },
    { name: 'prompt', written: markup.prompt, reach: onExercise() },
    { name: 'choice and answer, the list\'s entries', reach: onExercise(), shows: async (page) => {
        assert.deepEqual(await page.$$eval('#cboS option', (options) => options.map((o) => o.text)), [markup.answer, markup.choice]);
    } },
    { name: 'hint, on the message line', written: markup.hint, reach: onExercise((p) => press(p, '#cmdHS')) },
    { name: 'answer, in the model answer', written: markup.answer, reach: onExercise((p) => press(p, '#cmdGo')) },
];

describe('a course file\'s texts show as written', () => {
    for (const place of places) {
        test(place.name, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await dropCourse(page, markupCourse(markup.answer));
            await page.waitForFunction((t) => document.title === t, {}, markup.title);
            await place.reach?.(page);
            if (place.shows) await place.shows(page);
            else {
                const labels = await labelsShowing(page, place.written);
                assert.equal(labels.length, 1, `one label shows ${place.written}`);
                assert.equal(labels[0].elements, 0, 'the label holds text alone');
            }
            assert.equal(await page.$$eval('.window h1, .window u, .window b, .window i, .window font, .window img:not(.picture)', (found) => found.length), 0, 'no element made of a text');
            await page.close();
        });
    }
    test('answer not among the choices, in the fault\'s dialog', async () => {
        const page = await site.newPage();
        await openDrill(site, page);
        await dropCourse(page, markupCourse(markup.unlisted));
        await page.waitForFunction(() => document.getElementById('message').open);
        assert.ok((await shownMessage(page)).text.includes(markup.unlisted));
        assert.equal(await page.$eval('#message-text', (e) => e.querySelectorAll('*').length), 0, 'no element made of the text');
        await page.close();
    });
});
