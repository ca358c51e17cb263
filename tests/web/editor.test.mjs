// The chapter editor: the held chapter opened and saved again reads the same; each fault at the
// field that caused it and gone when mended; a chapter of two exercises made by keyboard alone with
// the preview following; a draft kept over a reload; undo; a second tab warned; offline and within
// the page's policy; files the reader cannot read to the end, damaged draft records and a
// browser storage that never opens, with every keystroke still kept.
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { engine, openSite } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const example = path.join(here, '../../courses/chapter2.drill.toml');
const exampleText = readFileSync(example, 'utf8');
const program = path.join(here, '../../build/dev/be-verb-drill');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// A laptop's window, the preview beside the form, unless a test asks for another.
async function openEditor(page, at = site) {
    if ((page.viewport?.()?.width ?? 800) === 800) await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`${at.url}editor/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
}

// A page whose "ファイルに保存" writes into a file the test holds, as a browser with the File
// System Access API lets a page write a file chosen once.
async function savingPage(options) {
    const page = await site.newPage(options);
    await page.evaluateOnNewDocument(() => {
        globalThis.saved = { picked: [], written: [] };
        window.showSaveFilePicker = async ({ suggestedName }) => {
            globalThis.saved.picked.push(suggestedName);
            return {
                name: suggestedName,
                async createWritable() {
                    let text = '';
                    return { async write(part) { text += part; }, async close() { globalThis.saved.written.push(text); } };
                },
            };
        };
        globalThis.violations = [];
        document.addEventListener('securitypolicyviolation', (event) => globalThis.violations.push(event.effectiveDirective));
    });
    return page;
}

// The reader's forms of texts, read in the page.
function readForms(page, ...texts) {
    return page.evaluate(async (all) => {
        const { loadReader } = await import('../shared/reader.js');
        const reader = await loadReader();
        return all.map((text) => reader.readForm(text, 'file'));
    }, texts);
}

// The file's text in view, once the editor has written it for the form as it stands.
async function shown(page) {
    await page.waitForFunction(() => document.documentElement.dataset.written === document.documentElement.dataset.changes);
    return page.$eval('#file-text', (e) => e.textContent);
}

// Says yes to the question the page asks before work of hers goes.
async function agree(page, asked = /./u) {
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), asked);
    await page.click('#message button[value="yes"]');
    await page.waitForFunction(() => !document.getElementById('message').open);
}

async function checkCount(page) {
    return Number(await page.evaluate(() => document.documentElement.dataset.checks ?? 0));
}

// Waits until the form has been checked since `before`.
async function checkedSince(page, before) {
    await page.waitForFunction((n) => Number(document.documentElement.dataset.checks) > n, {}, before);
}

// A field's state as a screen reader gets it: aria-invalid and the texts it is described by.
function fieldState(page, id) {
    return page.$eval(`#${id}`, (field) => ({
        invalid: field.getAttribute('aria-invalid'),
        described: (field.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean)
            .map((ref) => document.getElementById(ref)?.textContent ?? '').join(' '),
        blockError: field.querySelector(':scope > .block-error-slot')?.textContent ?? '',
    }));
}

async function retype(page, id, text) {
    await page.focus(`#${id}`);
    await page.$eval(`#${id}`, (field) => field.select());
    if (text) await page.keyboard.type(text);
    else await page.keyboard.press('Backspace');
}

// Waits until the draft last changed, as the browser has stored it, holds `text`.
function draftStored(page, text) {
    return page.waitForFunction(async (t) => {
        const { allDrafts } = await import('../shared/drafts.js');
        return (await allDrafts())[0]?.text.includes(t);
    }, {}, text);
}

async function openExample(page) {
    await openEditor(page);
    await (await page.$('#open-file')).uploadFile(example);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('開きました'));
    await page.waitForFunction(() => document.getElementById('error-summary').hidden);
}

test('the held chapter opened and saved again is the same chapter, and passes --check', async () => {
    const page = await savingPage();
    await openExample(page);
    assert.equal(await page.$eval('#f-title', (e) => e.value), '２．一般動詞を使った文');
    assert.equal(await page.$eval('#f-e0-b0-answer', (e) => e.value), 'I');
    assert.match(await page.$eval('#comments-note', (e) => e.textContent), /保存しても残ります/);
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 2);
    const saved = await page.evaluate(() => globalThis.saved);
    assert.deepEqual(saved.picked, ['２．一般動詞を使った文.drill.toml'], 'the second save goes to the same file');
    assert.equal(saved.written[1], saved.written[0]);
    assert.equal(await shown(page), saved.written[0], 'the file view shows what is saved');
    const [original, again] = await readForms(page, exampleText, saved.written[0]);
    assert.ok(original.form && again.form, again.errors);
    assert.deepEqual(again.form, original.form);
    assert.equal(again.commentsLost, false);
    if (existsSync(program)) {
        const folder = await mkdtemp(path.join(tmpdir(), 'drill-editor-'));
        const file = path.join(folder, 'saved.drill.toml');
        await writeFile(file, saved.written[0]);
        const run = spawnSync(program, ['--check', file], { encoding: 'utf8' });
        await rm(folder, { recursive: true, force: true });
        assert.equal(run.status, 0, run.stderr);
        assert.match(run.stdout, /問題ありません（練習問題 6 問）/);
    }
    assert.deepEqual(await page.evaluate(() => globalThis.violations), []);
    await page.close();
});

test('a file opened where the page may write it is saved into the same file', async () => {
    const page = await savingPage();
    await page.evaluateOnNewDocument((text) => {
        window.showOpenFilePicker = async () => [{
            name: 'chapter2.drill.toml',
            async getFile() { return new File([text], 'chapter2.drill.toml'); },
            async createWritable() {
                let written = '';
                return { async write(part) { written += part; }, async close() { globalThis.saved.written.push(`opened:${written}`); } };
            },
        }];
    }, exampleText);
    await openEditor(page);
    await page.focus('#open-file');
    await page.keyboard.press(' ');
    await page.waitForFunction(() => document.getElementById('f-title').value === '２．一般動詞を使った文');
    await retype(page, 'f-e0-b0-hint', '主格です。');
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    const saved = await page.evaluate(() => globalThis.saved);
    assert.deepEqual(saved.picked, [], 'no file was asked for');
    assert.ok(saved.written[0].startsWith('opened:# Chapter 2'));
    assert.ok(saved.written[0].includes('hint = "主格です。"'));
    await page.close();
});

test('where the page cannot write a file, ファイルに保存 downloads it under the title', async () => {
    const page = await site.newPage();
    await page.evaluateOnNewDocument(() => {
        delete Window.prototype.showSaveFilePicker;
        delete window.showSaveFilePicker;
        globalThis.downloads = [];
        const blobs = new Map();
        const made = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
            const address = made(blob);
            blobs.set(address, blob);
            return address;
        };
        HTMLAnchorElement.prototype.click = async function click() {
            globalThis.downloads.push({ name: this.download, text: await blobs.get(this.href).text() });
        };
    });
    await openExample(page);
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.downloads.length === 1);
    const [download] = await page.evaluate(() => globalThis.downloads);
    assert.equal(download.name, '２．一般動詞を使った文.drill.toml');
    assert.equal(download.text, await shown(page));
    assert.match(await page.$eval('#status', (e) => e.textContent), /ダウンロードしました/);
    await page.close();
});

