// The learner's result: a play of the built-in chapter with mistakes planted in it, the panel that
// follows the last window, the round of only the exercises with mistakes, the line to hand in read
// back by the reader's module, and the last result kept in this browser, which a changed chapter
// does not inherit. One page plays it all, in order.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';
import { askEngine, openDrill, plannedAnswers, playPlanted, press } from './drill_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const chapter2 = path.join(here, '../../courses/chapter2.drill.toml');

let site;
let folder;
before(async () => {
    site = await openSite();
    folder = await mkdtemp(path.join(tmpdir(), 'drill-results-'));
});
after(async () => {
    await site?.close();
    if (folder) await rm(folder, { recursive: true, force: true });
});

// What is planted, by exercise and box (from 0, in reading order): a mistake makes that box, and
// only it, not right the first time, but for the model answer, which spoils every box of its
// exercise that had no check yet; a check with nothing chosen is no mistake.
const planted = {
    2: { box: 1, kind: 'wrong' }, // a wrong entry checked, then the right one
    5: { box: 0, kind: 'hint' }, // the hint shown before the check
    7: { box: 0, kind: 'answer' }, // 正解 pressed before any check
    9: { box: 2, kind: 'nothing' }, // checked with nothing chosen, then with the right entry
};
const isMistake = (plant) => plant && plant.kind !== 'nothing';

// Plays the exercises of `numbers` now on the screen, the mistakes planted on the way
// (drill_page.mjs's playPlanted), the right entries as the test's own engine module says.
async function playExercises(page, numbers, mistakes) {
    const answers = await askEngine(page, `(drill, list) => (${plannedAnswers})(drill, drill.chapter, list)`, numbers);
    await page.evaluate(`(${playPlanted})(document, ${JSON.stringify(numbers)}, ${JSON.stringify(answers)}, ${JSON.stringify(mistakes)})`);
}

