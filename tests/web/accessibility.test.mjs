// What a screen reader meets, read from Chromium's own accessibility tree.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';
import { askEngine, goToExercise, openDrill, press } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function accessibleNodes(page) {
    const session = await page.createCDPSession();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    return nodes.filter((node) => !node.ignored).map((node) => ({
        role: node.role?.value,
        name: node.name?.value ?? '',
        description: node.description?.value ?? '',
        live: node.properties?.find((p) => p.name === 'live')?.value.value,
        pressed: node.properties?.find((p) => p.name === 'pressed')?.value.value,
    }));
}

function find(nodes, role, name) {
    const node = nodes.find((n) => n.role === role && n.name === name);
    assert.ok(node, `a ${role} named "${name}"; there are: ${nodes.filter((n) => n.role === role).map((n) => n.name).join(' | ')}`);
    return node;
}

test('the start screen', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const nodes = await accessibleNodes(page);
    find(nodes, 'dialog', '１．ｂｅ動詞を使った文');
    // The strip's statuses, read out when they speak: the course file reader's and the voice's.
    assert.deepEqual(nodes.filter((n) => n.role === 'status').map((n) => n.live), ['polite', 'polite']);
    // The voice's controls by their words, in a group of their own.
    find(nodes, 'group', '英語の読み上げ');
    for (const name of ['英文を聞く', '自分の文を聞く']) find(nodes, 'button', name);
    for (const name of ['正解を出したら読む', 'ゆっくり']) assert.equal(find(nodes, 'button', name).pressed, 'false');
    assert.equal(find(nodes, 'button', 'Start!!').description, '練習問題を始めます。');
    await page.close();
});

// A window left stays in the tree, for a reader still told of the focus arriving in the next one,
// until the learner moves on: a key of no effect.
async function movedOn(page, left) {
    const dialogs = async () => (await accessibleNodes(page)).filter((n) => n.role === 'dialog').map((n) => n.name);
    assert.ok((await dialogs()).includes(left), `${left} kept until she moves on`);
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => !document.querySelector('.closed-window'));
    assert.ok(!(await dialogs()).includes(left), `${left} gone once she moved on`);
}

for (const number of [1, 3]) {
    test(`exercise ${number}: every control named as on the desktop`, async () => {
        const page = await site.newPage();
        await openDrill(site, page);
        await goToExercise(page, number);
        await movedOn(page, number === 1 ? '１．ｂｅ動詞を使った文' : `Exercise1-${number - 1}`);
        const nodes = await accessibleNodes(page);
        const exercise = await askEngine(page, (drill, n) => drill.chapter.exercise(n), number);
        assert.equal(find(nodes, 'dialog', exercise.caption).description, exercise.prompt.text, 'its sentence said after its caption');
        for (const row of exercise.rows) {
            for (const box of row.boxes) {
                assert.equal(find(nodes, 'combobox', box.spokenList.name).description, box.spokenList.description);
                assert.equal(find(nodes, 'button', box.spokenButton.name).description, box.spokenButton.description);
                assert.equal(find(nodes, 'button', box.spokenHint.name).description, box.spokenHint.description);
            }
        }
        for (const button of exercise.buttons)
            assert.equal(find(nodes, 'button', button.caption).description, button.description);
        const lines = nodes.filter((n) => n.role !== 'button' && /メッセージ欄$/.test(n.description ?? ''));
        assert.deepEqual(lines.map((n) => n.description), exercise.rows.map((row) => row.messageLine.description));
        // What the lines show is said by one live region of the window, in the rows' order. The
        // strip's status, which says while the course file reader loads, is the page's own.
        assert.equal(nodes.filter((n) => n.live === 'polite' && n.role !== 'status').length, 1);
        await page.close();
    });
}

test('the names a learner hears, word for word', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 3);
    await movedOn(page, 'Exercise1-2');
    const nodes = await accessibleNodes(page);
    find(nodes, 'combobox', '1行目のＶボックス（1/4）の語句');
    assert.equal(find(nodes, 'combobox', '2行目のＳボックス（3/5）の語句').description,
        '英文のこの位置に入る語句を一覧から選びます。');
    assert.equal(find(nodes, 'button', 'ヒントS2：2行目のＳボックス（3/5）のヒント').description,
        'ヒントを2行目のメッセージ欄に表示します。');
    await page.close();
});

test('a check\'s message is a dialog named by its title and described by its words', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    await press(page, '#cmdS');
    const nodes = await accessibleNodes(page);
    assert.equal(find(nodes, 'dialog', 'Ｓボックス').description, '語句を選択してください');
    // Firefox says no dialog that the focus enters by showModal: OK carries the words too.
    assert.equal(find(nodes, 'button', 'OK').description, '語句を選択してください');
    assert.ok(!nodes.some((n) => n.role === 'image' || n.role === 'img'), 'its icon hidden: the words say what it is');
    await page.close();
});

test('the closing screen\'s menu items with their access keys', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 12);
    await press(page, '#cmdNext');
    const nodes = await accessibleNodes(page);
    find(nodes, 'menubar', '');
    find(nodes, 'menuitem', '閉じる(C)');
    find(nodes, 'menuitem', 'バージョン情報(A)');
    assert.deepEqual(await page.$$eval('.menu-item', (items) => items.map((i) => i.getAttribute('aria-keyshortcuts'))),
        ['Alt+C', 'Alt+A']);
    await page.close();
});

test('the result: a table with its headers, announced once when it appears', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await press(page, '#Command1');
    await press(page, '#Form2 .close-box');
    const total = await askEngine(page, (drill) =>
        Array.from({ length: drill.chapter.exerciseCount() }, (_, i) => drill.chapter.exercise(i + 1).rows.flatMap((r) => r.boxes).length)
            .reduce((a, b) => a + b, 0));
    const said = `結果：最初のチェックで正解 0 / ${total} ボックス`;
    await page.waitForFunction((text) => document.getElementById('result-status').textContent === text, {}, said);
    const nodes = await accessibleNodes(page);
    find(nodes, 'table', '問題ごとの結果（○正解：最初のチェックで正解したボックス）');
    assert.deepEqual(nodes.filter((n) => n.role === 'columnheader').map((n) => n.name), ['問題', '正解', 'ボックス', 'ヒント', '正解ボタン']);
    assert.deepEqual(nodes.filter((n) => n.role === 'rowheader').map((n) => n.name), Array.from({ length: 12 }, (_, i) => `問題${i + 1}`));
    // The status holds the words, once, and says them politely; nothing else on the page does.
    assert.deepEqual(nodes.filter((n) => n.name === said && n.role === 'StaticText').length, 1, 'said once');
    assert.equal(await page.$eval('#result-status', (e) => e.getAttribute('role')), 'status');
    assert.ok(nodes.some((n) => n.role === 'status' && n.live === 'polite'), 'politely');
    for (const name of ['結果をコピー', 'まちがえた問題だけもう一度', 'もう一度はじめる']) find(nodes, 'button', name);
    find(nodes, 'textbox', '名前');
    await page.close();
});
