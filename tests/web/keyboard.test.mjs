// The drill from the keyboard alone: the designed tab order and first focus, Enter on the focused
// or the default button, the message dialog's focus, Escape, and the menu's access keys.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openSite } from './harness.mjs';
import { askEngine, goToExercise, openDrill, openWindows, shownMessage, verdictsOf } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

const focused = (page) => page.evaluate(() => document.activeElement?.id);
const lineText = (page, name) => page.$eval(`#${name}`, (e) => e.textContent);
// A key's effect shows once the page has handled it; a wait that runs out fails the test.
const until = (page, condition, ...args) => page.waitForFunction(condition, {}, ...args);
const messageOpen = (page, open) => until(page, (o) => document.getElementById('message').open === o, open);
const windowOpen = (page, form) => until(page, (f) => document.getElementById(f), form);
// Two frames: time enough for a key that should change nothing to have changed something.
const settle = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

test('exercise 1 worked through from key presses alone', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    assert.equal(await focused(page), 'Command1', 'Start!! has the focus');
    await page.keyboard.press('Enter');
    await windowOpen(page, 'Form2');
    assert.deepEqual(await openWindows(page), ['Form2']);

    const exercise = await askEngine(page, (drill) => drill.chapter.exercise(1));
    const boxes = exercise.rows.flatMap((row) => row.boxes);
    const order = [...boxes.flatMap((box) => [box.listName, box.buttonName, box.hintName]), 'cmdGo', 'cmdNext', 'Command1'];
    const visited = [await focused(page)];
    for (let i = 1; i < order.length; ++i) {
        await page.keyboard.press('Tab');
        visited.push(await focused(page));
    }
    assert.deepEqual(visited, order, 'the designed tab order, from the first control');

    for (const box of boxes) {
        const { right, rightCheck, wrongCheck } = await verdictsOf(page, 1, box.index);
        await page.focus(`#${box.listName}`);
        // The first arrow press chooses the first entry of a list that shows nothing.
        for (let i = 0; i <= right; ++i) await page.keyboard.press('ArrowDown');
        assert.equal(await page.$eval(`#${box.listName}`, (list) => list.selectedIndex), right);
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), box.buttonName);
        await page.keyboard.press('Enter');
        await messageOpen(page, true);
        const message = await shownMessage(page);
        assert.equal(message.text, rightCheck.text);
        assert.equal(message.focused, 'message-ok', 'OK has the focus');
        await page.keyboard.press('Enter');
        await messageOpen(page, false);
        await until(page, (name) => document.activeElement?.id === name, box.buttonName);

        await page.focus(`#${box.listName}`);
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('Tab');
        await page.keyboard.press(' ');
        await messageOpen(page, true);
        assert.equal((await shownMessage(page)).text, right === 0 ? rightCheck.text : wrongCheck.text);
        await page.keyboard.press('Escape');
        await messageOpen(page, false);
        await until(page, (name) => document.activeElement?.id === name, box.buttonName);

        await page.keyboard.press('Tab');
        assert.equal(await focused(page), box.hintName);
        const shownBefore = await lineText(page, 'lblMessage');
        await page.keyboard.press('Enter');
        await until(page, (text) => document.getElementById('lblMessage').textContent !== text, shownBefore);
    }
    await page.focus('#cmdGo');
    await page.keyboard.press('Enter');
    await until(page, () => [...document.getElementById('lblMessage').textContent].length === 63);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await windowOpen(page, 'Form3');
    assert.deepEqual(await openWindows(page), ['Form3']);
    await page.close();
});

test('Enter presses the focused button after the focus has been out of the page and back', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    // From Start!! past the file chooser, out of the page to the browser's own controls.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.click('#Command1');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'cmdS');
    await page.keyboard.press('Enter');
    await messageOpen(page, true);
    assert.equal((await shownMessage(page))?.title, 'Ｓボックス');
    await page.keyboard.press('Enter');
    await messageOpen(page, false);
    await page.close();
});

describe('Enter on a list presses the default button where one is designed', () => {
    for (let number = 1; number <= 12; ++number) {
        test(`exercise ${number}`, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await goToExercise(page, number);
            const hasDefault = await askEngine(page, (drill, n) => drill.chapter.exercise(n).buttons.some((b) => b.isDefault), number);
            assert.equal(hasDefault, number === 2 || number === 3);
            assert.match(await focused(page), /^cbo/, 'the first list has the focus');
            await page.keyboard.press('Enter');
            const form = `Form${hasDefault ? number + 2 : number + 1}`;
            if (hasDefault) await windowOpen(page, form);
            else await settle(page);
            assert.deepEqual(await openWindows(page), [form]);
            await page.close();
        });
    }
});

test('the closing screen\'s menu by its access keys', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 12);
    await page.keyboard.press('Enter'); // no default button: nothing moves
    await settle(page);
    assert.deepEqual(await openWindows(page), ['Form13']);
    await page.focus('#cmdNext');
    await page.keyboard.press('Enter');
    await windowOpen(page, 'Form14');
    const underlined = await page.$$eval('#Form14 .menu-item u', (letters) => letters.map((u) => u.textContent));
    assert.deepEqual(underlined, ['C', 'A']);

    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Alt');
    await windowOpen(page, 'Form15');
    assert.deepEqual(await openWindows(page), ['Form14', 'Form15']);

    // The version screen, text alone, closes with Escape as a dialog does; the closing screen,
    // with its menu, does not.
    await page.keyboard.press('Escape');
    await until(page, () => !document.getElementById('Form15'));
    await page.keyboard.press('Escape');
    await settle(page);
    assert.deepEqual(await openWindows(page), ['Form14']);
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Alt');
    await windowOpen(page, 'Form15');

    // Option+A on an iPad's keyboard, as Safari reports it: the key "å" at the place of A. No
    // engine here has that layout, so the event is made in the page.
    await page.click('#Form15 .close-box');
    await page.$eval('#Form14', (window) => window.dispatchEvent(new KeyboardEvent('keydown',
        { key: 'å', code: 'KeyA', altKey: true, bubbles: true, cancelable: true })));
    assert.deepEqual(await openWindows(page), ['Form14', 'Form15'], 'Option+A opens the version screen');

    await page.focus('#Form14');
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Alt');
    await until(page, () => !document.getElementById('Form14'));
    assert.deepEqual(await openWindows(page), ['Form15']);
    await page.close();
});

test('in exercise 2, Enter on a focused button presses that button, and a held Enter moves once', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    await goToExercise(page, 2);
    await page.focus('#cmdS');
    await page.keyboard.press('Enter');
    await messageOpen(page, true);
    assert.equal((await shownMessage(page))?.title, 'Ｓボックス');
    await page.keyboard.press('Enter');
    await messageOpen(page, false);
    await settle(page);
    assert.deepEqual(await openWindows(page), ['Form3']);

    await page.focus('#cboS');
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter'); // the key's auto-repeat
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    await windowOpen(page, 'Form4');
    await settle(page);
    assert.deepEqual(await openWindows(page), ['Form4'], 'exercise 3, whose 次へ is the default too');
    await page.close();
});
