// The moves between the screens, as a table of cases: each presses controls from the start
// screen and says which windows are open afterwards, frontmost last.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openSite } from './harness.mjs';
import { choose, goToExercise, openDrill, openWindows, press } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

const closeBox = (form) => `#${form} .close-box`;
const toClosing = async (page) => { await goToExercise(page, 12); await press(page, '#cmdNext'); };

const moves = [
    { name: 'the start screen alone at first', steps: async () => {}, open: ['Form1'] },
    { name: 'Start!! opens exercise 1', steps: async (p) => press(p, '#Command1'), open: ['Form2'] },
    { name: 'もどる on exercise 1 goes back to the start screen', steps: async (p) => { await goToExercise(p, 1); await press(p, '#Command1'); }, open: ['Form1'] },
    { name: '次へ on exercise 12 opens the closing screen', steps: toClosing, open: ['Form14'] },
    { name: 'バージョン情報 opens the version screen in front', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); }, open: ['Form14', 'Form15'] },
    { name: 'バージョン情報 twice shows one version screen', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await press(p, '#mnuAbout'); }, open: ['Form14', 'Form15'] },
    { name: '閉じる with the version screen open leaves it', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await press(p, '#mnuClose'); }, open: ['Form15'] },
    { name: 'the closing screen\'s close box leaves the version screen', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await press(p, closeBox('Form14')); }, open: ['Form15'] },
    { name: 'the version screen\'s close box leaves the closing screen', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await press(p, closeBox('Form15')); }, open: ['Form14'] },
    { name: 'a click on the closing screen brings it to the front', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await p.mouse.click(...(await corner(p, 'Form14'))); }, open: ['Form15', 'Form14'] },
    { name: '閉じる ends the drill', steps: async (p) => { await toClosing(p); await press(p, '#mnuClose'); }, open: [], ended: true },
    { name: 'closing both ends the drill', steps: async (p) => { await toClosing(p); await press(p, '#mnuAbout'); await press(p, '#mnuClose'); await press(p, closeBox('Form15')); }, open: [], ended: true },
    { name: 'an exercise\'s close box ends the drill', steps: async (p) => { await goToExercise(p, 5); await press(p, closeBox('Form6')); }, open: [], ended: true },
    { name: 'the start screen\'s close box ends the drill', steps: async (p) => press(p, closeBox('Form1')), open: [], ended: true },
    { name: 'starting again after the end opens the start screen', steps: async (p) => { await press(p, closeBox('Form1')); await press(p, '#restart'); }, open: ['Form1'] },
];

// A point of the closing screen's client area that the version screen does not cover.
async function corner(page, form) {
    const box = await page.$eval(`#${form} .client`, (e) => { const r = e.getBoundingClientRect(); return [r.left + 5, r.bottom - 5]; });
    return box;
}

describe('the moves of the flow', () => {
    for (const move of moves) {
        test(move.name, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await move.steps(page);
            assert.deepEqual(await openWindows(page), move.open);
            // A panel left for a new round stays for a reader, unseen, until she moves on.
            assert.equal(await page.$eval('#end-panel', (e) => !e.hidden && !e.classList.contains('leaving')), Boolean(move.ended), 'the end panel');
            if (move.open.length > 0) {
                const front = move.open.at(-1);
                assert.equal(await page.title(), await page.$eval(`#${front} .caption`, (e) => e.textContent));
            }
            await page.close();
        });
    }
});

test('next through every exercise and back again, one window at a time', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await press(page, '#Command1');
    for (let form = 2; form <= 13; ++form) {
        assert.deepEqual(await openWindows(page), [`Form${form}`]);
        assert.equal(await page.title(), `Exercise1-${form - 1}`);
        if (form < 13) await press(page, '#cmdNext');
    }
    for (let form = 13; form >= 2; --form) {
        assert.deepEqual(await openWindows(page), [`Form${form}`]);
        await press(page, '#Command1');
    }
    assert.deepEqual(await openWindows(page), ['Form1']);
    await page.close();
});

test('a screen opened again is built afresh', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 1);
    await choose(page, '#cboS', 8);
    await press(page, '#cmdHS');
    await press(page, '#cmdNext');
    await press(page, '#Command1');
    assert.deepEqual(await openWindows(page), ['Form2']);
    assert.equal(await page.$eval('#cboS', (list) => list.selectedIndex), -1);
    assert.equal(await page.$eval('#cboS', (list) => list.value), '');
    assert.equal(await page.$eval('#lblMessage', (line) => line.textContent), '');
    await page.close();
});

test('a reload starts at the start screen', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 3);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.deepEqual(await openWindows(page), ['Form1']);
    await page.close();
});

// The title is the caption of the window in front, also when the version screen closes while
// the focus is still in the closing screen: the version screen is brought to the front by its
// menu item a second time, with the focus on the item, and its close box is clicked in the page,
// as a tap on a browser that gives a button no focus does.
const toFrontAgain = [
    { name: 'by a click on the menu item', press: (p) => press(p, '#mnuAbout') },
    { name: 'by Alt+A', press: async (p) => { await p.focus('#mnuAbout'); await p.keyboard.down('Alt'); await p.keyboard.press('KeyA'); await p.keyboard.up('Alt'); } },
    { name: 'by Enter on the menu item', press: async (p) => { await p.focus('#mnuAbout'); await p.keyboard.press('Enter'); } },
];

describe('the title after the version screen closes with the focus in the closing screen', () => {
    for (const way of toFrontAgain) {
        test(`the version screen opened ${way.name}`, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await toClosing(page);
            const closingCaption = await page.$eval('#Form14 .caption', (e) => e.textContent);
            await way.press(page);
            await way.press(page);
            assert.deepEqual(await openWindows(page), ['Form14', 'Form15']);
            assert.equal(await page.evaluate(() => document.activeElement.closest('.window')?.id), 'Form14', 'the focus in the closing screen');
            assert.equal(await page.title(), 'バージョン情報');
            await page.$eval(closeBox('Form15'), (box) => box.click());
            assert.deepEqual(await openWindows(page), ['Form14']);
            assert.equal(await page.title(), closingCaption);
            assert.equal(await page.evaluate(() => document.activeElement.closest('.window')?.id), 'Form14', 'the focus still in the closing screen');
            await page.close();
        });
    }
});
