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
    const marks = (boxes, rights) => boxes.map((role, b) => `${role} ${rights[b] ? '○正解' : '×まちがい'}`).join(' ');
    const hints = (n) => (planted[n]?.kind === 'hint' ? '1回' : 'なし');
    const expectedRows = roles.map((boxes, i) => [`問題${i + 1}`, `${count(rightFirst[i])} / ${boxes.length}`,
        marks(boxes, rightFirst[i]), hints(i + 1), planted[i + 1]?.kind === 'answer' ? '見た' : '見ていない']);
    assert.deepEqual(await resultTable(page), [['問題', '正解', 'ボックス', 'ヒント', '正解ボタン'], ...expectedRows]);
    await page.waitForFunction((text) => document.getElementById('result-status').textContent === text, {},
        `結果：最初のチェックで正解 ${right} / ${total} ボックス`);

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
        drill.reader ??= await (await import('./drill_reader.mjs')).default();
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
    await playExercises(page, mistaken, {});
    await press(page, '#mnuClose');
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    assert.deepEqual(await opened(page), [...mistaken.map((n) => `Form${n + 1}`), 'Form14']);
    const again = mistaken.reduce((sum, n) => sum + roles[n - 1].length, 0);
    assert.equal(await page.$eval('#result-again', (e) => e.textContent), `まちがえた問題だけもう一度：${again} / ${again} ボックス`);
    const beside = (await resultTable(page)).map((row) => row.slice(5));
    assert.deepEqual(beside, [['もう一度'], ...roles.map((boxes, i) =>
        [mistaken.includes(i + 1) ? marks(boxes, boxes.map(() => true)) : '―'])]);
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
