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

// Each address in a fresh page, as a link or a bookmark opens it: in WebKitGTK an editor opened
// straight after another in the same tab does not get ready.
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
