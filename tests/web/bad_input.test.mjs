// What a learner may do that the drill must survive: clicks under an open message, a double
// press of 次へ, a module that does not load, a course file reader that does not load.
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';
import { answerMessage, choose, goToExercise, openDrill, openWindows, press, shownMessage } from './drill_page.mjs';

const example = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../courses/chapter2.drill.toml');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function centreOf(page, selector) {
    return page.$eval(selector, (e) => {
        const r = e.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    });
}

test('while a message is open, nothing else on the page takes a click or a key', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    const next = await centreOf(page, '#cmdNext');
    const close = await centreOf(page, '#Form2 .close-box');
    await press(page, '#cmdS');
    await page.mouse.click(...next);
    await page.mouse.click(...close);
    assert.deepEqual(await openWindows(page), ['Form2']);
    assert.equal((await shownMessage(page))?.title, 'Ｓボックス', 'the message is still open');
    assert.equal((await shownMessage(page))?.focused, 'message-ok', 'the clicks beside it leave the focus on OK');
    await page.keyboard.press('Tab');
    assert.equal((await shownMessage(page))?.focused, 'message-ok', 'Tab keeps to OK');
    await page.keyboard.press('Enter');
    assert.equal(await shownMessage(page), null, 'so Enter closes it');
    await page.close();
});

test('two quick presses of 次へ move one screen', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    await page.mouse.click(...(await centreOf(page, '#cmdNext')), { count: 2 });
    assert.deepEqual(await openWindows(page), ['Form3']);
    // Two clicks handed to the same button before the first one's move is drawn.
    await page.$eval('#cmdNext', (button) => { button.click(); button.click(); });
    assert.deepEqual(await openWindows(page), ['Form4']);
    await page.close();
});

test('a page whose module does not load says so in one sentence', async () => {
    for (const failing of ['/drill.wasm', '/drill.mjs']) {
        const page = await site.newPage({ failing: [failing] });
        await page.setViewport({ width: 1280, height: 900 });
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'failed');
        const shown = await page.$eval('#load-error', (e) => ({ hidden: e.hidden, text: e.textContent }));
        assert.equal(shown.hidden, false, `without ${failing} the page says why`);
        assert.match(shown.text, /^[^。]+。$/u);
        assert.deepEqual(await openWindows(page), [], 'and shows no half a screen');
        await page.close();
    }
});

test('a course file reader that cannot be fetched says so in one sentence, the drill goes on, and a later try opens the file', async () => {
    for (const missing of ['/drill_reader.mjs', '/drill_reader.wasm']) {
        // The server lacks the file until the list is emptied; the service worker, whose cache
        // would have it, is not installed without it either.
        const failing = [missing];
        const page = await site.newPage({ failing });
        await openDrill(site, page);
        await goToExercise(page, 1);
        await choose(page, '#cboS', 2);
        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.getElementById('message').open);
        const shown = await shownMessage(page);
        assert.match(shown.text, /^[^。]+。$/u, `without ${missing}: one sentence`);
        assert.match(shown.text, /教材ファイル/u);
        assert.equal(shown.icon, 0x10);
        await answerMessage(page);
        assert.deepEqual(await openWindows(page), ['Form2'], 'the drill goes on as it was');
        assert.equal(await page.title(), 'Exercise1-1');
        assert.equal(await page.$eval('#cboS', (list) => list.selectedIndex), 2);
        assert.equal(await page.$eval('#reader-status', (e) => e.textContent), '');

        failing.length = 0;
        await (await page.$('#chapter-file')).uploadFile(example);
        await page.waitForFunction(() => document.title === '２．一般動詞を使った文');
        assert.deepEqual(await openWindows(page), ['Form1'], `without ${missing} at first: the file opens at the next try`);
        await page.close();
    }
});