// A file dropped on the page, as a browser hands it over.
function drop(page, name, text) {
    return page.evaluate((n, t) => {
        const data = new DataTransfer();
        data.items.add(new File([t], n));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, name, text);
}

test('a file dropped on the page opens in a draft of its own; one that is not TOML shows its faults and opens nothing', async () => {
    const page = await site.newPage();
    await openEditor(page);
    await retype(page, 'f-title', 'そのままの下書き');
    await drop(page, 'broken.drill.toml', exampleText.replace('[[exercise]]', '[[exercise]'));
    await page.waitForFunction(() => document.getElementById('message').open);
    const line = exampleText.split('\n').indexOf('[[exercise]]') + 1;
    assert.equal(await page.$eval('#message-text', (e) => e.textContent),
        `「broken.drill.toml」\n${line} 行目：教材ファイルの書き方になっていないところがあります。この行を直してください。`);
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#f-title', (e) => e.value), 'そのままの下書き');
    await drop(page, 'chapter2.drill.toml', `${exampleText}\n# a last word\n`);
    await agree(page, /ファイルに保存していない変更があります。「chapter2\.drill\.toml」を開くと/u);
    await page.waitForFunction(() => document.getElementById('f-title').value === '２．一般動詞を使った文');
    assert.match(await page.$eval('#comments-note', (e) => e.textContent), /途中にある注釈（# で始まる行）は、保存すると消えます/);
    await page.click('#drafts summary');
    await page.waitForFunction(() => document.querySelectorAll('#draft-rows tr').length === 2);
    await page.close();
});

// A field left, as she leaves it: the focus on to the next control.
async function leave(page) {
    await page.keyboard.press('Tab');
}

// Each edit of the example, the field its fault is shown at, words of the fault, and the mend.
const edits = [
    { what: 'an answer not among the choices', field: 'f-e0-b1-answer', words: 'この正解が選択肢にありません。',
        edit: (page) => retype(page, 'f-e0-b1-answer', 'plays!'), mend: (page) => retype(page, 'f-e0-b1-answer', 'play') },
    { what: 'an empty prompt', field: 'f-e2-prompt', words: '問題文を書いてください。',
        edit: (page) => retype(page, 'f-e2-prompt', ''), mend: (page) => retype(page, 'f-e2-prompt', '３．文です。') },
    { what: 'a removed role', field: 'f-e0-b2-role', words: '役割を選んでください。',
        edit: (page) => page.select('#f-e0-b2-role', ''), mend: (page) => page.select('#f-e0-b2-role', 'O') },
    { what: 'an empty hint', field: 'f-e1-b3-hint', words: 'ヒントを書いてください。',
        edit: (page) => retype(page, 'f-e1-b3-hint', ''), mend: (page) => retype(page, 'f-e1-b3-hint', '肯定文です。') },
    { what: 'a row of seven boxes', field: 'f-e0', words: '1 行目のボックスが多すぎます。一行に 6 個までです。いくつかを 2 行目に移してください。', block: true,
        edit: async (page) => { for (let i = 0; i < 3; ++i) await page.click('#f-e0-b0-box-duplicate'); },
        mend: async (page) => {
            await page.focus('#undo');
            for (let i = 0; i < 3; ++i) await page.keyboard.down('Control'), await page.keyboard.press('z'), await page.keyboard.up('Control');
        } },
];

test('each fault at the field that caused it, with aria-invalid and its text, and gone when mended', async () => {
    const page = await savingPage();
    await openExample(page);
    for (const { what, field, words, edit, mend, block } of edits) {
        let before = await checkCount(page);
        await edit(page);
        if (!block) await leave(page);
        await checkedSince(page, before);
        // A check that began before she left the field (a pause in typing) is counted too: the
        // one made as she left it may still be on its way, so the fault is awaited, then asserted.
        await page.waitForFunction((id, isBlock) => {
            const target = document.getElementById(id);
            return isBlock ? target.querySelector(':scope > .block-error-slot')?.textContent : target.getAttribute('aria-invalid') === 'true';
        }, { timeout: 5000 }, field, Boolean(block)).catch(() => {});
        const faulty = await fieldState(page, field);
        if (block) assert.ok(faulty.blockError.includes(words), `${what}: ${faulty.blockError}`);
        else {
            assert.equal(faulty.invalid, 'true', what);
            assert.ok(faulty.described.includes(words), `${what}: ${faulty.described}`);
        }
        const summary = await page.$$eval('#error-list a', (links) => links.map((a) => [a.dataset.target, a.textContent]));
        assert.equal(summary.length, 1, `${what}: ${JSON.stringify(summary)}`);
        assert.equal(summary[0][0], field, what);
        assert.equal(await page.$eval('#error-summary-title', (e) => e.textContent), 'エラーが 1 件あります');
        assert.equal(await page.$eval('#announce', (e) => e.textContent), 'エラーが 1 件あります。');
        // The summary's entry takes the focus to the field.
        await page.click('#error-list a');
        assert.equal(await page.evaluate(() => document.activeElement.id), field, what);

        before = await checkCount(page);
        await mend(page);
        if (!block) await leave(page);
        await checkedSince(page, before);
        await page.waitForFunction(() => document.getElementById('error-summary').hidden)
            .catch(async () => assert.fail(`${what} mended: ${await page.$eval('#error-list', (e) => e.textContent)}`));
        const mended = await fieldState(page, field);
        assert.equal(mended.invalid, null, `${what} mended`);
        assert.equal(mended.blockError, '', `${what} mended`);
        assert.equal(await page.$eval('#announce', (e) => e.textContent), 'エラーはありません。');
    }
    // A field being typed in shows no fault until she leaves it; back in it, the field stays where
    // it is on the screen when its message above it goes.
    await page.focus('#f-e3-b1-answer');
    let before = await checkCount(page);
    await page.keyboard.type('!');
    await checkedSince(page, before);
    assert.equal((await fieldState(page, 'f-e3-b1-answer')).invalid, null);
    await leave(page);
    await page.waitForFunction(() => document.getElementById('f-e3-b1-answer').getAttribute('aria-invalid') === 'true');
    await page.focus('#f-e3-b1-answer');
    const top = () => page.$eval('#f-e3-b1-answer', (field) => field.getBoundingClientRect().top);
    const at = await top();
    before = await checkCount(page);
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await checkedSince(page, before);
    assert.equal((await fieldState(page, 'f-e3-b1-answer')).invalid, null);
    assert.ok(Math.abs(await top() - at) <= 1.5, `the field moved from ${at} to ${await top()}`);

    const [original, now] = await readForms(page, exampleText, await shown(page));
    now.form.exercises[2].prompt = original.form.exercises[2].prompt;
    now.form.exercises[1].boxes[3].hint = original.form.exercises[1].boxes[3].hint;
    assert.deepEqual(now.form, original.form, 'every mend brought the chapter back');
    await page.close();
});

// Tab until the focus is on `id`, as a keyboard user would.
async function tabTo(page, id) {
    for (let i = 0; i < 300; ++i) {
        if (await page.evaluate(() => document.activeElement?.id) === id) return;
        await page.keyboard.press('Tab');
    }
    assert.fail(`Tab never reached #${id}`);
}

async function typeInto(page, id, text) {
    await tabTo(page, id);
    await page.keyboard.type(text);
}

function previewShows(page, text) {
    return page.waitForFunction((t) => document.getElementById('preview-desk').textContent.includes(t), {}, text);
}

test('a chapter of two exercises from an empty editor by keyboard alone, the preview following each change', async () => {
    const page = await savingPage();
    await openEditor(page);
    await page.keyboard.press('Tab');
    await typeInto(page, 'f-title', '３．be動詞の文');
    // A new exercise has the boxes S, V, C and P.
    assert.deepEqual(await page.$$eval('select[data-key="role"]', (lists) => lists.map((l) => l.value)), ['S', 'V', 'C', 'P']);
    const exercises = [
        { prompt: '１．私は学生です。', boxes: [['I', 'You', 'ヒントＳ'], ['am', 'is', 'ヒントＶ'], ['a student', 'student', 'ヒントＣ'], ['.', '?', 'ヒントＰ']] },
        { prompt: '２．彼は先生です。', boxes: [['He', 'His', 'ヒントＳ'], ['is', 'are', 'ヒントＶ'], ['a teacher', 'teacher', 'ヒントＣ'], ['.', '!', 'ヒントＰ']] },
    ];
    for (const [e, { prompt, boxes }] of exercises.entries()) {
        if (e > 0) {
            await tabTo(page, 'f-exercise-add');
            await page.keyboard.press('Enter');
            assert.equal(await page.evaluate(() => document.activeElement.id), `f-e${e}-prompt`);
        }
        await typeInto(page, `f-e${e}-prompt`, prompt);
        for (const [b, [answer, other, hint]] of boxes.entries()) {
            await typeInto(page, `f-e${e}-b${b}-answer`, answer);
            // The choices start with the answer; another goes first.
            await tabTo(page, `f-e${e}-b${b}-choices`);
            assert.equal(await page.$eval(`#f-e${e}-b${b}-choices`, (t) => t.value), answer);
            await page.keyboard.press('Home');
            await page.keyboard.type(`${other}\n`);
            await typeInto(page, `f-e${e}-b${b}-hint`, hint);
        }
        await previewShows(page, prompt);
        assert.equal(await page.$eval('#preview-desk', (d) => d.dataset.exercise), String(e + 1));
    }
    // A change shows in the preview: the model answer of exercise 2 after a changed answer.
    await retype(page, 'f-e1-b2-answer', 'an teacher');
    await retype(page, 'f-e1-b2-choices', 'teacher\nan teacher');
    await previewShows(page, '２．彼は先生です。');
    await page.waitForFunction(() => Array.from(document.querySelectorAll('#preview-desk select'))[2]?.textContent.includes('an teacher'));
    // Its lists, check and model answer work as the learner's.
    await page.select('#preview-desk select', 'He');
    await page.click('#preview-desk #cmdS');
    await page.waitForFunction(() => document.getElementById('message').open);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('message').open);
    await page.waitForFunction(() => document.getElementById('error-summary').hidden);
    const [read] = await readForms(page, await shown(page));
    assert.equal(read.form.exercises.length, 2);
    assert.deepEqual(read.form.exercises[0].boxes.map((b) => b.choices), [['You', 'I'], ['is', 'am'], ['student', 'a student'], ['?', '.']]);
    assert.equal(read.form.exercises[1].prompt, '２．彼は先生です。');
    await page.close();
});

// Exercises made from a prompt and a sentence line alone, from an empty draft by keyboard: the
// boxes, roles and rows the reader's rule proposes (the same rule and lines as its GoogleTest), a
// box it cannot tell picked by hand. `keys` is what the driver pressed beyond typing the prompt and
// the line: the figures in the README.
const sentenceExercises = [
    { name: 'exercise 1 of the built-in chapter', prompt: '１．私は学生です。', line: 'I / am / a student / .',
        boxes: 'S I 1|V am 1|C a student 1|P . 1' },
    { name: 'a question and its reply on two rows', prompt: '２．彼は家にいますか。　～いいえ。学校にいます。',
        line: 'Is / he / home / ? // No / . / He / is / at school / .',
        boxes: 'V Is 1|S he 1|M home 1|P ? 1|M No 2|P . 2|S He 2|V is 2|M at school 2|P . 2', leave: 'Tab' },
    { name: 'a line typed in full-width, made plain', prompt: '３．私は学生です。', line: 'Ｉ　ａｍ　ａ　ｓｔｕｄｅｎｔ．',
        boxes: 'S I 1|V am 1|C a student 1|P . 1', plain: 'I am a student.', leave: 'Tab' },
    { name: 'a box the rule cannot tell, its role picked', prompt: '４．トムとベスは親切です。', line: 'Tom / and / Beth / are / kind / .',
        boxes: '- Tom 1|CJ and 1|S Beth 1|V are 1|C kind 1|P . 1', pick: { box: 0, key: 's', role: 'S' } },
];

const boxesOf = (page, e) => page.$$eval(`#f-e${e} fieldset.box`, (boxes) => boxes.map((box) =>
    [box.querySelector('[data-key="role"]').value || '-', box.querySelector('[data-key="answer"]').value,
        box.querySelector('[data-key="row"]').value].join(' ')).join('|'));
// The boxes of exercise e once its sentence line has made them: a new exercise has empty boxes of
// its own, as many, until the proposal replaces them a moment after the line is left.
async function proposedBoxes(page, e, expected) {
    let boxes = await boxesOf(page, e);
    for (const until = Date.now() + 5000; boxes !== expected && Date.now() < until; boxes = await boxesOf(page, e))
        await new Promise((done) => setTimeout(done, 20));
    return boxes;
}

test('a prompt and a sentence line make an exercise by keyboard alone, and the file saved plays', async () => {
    const page = await savingPage();
    await openEditor(page);
    const counted = { keys: 0 };
    const press = async (key) => { ++counted.keys; await page.keyboard.press(key); };
    const tabToCounted = async (id) => {
        for (let i = 0; i < 300 && await page.evaluate(() => document.activeElement?.id) !== id; ++i) await press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement?.id), id);
    };
    await page.keyboard.press('Tab');
    await typeInto(page, 'f-title', '１．be動詞の文');
    const keys = [];
    for (const [e, { name, prompt, line, boxes, pick, plain, leave = 'Enter' }] of sentenceExercises.entries()) {
        counted.keys = 0;
        if (e > 0) {
            await tabToCounted(`f-e${e - 1}-exercise-add`);
            await press('Enter');
        }
        await tabToCounted(`f-e${e}-prompt`);
        await page.keyboard.type(prompt);
        await tabToCounted(`f-e${e}-sentence`);
        await page.keyboard.type(line);
        // Enter makes the boxes and stays; Tab makes them and goes on.
        await press(leave);
        const count = boxes.split('|').length;
        await page.waitForFunction((at, n) => document.querySelectorAll(`#f-e${at} fieldset.box`).length === n, {}, e, count);
        assert.equal(await proposedBoxes(page, e, boxes), boxes, name);
        if (plain) {
            assert.equal(await page.$eval(`#f-e${e}-sentence`, (f) => f.value), plain);
            assert.equal(await page.$eval(`#f-e${e}-sentence-plain`, (p) => p.textContent), '全角の英字・記号を半角に直しました。');
        }
        if (leave === 'Tab') assert.equal(await page.evaluate(() => document.activeElement.id), `f-e${e}-exercise-add`);
        if (pick) {
            const role = `f-e${e}-b${pick.box}-role`;
            assert.equal(await page.evaluate(() => document.activeElement.id), role, 'the box to pick a role for has the focus');
            assert.match(await page.$eval(`label[for="${role}"]`, (l) => l.textContent), /決められませんでした/);
            await press(pick.key);
            assert.equal(await page.$eval(`#${role}`, (l) => l.value), pick.role);
            assert.doesNotMatch(await page.$eval(`label[for="${role}"]`, (l) => l.textContent), /決められませんでした/);
        }
        keys.push(`${name}: ${counted.keys}`);
    }
    console.log(`# keys beyond typing each prompt and line (${engine}): ${keys.join('; ')}`);
    await page.waitForFunction(() => document.getElementById('error-summary').hidden)
        .catch(async () => assert.fail(await page.$eval('#error-list', (e) => e.textContent)));

    // Changing a line asks before it replaces a box she has changed; cancelled, nothing changes.
    await retype(page, 'f-e0-b2-hint', '自分で書いたヒント');
    await page.focus('#f-e0-sentence');
    await page.$eval('#f-e0-sentence', (field) => field.setSelectionRange(field.value.length, field.value.length));
    await page.keyboard.press('Backspace');
    await page.keyboard.type('!');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /ボックス 3 は書きかえてあります/);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#f-e0-b3-answer', (e) => e.value), '.');
    assert.equal(await page.$eval('#f-e0-b2-hint', (e) => e.value), '自分で書いたヒント');

    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    const [text] = await page.evaluate(() => globalThis.saved.written);
    const [read] = await readForms(page, text);
    assert.ok(read.form, read.errors);
    for (const [e, exercise] of read.form.exercises.entries()) {
        assert.equal(exercise.prompt, sentenceExercises[e].prompt);
        for (const box of exercise.boxes) {
            assert.equal(box.choices.filter((c) => c === box.answer).length, 1, `${box.answer}: ${box.choices}`);
            assert.notEqual(box.choices[0], box.answer);
            assert.equal(new Set(box.choices).size, box.choices.length, `${box.choices}`);
            assert.ok(box.hint, box.answer);
        }
    }
    await page.close();

    // The file saved plays in the drill: its start screen, then exercise 1 checked right.
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-sentence-'));
    const file = path.join(folder, 'sentences.drill.toml');
    await writeFile(file, text);
    const learner = await site.newPage();
    await learner.goto(site.url);
    await learner.waitForFunction(() => document.documentElement.dataset.ready);
    await (await learner.$('#chapter-file')).uploadFile(file);
    await learner.waitForFunction(() => document.title === '１．be動詞の文');
    await learner.click('#Form1 #Command1');
    await learner.waitForFunction(() => document.querySelector('#Form2 #Label1')?.textContent === '１．私は学生です。');
    await learner.select('#Form2 #cboS', 'I');
    await learner.click('#Form2 #cmdS');
    await learner.waitForFunction(() => document.getElementById('message').open);
    assert.equal(await learner.$eval('#message-text', (e) => e.textContent), '正解です');
    await learner.close();
    await rm(folder, { recursive: true, force: true });
});

