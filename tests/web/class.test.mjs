// The class table: learners' result lines pasted among other text, read by the course file
// reader, shown as a table per chapter with each result, two under one name marked and left out
// of the class's totals, and its hardest exercise and box; the lines it cannot read and those that
// do not fit their chapter named with their reason; names with their hidden characters shown;
// sorted by keyboard and touch; the CSV read back by Python's csv module; kept and cleared, also
// while a long kept paste is still being read.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { after, before, test } from 'node:test';
import { engine, openSite } from './harness.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

const sha256 = (text) => createHash('sha256').update(text, 'utf8').digest('hex');

// A result line as the README describes it, written here apart from the program's writer:
// exercises as strings of role and ○ or ×, e.g. ['S○V×C○P○', 'S○V○'].
function resultLine({ name, title = '１．ｂｅ動詞を使った文', id = '9222846e72e4', time, exercises }) {
    const right = exercises.join('').split('○').length - 1;
    const boxes = right + exercises.join('').split('×').length - 1;
    const body = ['be動詞ドリル結果 1', name, title, id, time, `${right}/${boxes}`, ...exercises.map((marks, i) => `${i + 1} ${marks}`)].join(' | ');
    return `${body} | 確認 ${sha256(body).slice(0, 8)}`;
}

const hanako1 = resultLine({ name: '山田 花子', time: '2026-12-20 19:30', exercises: ['S○V×C○P○', 'S×V×C○P○'] });
const hanako2 = resultLine({ name: '山田 花子', time: '2026-12-21 08:05', exercises: ['S○V○C○P○', 'S○V×C○P○'] });
const taro = resultLine({ name: '佐藤 太郎', time: '2026-12-20 20:10', exercises: ['S○V×C○P○', 'S○V×C×P○'] });
const markup = resultLine({ name: '<img src=x>ゆき', time: '2026-12-20 21:00', exercises: ['S○V○C○P○', 'S○V○C○P○'] });
const other = resultLine({ name: '佐藤 太郎', title: '２．一般動詞', id: '0123456789ab', time: '2026-12-22 09:00', exercises: ['S○V○O×P○'] });
const changed = hanako1.replace('19:30', '19:31');
const cutOff = taro.slice(0, taro.indexOf(' | 確認') + 6);

