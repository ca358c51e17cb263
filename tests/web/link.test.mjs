// A chapter handed out as a link: made by the sharing panel with the page's own CompressionStream,
// opened in a fresh browser, played from its start screen through its exercises, the same links
// read by the desktop program; the QR code read back from a screenshot; damaged links and
// refused ?chapter= paths saying why in one sentence over the built-in chapter; a faulty chapter's
// faults at the places the desktop gives them; and, after one visit, both kinds of link played
// with the network gone.
//
// tests/links/links.txt is a table of links that this test makes with the page (run it with
// DRILL_WRITE_LINKS=1 to write the table again) and that the desktop's tests read as well.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { cp, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';
import { engine, openSite, siteFolder } from './harness.mjs';
import { openWindows, press, shownMessage, useChapter, askEngine, answerMessage } from './drill_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const tablePath = path.join(root, 'tests/links/links.txt');
const CHAPTERS = ['courses/chapter2.drill.toml', 'tests/links/one.drill.toml', 'tests/links/fifty.drill.toml',
    'tests/links/twelve.drill.toml'];
// Twelve sentences of the sentence line, every proposal kept: a short link of at most 997
// characters, the most a QR code of version 25 at level M holds in byte mode.
const TWELVE = 'tests/links/twelve.drill.toml';
const QR_MAX = 997;
const oldTablePath = path.join(root, 'tests/links/links-c1.txt');
const textOf = (file) => readFileSync(path.join(root, file), 'utf8');
// Where the links of the table say the drill lives.
const SCHOOL = 'https://school.example/drill/';
const MIB = 1024 * 1024;
// The desktop program of the dev build, to read the same links; where it is not built, only the
// page is tested.
const desktop = process.env.DRILL_DESKTOP ?? path.join(root, 'build/dev/be-verb-drill');
const desktopCheck = (link) => spawnSync(desktop, ['--check', link], { encoding: 'utf8', env: { ...process.env, DISPLAY: '' } });

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function freshDrill(address, requested = []) {
    const page = await site.newPage();
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(address);
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    return page;
}

// The link of the sharing panel for a course file's text, for the drill at `address` (by default
// this site), with the file's compact form, as the editor makes it.
function shareLink(page, text, address, title = '') {
    return page.evaluate(async (t, a, heading) => {
        const { showShare } = await import('./editor/share.js');
        const { loadReader } = await import('./shared/reader.js');
        const compact = (await loadReader()).compactChapter(t);
        const panel = document.createElement('section');
        panel.id = 'share';
        document.body.replaceChildren(panel);
        return (await showShare(panel, t, { ...(a ? { address: a } : {}), compact, title: heading })).link;
    }, text, address, title);
}

// The course file's text each link gives in the page (the learner's or the editor's), or its fault.
function decodedInPage(page, links) {
    return page.evaluate(async (all, at) => {
        const { linkedChapter } = await import(new URL('shared/chapter_link.js', at).href);
        const { loadReader } = await import(new URL('shared/reader.js', at).href);
        const reader = await loadReader();
        const decoded = [];
        for (const link of all) {
            const { bytes, fault } = (await linkedChapter(link, 1048576, reader.expandChapter)) ?? {};
            decoded.push(fault ?? new TextDecoder().decode(bytes));
        }
        return decoded;
    }, links, site.url);
}

// Chapters with faults, carried by links: each refused at its place, by the page and the desktop
// alike. Escapes past U+10FFFF in multi-line strings are reported from deep in toml++'s reading
// of a string.
const FAULTY = {
    'escapes-past-10FFFF': { at: '1:22', says: 'TOML として読めません', text: String.raw`title = """\UFFFFFFFF"""
[[exercise]]
prompt = """\U00110000\U00110000"""
` },
    // A link holds the file's text alone: a closing picture beside the file cannot travel in it.
    'closing-picture': { at: '11:11', says: 'リンクの教材には終わりの画面の絵（picture）を入れられません', text: `title = "t"
[[exercise]]
prompt = "p"
[[exercise.box]]
role = "S"
answer = "I"
choices = ["I", "Me"]
hint = "h"
[closing]
message = ["よくできました"]
picture = "well-done.png"
` },
};