// The same two exercises by touch on a tablet held upright: a tap on a field, the typing, the
// on-screen keyboard's done key. Scrolling to a field is not counted.
test('a prompt and a sentence line make an exercise by touch at 768 × 1024', async () => {
    const page = await site.newPage();
    await page.setViewport({ width: 768, height: 1024, hasTouch: true });
    await openEditor(page);
    const counted = { taps: 0 };
    const tap = async (id, focused = id) => {
        const [x, y] = await page.$eval(`#${id}`, (element) => {
            element.scrollIntoView({ block: 'center' });
            const r = element.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        });
        ++counted.taps;
        await page.touchscreen.tap(x, y);
        await page.waitForFunction((f) => document.activeElement?.id === f, {}, focused)
            .catch(async () => assert.fail(`a tap on #${id}: the focus is on #${await page.evaluate(() => document.activeElement?.id)}`));
    };
    await tap('f-title');
    await page.keyboard.type('１．be動詞の文');
    const taps = [];
    for (const [e, { name, prompt, line, boxes }] of sentenceExercises.slice(0, 2).entries()) {
        counted.taps = 0;
        if (e > 0) await tap(`f-e${e - 1}-exercise-add`, `f-e${e}-prompt`);
        else await tap(`f-e${e}-prompt`);
        assert.equal(await page.evaluate(() => document.activeElement.id), `f-e${e}-prompt`);
        await page.keyboard.type(prompt);
        await tap(`f-e${e}-sentence`);
        await page.keyboard.type(line);
        ++counted.taps;
        await page.keyboard.press('Enter');
        await page.waitForFunction((at, n) => document.querySelectorAll(`#f-e${at} fieldset.box`).length === n, {}, e, boxes.split('|').length);
        assert.equal(await proposedBoxes(page, e, boxes), boxes, name);
        taps.push(`${name}: ${counted.taps}`);
    }
    console.log(`# taps beyond typing each prompt and line (${engine}): ${taps.join('; ')}`);
    await page.close();
});