// The panel's table as a learner reads it: a row of cells' texts per exercise.
const resultTable = (page) => page.$$eval('#result-table tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
const opened = (page) => page.evaluate(() => globalThis.openedForms);

test('a play with mistakes: its result, the round of only them, the line handed in, and the result kept', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    // Every window that opens, by form name, in order.
    await page.evaluate(() => {
        globalThis.openedForms = [];
        new MutationObserver((changes) => {
            for (const change of changes)
                for (const node of change.addedNodes) if (node.classList?.contains('window')) globalThis.openedForms.push(node.id);
        }).observe(document.getElementById('desk'), { childList: true });
    });
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true, 'no earlier result');

    const { roles, title, id } = await askEngine(page, (drill) => ({
        roles: Array.from({ length: 12 }, (_, i) => drill.chapter.exercise(i + 1).rows.flatMap((r) => r.boxes).map((b) => b.role)),
        title: drill.chapter.screenDesign(0).caption,
        id: drill.chapter.id(),
    }));
    await page.evaluate(() => document.addEventListener('drillresult', (event) => { globalThis.reported = event.detail; }));
    await press(page, '#Command1');
    await playExercises(page, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], planted);
    await press(page, '#mnuClose');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);

    // What right the first time gives for the planted mistakes, box by box.
    const rightFirst = roles.map((boxes, i) => boxes.map((_, b) => {
        const mistake = planted[i + 1];
        return !isMistake(mistake) || (mistake.kind !== 'answer' && mistake.box !== b);
    }));
    const count = (marks) => marks.flat().filter(Boolean).length;
    const total = roles.flat().length;
    const right = count(rightFirst);
    assert.equal(right, total - 2 - roles[6].length);
    assert.equal(await page.$eval('#result-title', (e) => e.textContent), title);
    assert.equal(await page.$eval('#result-score', (e) => e.textContent), `最初のチェックで正解：${right} / ${total} ボックス`);
    assert.match(await page.$eval('#result-time', (e) => e.textContent), /^かかった時間：\d+秒$/);
    const reported = await page.evaluate(() => globalThis.reported);
    assert.deepEqual([reported.chapterId, reported.title, reported.result.right, reported.result.boxCount, reported.again],
        [id, title, right, total, null], 'the round reported to the page');
    // The mark of each box says what became of it: a hint or the model answer before a right
    // check is help, not a mistake.
    const markOf = (n, b) => {
        const mistake = planted[n];
        if (!isMistake(mistake) || (mistake.kind !== 'answer' && mistake.box !== b)) return '○正解';
        return mistake.kind === 'wrong' ? '×まちがい' : '△見てから正解';
    };
    const marks = (boxes, mark) => boxes.map((role, b) => `${role} ${mark(b)}`).join(' ');
    const hints = (n) => (planted[n]?.kind === 'hint' ? '1回' : 'なし');
    const expectedRows = roles.map((boxes, i) => [`問題${i + 1}`, `${count(rightFirst[i])} / ${boxes.length}`,
        marks(boxes, (b) => markOf(i + 1, b)), hints(i + 1), planted[i + 1]?.kind === 'answer' ? '見た' : '見ていない']);
    assert.deepEqual(await resultTable(page), [['問題', '正解', 'ボックス', 'ヒント', '正解ボタン'], ...expectedRows]);
    await page.waitForFunction((text) => document.getElementById('result-status').textContent === text, {},
        `結果：最初のチェックで正解 ${right} / ${total} ボックス`);
    // The score is seen once: what the status says is heard, not seen, and the strip's 「前回」 is
    // the play before, and there was none.
    const seen = await page.evaluate((score) => [...document.querySelectorAll('body *')].filter((e) => {
        const box = e.getBoundingClientRect();
        return e.children.length === 0 && e.textContent.includes(score) && box.width > 1 && box.height > 1;
    }).map((e) => e.id), `${right} / ${total}`);
    assert.deepEqual(seen, ['result-score']);
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true, 'this play is not its own 前回');
    assert.equal(await page.$eval('#result-not-kept', (e) => e.hidden), true);

    // The line handed in, with her name, read back by the reader's module.
    await page.click('#copy-result');
    assert.equal(await page.$eval('#name-error', (e) => e.hidden), false, 'a name is asked for first');
    assert.equal(await page.$eval('#copied-line', (e) => e.textContent), '');
    await page.$eval('#learner-name', (input) => {
        input.value = '山田 花子';
        input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.click('#copy-result');
    await page.waitForFunction(() => document.getElementById('copied-line').textContent !== '');
    const line = await page.$eval('#copied-line', (e) => e.textContent);
    const read = await askEngine(page, async (drill, text) => {
        drill.reader ??= await (await import('./shared/drill_reader.js')).default();
        return drill.reader.readResultLine(`[10:02] 花子: ${text}`);
    }, line);
    assert.equal(read.error, undefined, read.error);
    assert.deepEqual({ ...read.line, time: undefined, dateTime: undefined }, {
        name: '山田 花子', title, chapterId: id, right, boxCount: total, time: undefined, dateTime: undefined,
        exercises: roles.map((boxes, i) => ({ number: i + 1, right: count(rightFirst[i]), boxCount: boxes.length,
            boxes: boxes.map((role, b) => ({ role, right: rightFirst[i][b] })) })),
    });
    assert.match(read.line.dateTime, /^\d{4}-\d\d-\d\d \d\d:\d\d$/);

    // A half of a surrogate pair in her name becomes U+FFFD, never one character with the next.
    const named = async (name) => {
        await page.$eval('#learner-name', (input, value) => {
            input.value = value;
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }, name);
        await page.click('#copy-result');
    };
    await named('花子\uD800X');
    await page.waitForFunction(() => document.getElementById('copied-line').textContent.includes('花子\uFFFD'));
    assert.equal((await page.$eval('#copied-line', (e) => e.textContent)).split(' | ')[1], '花子\uFFFDX');
    await named('山田 花子');

    // Only the exercises with a mistake, from the first of them, each as its own window; all right now.
    const mistaken = Object.keys(planted).map(Number).filter((n) => isMistake(planted[n]));
    await page.evaluate(() => { globalThis.openedForms = []; });
    await page.click('#play-again');
    await page.waitForFunction(() => document.querySelector('.window'));
    // The round stays among its exercises: its first has nowhere to go back to.
    assert.deepEqual(await page.$$eval('.window button[id="Command1"]', (buttons) => buttons.map((b) => b.disabled)), [true]);
    await playExercises(page, mistaken, {});
    await press(page, '#mnuClose');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    assert.deepEqual(await opened(page), [...mistaken.map((n) => `Form${n + 1}`), 'Form14']);
    const again = mistaken.reduce((sum, n) => sum + roles[n - 1].length, 0);
    assert.equal(await page.$eval('#result-again', (e) => e.textContent), `まちがえた問題だけもう一度：${again} / ${again} ボックス`);
    const beside = (await resultTable(page)).map((row) => row.slice(5));
    assert.deepEqual(beside, [['もう一度'], ...roles.map((boxes, i) =>
        [mistaken.includes(i + 1) ? marks(boxes, () => '○正解') : '―'])]);
    assert.equal(await page.$eval('#play-again', (e) => e.hidden), true, 'nothing left to play again');

    // Kept: the strip shows it after a reload, with her name; a changed chapter is a new one.
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.equal(await page.$eval('#last-result', (e) => (e.hidden ? null : e.textContent)), `前回：${right} / ${total}`);
    assert.equal(await page.$eval('#learner-name', (e) => e.value), '山田 花子');

    const text = await readFile(chapter2, 'utf8');
    const original = path.join(folder, 'chapter2.drill.toml');
    const changed = path.join(folder, 'changed.drill.toml');
    await writeFile(original, text);
    await writeFile(changed, text.replace('私はテニスをします。', '私はテニスをします！'));
    // The start screen shown before is marked, so that the wait is for the chosen file's own.
    const openFile = async (file) => {
        await page.evaluate(() => { if (document.getElementById('Form1')) document.getElementById('Form1').dataset.before = 'yes'; });
        await (await page.$('#chapter-file')).uploadFile(file);
        await page.waitForFunction(() => document.title === '２．一般動詞を使った文' && document.getElementById('Form1')
            && !document.getElementById('Form1').dataset.before);
    };
    await openFile(original);
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true, 'another chapter has no result yet');
    await press(page, '#Command1');
    await press(page, '#Form2 .close-box');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    const boxes2 = await page.$$eval('#result-table tbody tr', (rows) => rows.length);
    assert.ok(boxes2 > 0);
    // Boxes she never checked are not mistakes.
    const unanswered = await page.$$eval('#result-table tbody tr:first-child .mark', (m) => m.map((e) => e.textContent.split(' ')[1]));
    assert.ok(unanswered.length > 0);
    assert.deepEqual(new Set(unanswered), new Set(['－答えていない']));
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    await openFile(changed);
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true, 'the changed chapter inherits nothing');
    await openFile(original);
    assert.match(await page.$eval('#last-result', (e) => e.textContent), /^前回：0 \/ \d+$/);

    // The strip's list of past results, and clearing it.
    await press(page, '#past-results-open');
    const listed = await page.$$eval('#past-results-table tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
    assert.deepEqual(listed.sort(), [title, '２．一般動詞を使った文'].sort());
    await press(page, '#past-results-clear');
    assert.equal(await page.$eval('#past-results-empty', (e) => e.hidden), false);
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true);
    await press(page, '#past-results-close');
    assert.equal(await page.$eval('#past-results', (e) => e.open), false);
    assert.deepEqual(page.outsideRequests, [], 'no request left the site');
    await page.close();
});

