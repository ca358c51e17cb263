// Every address that a link, a bookmark, a QR code or a made package may hold opens its page with
// the query and "#" it carried: the learner's page at the top of the site, the editor's and the
// class table's folders, and their old addresses editor.html and class.html, which go on to them.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '../..');
const example = await readFile(path.join(root, 'courses/chapter2.drill.toml'), 'utf8');
const EXAMPLE_TITLE = '２．一般動詞を使った文';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// Which page is open, by what only that page has, and where it is.
function seen(page) {
    return page.evaluate(() => ({
        page: document.getElementById('desk') ? 'learner' : document.getElementById('open-file') ? 'editor' : document.getElementById('pasted') ? 'class' : 'other',
        at: location.href,
        title: document.title,
    }));
}

// The page an address ends at, once it is ready. An old address goes on to its new one while the
// test waits, and a wait begun in the old page may end with it: then it is asked again.
async function opened(page, address) {
    await page.goto(address);
    for (let attempt = 1; ; ++attempt) {
        try {
            await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
            return await seen(page);
        } catch (error) {
            if (attempt === 5 || /Waiting failed/.test(error.message)) throw error;
        }
    }
}

// Each address (from the site's folder), the page it opens and the address that page is at.
const ADDRESSES = [
    ['', 'learner', ''],
    ['index.html?chapter=chapters/2.drill.toml', 'learner', 'index.html?chapter=chapters/2.drill.toml'],
    ['?chapter=chapters/2.drill.toml', 'learner', '?chapter=chapters/2.drill.toml'],
    ['editor/', 'editor', 'editor/'],
    ['editor/index.html?x=1#part', 'editor', 'editor/index.html?x=1#part'],
    ['class/', 'class', 'class/'],
    ['editor.html', 'editor', 'editor/'],
    ['editor.html?from=bookmark&n=%E3%81%82#part-2', 'editor', 'editor/?from=bookmark&n=%E3%81%82#part-2'],
    ['class.html', 'class', 'class/'],
    ['class.html?from=package#top', 'class', 'class/?from=package#top'],
];

// Each address in a fresh page, as a link or a bookmark opens it.
const chapterServed = {
    '/chapters/2.drill.toml': (request, response) => response.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8' }).end(example),
};

test('each address opens its page, the old ones at the new address with their query and "#"', async () => {
    const rows = [];
    for (const [address] of ADDRESSES) {
        const page = await site.newPage({ answers: chapterServed });
        const { page: which, at, title } = await opened(page, site.url + address);
        rows.push([address, which, at.startsWith(site.url) ? at.slice(site.url.length) : at]);
        if (address.includes('chapter=')) assert.equal(title, EXAMPLE_TITLE, `${address} plays its chapter`);
        await page.close();
    }
    assert.deepEqual(rows, ADDRESSES);
});

// The links between the pages: the learner's 「教材をつくる」, the editor's 「クラスの結果」 and
// 「ドリルへ戻る」, the class table's 「教材をつくるへ戻る」.
const LINKS = [
    ['', '教材をつくる', 'editor', 'editor/'],
    ['editor/', 'クラスの結果', 'class', 'class/'],
    ['editor/', 'ドリルへ戻る', 'learner', 'index.html'],
    ['class/', '教材をつくるへ戻る', 'editor', 'editor/'],
];

test('the links between the pages open the new addresses', async () => {
    const rows = [];
    for (const [from, text] of LINKS) {
        const page = await site.newPage();
        await opened(page, site.url + from);
        const href = await page.evaluate((t) => [...document.querySelectorAll('a[href]')].find((a) => a.textContent.trim() === t)?.href, text);
        assert.ok(href, `${from}: ${text}`);
        const { page: which, at } = await opened(page, href);
        rows.push([from, text, which, at.slice(site.url.length)]);
        await page.close();
    }
    assert.deepEqual(rows, LINKS);
});

// A teacher goes on in one tab: from the editor to the class table and back by its link, and to the
// editor's own address again. Each editor is ready with what she typed in the one before: the page
// left behind, kept by the browser to come back to, holds no draft's transaction in the way (it did
// in WebKitGTK, whose next editor never started).
test('an editor opened in the tab of another is ready, with what was typed there', async () => {
    const page = await site.newPage();
    const typed = (word) => page.evaluate((w) => {
        const field = document.querySelector('input[type=text]');
        field.focus();
        field.value = w;
        field.dispatchEvent(new InputEvent('input', { bubbles: true }));
    }, word);
    const fields = () => page.evaluate(() => [...document.querySelectorAll('input[type=text], textarea')].map((f) => f.value));
    await opened(page, site.url + 'editor/');
    await typed('kept over the class table');
    await opened(page, site.url + 'class/');
    const back = await page.evaluate(() => [...document.querySelectorAll('a[href]')].find((a) => a.textContent.trim() === '教材をつくるへ戻る').href);
    assert.equal((await opened(page, back)).page, 'editor');
    assert.ok((await fields()).includes('kept over the class table'), 'the word typed before the class table');
    await typed('kept over a new address');
    assert.equal((await opened(page, site.url + 'editor/?again=1')).page, 'editor');
    assert.ok((await fields()).includes('kept over a new address'), 'the word typed before the editor opened again');
    await page.close();
});