// Every control of the window in `scope`, where its client area puts it and how it looks.
function controlsOf(page, scope) {
    return page.$$eval(`${scope} .client > :not([hidden])`, (controls) => controls.map((c) => {
        const style = getComputedStyle(c);
        return [c.id, c.tagName, c.offsetLeft, c.offsetTop, c.offsetWidth, c.offsetHeight, style.position, style.backgroundColor, style.fontSize];
    }));
}

test('the preview shows each exercise control for control as the learner\'s page does', async () => {
    const page = await savingPage();
    await page.setViewport({ width: 1920, height: 1000 });
    await openExample(page);
    await page.click('#drafts summary');
    const id = await page.$$eval('#draft-rows tr', (rows) => rows.find((row) => row.textContent.includes('いま開いている'))
        .querySelector('button').dataset.draft);
    const learner = await page.browserContext().newPage();
    await learner.setViewport({ width: 1280, height: 900 });
    await learner.goto(`${site.url}index.html?draft=${id}`);
    await learner.waitForFunction(() => document.querySelector('#Form1'));
    await learner.click('#Command1');
    for (let number = 1; number <= 6; ++number) {
        await learner.waitForFunction((n) => document.querySelector(`#Form${n + 1}`), {}, number);
        const played = await controlsOf(learner, `#Form${number + 1}`);
        await page.bringToFront();
        await page.focus(`#f-e${number - 1}-prompt`);
        await page.waitForFunction((n) => document.getElementById('preview-desk').dataset.exercise === String(n), {}, number);
        assert.ok(played.length > 10);
        assert.deepEqual(await controlsOf(page, '#preview-desk'), played, `exercise ${number}`);
        await learner.bringToFront();
        await learner.click(`#Form${number + 1} #cmdNext`);
    }
    await learner.close();
    await page.close();
});

test('a draft survives a reload with the focus where it was; undo brings back a removed exercise', async () => {
    const page = await savingPage();
    await openExample(page);
    await retype(page, 'f-e3-b1-hint', '書きかけのヒント');
    await draftStored(page, '書きかけのヒント');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    assert.equal(await page.$eval('#f-e3-b1-hint', (e) => e.value), '書きかけのヒント');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'f-e3-b1-hint');
    assert.equal(await page.$eval('#f-title', (e) => e.value), '２．一般動詞を使った文');

    const third = await page.$eval('#f-e2-prompt', (e) => e.value);
    await page.click('#f-e1-exercise-remove');
    await agree(page, /練習問題 2 を削除しますか/u);
    await page.waitForFunction(() => document.querySelectorAll('fieldset.exercise').length === 5);
    assert.equal(await page.$eval('#f-e1-prompt', (e) => e.value), third);
    // The focus stays where her finger was: on the block that took the removed one's place.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'f-e1-exercise-remove');
    await page.click('#undo');
    assert.equal(await page.$$eval('fieldset.exercise', (all) => all.length), 6);
    assert.equal(await page.$eval('#f-e1-prompt', (e) => e.value), '２．彼は毎日英語を勉強します。');
    // Ctrl+Z outside a text field does the same.
    await page.click('#f-e0-b3-box-remove');
    await agree(page, /ボックス 4 を削除しますか/u);
    await page.waitForFunction(() => !document.getElementById('f-e0-b3-box-remove'));
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal(await page.$$eval('#f-e0 fieldset.box', (all) => all.length), 4);
    assert.equal(await page.$eval('#f-e0-b3-answer', (e) => e.value), '.');
    await page.close();
});

test('a draft survives a killed browser process', {
    skip: engine !== 'chromium' && 'a browser killed and started again on the same profile: Chromium\'s launch alone',
}, async () => {
    const profile = await mkdtemp(path.join(tmpdir(), 'drill-kept-profile-'));
    let first = await openSite({ profile });
    try {
        const page = await first.newPage({ shared: true });
        await openEditor(page, first);
        await retype(page, 'f-title', '落ちる前のタイトル');
        await retype(page, 'f-e0-prompt', '１．書きかけ');
        await draftStored(page, '１．書きかけ');
        const killed = new Promise((resolve) => first.browser.process().once('exit', resolve));
        first.browser.process().kill('SIGKILL');
        await killed;
        await first.close();
        first = await openSite({ profile, port: Number(new URL(first.url).port) });
        const again = await first.newPage({ shared: true });
        await openEditor(again, first);
        assert.equal(await again.$eval('#f-title', (e) => e.value), '落ちる前のタイトル');
        assert.equal(await again.$eval('#f-e0-prompt', (e) => e.value), '１．書きかけ');
        assert.equal(await again.evaluate(() => document.activeElement.id), 'f-e0-prompt');
    } finally {
        await first.close();
        await rm(profile, { recursive: true, force: true });
    }
});

test('several drafts side by side; deleting asks first; a second tab on one draft warns', async () => {
    const page = await site.newPage();
    await openEditor(page);
    await retype(page, 'f-title', '一つ目');
    await page.click('#new-draft');
    await agree(page, /ファイルに保存していない変更があります/u);
    // The new draft's form, not the first one's, before she types in it.
    await page.waitForFunction(() => document.querySelectorAll('#draft-rows tr').length === 2 && document.getElementById('f-title').value === '');
    await retype(page, 'f-title', '二つ目');
    await page.click('#drafts summary');
    const titles = () => page.$$eval('#draft-rows tr td:first-child', (cells) => cells.map((c) => c.textContent));
    await page.waitForFunction(() => document.querySelector('#draft-rows tr td').textContent.startsWith('二つ目'));
    assert.deepEqual(await titles(), ['二つ目（いま開いている下書き）', '一つ目']);
    // Opening the first one in a second tab of the same browser warns both.
    const other = await page.browserContext().newPage();
    await other.goto(`${site.url}editor/`);
    await other.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    // Both open the draft changed last, and each says so in a dialog.
    for (const tab of [other, page]) {
        await tab.bringToFront();
        await tab.waitForFunction(() => document.getElementById('message').open);
        await tab.keyboard.press('Enter');
    }
    // A page in a tab behind another draws no frames: each is brought to the front to be used.
    await page.bringToFront();
    await page.click('#draft-rows tr:nth-child(1) button[data-action="duplicate"]');
    await page.waitForFunction(() => document.getElementById('f-title').value === '二つ目（コピー）');
    await other.bringToFront();
    await other.click('#drafts summary');
    await other.waitForFunction(() => document.querySelectorAll('#draft-rows tr').length === 3);
    const id = await page.$$eval('#draft-rows tr', (rows) => rows.find((row) => row.textContent.includes('いま開いている'))
        .querySelector('button').dataset.draft);
    await other.click(`#draft-rows button[data-draft="${id}"][data-action="open"]`);
    await other.waitForFunction(() => !document.getElementById('other-tab').hidden);
    await page.bringToFront();
    await page.waitForFunction(() => !document.getElementById('other-tab').hidden);
    // It comes as a dialog where she is, however far down the page.
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /ほかのタブでも開かれています/);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('message').open);
    await other.close();
    // Renaming the other draft: its title in a dialog.
    await page.click('#draft-rows tr:last-child button[data-action="rename"]');
    await page.waitForFunction(() => document.getElementById('confirm').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'rename-input');
    await page.$eval('#rename-input', (input) => input.select());
    await page.keyboard.type('一つ目の新しい名前');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#draft-rows tr:nth-child(1) td').textContent === '一つ目の新しい名前');
    assert.equal(await page.$eval('#f-title', (e) => e.value), '二つ目（コピー）', 'the open draft is left as it was');
    // Deleting asks first; cancelled, the draft stays.
    const count = await page.$$eval('#draft-rows tr', (rows) => rows.length);
    await page.click(`#draft-rows button[data-draft="${id}"][data-action="delete"]`);
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /削除しますか/);
    await page.keyboard.press('Escape');
    assert.equal(await page.$$eval('#draft-rows tr', (rows) => rows.length), count);
    await page.click(`#draft-rows button[data-draft="${id}"][data-action="delete"]`);
    await page.waitForFunction(() => document.getElementById('message').open);
    await page.click('#message button[value="yes"]');
    await page.waitForFunction((n) => document.querySelectorAll('#draft-rows tr').length === n - 1, {}, count);
    // Gone for good: the copy kept as the tab was hidden, which a start would take, goes with it.
    assert.notEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('drill-editor-kept'))?.id), id);
    await page.close();
});