// What this browser keeps is read as untrusted: a score no play of the chapter can have is not
// shown, a result kept under an earlier version's ID of the chapter is, and when the browser has no
// room left she is told, while the strip shows the play before, not an older one.
test('kept results: out of range, of an earlier version, refused by a full storage', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const [id, oldId] = await askEngine(page, (drill) => drill.chapter.keptIds());
    assert.equal(oldId, id.slice(0, 12));
    const total = await askEngine(page, (drill) => Array.from({ length: 12 }, (_, i) => drill.chapter.exercise(i + 1))
        .reduce((sum, e) => sum + e.rows.flatMap((r) => r.boxes).length, 0));
    const keep = (results) => page.evaluate((text) => localStorage.setItem('be-drill-results', text), JSON.stringify(results));
    const strip = () => page.$eval('#last-result', (e) => (e.hidden ? null : e.textContent));
    const kept = (right, boxCount) => ({ title: 'T', when: '2026-12-20 19:30', right, boxCount });
    const rows = [
        { name: 'a score over its boxes', results: { [id]: kept(999, total) }, shown: null },
        { name: 'negative', results: { [id]: kept(-5, -total) }, shown: null },
        { name: 'not whole', results: { [id]: kept(1.5, total) }, shown: null },
        { name: 'a text', results: { [id]: kept('4', total) }, shown: null },
        { name: 'another chapter’s size', results: { [id]: kept(3, total - 1) }, shown: null },
        { name: 'one more than its boxes', results: { [id]: kept(total + 1, total) }, shown: null },
        { name: 'sound', results: { [id]: kept(7, total) }, shown: `前回：7 / ${total}` },
        // Kept by an earlier version, under the first 12 digits of the ID.
        { name: 'an earlier version’s', results: { [oldId]: kept(4, total) }, shown: `前回：4 / ${total}` },
        { name: 'the ID’s own first', results: { [oldId]: kept(4, total), [id]: kept(6, total) }, shown: `前回：6 / ${total}` },
    ];
    for (const row of rows) {
        await keep(row.results);
        await page.reload();
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        assert.equal(await strip(), row.shown, row.name);
    }
    // The list shows only scores a play can have.
    await keep({ [id]: kept(999, 81), a: kept(-5, -81), b: kept(2.5, 10), c: kept(3, 10), d: { title: 'x', when: 'y' } });
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    await press(page, '#past-results-open');
    assert.deepEqual(await page.$$eval('#past-results-table tbody tr', (r) => r.map((row) => row.cells[3].textContent)), ['c']);
    await press(page, '#past-results-close');

    // A play kept replaces an earlier version's key of the chapter.
    await keep({ [oldId]: kept(4, total) });
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    const playNothing = async () => {
        await press(page, '#Command1');
        await press(page, '#Form2 .close-box');
        await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    };
    await playNothing();
    assert.equal(await strip(), `前回：4 / ${total}`, 'the play before this one');
    assert.deepEqual(Object.keys(await page.evaluate(() => JSON.parse(localStorage.getItem('be-drill-results')))), [id]);

    // Storage full: she is told, and 「前回」 is still the play before; the next play's is this one.
    await page.evaluate(() => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
            if (key === 'be-drill-results') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return setItem.call(this, key, value);
        };
    });
    await press(page, '#restart');
    assert.equal(await strip(), `前回：0 / ${total}`);
    // Exercise 1 all right, then she leaves.
    await press(page, '#Command1');
    await playExercises(page, [1], {});
    await press(page, '#Form3 .close-box');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    const right = await page.$eval('#result-score', (e) => Number(e.textContent.match(/(\d+) \//)[1]));
    assert.ok(right > 0);
    assert.match(await page.$eval('#result-not-kept', (e) => (e.hidden ? '' : e.textContent)), /いっぱいのため、今回の結果はこのブラウザに残せませんでした/);
    assert.equal(await strip(), `前回：0 / ${total}`, 'the play before this one');
    await press(page, '#restart');
    assert.equal(await page.$eval('#result-not-kept', (e) => e.hidden), true);
    assert.equal(await strip(), `前回：${right} / ${total}`, 'the play just made, though not kept');
    await page.close();
});

// Two chapters that differ in one hint, whose IDs of 12 digits as earlier versions made them are the
// same: one's kept result is not the other's.
test('two chapters that differ in one phrase keep their own results', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const twin = (letter) => path.join(here, `../course_file/old-id-twins-${letter}.drill.toml`);
    const openFile = async (file) => {
        await page.evaluate(() => { if (document.getElementById('Form1')) document.getElementById('Form1').dataset.before = 'yes'; });
        await (await page.$('#chapter-file')).uploadFile(file);
        await page.waitForFunction(() => document.title === '同じIDの教材' && document.getElementById('Form1')
            && !document.getElementById('Form1').dataset.before);
    };
    await openFile(twin('a'));
    await press(page, '#Command1');
    await press(page, '#Form2 .close-box');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    await openFile(twin('b'));
    assert.equal(await page.$eval('#last-result', (e) => e.hidden), true, 'b has no result of its own');
    await openFile(twin('a'));
    assert.equal(await page.$eval('#last-result', (e) => e.textContent), '前回：0 / 3');

    // Their lines: each its own chapter; a line of an earlier version, of 12 digits, joins the one
    // chapter among the pasted lines that its ID begins, and stays apart when two do.
    const [a, b] = ['11f41c3ac884ae82a42145f9e972c152', '11f41c3ac884f9abfa978827321314b6'];
    const lines = {
        old: 'be動詞ドリル結果 1 | 花子 | 同じIDの教材 | 11f41c3ac884 | 2026-12-20 19:30 | 2/3 | 1 S○V×C○ | 確認 fafb48ef',
        a: 'be動詞ドリル結果 1 | 太郎 | 同じIDの教材 | 11f41c3ac884ae82a42145f9e972c152 | 2026-12-20 19:30 | 3/3 | 1 S○V○C○ | 確認 bde6fa38',
        b: 'be動詞ドリル結果 1 | 次郎 | 同じIDの教材 | 11f41c3ac884f9abfa978827321314b6 | 2026-12-20 19:30 | 1/3 | 1 S×V×C○ | 確認 155b63df',
    };
    // Each table of the class page: its chapter and its learners, as the reader gathers them.
    const chapters = (pasted) => askEngine(page, async (drill, text) => {
        drill.reader ??= await (await import('./shared/drill_reader.js')).default();
        const reading = new drill.reader.ClassReading();
        reading.add(text);
        const { tables } = reading.results();
        reading.delete();
        return tables.map((table) => [table.chapterId, table.rows.map((row) => row.name)]);
    }, pasted.join('\n'));
    assert.deepEqual(await chapters([lines.a, lines.b]), [[a, ['太郎']], [b, ['次郎']]]);
    assert.deepEqual(await chapters([lines.old, lines.a]), [[a, ['花子', '太郎']]]);
    assert.deepEqual(await chapters([lines.old, lines.a, lines.b]), [['11f41c3ac884', ['花子']], [a, ['太郎']], [b, ['次郎']]]);
    await page.close();
});
