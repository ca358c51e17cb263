// The chapter editor's preview of the start screen, in every engine: the learner's start screen
// while she writes the title or the chart, following what she types, its fault still at its field,
// the exercise again when she moves to one; the same window, control for control, as the learner's
// page opens for the saved file. Keys are pressed one at a time, which every engine's driver does.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '../../courses/chapter2.drill.toml');
const STALE = 'エラーを直すと、この画面も新しくなります（いまは直す前の画面です）。';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// What the preview shows: its window, caption, labels by name and note; the outline's entry, and
// whether the title field says it has a fault.
function seen(page) {
    return page.evaluate(() => {
        const desk = document.getElementById('preview-desk');
        const shown = desk.querySelector('.window');
        return {
            window: shown?.id ?? null,
            exercise: desk.dataset.exercise ?? null,
            caption: shown?.querySelector('.caption').textContent ?? null,
            labels: Object.fromEntries([...desk.querySelectorAll('.label')].map((label) => [label.id, label.textContent])),
            note: document.getElementById('preview-note').textContent,
            outline: document.getElementById('outline').value,
            titleFault: document.getElementById('f-title').getAttribute('aria-invalid') === 'true',
        };
    });
}

// Waits until the preview shows what the row expects (each key given; of labels, each named),
// and says what it showed instead.
async function shows(page, expected, what) {
    const pick = (now) => Object.fromEntries(Object.keys(expected).map((key) => [key, key === 'labels'
        ? Object.fromEntries(Object.keys(expected.labels).map((name) => [name, now.labels[name] ?? null]))
        : now[key]]));
    for (const until = Date.now() + 10_000; ;) {
        const now = await seen(page);
        if (Date.now() > until || JSON.stringify(pick(now)) === JSON.stringify(expected)) {
            assert.deepEqual(pick(now), expected, what);
            return;
        }
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    }
}

// The controls of a window's client area, where and how the page draws them.
function controlsOf(page, scope) {
    return page.$$eval(`${scope} .client, ${scope} .client > :not([hidden])`, (controls) => controls.map((c) => {
        const style = getComputedStyle(c);
        return [c.id, c.tagName, c.textContent, c.offsetLeft, c.offsetTop, c.offsetWidth, c.offsetHeight,
            style.color, style.backgroundColor, style.fontSize, style.fontStyle];
    }));
}

// In order, on one page: an empty draft, then the example file opened. `keys` are pressed one at a
// time in the field that has the focus, after the caret is put at its end (`atEnd`) or all of it
// is selected and deleted (`empty`).
const title = '２．一般動詞を使った文';
// The example's chart, each line as the start screen's labels name it.
const chart = {
    Label2: '＊一般動詞の現在形（主語が三人称単数のときは -s か -es がつく）＊',
    Label3: 'I play / You play / He plays / She plays / We play / They play',
    Label4: '疑問文： Do you play …?  /  Does he play …?',
    Label5: '否定文： I do not play …  /  He does not play …',
};
const rows = [
    { what: 'in the title of an empty draft, no start screen until a title is written', focus: 'f-title',
        shows: { window: null, note: 'タイトルと表のエラーを直すと、ここに学習者のスタート画面が出ます。' } },
    { what: 'the title typed shows on the start screen, its exercise still unwritten', keys: [...'Unit 1'],
        shows: { window: 'Form1', exercise: '0', caption: 'Unit 1', labels: { Label1: 'Unit 1', Label2: null }, note: '' } },
    { what: 'a file opened shows its first exercise', open: example,
        shows: { window: 'Form2', exercise: '1' } },
    { what: 'the title shows the file\'s start screen', focus: 'f-title',
        shows: { window: 'Form1', exercise: '0', caption: title, labels: { Label1: title, ...chart, Label6: null }, outline: 'f-title' } },
    { what: 'typing at the end of the title', atEnd: true, keys: [...' A'],
        shows: { caption: `${title} A`, labels: { Label1: `${title} A` }, note: '' } },
    { what: 'a chart line added', focus: 'f-chart', atEnd: true, keys: ['Enter', ...'We are'],
        shows: { window: 'Form1', labels: { Label1: `${title} A`, ...chart, Label6: 'We are', Label7: null } } },
    { what: 'a chart line changed', keys: ['Backspace', ...'re'],
        shows: { labels: { Label5: chart.Label5, Label6: 'We arre' } } },
    { what: 'the title emptied: the last start screen, said to be older', focus: 'f-title', empty: true,
        shows: { window: 'Form1', labels: { Label1: `${title} A` }, note: STALE, titleFault: false } },
    { what: 'its fault at the field once she leaves it, the start screen kept in the chart', keys: ['Tab'],
        shows: { window: 'Form1', note: STALE, titleFault: true } },
    { what: 'a title written again', focus: 'f-title', keys: [...'Be 2'],
        shows: { window: 'Form1', caption: 'Be 2', labels: { Label1: 'Be 2', Label6: 'We arre' }, note: '', titleFault: false } },
    { what: 'an exercise\'s field shows that exercise again', focus: 'f-e1-b0-answer',
        shows: { window: 'Form3', exercise: '2', note: '', outline: 'f-e1-prompt' } },
    { what: 'the chart shows the start screen again', focus: 'f-chart',
        shows: { window: 'Form1', exercise: '0', labels: { Label1: 'Be 2' } } },
];

test('the start screen in the preview while she writes the title and the chart, the exercise again when she moves on', async () => {
    const page = await site.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`${site.url}editor/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    for (const row of rows) {
        if (row.open) {
            await (await page.$('#open-file')).uploadFile(row.open);
            // Over what was typed before, the editor asks first.
            await page.waitForFunction(() => document.getElementById('message').open || document.getElementById('status').textContent.includes('開きました'));
            if (await page.evaluate(() => document.getElementById('message').open)) await page.click('#message button[value="yes"]');
            await page.waitForFunction(() => document.getElementById('status').textContent.includes('開きました'));
        }
        if (row.focus) await page.focus(`#${row.focus}`);
        if (row.atEnd) await page.evaluate(() => document.activeElement.setSelectionRange(1e6, 1e6));
        if (row.empty) {
            await page.evaluate(() => document.activeElement.select());
            await page.keyboard.press('Backspace');
        }
        for (const key of row.keys ?? []) await page.keyboard.press(key);
        await shows(page, row.shows, row.what);
    }

    // The learner's page opens the saved file on the same start screen, control for control.
    const previewed = await controlsOf(page, '#preview-desk #Form1');
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-start-preview-'));
    try {
        const file = path.join(folder, 'start.drill.toml');
        await writeFile(file, await page.$eval('#file-text', (text) => text.textContent));
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await (await page.$('#chapter-file')).uploadFile(file);
        await page.waitForFunction(() => document.querySelector('#desk #Form1 #Label1')?.textContent === 'Be 2');
        assert.ok(previewed.length >= 5, JSON.stringify(previewed));
        assert.deepEqual(await controlsOf(page, '#desk #Form1'), previewed);
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
    await page.close();
});