test('the editor works offline after the first visit and plays a draft from its start screen', {
    skip: engine !== 'chromium' && 'offline emulation and a service worker\'s answers seen by puppeteer: Chromium\'s protocol',
}, async () => {
    const page = await site.newPage({ shared: true, intercept: false });
    await page.goto(`${site.url}editor/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await (await page.$('#open-file')).uploadFile(example);
    await page.waitForFunction(() => document.getElementById('error-summary').hidden && document.getElementById('f-title').value);
    const opened = new Promise((resolve) => page.browserContext().once('targetcreated', resolve));
    await page.click('#play');
    const played = await (await opened).page();
    await played.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await played.waitForFunction(() => document.title === '２．一般動詞を使った文' || document.querySelector('#Form1'));
    assert.equal(await played.$eval('#Form1 #Label1', (e) => e.textContent), '２．一般動詞を使った文');
    await played.close();
    assert.deepEqual(page.outsideRequests, []);
    await page.setOfflineMode(false);
    await page.close();
});

// Nested 300,000 levels deep, 600 KB: more than the reader's module can read to the end.
const deepKeys = `${'a.'.repeat(299_999)}a = 1\n`;
const deepHeader = `[${'a.'.repeat(299_999)}a]\n`;

test('files nested too deeply, dropped again and again, each say so once; typing after them is saved and there after a reload', async () => {
    const page = await site.newPage();
    await openEditor(page);
    await retype(page, 'f-title', '深い入れ子の前');
    for (let round = 0; round < 8; ++round) {
        await drop(page, `deep-${round}.drill.toml`, round % 2 ? deepHeader : deepKeys);
        await page.waitForFunction(() => document.getElementById('message').open, { timeout: 30_000 });
        const text = await page.$eval('#message-text', (e) => e.textContent);
        assert.doesNotMatch(text, /Maximum call stack|too much recursion|RuntimeError|InternalError|RangeError|out of bounds/u);
        assert.match(text, /[\u3040-\u30ff]/u, text);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('message').open);
    }
    const saves = Number(await page.evaluate(() => document.documentElement.dataset.saves));
    await retype(page, 'f-e0-prompt', '１．入れ子のあとで書いた');
    await page.waitForFunction((n) => Number(document.documentElement.dataset.saves) > n, {}, saves);
    assert.match(await page.$eval('#draft-state', (e) => e.textContent), /^下書きを保存しました/u);
    await draftStored(page, '１．入れ子のあとで書いた');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    assert.equal(await page.$eval('#f-title', (e) => e.value), '深い入れ子の前');
    assert.equal(await page.$eval('#f-e0-prompt', (e) => e.value), '１．入れ子のあとで書いた');
    // And the reader still reads: a good file opens.
    await drop(page, 'chapter2.drill.toml', exampleText);
    await page.waitForFunction(() => document.getElementById('f-title').value === '２．一般動詞を使った文');
    // A folder handed over as a file: Chromium reads it as one that cannot be read.
    if (engine === 'chromium') {
        await (await page.$('#open-file')).uploadFile(here);
        await page.waitForFunction(() => document.getElementById('message').open);
        assert.match(await page.$eval('#message-text', (e) => e.textContent), /「web」は中身を読めない.*フォルダー/u);
        await page.keyboard.press('Enter');
        assert.equal(await page.$eval('#f-title', (e) => e.value), '２．一般動詞を使った文');
    }
    await page.close();
});

// A call that fails inside the worker's module (a form the module cannot take stands in for a
// file it cannot read to the end) retires that worker; a call asked meanwhile is not lost.
test('a call that fails in the reader\'s worker retires it, and what was asked meanwhile is answered by a fresh one', async () => {
    const page = await site.newPage();
    await openEditor(page);
    const answers = await page.evaluate(async () => {
        const { readerWorker } = await import('./reader_worker.js');
        const worker = readerWorker();
        const [failed, written] = await Promise.allSettled([
            worker.checkForm({ title: 42 }),
            worker.writeForm({ heading: [], title: '待っていた', chart: [], exercises: [] }),
        ]);
        const after = await worker.readForm(new TextEncoder().encode('title = "あとで"\n'), 'later.drill.toml');
        return { failure: failed.reason?.name, said: failed.reason?.message, written: written.value, after: after.form?.title };
    });
    assert.equal(answers.failure, 'ReadFailure');
    assert.match(answers.said, /開けません/u);
    assert.match(answers.written, /^title = "待っていた"$/mu);
    assert.equal(answers.after, 'あとで');
    await page.close();
});

// Records an older or newer editor, or a damaged disk, could leave: each listed as damaged, saying
// what is wrong.
const sound = (id, title, time) => ({
    id, time, text: '', focus: null,
    form: { heading: [], title, chart: [], exercises: [{ prompt: '１．', nextIsDefault: false, boxes: [{ role: 'S', answer: 'I', choices: ['I'], hint: '', row: 1, colour: '' }] }] },
});
const DAMAGED = [
    ['form: null', (r) => ({ ...r, form: null }), /中身（form）がありません/u],
    ['exercises: "x"', (r) => ({ ...r, form: { ...r.form, exercises: 'x' } }), /練習問題の並びがありません/u],
    ['boxes: null', (r) => ({ ...r, form: { ...r.form, exercises: [{ ...r.form.exercises[0], boxes: null }] } }), /ボックスの並びがありません/u],
    ['title: 42', (r) => ({ ...r, form: { ...r.form, title: 42 } }), /タイトル（title）が文字ではありません/u],
    ['no prompt', (r) => { const { prompt, ...rest } = r.form.exercises[0]; return { ...r, form: { ...r.form, exercises: [rest] } }; }, /prompt が文字ではありません/u],
    ['choices of numbers', (r) => ({ ...r, form: { ...r.form, exercises: [{ ...r.form.exercises[0], boxes: [{ ...r.form.exercises[0].boxes[0], choices: [1, 2] }] }] } }), /choices が文字の並びではありません/u],
    ['a newer editor', (r) => ({ ...r, format: 2 }), /新しい版/u],
    ['an id of a number', (r) => ({ ...r, id: 7 }), /下書きの形をしていません/u],
    ['no time', (r) => { const { time, ...rest } = r; return { ...rest, form: { ...r.form, chart: 'x' } }; }, /表（chart）が文字の並びではありません/u],
];

test('damaged draft records are listed as damaged, the others open and save, and nothing is deleted without asking', async () => {
    const page = await site.newPage();
    await openEditor(page);
    const records = [sound('good-old', '古いほうの下書き', 1000), sound('good-new', '新しいほうの下書き', 2000),
        ...DAMAGED.map(([, damage], i) => damage(sound(`damaged-${i}`, `壊れ ${i}`, 3000 + i)))];
    // Written straight into the database as another editor would have left them, from a page that
    // keeps no copy of a draft of its own as it goes.
    await page.goto(`${site.url}index.html`);
    await page.evaluate((all) => new Promise((done, fail) => {
        localStorage.removeItem('drill-editor-kept');
        const request = indexedDB.open('drill-editor', 1);
        request.onsuccess = () => {
            const transaction = request.result.transaction('drafts', 'readwrite');
            const store = transaction.objectStore('drafts');
            store.clear();
            for (const record of all) store.put(record);
            transaction.oncomplete = () => { request.result.close(); done(); };
            transaction.onerror = () => fail(transaction.error);
        };
    }), records);
    await openEditor(page);
    // The newest sound draft opens.
    assert.equal(await page.$eval('#f-title', (e) => e.value), '新しいほうの下書き');
    await page.click('#drafts summary');
    const rows = await page.$$eval('#draft-rows tr', (all) => all.map((row) => ({
        title: row.cells[0].textContent, actions: [...row.querySelectorAll('button')].map((b) => b.dataset.action),
    })));
    assert.equal(rows.length, records.length);
    for (const [what, , words] of DAMAGED) {
        assert.ok(rows.some((row) => row.title.startsWith('壊れた下書き（') && words.test(row.title) && row.actions.join() === 'delete'), `${what}: ${JSON.stringify(rows)}`);
    }
    // The older sound draft opens too, and typing in it is saved.
    await page.click('#draft-rows button[data-draft="good-old"][data-action="open"]');
    await page.waitForFunction(() => document.getElementById('f-title').value === '古いほうの下書き');
    const saves = Number(await page.evaluate(() => document.documentElement.dataset.saves));
    await retype(page, 'f-e0-prompt', '１．壊れた下書きのそばで');
    await page.waitForFunction((n) => Number(document.documentElement.dataset.saves) > n, {}, saves);
    await draftStored(page, '１．壊れた下書きのそばで');
    assert.match(await page.$eval('#draft-state', (e) => e.textContent), /^下書きを保存しました/u);
    // Deleting a damaged one asks first; cancelled, it stays.
    await page.click('#draft-rows tr.damaged-draft button[data-action="delete"]');
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /^壊れた下書き（.*）を削除しますか/u);
    await page.keyboard.press('Escape');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    assert.equal(await page.$eval('#f-title', (e) => e.value), '古いほうの下書き');
    assert.equal(await page.$eval('#f-e0-prompt', (e) => e.value), '１．壊れた下書きのそばで');
    assert.equal(await page.$$eval('#draft-rows tr', (all) => all.length), records.length, 'nothing deleted');
    await page.close();
});

// The copy kept in localStorage as the tab was hidden, damaged or of a newer editor: set aside
// under a key of its own, as it was, with a sentence that says where; the editor opens, at every reload.
test('a damaged copy of a draft kept as the tab was hidden is set aside, and the editor opens', async () => {
    const page = await site.newPage();
    await openEditor(page);
    const copies = [
        ['not JSON', '{"id": "x", "form": {'],
        ['a number', '42'],
        ...DAMAGED.map(([what, damage]) => [what, JSON.stringify(damage(sound('kept', '写し', Date.now() + 60_000)))]),
        ['exercises of nothing', JSON.stringify({ ...sound('kept', '写し', Date.now() + 60_000), form: { ...sound().form, exercises: [null] } })],
    ];
    for (const [what, text] of copies) {
        // Left from a page that keeps no copy of its own as it goes.
        await page.goto(`${site.url}index.html`);
        await page.evaluate((kept) => {
            for (const key of Object.keys(localStorage)) if (key.startsWith('drill-editor-kept')) localStorage.removeItem(key);
            localStorage.setItem('drill-editor-kept', kept);
        }, text);
        await openEditor(page);
        const note = await page.$eval('#kept-aside-note', (e) => (e.hidden ? '' : e.textContent));
        const aside = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('drill-editor-kept-aside-')));
        assert.equal(aside.length, 1, what);
        assert.ok(note.includes(`「${aside[0]}」に取っておきました`), `${what}: ${note}`);
        assert.equal(await page.evaluate((key) => localStorage.getItem(key), aside[0]), text, `${what}: kept as it was`);
        assert.notEqual(await page.$eval('#f-title', (e) => e.value), '写し', what);
        // A fresh reload has nothing left to set aside.
        await page.reload();
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        assert.equal(await page.$eval('#kept-aside-note', (e) => e.hidden), true, what);
    }
    await page.close();
});

// Browsers whose IndexedDB does not work: one that never answers, one that refuses at once.
const BROKEN_STORAGE = {
    'never opens': () => { IDBFactory.prototype.open = function open() { return Object.create(IDBOpenDBRequest.prototype); }; },
    'throws': () => { IDBFactory.prototype.open = function open() { throw new DOMException('refused', 'SecurityError'); }; },
};

test('an IndexedDB that never opens or throws: a sentence, a form that works, and the typing kept over a reload', async () => {
    for (const [what, breakIt] of Object.entries(BROKEN_STORAGE)) {
        const page = await site.newPage();
        await page.evaluateOnNewDocument(breakIt);
        await openEditor(page);
        assert.match(await page.$eval('#storage-note', (e) => (e.hidden ? '' : e.textContent)), /IndexedDB.*使えないので/u, what);
        await retype(page, 'f-title', `保存場所なしで（${what}）`);
        await page.waitForFunction(() => document.getElementById('draft-state').textContent.startsWith('下書きを保存しました'));
        await page.reload();
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        assert.equal(await page.$eval('#f-title', (e) => e.value), `保存場所なしで（${what}）`, what);
        await page.close();
    }
});

// Each step of the table, made and then undone and redone in turn: the file's text after each is
// the text before or after the step, and the focus is on the field it changed (undone) and on
// where the step left it (redone).
const steps = [
    { what: 'typing in the title', field: 'f-title', make: (page) => typeAt(page, 'f-title', '３．be動詞') },
    { what: 'typing in a prompt', field: 'f-e0-prompt', make: (page) => typeAt(page, 'f-e0-prompt', '１．私は学生です。') },
    { what: 'typing in an answer', field: 'f-e0-b0-answer', make: (page) => typeAt(page, 'f-e0-b0-answer', 'I') },
    { what: 'adding a box', field: 'f-e0-box-add', redone: 'f-e0-b4-role', make: (page) => page.click('#f-e0-box-add') },
    { what: 'moving a box', field: 'f-e0-b0-box-down', redone: 'f-e0-b1-box-down', make: (page) => page.click('#f-e0-b0-box-down') },
    { what: 'removing a box', field: 'f-e0-b2-box-remove', make: (page) => page.click('#f-e0-b2-box-remove') },
    { what: 'a colour', field: 'f-e0-b1-colour-on', make: (page) => page.click('#f-e0-b1-colour-on') },
];

async function typeAt(page, id, text) {
    await page.focus(`#${id}`);
    await page.keyboard.type(text);
}


async function press(page, ...keys) {
    for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
    await page.keyboard.press(keys.at(-1));
    for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}

test('every step undone and redone in turn, the file as it was after each, no typing lost', async () => {
    const page = await site.newPage();
    await openEditor(page);
    const texts = [await shown(page)];
    for (const { what, make } of steps) {
        await make(page);
        texts.push(await shown(page));
        assert.notEqual(texts.at(-1), texts.at(-2), `${what} changed the file`);
    }
    // Back to the start, each step by Ctrl+Z, and forward again by Ctrl+Shift+Z and Ctrl+Y in turn.
    for (let i = steps.length - 1; i >= 0; --i) {
        await press(page, 'Control', 'z');
        assert.equal(await shown(page), texts[i], `${steps[i].what} undone`);
        assert.equal(await page.evaluate(() => document.activeElement.id), steps[i].field, `${steps[i].what} undone`);
    }
    assert.equal(await page.$eval('#undo', (b) => b.disabled), true);
    for (const [i, { what, field, redone = field }] of steps.entries()) {
        await (i % 2 ? press(page, 'Control', 'y') : press(page, 'Control', 'Shift', 'z'));
        assert.equal(await shown(page), texts[i + 1], `${what} redone`);
        assert.equal(await page.evaluate(() => document.activeElement.id), redone, `${what} redone`);
    }
    // Ticked first, a box's colour starts from its role's own (box 2 is then the S box).
    assert.match(texts.at(-1), /colour = "#FF80FF"/);
    assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
    // The caret comes back where it was in the field: typing in the middle, undone, redone.
    await page.focus('#f-e0-prompt');
    await page.$eval('#f-e0-prompt', (e) => e.setSelectionRange(2, 2));
    await page.keyboard.type('あ');
    await page.click('#undo');
    assert.deepEqual(await page.$eval('#f-e0-prompt', (e) => [e.value, document.activeElement === e, e.selectionStart]), ['１．私は学生です。', true, 2]);
    await page.click('#redo');
    assert.deepEqual(await page.$eval('#f-e0-prompt', (e) => [e.value, document.activeElement === e, e.selectionStart]), ['１．あ私は学生です。', true, 3]);
    // Two undos, then a new change: the redo is gone, and what was typed before stays.
    await press(page, 'Control', 'z');
    await press(page, 'Control', 'z');
    await typeAt(page, 'f-e0-b3-hint', '肯定文');
    assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
    assert.equal(await page.$eval('#f-title', (e) => e.value), '３．be動詞');
    assert.equal(await page.$eval('#f-e0-prompt', (e) => e.value), '１．私は学生です。');
    // A colour picked ticks its box.
    await page.$eval('#f-e0-b0-colour', (e) => {
        e.value = '#123456';
        e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await page.$eval('#f-e0-b0-colour-on', (e) => e.checked), true);
    assert.match(await shown(page), /colour = "#123456"/);
    await page.close();
});

test('a long chapter\'s later exercises come in a moment: typing meanwhile is kept; an undo into one not added yet finds it', async () => {
    // The held chapter's exercises four times over: 24 exercises, more than 100 boxes.
    const [head, ...exercises] = exampleText.split(/^(?=\[closing\]$)/m)[0].split(/^(?=\[\[exercise\]\]$)/m);
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-long-'));
    const file = path.join(folder, 'long.drill.toml');
    await writeFile(file, head + exercises.join('').repeat(4));
    const page = await site.newPage();
    await openEditor(page);
    await (await page.$('#open-file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('f-e0-b0-answer').value === 'I');
    await typeAt(page, 'f-e0-b0-hint', 'すぐ');
    await page.waitForSelector('#f-e23-b0-hint');
    assert.equal(await page.$$eval('fieldset.exercise', (all) => all.length), 24);
    assert.match(await shown(page), /hint = "[^"\n]*すぐ"/);
    await rm(folder, { recursive: true, force: true });
    // A box of the last exercise removed, then back in the first: its undo is a render that adds
    // the first exercises at once, and the focus goes back to the last.
    // By keyboard: a click's place, taken before the boxes on the way are laid out, may be off.
    await page.focus('#f-e23-b0-box-remove');
    await page.keyboard.press('Enter');
    await agree(page);
    await page.waitForFunction(() => document.querySelectorAll('#f-e23 fieldset.box').length === 4);
    await page.focus('#f-e0-prompt');
    await page.click('#undo');
    assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('fieldset.exercise').length, document.activeElement.id]),
        [24, 'f-e23-b0-box-remove']);
    assert.match(await shown(page), /hint = "[^"\n]*すぐ"/);
    await page.close();
});

test('an empty draft shows no fault until a field is left or save is pressed, then the summary has the focus', async () => {
    const page = await savingPage();
    await openEditor(page);
    const faults = () => page.$$eval('[aria-invalid="true"], .error-message', (all) => all.length);
    assert.equal(await faults(), 0);
    assert.equal(await page.$eval('#error-summary', (e) => e.hidden), true);
    assert.equal(await page.$eval('#remaining', (e) => e.textContent), 'あと 14 か所を書くと、ドリルで使えます。');
    // Typing in a field and emptying it again shows nothing while she is in it; leaving it does.
    await page.focus('#f-title');
    await page.keyboard.type('x');
    await page.keyboard.press('Backspace');
    const before = await checkCount(page);
    await page.$eval('#f-title', (e) => e.dispatchEvent(new Event('input', { bubbles: true })));
    await checkedSince(page, before);
    assert.equal(await faults(), 0);
    await leave(page);
    await page.waitForFunction(() => document.getElementById('f-title').getAttribute('aria-invalid') === 'true');
    assert.equal((await fieldState(page, 'f-title')).described, 'エラー：タイトルを書いてください。');
    assert.equal(await page.$eval('#remaining', (e) => e.textContent), 'あと 13 か所を書くと、ドリルで使えます。');
    // Save asks for the whole chapter: every fault, and the summary takes the focus.
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'error-summary');
    assert.equal(await page.$eval('#error-summary-title', (e) => e.textContent), 'エラーが 14 件あります');
    assert.equal(await page.$eval('#remaining', (e) => e.hidden), true);
    assert.deepEqual((await page.$$eval('#error-list a', (links) => links.map((a) => a.textContent))).slice(0, 3),
        ['タイトル（title）：タイトルを書いてください。', '練習問題 1 問題文（prompt）：問題文を書いてください。', '練習問題 1 ボックス 1 正解（answer）：正解を書いてください。']);
    await page.close();
});

test('the words for every kind of fault the reader reports, without the file\'s keys or units', async () => {
    const page = await site.newPage();
    await openEditor(page);
    const said = await page.evaluate(async () => {
        const { loadReader } = await import('../shared/reader.js');
        const { FAULT_WORDS, faultWords } = await import('./fault_words.js');
        const kinds = (await loadReader()).faultKinds();
        const keys = ['title', 'chart', 'prompt', 'role', 'answer', 'choices', 'hint', 'row', 'colour', 'message', 'picture'];
        return {
            kinds,
            unknown: Object.keys(FAULT_WORDS).filter((kind) => !kinds.includes(kind)),
            words: kinds.flatMap((kind) => keys.map((key) => [kind, key, FAULT_WORDS[kind]
                ? faultWords({ kind, key, measure: 21120, limit: 15000, row: 1, text: '' }) : null])),
        };
    });
    assert.ok(said.kinds.length >= 20, said.kinds.join());
    assert.deepEqual(said.unknown, []);
    for (const [kind, key, words] of said.words) {
        assert.ok(words, `no words for ${kind}`);
        assert.doesNotMatch(words, /twips|[a-z_]{3,}|「[^」]*[a-z]/, `${kind} at ${key}: ${words}`);
    }
    assert.ok(said.words.some(([kind, , words]) => kind === 'row-too-wide'
        && words === 'ウィンドウの幅を約 4 割こえています。語句を短くするか、ボックスを 2 行目に移してください。'));
    await page.close();
});

test('a file saved with faults opens again with the same faults at the same fields', async () => {
    const page = await savingPage();
    await openExample(page);
    await retype(page, 'f-e0-b1-answer', 'plays!');
    await retype(page, 'f-e2-prompt', '');
    await page.select('#f-e1-b0-role', '');
    for (let b = await page.$$eval('#f-e3 fieldset.box', (all) => all.length); b > 0; --b) {
        await page.click('#f-e3-b0-box-remove');
        await agree(page);
        // The form drawn again without that box before the next one is pressed.
        await page.waitForFunction((left) => document.querySelectorAll('#f-e3 fieldset.box').length === left, {}, b - 1);
    }
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    const summary = () => page.$$eval('#error-list a', (links) => links.map((a) => [a.dataset.target, a.textContent]));
    const faults = await summary();
    assert.deepEqual(faults.map(([target]) => target), ['f-e0-b1-answer', 'f-e1-b0-role', 'f-e2-prompt', 'f-e3']);
    const [written] = await page.evaluate(() => globalThis.saved.written);
    await openEditor(page);
    await drop(page, 'unfinished.drill.toml', written);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('unfinished'));
    assert.deepEqual(await summary(), faults);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'error-summary');
    assert.equal((await fieldState(page, 'f-e0-b1-answer')).described, 'エラー：この正解が選択肢にありません。');
    assert.equal(await page.$eval('#f-e0-b1-answer', (e) => e.value), 'plays!');
    assert.equal(await shown(page), written);
    await page.close();
});

