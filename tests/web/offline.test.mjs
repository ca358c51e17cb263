// The drill as an installed app: Chromium finds it installable, its service worker keeps every file
// of the site, the drill works with the network and the server gone, and a new version of the
// site takes the old one's place whole. Each test serves a copy of the built site of its own.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
import { answerMessage, goToExercise, openDrill, openWindows, press, shownMessage, verdictsOf, choose } from './drill_page.mjs';

const sources = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../web');
const example = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../courses/chapter2.drill.toml');

// A copy of the built site, served on an address of its own, and a page of it.
async function servedCopy(t, pageOptions = {}) {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-site-'));
    await cp(siteFolder(), folder, { recursive: true });
    const site = await openSite({ folder });
    t.after(async () => {
        await site.close();
        await rm(folder, { recursive: true, force: true });
    });
    const page = await site.newPage({ intercept: false, ...pageOptions });
    const failed = [];
    page.on('requestfailed', (request) => failed.push(`${request.url()}: ${request.failure()?.errorText}`));
    await openDrill(site, page);
    await page.waitForFunction(() => navigator.serviceWorker.controller);
    return { folder, site, page, failed };
}

// What the service worker has stored: one cache per version, each file's SHA-256 by its name.
function storedVersions(page) {
    return page.evaluate(async () => {
        const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
        const versions = [];
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            const files = {};
            for (const request of await cache.keys()) {
                const body = await (await cache.match(request)).arrayBuffer();
                files[new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', body));
            }
            versions.push(files);
        }
        return versions;
    });
}