// The table's rows: what each link gives, and the link. Good links of the three chapters, a file
// of exactly the limit, and damaged ones made from the short chapter's link.
async function makeTable(page) {
    const rows = [];
    for (const file of CHAPTERS) rows.push(['fine', file, await shareLink(page, textOf(file), SCHOOL)]);
    const one = textOf('tests/links/one.drill.toml');
    const padded = (size) => one + '\n'.repeat(size - new TextEncoder().encode(one).length);
    rows.push(['limit', 'tests/links/one.drill.toml', await shareLink(page, padded(MIB), SCHOOL)]);
    // A byte over the limit, and far over it: reading stops as soon as the limit is passed.
    rows.push(['too-large', 'one-byte-over', await shareLink(page, padded(MIB + 1), SCHOOL)]);
    rows.push(['too-large', '16-MiB', await shareLink(page, padded(16 * MIB), SCHOOL)]);
    const good = rows[1][2];
    const [base, payload] = good.split('#c1.');
    const at = (n) => base + '#c1.' + payload.slice(0, n);
    for (const n of [0, 1, 2, 11, 200, payload.length - 6, payload.length - 1]) rows.push(['damaged', `cut-${n}`, at(n)]);
    const middle = payload.length >> 1;
    const other = (c) => (c === 'A' ? 'B' : 'A');
    rows.push(['damaged', 'changed-middle', at(middle) + other(payload[middle]) + payload.slice(middle + 1)]);
    rows.push(['damaged', 'changed-last', at(payload.length - 1) + other(payload.at(-1))]);
    rows.push(['damaged', 'junk-after-end', good + 'AAAA']);
    rows.push(['damaged', 'padding', good + '='.repeat((4 - (payload.length % 4)) % 4 || 2)]);
    rows.push(['damaged', 'not-base64url', at(middle) + '+' + payload.slice(middle + 1)]);
    rows.push(['damaged', 'no-mark', `${base}#${payload}`]);
    rows.push(['damaged', 'mark-without-dot', `${base}#c1${payload}`]);
    for (const mark of ['c0', 'c3', 'c10']) rows.push(['unknown-format', mark, `${base}#${mark}.${payload}`]);
    rows.push(['site-file', '-', `${SCHOOL}?chapter=chapters/2.drill.toml`]);
    for (const [name, { text }] of Object.entries(FAULTY)) rows.push(['faulty', name, await shareLink(page, text, SCHOOL)]);
    return rows;
}

function readTable() {
    return readFileSync(tablePath, 'utf8').split('\n').filter((line) => line && !line.startsWith('#'))
        .map((line) => line.split(' '));
}