// A keystroke and at once a reload (the tab closed, the browser gone) a moment later.
for (const delay of [0, 100]) {
    test(`a keystroke followed by a reload ${delay} ms later is there after it, the caret where it was`, async () => {
        const page = await site.newPage();
        await openEditor(page);
        await retype(page, 'f-e0-prompt', '私は学生です。');
        await draftStored(page, '私は学生です。');
        await page.$eval('#f-e0-prompt', (e) => e.setSelectionRange(2, 2));
        await page.keyboard.type('、');
        if (delay) await new Promise((done) => setTimeout(done, delay));
        await page.reload();
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        assert.deepEqual(await page.$eval('#f-e0-prompt', (e) => [e.value, document.activeElement === e, e.selectionStart]),
            ['私は、学生です。', true, 3]);
        await page.close();
    });
}

// The small slips, each on one box of a fresh draft: what she types, what the field then holds
// once she has left it, and the note at the field.
const slips = [
    { what: 'a phrase twice among the choices', field: 'f-e0-b1-choices', type: 'am\nis\nam', holds: 'am\nis\nam', note: '選択肢「am」が二度あります' },
    { what: 'blank lines among the choices', field: 'f-e0-b1-choices', type: '\nam\n\n  \nis\n', holds: 'am\nis', note: null },
    { what: 'spaces at either end of a phrase', field: 'f-e0-b1-answer', type: ' am ', holds: 'am', note: null },
    { what: 'full-width letters', field: 'f-e0-b2-answer', type: 'ｎｏｔ　ａ', holds: 'not a', note: null, plain: '全角の英字・記号を半角に直しました。' },
    { what: 'curly quotes among the choices', field: 'f-e0-b0-choices', type: 'isn’t\n“is”', holds: 'isn\'t\n"is"', note: null, plain: '“ ” ‘ ’ の引用符を半角の " \' に直しました。' },
    { what: 'a choice too long for the window', field: 'f-e0-b3-choices', type: `${'W'.repeat(50)}\n.`, holds: `${'W'.repeat(50)}\n.`, note: 'ウィンドウの幅の約 ' },
];