// Every file of the site's folders, by its path in the site.
async function filesOf(folder) {
    const names = [];
    for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
        if (entry.isFile()) names.push(path.relative(folder, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'));
    }
    return names.sort();
}

// Every file of the site but its service worker, with its SHA-256, as the folder holds them.
async function siteFiles(folder) {
    const files = {};
    for (const name of await filesOf(folder)) {
        if (name !== 'sw.js') files[name] = createHash('sha256').update(await readFile(path.join(folder, name))).digest('hex');
    }
    return files;
}

const pngSize = (bytes) => `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;

test('Chromium can install the drill: its manifest, its icons, and a worker keeping the whole site', async (t) => {
    const { folder, page } = await servedCopy(t, { shared: true });
    const session = await page.createCDPSession();
    const { errors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    const manifest = JSON.parse(data);
    assert.match(manifest.name, /ドリル.*Be-verb drill/u);
    assert.equal(manifest.display, 'standalone');
    // Relative, so the folder works under any path of a server.
    for (const field of ['start_url', 'scope', 'id']) assert.equal(manifest[field], './', field);
    const icons = [...manifest.icons, { src: 'apple-touch-icon.png', sizes: '180x180' }];
    assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'));
    for (const icon of icons) assert.equal(pngSize(await readFile(path.join(folder, icon.src))), icon.sizes, icon.src);
    assert.equal(await page.$eval('link[rel=apple-touch-icon]', (link) => link.getAttribute('href')), 'apple-touch-icon.png');

    assert.deepEqual(await storedVersions(page), [await siteFiles(folder)]);
});

// Exercise 1's subject box checked with its right entry and its hint shown, then every screen
// to the version screen and its picture.
async function workThrough(page) {
    await goToExercise(page, 1);
    const { right, rightCheck } = await verdictsOf(page, 1, 0);
    await choose(page, '#cboS', right);
    await press(page, '#cmdS');
    const shown = await shownMessage(page);
    assert.deepEqual([shown.title, shown.text, shown.icon], [rightCheck.title, rightCheck.text, rightCheck.icon]);
    // The icon is fetched when the message opens: wait for it rather than catch it mid-way.
    await page.waitForFunction(() => document.getElementById('message-icon').complete);
    assert.ok(await page.$eval('#message-icon', (icon) => icon.naturalWidth > 0), 'the message icon');
    await answerMessage(page);
    for (let n = 1; n <= 12; ++n) await press(page, '#cmdNext');
    await press(page, '#mnuAbout');
    assert.deepEqual(await openWindows(page), ['Form14', 'Form15']);
    await page.waitForFunction(() => [...document.querySelectorAll('#Form15 img')].every((img) => img.complete));
    assert.ok(await page.$eval('#Form15 img', (img) => img.naturalWidth > 0), 'the version screen\'s picture');
}

test('with the network cut off and the server gone, the drill reloads and is worked through', async (t) => {
    const { site, page, failed } = await servedCopy(t);
    await site.stopServer();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'true');
    await workThrough(page);
    assert.deepEqual(failed, []);
    assert.deepEqual(page.outsideRequests, []);
});

test('with the network cut off and the server gone, a chosen course file opens and plays', async (t) => {
    const { site, page, failed } = await servedCopy(t);
    await site.stopServer();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    await (await page.$('#chapter-file')).uploadFile(example);
    await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
    await press(page, '#Command1');
    assert.deepEqual(await openWindows(page), ['Form2']);
    await press(page, '#cmdHS');
    const lines = await page.$$eval('#Form2 .client > *', (controls) => controls.map((e) => e.textContent));
    assert.ok(lines.includes('Ｓボックスには主格の名詞しか入れません。'), 'the hint on its message line');
    assert.deepEqual(failed, []);
    assert.deepEqual(page.outsideRequests, []);
});

// The editor and the class table are kept too, at their folders and at their old addresses, which
// go on to the folders with the query and "#" they carried.
test('with the network cut off and the server gone, the editor and the class table open, also at their old addresses', async (t) => {
    const { site, page, failed } = await servedCopy(t);
    await site.stopServer();
    await page.setOfflineMode(true);
    const rows = [
        ['editor/', 'editor/', '#open-file'],
        ['class/', 'class/', '#pasted'],
        ['editor.html?from=bookmark#top', 'editor/?from=bookmark#top', '#open-file'],
        ['class.html?from=package', 'class/?from=package', '#pasted'],
    ];
    for (const [address, at, control] of rows) {
        await page.goto(site.url + address);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        assert.equal(await page.evaluate(() => location.href), site.url + at, address);
        assert.ok(await page.$(control), `${address}: ${control}`);
    }
    assert.deepEqual(failed, []);
    assert.deepEqual(page.outsideRequests, []);
});

// The site's next version: every text file changed, and the worker written again by the build's
// own step.
async function writeNextVersion(folder) {
    for (const name of await filesOf(folder)) {
        const file = path.join(folder, name);
        if (name === 'index.html') {
            const html = await readFile(file, 'utf8');
            await writeFile(file, html.replace('</head>', '<meta name="build" content="next">\n</head>'));
        } else if (/\.(m?js|css)$/.test(name) && name !== 'sw.js') {
            await writeFile(file, `${await readFile(file, 'utf8')}\n/* the next version */\n`);
        }
    }
    const cmake = process.env.DRILL_CMAKE ?? 'cmake';
    const run = spawnSync(cmake, [`-DSITE=${folder}`, `-DTEMPLATE=${sources}/sw.js.in`, '-P', `${sources}/service_worker.cmake`], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
}

const isNext = (page) => page.evaluate(() => document.querySelector('meta[name=build]') !== null);

test('a new version of the site replaces the old one whole at the next start', async (t) => {
    const { folder, site, page, failed } = await servedCopy(t);
    const before = await siteFiles(folder);
    await writeNextVersion(folder);
    const next = await siteFiles(folder);

    // The reload finds the new worker, which fetches the new version while the old one serves.
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting);
    assert.equal(await isNext(page), false, 'the old version serves until the next start');
    assert.deepEqual(await storedVersions(page), [before, next]);

    // While another window of the old version is open, a start keeps the old version too.
    await site.stopServer();
    await page.setOfflineMode(true);
    const other = await page.browserContext().newPage();
    await other.goto(site.url);
    await other.waitForFunction(() => document.documentElement.dataset.ready);
    await other.evaluate(() => {
        globalThis.changes = 0;
        navigator.serviceWorker.addEventListener('controllerchange', () => ++globalThis.changes);
    });
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    await new Promise((done) => setTimeout(done, 1000)); // time enough to take over, were it to
    assert.equal(await other.evaluate(() => globalThis.changes), 0, 'the other window keeps its version');
    assert.equal(await isNext(page), false);
    await other.close();

    // At the next start the new version takes over, the page loads once more, and from then on
    // everything comes from the new version's cache alone. (A window just closed may count for a
    // moment longer: then the start after that.)
    for (let start = 1; start <= 3 && !(await isNext(page)); ++start) {
        await page.reload();
        await page.waitForFunction(() => document.querySelector('meta[name=build]'), { timeout: 2000 }).catch(() => {});
    }
    assert.equal(await isNext(page), true, 'the new version took over');
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.deepEqual(await storedVersions(page), [next]);
    await workThrough(page);
    assert.deepEqual(failed, []);
});