// Each pasted text, the tables it gives (each as its heading and its cells, header to totals) and
// the lines it leaves out (their numbers): those it cannot read, and those that do not fit their
// chapter.
const header = ['名前', '日時', '同じ名前', '合計', '1', '2'];
const short = resultLine({ name: '鈴木 一郎', time: '2026-12-20 20:30', exercises: ['S○V○C○P○'] });
const hidden = [
    resultLine({ name: '\u202eゆき', time: '2026-12-20 21:05', exercises: ['S○V○C○P○', 'S○V○C○P○'] }),
    resultLine({ name: 'ゆ\u200bき', time: '2026-12-20 21:06', exercises: ['S○V○C○P○', 'S○V○C○P○'] }),
    resultLine({ name: '花子\uD800X', time: '2026-12-20 21:07', exercises: ['S○V○C○P○', 'S○V○C○P○'] }),
];
const cases = [
    {
        name: 'lines of a chat and a spreadsheet among other text, two results under one name, a name with markup',
        text: `先生へ、結果です。\n[19:31] 花子: ${hanako1}\n"${taro}"\n${markup}（がんばりました）\n\n${hanako2} 送信済み\n${hanako2}`,
        tables: [{
            heading: '１．ｂｅ動詞を使った文（ID 9222846e72e4）：3 人',
            hardest: /^いちばん難しかった問題：2（最初のチェックで正解 6\/8 ボックス）　いちばん難しかったボックス：問題 1 の 2 番目（V、正解 1 \/ 2 人）$/,
            cells: [
                header,
                ['山田 花子', '2026-12-20 19:30', '2 件（合計に入れていません）', '5/8', '3/4 S○V×C○P○', '2/4 S×V×C○P○'],
                ['山田 花子', '2026-12-21 08:05', '2 件（合計に入れていません）', '7/8', '4/4 S○V○C○P○', '3/4 S○V×C○P○'],
                ['佐藤 太郎', '2026-12-20 20:10', '', '5/8', '3/4 S○V×C○P○', '2/4 S○V×C×P○'],
                ['<img src=x>ゆき', '2026-12-20 21:00', '', '8/8', '4/4 S○V○C○P○', '4/4 S○V○C○P○'],
                ['クラス全体（2 人）', '', '', '13/16', '7/8', '6/8'],
            ],
        }],
        unread: [],
        unfitting: [],
    },
    {
        name: 'a line cut off, a line with its check changed and a line of another shape, beside one that reads',
        text: `${cutOff}\n${changed}\n${taro}\n${short}`,
        tables: [{
            heading: '１．ｂｅ動詞を使った文（ID 9222846e72e4）：1 人',
            cells: [header, ['佐藤 太郎', '2026-12-20 20:10', '', '5/8', '3/4 S○V×C○P○', '2/4 S○V×C×P○'], ['クラス全体（1 人）', '', '', '5/8', '3/4', '2/4']],
        }],
        unread: [1, 2],
        unfitting: [4],
    },
    {
        name: 'two chapters',
        text: `${other}\n${taro}`,
        tables: [
            { heading: '２．一般動詞（ID 0123456789ab）：1 人', cells: [['名前', '日時', '同じ名前', '合計', '1'], ['佐藤 太郎', '2026-12-22 09:00', '', '3/4', '3/4 S○V○O×P○'], ['クラス全体（1 人）', '', '', '3/4', '3/4']] },
            { heading: '１．ｂｅ動詞を使った文（ID 9222846e72e4）：1 人', cells: [header, ['佐藤 太郎', '2026-12-20 20:10', '', '5/8', '3/4 S○V×C○P○', '2/4 S○V×C×P○'], ['クラス全体（1 人）', '', '', '5/8', '3/4', '2/4']] },
        ],
        unread: [],
        unfitting: [],
    },
    {
        name: 'names that hide a character are shown with it, a half of a surrogate pair as U+FFFD',
        text: hidden.join('\n'),
        tables: [{
            heading: '１．ｂｅ動詞を使った文（ID 9222846e72e4）：3 人',
            cells: [
                header,
                ['⟨U+202E⟩ゆき', '2026-12-20 21:05', '', '8/8', '4/4 S○V○C○P○', '4/4 S○V○C○P○'],
                ['ゆ⟨U+200B⟩き', '2026-12-20 21:06', '', '8/8', '4/4 S○V○C○P○', '4/4 S○V○C○P○'],
                ['花子\uFFFDX', '2026-12-20 21:07', '', '8/8', '4/4 S○V○C○P○', '4/4 S○V○C○P○'],
                ['クラス全体（3 人）', '', '', '24/24', '12/12', '12/12'],
            ],
        }],
        unread: [],
        unfitting: [],
    },
];

function shownTables(page) {
    return page.evaluate(() => [...document.querySelectorAll('.class-table')].map((section) => ({
        heading: section.querySelector('h2').textContent,
        hardest: section.querySelector('.hardest').textContent,
        cells: [...section.querySelectorAll('tr')].map((tr) => [...tr.children].map((cell) => cell.textContent)),
        images: section.querySelectorAll('img').length,
    })));
}

async function paste(page, text) {
    const shown = await page.evaluate(() => Number(document.documentElement.dataset.shown ?? 0));
    await page.$eval('#pasted', (area, value) => { area.value = value; }, text);
    await page.click('#read');
    await page.waitForFunction((n) => Number(document.documentElement.dataset.shown) > n, {}, shown);
}

async function openClass(page) {
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${site.url}class/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
}