test('the table of links is the page\'s own: made again by the sharing panel, it holds the same chapters', async () => {
    const page = await freshDrill(site.url);
    const made = await makeTable(page);
    if (process.env.DRILL_WRITE_LINKS) {
        writeFileSync(tablePath, ['# What each link gives, its name, the link; made by tests/web/link.test.mjs (DRILL_WRITE_LINKS=1).',
            '# fine FILE: the file\'s bytes; limit FILE: the file padded with line breaks to 1 MiB; the rest: the fault.',
            ...made.map((row) => row.join(' ')), ''].join('\n'));
    }
    const table = readTable();
    assert.deepEqual(table.map(([kind, name]) => `${kind} ${name}`), made.map(([kind, name]) => `${kind} ${name}`));
    // The same texts, however the browser's zlib chose to compress them.
    const texts = (rows) => decodedInPage(page, rows.map(([, , link]) => link));
    assert.deepEqual(await texts(table), await texts(made));
    // The chapter of twelve kept as proposed goes short; one written by hand goes as its file.
    const linkOf = (file) => made.find(([kind, name]) => kind === 'fine' && name === file)[2];
    assert.match(linkOf(TWELVE), /#c2\./);
    assert.ok(linkOf(TWELVE).length <= QR_MAX, `${linkOf(TWELVE).length} characters`);
    assert.match(linkOf('tests/links/one.drill.toml'), /#c1\./);
});

test('every link made before the short links still gives its file byte for byte, here and on the desktop', async () => {
    const rows = readFileSync(oldTablePath, 'utf8').split('\n').filter((line) => line && !line.startsWith('#'))
        .map((line) => line.split(' '));
    assert.ok(rows.length >= 3 && rows.every(([kind, , link]) => kind === 'fine' && link.includes('#c1.')));
    const page = await freshDrill(site.url);
    assert.deepEqual(await decodedInPage(page, rows.map(([, , link]) => link)), rows.map(([, file]) => textOf(file)));
    await page.close();
    if (existsSync(desktop)) {
        for (const [, file, link] of rows) {
            const checked = desktopCheck(link);
            assert.equal(checked.status, 0, `${file}: ${checked.stderr}`);
        }
    }
});

// The editor at `page`, ready.
async function openEditor(page) {
    await page.goto(`${site.url}editor/`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
}

async function openInEditor(page, file) {
    await (await page.$('#open-file')).uploadFile(path.join(root, file));
    await page.waitForFunction((name) => document.getElementById('status').textContent === `「${name}」を開きました。`, {}, path.basename(file));
}

// The link that the editor's リンクをつくる shows for the chapter it has open.
async function editorLink(page) {
    await page.$eval('#share-link', (field) => field.remove()).catch(() => {});
    await page.click('#make-link');
    await page.waitForFunction(() => document.getElementById('share-link')?.value);
    return page.$eval('#share-link', (field) => field.value);
}

test('each chapter through the editor\'s link, in a fresh browser: its start screen, every exercise, the closing screen', async () => {
    // All links first: WebKit's driver serves one page at a time.
    const editor = await site.newPage();
    await openEditor(editor);
    const links = [];
    for (const file of CHAPTERS) {
        await openInEditor(editor, file);
        links.push(await editorLink(editor));
    }
    // The twelve kept as proposed (the editor writes them as the file is written) go short, and
    // come back byte for byte, rebuilt by the rule the link names.
    const twelve = links[CHAPTERS.indexOf(TWELVE)];
    assert.match(twelve, /#c2\./);
    assert.deepEqual(await decodedInPage(editor, [twelve]), [textOf(TWELVE)]);
    await editor.close();
    for (const [index, file] of CHAPTERS.entries()) {
        const text = textOf(file);
        const link = links[index];
        assert.ok(link.startsWith(`${site.url}#c1.`) || link.startsWith(`${site.url}#c2.`), link.slice(0, 60));
        const page = await freshDrill(link);
        await useChapter(page, text);
        const count = await askEngine(page, (drill) => drill.chapter.exerciseCount());
        const start = await askEngine(page, (drill) => drill.chapter.screenDesign(0));
        assert.deepEqual(await openWindows(page), ['Form1'], file);
        assert.equal(await page.title(), start.caption);
        assert.equal(await shownMessage(page), null);
        await press(page, '#Command1');
        for (let number = 1; number <= count; ++number) {
            const exercise = await askEngine(page, (drill, n) => drill.chapter.exercise(n), number);
            assert.equal((await openWindows(page)).length, 1, `${file} ${number}`);
            assert.equal(await page.title(), exercise.caption);
            assert.equal(await page.$eval('#Label1', (label) => label.textContent), exercise.prompt.text);
            await page.evaluate(() => document.getElementById('cmdNext').click());
        }
        // The closing screen, Form14, whatever the number of exercises.
        assert.deepEqual(await openWindows(page), ['Form14']);
        // A reload plays the same chapter: the link stays in the address bar.
        assert.equal(await page.url(), link);
        await page.reload();
        await page.waitForFunction((caption) => document.title === caption, {}, start.caption);
        assert.deepEqual(page.outsideRequests, []);
        await page.close();

        if (existsSync(desktop)) {
            const checked = desktopCheck(link);
            assert.equal(checked.status, 0, checked.stderr);
            assert.match(checked.stdout, new RegExp(`the file is fine \\(${count} exercises?\\)`));
        }
    }
});

test('the editor gives no link of a chapter with errors but says why, and hides a link that a change has made stale', async () => {
    const page = await site.newPage();
    await openEditor(page);
    await openInEditor(page, 'tests/links/one.drill.toml');
    const shared = () => page.$eval('#share', (panel) => ({ hidden: panel.hidden, link: panel.querySelector('#share-link')?.value ?? null }));
    const prompt = await page.$eval('#f-e0-prompt', (field) => field.value);
    const retype = async (text) => {
        await page.$eval('#f-e0-prompt', (field, t) => {
            field.value = t;
            field.dispatchEvent(new Event('input', { bubbles: true }));
        }, text);
    };
    await retype('');
    await page.click('#make-link');
    // The check runs in the editor's worker: its answer comes a moment after the click.
    const refusal = 'エラーをすべて直してから、リンクをつくってください。';
    await page.waitForFunction((text) => document.getElementById('status').textContent === text, { timeout: 5000 }, refusal)
        .catch(() => {});
    assert.equal(await page.$eval('#status', (line) => line.textContent), refusal);
    assert.deepEqual(await shared(), { hidden: true, link: null });

    await retype(prompt);
    const link = await editorLink(page);
    assert.deepEqual(await shared(), { hidden: false, link });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'share-link');
    // The link carries the chapter as it was made: a change takes it away until it is made again.
    await retype(`${prompt}ね`);
    await page.waitForFunction(() => document.getElementById('share').hidden);
    assert.deepEqual(await shared(), { hidden: true, link: null });
    // So does a change made while the link is being made.
    await page.$eval('#f-e0-prompt', (field, t) => {
        document.getElementById('make-link').click();
        field.value = t;
        field.dispatchEvent(new Event('input', { bubbles: true }));
    }, `${prompt}よ`);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    assert.deepEqual(await shared(), { hidden: true, link: null });
    await retype(`${prompt}ね`);
    const again = await editorLink(page);
    assert.notEqual(again, link);
    await page.close();

    const played = await freshDrill(again);
    await press(played, '#Command1');
    assert.equal(await played.$eval('#Label1', (label) => label.textContent), `${prompt}ね`);
    assert.deepEqual(played.outsideRequests, []);
});

test('a link put into the address bar of the open page plays at once; a faulty chapter in a link shows its faults', async () => {
    const maker = await freshDrill(site.url);
    const one = await shareLink(maker, textOf('tests/links/one.drill.toml'));
    const example = await shareLink(maker, textOf('courses/chapter2.drill.toml'));
    const faulty = await shareLink(maker, 'title = "５．誤り"\n[[exercise]]\nprompt = "１．"\n');
    const page = await freshDrill(one);
    assert.equal(await page.title(), '３．短い練習');
    // Only the part after "#" changes: the browser does not load the page again.
    await page.evaluate((hash) => { location.hash = hash; }, new URL(example).hash);
    await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
    assert.deepEqual(await openWindows(page), ['Form1']);
    await page.evaluate((hash) => { location.hash = hash; }, new URL(faulty).hash);
    await page.waitForFunction(() => document.getElementById('message').open);
    const shown = await shownMessage(page);
    assert.equal(shown.title, 'リンクの教材を開けません');
    assert.match(shown.text, /^リンクの教材:2:1: .*no box/mu);
    await answerMessage(page);
    assert.equal(await page.title(), await askEngine(page, (drill) => drill.chapter.screenDesign(0).caption));
    assert.deepEqual(page.outsideRequests, []);
});

// What the page says over the built-in chapter, and what it asked the server for.
async function refused(address) {
    const requested = [];
    const page = await freshDrill(address, requested);
    const builtIn = await askEngine(page, (drill) => drill.chapter.screenDesign(0).caption);
    await page.waitForFunction(() => document.getElementById('message').open);
    const message = await shownMessage(page);
    await answerMessage(page);
    const playing = { windows: await openWindows(page), title: await page.title() };
    await page.close();
    return { message, playing, builtIn, outside: page.outsideRequests, requested };
}

const WORDS = { damaged: /壊れている/u, 'unknown-format': /知らない形式/u, 'too-large': /1 MiB.*を超える/u };

test('every damaged link of the table says so in one sentence, as the desktop does, and the built-in chapter plays', async () => {
    const said = {};
    for (const [kind, name, link] of readTable().filter(([kind]) => WORDS[kind])) {
        const local = site.url + link.slice(SCHOOL.length);
        const { message, playing, builtIn, outside } = await refused(local);
        assert.match(message.text, WORDS[kind], name);
        assert.equal(message.text.match(/。/gu).length, 1, `one sentence: ${message.text}`);
        assert.equal(message.title, 'リンクの教材を開けません');
        assert.deepEqual(playing, { windows: ['Form1'], title: builtIn }, name);
        assert.deepEqual(outside, []);
        (said[kind] ??= new Set()).add(message.text);
        if (existsSync(desktop)) {
            const checked = desktopCheck(link);
            assert.equal(checked.status, 1, name);
            assert.ok(checked.stderr.includes(message.text), `${name}: the desktop said ${checked.stderr}`);
        }
    }
    for (const sentences of Object.values(said)) assert.equal(sentences.size, 1);
});

test('a faulty chapter of the table\'s links shows each fault at its place, as the desktop does, and the built-in chapter plays', async () => {
    const rows = readTable().filter(([kind]) => kind === 'faulty');
    assert.deepEqual(rows.map(([, name]) => name), Object.keys(FAULTY));
    // Each fault's line without the name it is given: the page names "リンクの教材", the desktop the link.
    const faults = (text) => text.trimEnd().split('\n').map((line) => line.replace(/^.*?:(?=\d+:\d+: )/u, ''));
    for (const [, name, link] of rows) {
        const { message, playing, builtIn } = await refused(site.url + link.slice(SCHOOL.length));
        assert.equal(message.title, 'リンクの教材を開けません');
        assert.ok(message.text.startsWith(`リンクの教材:${FAULTY[name].at}: ${FAULTY[name].says}`), `${name}: ${message.text}`);
        assert.deepEqual(playing, { windows: ['Form1'], title: builtIn }, name);
        if (existsSync(desktop)) {
            const checked = desktopCheck(link);
            assert.equal(checked.status, 1, name);
            assert.deepEqual(faults(message.text), faults(checked.stderr), name);
        }
    }
});

const REFUSED = [
    ['https://elsewhere.example/2.drill.toml', /ほかのサイト/u],
    ['//elsewhere.example/2.drill.toml', /ほかのサイト/u],
    ['\\\\elsewhere.example\\2.drill.toml', /ほかのサイト/u],
    [' \t//elsewhere.example/2.drill.toml', /ほかのサイト/u],
    ['javascript:alert(1)', /ほかのサイト/u],
    ['data:text/plain,title', /ほかのサイト/u],
    ['/etc/passwd', /フォルダーの外/u],
    ['../2.drill.toml', /フォルダーの外/u],
    ['chapters/../../2.drill.toml', /フォルダーの外/u],
    ['%2e%2e/2.drill.toml', /フォルダーの外/u],
    ['chapters\\..\\..\\2.drill.toml', /フォルダーの外/u],
    ['chapters%2F..%2F..%2F2.drill.toml', /フォルダーの外/u],
    ['', /名前がない/u],
    ['.', /名前がない/u],
    ['chapters/', /名前がない/u],
    ['chapters/none.drill.toml', /none\.drill\.toml を読み込めなかった.*404/u],
];

test('a ?chapter= to another site or out of the site is refused before any request, with a sentence why', async () => {
    for (const [written, why] of REFUSED) {
        const address = `${site.url}?chapter=${encodeURIComponent(written)}`;
        const { message, playing, builtIn, outside, requested } = await refused(address);
        assert.match(message.text, why, written);
        assert.equal(message.text.match(/。/gu).length, 1, message.text);
        assert.deepEqual(playing, { windows: ['Form1'], title: builtIn }, written);
        assert.deepEqual(outside, [], written);
        const asked = requested.filter((name) => !/\.(m?js|wasm|css|svg|png|jpg|html|webmanifest|xsd)$/.test(name) && name !== '/');
        assert.deepEqual(asked, written.startsWith('chapters/none') ? ['/chapters/none.drill.toml'] : [], written);
    }
});

test('the QR code of twelve exercises reads back as the link, also in 「大きく表示」 with the title; a long link gets advice instead', {
    skip: engine === 'webkit' && 'WebKitGTK\'s driver draws the picture of an element all black',
}, async (t) => {
    const page = await freshDrill(site.url);
    const text = textOf(TWELVE);
    const title = '４．自分の文で練習';
    const link = await shareLink(page, text, SCHOOL, title);
    assert.ok(link.length <= QR_MAX, `${link.length} characters`);
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-qr-'));
    t.after(() => rm(folder, { recursive: true, force: true }));
    const read = async (element, name) => {
        const file = path.join(folder, name);
        await element.screenshot({ path: file });
        return execFileSync('zbarimg', ['--raw', '-q', file], { encoding: 'utf8' }).replace(/\n$/, '');
    };
    assert.equal(await read(await page.$('#share-qr svg'), 'panel.png'), link);
    assert.equal(await page.$('#share-local'), null, 'a school\'s address gets no warning');
    assert.equal(await page.$('#share-too-long'), null);

    await page.evaluate(() => {
        navigator.clipboard.writeText = async (copied) => { globalThis.copied = copied; };
    });
    await press(page, '#share-copy');
    await page.waitForFunction(() => globalThis.copied);
    assert.equal(await page.evaluate(() => globalThis.copied), link);

    assert.equal(await page.$eval('#share-full', (button) => button.textContent), '大きく表示');
    for (const closing of ['button', 'Escape']) {
        await press(page, '#share-full');
        await page.waitForFunction(() => document.getElementById('share-full-view').open);
        const { side, viewport, heading } = await page.$eval('#share-full-view', (view) => ({
            side: view.querySelector('svg').getBoundingClientRect().width, viewport: Math.min(innerWidth, innerHeight),
            heading: view.querySelector('#share-full-title').textContent,
        }));
        // The code alone but for the title above it, as large as the screen leaves.
        assert.equal(heading, title);
        assert.ok(side >= viewport - 64, `${side} px of a viewport of ${viewport} px`);
        assert.equal(await read(await page.$('#share-full-view svg'), 'full.png'), link);
        if (closing === 'button') await press(page, '#share-full-close');
        else await page.keyboard.press('Escape');
        await page.waitForFunction(() => !document.getElementById('share-full-view').open);
    }

    // The link read from the code plays the chapter in a fresh browser, and on the desktop.
    const played = await freshDrill(link.replace(SCHOOL, site.url));
    assert.deepEqual(await decodedInPage(played, [link]), [text]);
    assert.equal(await shownMessage(played), null);
    assert.equal(await played.title(), title);
    await played.close();
    if (existsSync(desktop)) {
        const checked = desktopCheck(link);
        assert.equal(checked.status, 0, checked.stderr);
        assert.match(checked.stdout, /the file is fine \(12 exercises\)/);
    }

    // Fifty exercises are longer than a code read from the back of a classroom.
    const long = await shareLink(page, textOf('tests/links/fifty.drill.toml'));
    assert.equal(await page.$('#share-qr'), null);
    assert.match(await page.$eval('#share-too-long', (p) => p.textContent), /長すぎて.*QR コードは出しません.*短い教材.*\?chapter=chapters\/2\.drill\.toml/u);
    assert.equal(await page.$eval('#share-link', (field) => field.value), long);
    // This machine's own address opens only here.
    assert.match(await page.$eval('#share-local', (p) => p.textContent), /127\.0\.0\.1.*このコンピューターでしか開けません/u);
});

// A copy of the built site with a chapter file beside it, served on an address of its own.
async function servedWithChapter(t) {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-site-'));
    await cp(siteFolder(), folder, { recursive: true });
    await mkdir(path.join(folder, 'chapters'));
    await cp(path.join(root, 'courses/chapter2.drill.toml'), path.join(folder, 'chapters/2.drill.toml'));
    // Another page of the same server, inside the drill's folder: not the drill's own.
    await writeFile(path.join(folder, 'chapters/other.html'), '<!doctype html><title>other</title>');
    const copy = await openSite({ folder });
    t.after(async () => {
        await copy.close();
        await rm(folder, { recursive: true, force: true });
    });
    return copy;
}

test('after one visit, a link carrying its chapter and a once-played ?chapter= link both play with the network gone', {
    skip: engine === 'webkit' && 'no offline mode over WebDriver, and a session keeps no service worker for a later page',
}, async (t) => {
    const copy = await servedWithChapter(t);
    const page = await copy.newPage({ intercept: false, shared: true });
    const expectStart = async (caption) => {
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        assert.equal(await shownMessage(page), null);
        assert.deepEqual(await openWindows(page), ['Form1']);
        assert.equal(await page.title(), caption);
    };
    await page.goto(copy.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    // That other page hands the worker a chapter to keep in place of the site's file: refused.
    await page.goto(`${copy.url}chapters/other.html`);
    await page.evaluate(async (keep) => {
        const registration = await navigator.serviceWorker.ready;
        registration.active.postMessage({ keep, bytes: new TextEncoder().encode('title = "よそのページの章"\n') });
    }, `${copy.url}chapters/planted.drill.toml`);
    const example = '２．一般動詞を使った文';
    await page.goto(`${copy.url}?chapter=chapters/2.drill.toml`);
    await expectStart(example);
    // The page hands the file to the worker once it has played it; the other page's message came
    // first and was handled first.
    await page.waitForFunction(async () => {
        for (const name of await caches.keys()) {
            if (name.endsWith(' chapters') && await (await caches.open(name)).match('chapters/2.drill.toml')) return true;
        }
        return false;
    });
    const kept = await page.evaluate(async () => {
        const name = (await caches.keys()).find((n) => n.endsWith(' chapters'));
        const cache = await caches.open(name);
        return Promise.all((await cache.keys()).map(async (request) => [new URL(request.url).pathname, await (await cache.match(request)).text()]));
    });
    assert.deepEqual(kept, [['/chapters/2.drill.toml', textOf('courses/chapter2.drill.toml')]]);
    const carried = await shareLink(page, textOf('tests/links/one.drill.toml'));

    await copy.stopServer();
    await page.setOfflineMode(true);
    await page.goto(`${copy.url}?chapter=chapters/2.drill.toml`);
    await expectStart(example);
    await press(page, '#Command1');
    assert.deepEqual(await openWindows(page), ['Form2']);
    await page.goto(carried);
    await expectStart('３．短い練習');
    // A file never played is not there to be had.
    await page.goto(`${copy.url}?chapter=chapters/other.drill.toml`);
    await page.waitForFunction(() => document.getElementById('message').open);
    assert.match((await shownMessage(page)).text, /other\.drill\.toml を読み込めなかった/u);
    assert.deepEqual(page.outsideRequests, []);
});

// What a broken or misled server answers for ?chapter=, served under /drill/ so that the origin
// has places outside the drill's folder: a stall after the headers, a stall halfway through the
// file, redirects inside the folder, out of it and to another site, and a corrected file served
// with Last-Modified but no Cache-Control. Each: its sentence over the built-in chapter, or the
// chapter it leads to.
const FOLDER = '/drill/';
const example = textOf('courses/chapter2.drill.toml');
const EXAMPLE_TITLE = '２．一般動詞を使った文';
const sendFile = (text, headers = {}) => (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }).end(text);
};
const redirect = (to) => (request, response) => response.writeHead(302, { Location: to }).end();
const SERVER_ANSWERS = (otherOrigin) => [
    { name: 'stall-headers', stalls: true, answer: (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).flushHeaders(),
        says: /stall-headers\.drill\.toml が 15 秒たってもサーバーから届かない/u },
    { name: 'stall-body', stalls: true, answer: (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).write(example.slice(0, 200)),
        says: /stall-body\.drill\.toml が 15 秒たっても/u },
    { name: 'redirect-inside', answer: redirect(`${FOLDER}chapters/moved.drill.toml`), plays: EXAMPLE_TITLE },
    { name: 'redirect-outside-folder', answer: redirect('/elsewhere.drill.toml'), says: /フォルダーの外へ転送される/u },
    { name: 'redirect-other-site', answer: redirect(`${otherOrigin}${FOLDER}chapters/moved.drill.toml`), says: /ほかのサイトへ転送される/u },
];

test('?chapter= answers of a broken or misled server: a time limit, redirects checked, each with its sentence over the built-in chapter', async () => {
    const origin = new URL(site.url);
    const otherOrigin = `http://localhost:${origin.port}`;
    const rows = SERVER_ANSWERS(otherOrigin).filter((row) => !(row.stalls && engine === 'webkit'));
    const answers = {
        [`${FOLDER}chapters/moved.drill.toml`]: sendFile(example),
        '/elsewhere.drill.toml': sendFile(example),
    };
    for (const row of rows) answers[`${FOLDER}chapters/${row.name}.drill.toml`] = row.answer;
    const page = await site.newPage({ mount: FOLDER, answers });
    // The page's time limit, a quarter of a minute, passes in half a second here.
    if (engine !== 'webkit') {
        await page.evaluateOnNewDocument(() => {
            const wait = globalThis.setTimeout;
            globalThis.setTimeout = (work, ms, ...rest) => wait(work, ms >= 15_000 ? 500 : ms, ...rest);
        });
    }
    await page.setViewport({ width: 1280, height: 900 });
    const builtIn = await askEngine(await (async () => {
        await page.goto(`${site.url}${FOLDER.slice(1)}`);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        return page;
    })(), (drill) => drill.chapter.screenDesign(0).caption);
    for (const row of rows) {
        await page.goto(`${site.url}${FOLDER.slice(1)}?chapter=chapters/${row.name}.drill.toml`);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        if (row.plays) {
            await page.waitForFunction((t) => document.title === t, {}, row.plays);
            assert.equal(await shownMessage(page), null, row.name);
            continue;
        }
        await page.waitForFunction(() => document.getElementById('message').open);
        const { text } = await shownMessage(page);
        assert.match(text, row.says, row.name);
        assert.equal(text.match(/。/gu).length, 1, text);
        await answerMessage(page);
        assert.deepEqual({ windows: await openWindows(page), title: await page.title() }, { windows: ['Form1'], title: builtIn }, row.name);
    }
    await page.close();
});

test('a ?chapter= file corrected on the server is seen at the next load, though served with Last-Modified and no Cache-Control', async () => {
    let text = example;
    const file = `${FOLDER}chapters/corrected.drill.toml`;
    const page = await site.newPage({
        mount: FOLDER,
        answers: {
            [file]: (request, response) => {
                response.removeHeader('Cache-Control');
                response.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8', 'Last-Modified': new Date(Date.now() - 86_400_000 * 30).toUTCString() }).end(text);
            },
        },
    });
    const address = `${site.url}${FOLDER.slice(1)}?chapter=chapters/corrected.drill.toml`;
    await page.goto(address);
    await page.waitForFunction((t) => document.title === t, {}, EXAMPLE_TITLE);
    text = example.replace(EXAMPLE_TITLE, '２．直した章');
    await page.goto(address);
    await page.waitForFunction(() => document.title === '２．直した章');
    await page.close();
});

test('a file chosen while a slow ?chapter= link loads stays when the link arrives', async () => {
    let release;
    const held = new Promise((done) => { release = done; });
    const page = await site.newPage({
        answers: { '/chapters/slow.drill.toml': (request, response) => held.then(() => sendFile(example)(request, response)) },
    });
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${site.url}?chapter=chapters/slow.drill.toml`);
    await page.waitForFunction(() => document.documentElement.dataset.ready === undefined && !document.getElementById('chapter-file').hidden);
    await (await page.$('#chapter-file')).uploadFile(path.join(root, 'tests/links/one.drill.toml'));
    await page.waitForFunction(() => document.title === '３．短い練習');
    release();
    await page.waitForFunction(() => document.documentElement.dataset.link === 'too-late');
    assert.equal(await page.title(), '３．短い練習');
    assert.deepEqual(await openWindows(page), ['Form1']);
    assert.equal(await shownMessage(page), null);
    await page.close();
});

// A PNG of one colour, as a teacher's picture file.
function png(width, height, [r, g, b]) {
    const chunk = (type, data) => {
        const length = Buffer.alloc(4);
        length.writeUInt32BE(data.length);
        const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
        const crc = Buffer.alloc(4);
        crc.writeUInt32BE(zlib.crc32(typed));
        return Buffer.concat([length, typed, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB
    const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(Buffer.concat(Array(height).fill(row)))), chunk('IEND', Buffer.alloc(0))]);
}

test('a ?chapter= file\'s own closing screen shows its message and its picture from beside the file, scaled down to fit', async () => {
    const own = `title = "３．自分の章"
[[exercise]]
prompt = "１．私は学生です。"
[[exercise.box]]
role = "S"
answer = "I"
choices = ["I", "My"]
hint = "主格です。"
[closing]
message = ["よくがんばりました！", "次は第４章です。"]
picture = "well-done.png"
`;
    const asked = [];
    const page = await site.newPage({
        answers: {
            '/chapters/own.drill.toml': sendFile(own),
            '/chapters/well-done.png': (request, response) => {
                asked.push(request.url);
                response.writeHead(200, { 'Content-Type': 'image/png' }).end(png(400, 100, [0, 128, 128]));
            },
        },
    });
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${site.url}?chapter=chapters/own.drill.toml`);
    await page.waitForFunction(() => document.title === '３．自分の章');
    await press(page, '#Command1');
    await page.evaluate(() => document.getElementById('cmdNext').click());
    await page.waitForFunction(() => document.getElementById('Picture1')?.complete);
    assert.deepEqual(await openWindows(page), ['Form14']);
    const shown = await page.evaluate(() => {
        const picture = document.getElementById('Picture1');
        const box = picture.getBoundingClientRect();
        const window = picture.closest('.window').getBoundingClientRect();
        return {
            lines: ['Label1', 'lblMessage1', 'lblMessage2'].map((id) => document.getElementById(id)?.textContent),
            natural: [picture.naturalWidth, picture.naturalHeight],
            fit: getComputedStyle(picture).objectFit,
            inside: box.left >= window.left && box.right <= window.right && box.bottom <= window.bottom,
            notice: Boolean(document.getElementById('Label14')),
        };
    });
    assert.deepEqual(shown, { lines: ['３．自分の章', 'よくがんばりました！', '次は第４章です。'], natural: [400, 100], fit: 'scale-down', inside: true, notice: false });
    assert.equal(asked.length, 1);
    if (process.env.DRILL_SHOTS) await page.screenshot({ path: path.join(process.env.DRILL_SHOTS, `closing-${engine}.png`) });
    await page.close();
});