test('half of a surrogate pair typed alone is written as the replacement character, the letter after it kept', async () => {
    const page = await site.newPage();
    await openEditor(page);
    await page.$eval('#f-title', (e) => {
        e.value = 'a\uD83Db';
        e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForFunction(() => document.getElementById('file-text').textContent.includes('a\uFFFDb'));
    await page.close();
});

test('the small slips: a note at the field, blank lines and spaces at the ends gone, full-width and curly quotes made plain', async () => {
    const page = await site.newPage();
    await openEditor(page);
    for (const { what, field, type, holds, note, plain } of slips) {
        await page.focus(`#${field}`);
        await page.$eval(`#${field}`, (e) => e.select());
        await page.keyboard.type(type);
        await leave(page);
        // Made plain by the reader as she leaves, and said so at the field.
        if (plain) {
            await page.waitForFunction((id) => document.getElementById(`${id}-plain`), {}, field);
            assert.equal(await page.$eval(`#${field}-plain`, (e) => e.textContent), plain, what);
            assert.match(await page.$eval(`#${field}`, (e) => e.getAttribute('aria-describedby')), new RegExp(`${field}-plain`));
        }
        await page.waitForFunction((id, words) => (document.getElementById(`${id}-note`)?.textContent.includes(words) ?? false) === Boolean(words)
            || (!words && !document.getElementById(`${id}-note`)?.textContent.match(/二度|全角|ウィンドウ/)), {}, field, note);
        assert.equal(await page.$eval(`#${field}`, (e) => e.value), holds, what);
    }
    const text = await shown(page);
    assert.match(text, /answer = "am"\nchoices = \["am", "is"\]/);
    assert.match(text, /answer = "not a"/);
    await page.close();
});

test('on a tablet held upright the toolbar and the preview stay in view, the preview folds in one tap, the outline jumps', async () => {
    const page = await site.newPage();
    await page.setViewport({ width: 768, height: 1024 });
    await openExample(page);
    // Deep in the form: the toolbar at the top, the preview of exercise 5 at the bottom, both in view.
    await page.focus('#f-e4-b2-hint');
    const place = () => page.evaluate(() => {
        const box = (selector) => document.querySelector(selector).getBoundingClientRect();
        return { toolbar: box('.toolbar').top, desk: [box('#preview-desk').top, box('#preview-desk').bottom],
            field: [box('#f-e4-b2-hint').top, box('#f-e4-b2-hint').bottom], scrolled: scrollY };
    });
    await page.waitForFunction(() => document.getElementById('preview-desk').dataset.exercise === '5');
    const seen = await place();
    assert.ok(seen.scrolled > 2000, `scrolled ${seen.scrolled}`);
    assert.equal(seen.toolbar, 0);
    assert.ok(seen.desk[0] > seen.field[1] && seen.desk[1] <= 1024, JSON.stringify(seen));
    await page.click('#preview-fold');
    assert.equal(await page.$eval('#preview-fold', (b) => b.getAttribute('aria-expanded')), 'false');
    assert.equal(await page.$eval('#preview-desk', (d) => d.getBoundingClientRect().height), 0);
    await page.click('#preview-fold');
    // The outline takes her to an exercise's prompt, in view below the toolbar.
    await page.select('#outline', 'f-e1-prompt');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'f-e1-prompt');
    const prompt = await page.$eval('#f-e1-prompt', (e) => e.getBoundingClientRect().top);
    const toolbar = await page.$eval('.toolbar', (e) => e.getBoundingClientRect().bottom);
    assert.ok(prompt >= toolbar && prompt < 1024 / 2, `${prompt} under ${toolbar}`);
    await page.close();
});

// Where an element is in the window, below the toolbar: whether all of its top line is in view.
function inView(page, selector) {
    return page.$eval(selector, (element) => {
        const box = element.getBoundingClientRect();
        const toolbar = document.querySelector('.toolbar').getBoundingClientRect().bottom;
        return { top: box.top, bottom: box.bottom, toolbar, height: innerHeight,
            seen: box.top >= toolbar - 1 && box.top + 20 <= innerHeight && getComputedStyle(element).visibility === 'visible' };
    });
}

test('deep in a long form: 保存 says so in view, a new exercise comes into view with the focus in its prompt', async () => {
    const page = await savingPage();
    await openExample(page);
    // The last exercise's last field, thousands of pixels below the toolbar's top.
    await page.focus('#f-e5-b4-hint');
    await page.click('#save-file');
    await page.waitForFunction(() => globalThis.saved.written.length === 1);
    const toast = await inView(page, '#status');
    assert.ok(await page.evaluate(() => scrollY) > 5000);
    assert.ok(toast.seen, JSON.stringify(toast));
    assert.match(await page.$eval('#status', (e) => e.textContent), /に保存しました。$/u);
    assert.equal(await page.$eval('#status', (e) => e.getAttribute('role')), 'status');

    // By the button at the form's end, by keyboard; and by the one beside the last sentence line.
    for (const [button, made] of [['#chapter-form > .block-buttons button', 6], ['#f-e6-exercise-add', 7]]) {
        await page.focus(button);
        await page.keyboard.press('Enter');
        await page.waitForFunction((id) => document.activeElement.id === id, {}, `f-e${made}-prompt`);
        const block = await inView(page, `#f-e${made}`);
        assert.ok(block.seen, `${button}: ${JSON.stringify(block)}`);
        assert.ok((await inView(page, `#f-e${made}-prompt`)).seen, button);
    }
    await page.close();
});

test('after undo the sentence line shows the boxes the exercise has again', async () => {
    const page = await site.newPage();
    await openExample(page);
    const before = await page.$eval('#f-e1-sentence', (e) => e.value);
    assert.equal(before, 'He / studies / English / every day / .');
    await page.$eval('#f-e1-sentence', (e) => { e.focus(); e.select(); });
    await page.keyboard.type('You / are / a teacher / .');
    await page.keyboard.press('Enter');
    await agree(page, /書きかえてあります/u);
    await page.waitForFunction(() => document.getElementById('f-e1-b2-answer')?.value === 'a teacher');
    for (const [step, line, answer] of [['#undo', before, 'English'], ['#redo', 'You / are / a teacher / .', 'a teacher']]) {
        await page.click(step);
        assert.equal(await page.$eval('#f-e1-sentence', (e) => e.value), line, step);
        assert.equal(await page.$eval('#f-e1-b2-answer', (e) => e.value), answer, step);
    }
    await page.close();
});

// Every action that takes away what she wrote, each asked in Japanese first: cancelled (by the
// focused キャンセル with Enter, or by Escape) nothing changes; said yes, it is done.
const losses = [
    { what: 'an exercise removed', press: '#f-e1-exercise-remove', asked: /練習問題 2 を削除しますか/u,
      state: (page) => page.$$eval('fieldset.exercise', (all) => all.length), kept: 6, done: 5 },
    { what: 'a box removed', press: '#f-e0-b1-box-remove', asked: /練習問題 1 のボックス 2 を削除しますか/u,
      state: (page) => page.$$eval('#f-e0 fieldset.box', (all) => all.length), kept: 4, done: 3 },
    { what: 'a new draft over changes not in a file', press: '#new-draft', asked: /ファイルに保存していない変更があります。新しい下書きを始めると/u,
      state: (page) => page.$eval('#f-title', (e) => e.value), kept: '２．一般動詞を使った文（改）', done: '' },
    { what: 'a file opened over changes not in a file', open: 'tests/links/one.drill.toml', asked: /「one\.drill\.toml」を開くと/u,
      state: (page) => page.$eval('#f-title', (e) => e.value), kept: '２．一般動詞を使った文（改）', done: '３．短い練習' },
];

test('whatever takes away her work asks first in the page\'s dialog, and can be cancelled', async () => {
    const page = await site.newPage();
    for (const { what, press: pressed, open, asked, state, kept, done } of losses) {
        await openExample(page);
        await retype(page, 'f-title', '２．一般動詞を使った文（改）');
        for (const cancel of ['Enter', 'Escape', null]) {
            if (open) await (await page.$('#open-file')).uploadFile(path.join(here, '../..', open));
            else await page.click(pressed);
            await page.waitForFunction(() => document.getElementById('message').open);
            const box = await page.evaluate(() => ({
                text: document.getElementById('message-text').textContent,
                icon: document.getElementById('message').dataset.icon,
                buttons: [...document.querySelectorAll('#message button')].map((b) => b.textContent),
                focused: document.activeElement.textContent,
            }));
            assert.match(box.text, asked, what);
            assert.equal(box.icon, String(0x20), `${what}: the question icon`);
            assert.equal(box.buttons.at(-1), 'キャンセル', what);
            assert.equal(box.focused, 'キャンセル', `${what}: the safe answer has the focus`);
            if (cancel) await page.keyboard.press(cancel);
            else await page.click('#message button[value="yes"]');
            await page.waitForFunction(() => !document.getElementById('message').open);
            // What a yes does comes after the dialog has closed: it is awaited, for ten seconds at most.
            for (const until = Date.now() + 10_000; !cancel && Date.now() < until;) {
                if (isDeepStrictEqual(await state(page), done)) break;
                await new Promise((later) => setTimeout(later, 50));
            }
            assert.deepEqual(await state(page), cancel ? kept : done, `${what}, ${cancel ?? 'yes'}`);
        }
    }
    // Saved into a file, the draft leaves without a question.
    await openExample(page);
    await page.click('#new-draft');
    await page.waitForFunction(() => document.getElementById('f-title').value === '');
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
    await page.close();
});

test('a closing screen of her own: written as [closing], faults at its fields, in the preview, and no link with a picture', async () => {
    const page = await site.newPage();
    await openExample(page);
    assert.equal(await page.$eval('#f-message', (e) => e.value.split('\n').length), 3);
    await retype(page, 'f-message', 'よくがんばりました！\n次は第３章です。');
    await page.waitForFunction(() => document.getElementById('preview-desk').querySelector('#Label1')?.textContent === '２．一般動詞を使った文');
    await page.waitForFunction(() => document.getElementById('preview-desk').textContent.includes('次は第３章です。'));
    assert.match(await shown(page), /\[closing\]\nmessage = \[\n {4}"よくがんばりました！",\n {4}"次は第３章です。",\n\]\n$/u);
    for (const [name, fault] of [['pictures/well-done.png', /フォルダーの名前をつけずに/u], ['well-done.gif', /PNG か JPEG/u]]) {
        await retype(page, 'f-picture', name);
        await page.focus('#f-title');
        await page.waitForFunction(() => document.getElementById('f-picture').getAttribute('aria-invalid') === 'true');
        assert.match(await page.$eval('#f-picture-error', (e) => e.textContent), fault);
    }
    await retype(page, 'f-picture', 'well-done.png');
    await page.focus('#f-title');
    await page.waitForFunction(() => !document.getElementById('f-picture').hasAttribute('aria-invalid'));
    assert.match(await shown(page), /\]\npicture = "well-done\.png"\n$/u);
    await page.click('#make-link');
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /絵のある教材は、リンクにできません/u);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement.id === 'f-picture');
    assert.equal(await page.$eval('#share', (e) => e.hidden), true);
    await page.close();
});