test('the pasted texts and the tables they give, within the editor\'s policy', async () => {
    const page = await site.newPage();
    await openClass(page);
    const policies = await page.evaluate(async () => {
        const policyOf = (doc) => doc.querySelector('meta[http-equiv="Content-Security-Policy"]').content;
        const editor = new DOMParser().parseFromString(await (await fetch('../editor/')).text(), 'text/html');
        return [policyOf(document), policyOf(editor)];
    });
    assert.equal(policies[0], policies[1]);
    await page.evaluate(() => {
        globalThis.violations = [];
        document.addEventListener('securitypolicyviolation', (event) => globalThis.violations.push(event.effectiveDirective));
    });
    for (const { name, text, tables, unread, unfitting } of cases) {
        await paste(page, text);
        const shown = await shownTables(page);
        assert.deepEqual(shown.map(({ heading, cells }) => ({ heading, cells })), tables.map(({ heading, cells }) => ({ heading, cells })), name);
        tables.forEach(({ hardest }, i) => hardest && assert.match(shown[i].hardest, hardest, name));
        assert.ok(shown.every(({ images }) => images === 0), `${name}: a name's markup is text`);
        const listed = (list) => page.$$eval(`${list} li`, (items) => items.map((item) => Number(/^(\d+) 行目：/.exec(item.textContent)?.[1])));
        assert.deepEqual(await listed('#unread-list'), unread, `${name}: the lines it could not read`);
        assert.deepEqual(await listed('#unfitting-list'), unfitting, `${name}: the lines that do not fit their chapter`);
    }
    assert.deepEqual(await page.evaluate(() => globalThis.violations), []);
    if (process.env.DRILL_SCREENSHOTS) {
        await paste(page, cases[0].text + `\n${cutOff}`);
        await page.screenshot({ path: `${process.env.DRILL_SCREENSHOTS}/class-${engine}.png` });
    }
    await page.close();
});

