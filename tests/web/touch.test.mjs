// The drill by touch, as on an iPad or a Chromebook, in a tablet's viewport held either way: taps
// on Start!!, a box's check, the message's OK, a hint, the model answer, 次へ and もどる. Every tap
// is a touch of the engine's own input, and each window stands whole in the viewport.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openSite } from './harness.mjs';
import { askEngine, choose, openDrill, openWindows, shownMessage, verdictsOf } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// A tap in the middle of a control, and the kind of pointer the page saw press it.
async function tap(page, selector) {
    const [x, y] = await page.$eval(selector, (element) => {
        const r = element.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await page.evaluate(() => {
        globalThis.pressedBy = null;
        document.addEventListener('click', (event) => { globalThis.pressedBy = event.pointerType; }, { capture: true, once: true });
    });
    await page.touchscreen.tap(x, y);
    await page.waitForFunction(() => globalThis.pressedBy !== null);
    assert.equal(await page.evaluate(() => globalThis.pressedBy), 'touch', `${selector} pressed by a touch`);
}

// The front window stands whole in the viewport, above the strip of the page's own controls.
async function assertInView(page, form, viewport) {
    const shown = await page.evaluate((f) => {
        const frame = document.getElementById(f).getBoundingClientRect();
        return { left: frame.left, top: frame.top, right: frame.right, bottom: frame.bottom, bar: document.getElementById('chapter-bar').getBoundingClientRect().top };
    }, form);
    assert.ok(shown.left >= 0 && shown.top >= 0 && shown.right <= viewport.width && shown.bottom <= shown.bar,
        `${form} in view: ${JSON.stringify(shown)}`);
}

const viewports = [
    { name: 'a tablet held sideways', width: 1024, height: 768 },
    { name: 'a tablet held upright', width: 768, height: 1024 },
];

describe('the drill by touch', () => {
    for (const viewport of viewports) {
        test(`${viewport.name}, ${viewport.width} × ${viewport.height}`, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            // Chromium loads the page again for a viewport that takes touches.
            await page.setViewport({ width: viewport.width, height: viewport.height, hasTouch: true });
            await page.waitForFunction(() => document.documentElement.dataset.ready && document.getElementById('Form1'));
            await assertInView(page, 'Form1', viewport);
            await tap(page, '#Command1');
            assert.deepEqual(await openWindows(page), ['Form2']);
            await assertInView(page, 'Form2', viewport);

            const exercise = await askEngine(page, (drill) => drill.chapter.exercise(1));
            const box = exercise.rows[0].boxes[0];
            const { right, nothing, rightCheck } = await verdictsOf(page, 1, box.index);
            await tap(page, `#${box.buttonName}`);
            assert.equal((await shownMessage(page))?.text, nothing.text, 'a check with nothing chosen');
            await tap(page, '#message-ok');
            await page.waitForFunction(() => !document.getElementById('message').open);
            await choose(page, `#${box.listName}`, right);
            await tap(page, `#${box.buttonName}`);
            assert.equal((await shownMessage(page))?.text, rightCheck.text, 'a check with the right entry');
            await tap(page, '#message-ok');
            await page.waitForFunction(() => !document.getElementById('message').open);

            const lines = await askEngine(page, (drill, index) => {
                const state = new drill.ExerciseState(drill.chapter, 1);
                state.showHint(index);
                const hint = state.messageLineText(0);
                state.showModelAnswer();
                const answer = state.messageLineText(0);
                state.delete();
                return { hint, answer };
            }, box.index);
            const line = `#${exercise.rows[0].messageLine.name}`;
            await tap(page, `#${box.hintName}`);
            assert.equal(await page.$eval(line, (e) => e.textContent), lines.hint);
            await tap(page, '#cmdGo');
            assert.equal(await page.$eval(line, (e) => e.textContent), lines.answer);
            await assertInView(page, 'Form2', viewport);

            await tap(page, '#cmdNext');
            assert.deepEqual(await openWindows(page), ['Form3']);
            await assertInView(page, 'Form3', viewport);
            await tap(page, '#Command1');
            assert.deepEqual(await openWindows(page), ['Form2']);
            await page.close();
        });
    }
});