test('sorted by keyboard and touch, saved as CSV that Python reads back, kept in this browser and cleared', async () => {
    const page = await site.newPage();
    await openClass(page);
    await paste(page, cases[0].text);
    const names = () => page.$$eval('.class-table tbody th', (cells) => cells.map((cell) => cell.textContent));
    // 合計 by keyboard: lowest first, then highest first.
    await page.focus('.class-table thead th:nth-child(4) button');
    await page.keyboard.press('Enter');
    assert.deepEqual(await names(), ['山田 花子', '佐藤 太郎', '山田 花子', '<img src=x>ゆき']);
    assert.equal(await page.$eval('.class-table thead th:nth-child(4)', (th) => th.getAttribute('aria-sort')), 'ascending');
    await page.keyboard.press('Enter');
    assert.deepEqual(await names(), ['<img src=x>ゆき', '山田 花子', '山田 花子', '佐藤 太郎']);
    if (engine !== 'webkit') {
        // Exercise 2 by a tap.
        const box = await page.$eval('.class-table thead th:nth-child(6) button', (b) => { const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
        await page.touchscreen.tap(box.x, box.y);
        assert.deepEqual(await names(), ['山田 花子', '佐藤 太郎', '山田 花子', '<img src=x>ゆき']);
    }

    // The CSV, caught as the page hands it to the browser for download.
    await page.evaluate(() => {
        globalThis.downloads = [];
        const make = URL.createObjectURL;
        URL.createObjectURL = (blob) => { globalThis.downloads.push(blob); return make(blob); };
        HTMLAnchorElement.prototype.click = function () { globalThis.downloaded = this.download; };
    });
    await page.click('.class-table .save-csv');
    const { name, bytes } = await page.evaluate(async () => ({ name: globalThis.downloaded, bytes: [...new Uint8Array(await globalThis.downloads[0].arrayBuffer())] }));
    assert.equal(name, 'クラスの結果_１．ｂｅ動詞を使った文.csv');
    assert.deepEqual(bytes.slice(0, 3), [0xef, 0xbb, 0xbf], 'a byte-order mark first');
    const script = 'import csv, io, json, sys\ndata = sys.stdin.buffer.read().decode("utf-8-sig")\nprint(json.dumps(list(csv.reader(io.StringIO(data, newline="")))))';
    const rows = JSON.parse(execFileSync('python3', ['-c', script], { input: Buffer.from(bytes) }).toString());
    // A cell that a spreadsheet could take for a date, a number or a formula begins with an
    // invisible word joiner (tests/calc reads the file back in Calc).
    assert.match(rows[1][3], /^\u2060\d+\/8$/);
    assert.deepEqual(rows.map((row) => row.map((cell) => cell.replace(/^\u2060/, ''))), (await shownTables(page))[0].cells, 'the CSV holds the table as shown');

    // Kept over a reload, then cleared.
    await page.click('#keep');
    await openClass(page);
    assert.equal(await page.$eval('#pasted', (area) => area.value), cases[0].text);
    assert.equal((await shownTables(page)).length, 1);
    // 残した結果を消す asks first in the page's message dialog: キャンセル (the focus) and Escape keep them.
    for (const answer of ['Enter', 'Escape', 'yes']) {
        await page.click('#forget');
        await page.waitForFunction(() => document.getElementById('message').open);
        const asked = await page.evaluate(() => ({ text: document.getElementById('message-text').textContent,
            title: document.getElementById('message-title').textContent, icon: document.getElementById('message').dataset.icon,
            focused: document.activeElement.textContent }));
        assert.deepEqual(asked, { text: 'このブラウザに残した結果と、貼り付けた結果を消しますか？ 消した結果は戻せません（学習者の結果の行は、もう一度貼り付ければ表にできます）。',
            title: '残した結果を消す', icon: String(0x20), focused: 'キャンセル' });
        if (answer === 'yes') await page.click('#message button[value="yes"]');
        else await page.keyboard.press(answer);
        await page.waitForFunction(() => !document.getElementById('message').open);
        if (answer !== 'yes') assert.equal((await shownTables(page)).length, 1, answer);
    }
    await page.waitForFunction(() => document.getElementById('status').textContent === '残した結果を消しました。');
    assert.deepEqual(await shownTables(page), []);
    await openClass(page);
    assert.equal(await page.$eval('#pasted', (area) => area.value), '');
    await page.close();
});

test('a long hostile paste kept in this browser: the page opens, shows its progress and clears it', async () => {
    const page = await site.newPage();
    await openClass(page);
    // Three million characters on one line and on many: the marker over and over, checks between.
    const hostile = `${'be動詞ドリル結果 1 | '.repeat(60_000)} | 確認 00000000\n${`be動詞ドリル結果 1 | x | 確認 1\n${taro}\n`.repeat(8_000)}`;
    await page.evaluate((text) => localStorage.setItem('be-verb-drill class results', text), hostile);
    await openClass(page);
    await page.waitForFunction(() => Number(document.documentElement.dataset.shown) >= 1, { timeout: 60_000 });
    assert.equal((await shownTables(page))[0].heading, '１．ｂｅ動詞を使った文（ID 9222846e72e4）：1 人');
    assert.equal(await page.$eval('#unread-list', (list) => list.children.length), 101, 'a hundred lines listed, the rest counted');
    await page.evaluate(() => localStorage.setItem('be-verb-drill class results', document.getElementById('pasted').value));
    await openClass(page);
    // Read to its end first, so that the click meets a settled page: once, in WebKit under load,
    // a click made while the page was still reading opened nothing.
    await page.waitForFunction(() => Number(document.documentElement.dataset.shown) >= 1, { timeout: 60_000 });
    await page.click('#forget');
    await page.waitForFunction(() => document.getElementById('message').open);
    await page.click('#message button[value="yes"]');
    await page.waitForFunction(() => document.getElementById('status').textContent === '残した結果を消しました。');
    assert.equal(await page.$eval('#pasted', (area) => area.value), '');
    assert.equal(await page.evaluate(() => localStorage.getItem('be-verb-drill class results')), null);
    assert.deepEqual(await shownTables(page), []);
    await page.close();
});
