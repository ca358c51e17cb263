// Every screen as designed, from the module's own data: places, sizes, colours, fonts and texts,
// the lists' entries, every box's three verdicts, its hint and the model answers.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openSite } from './harness.mjs';
import {
    askEngine, drawn, goToExercise, near, openDrill, press, px, rgb,
} from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

function assertPlaced(actual, design, what) {
    near(actual.x, px(design.x), `${what} x`);
    near(actual.y, px(design.y), `${what} y`);
    if (design.width) near(actual.width, px(design.width), `${what} width`);
    if (design.height) near(actual.height, px(design.height), `${what} height`);
}

function assertDesignedFont(actual, what, pointSize = 12, italic = false) {
    assert.equal(actual.fontWeight, '700', `${what} is bold`);
    assert.equal(actual.fontSize, `${(pointSize * 4) / 3}px`, `${what} size`);
    assert.equal(actual.fontStyle, italic ? 'italic' : 'normal', `${what} slant`);
    // Firefox quotes every name of the list, the others those that need it.
    assert.match(actual.fontFamily, /^"ＭＳ Ｐゴシック", "MS PGothic", "?IPAPGothic"?, /, `${what} face`);
}

async function assertClient(page, form, design) {
    const client = await page.$eval(`#${form} .client`, (element) => {
        const box = element.getBoundingClientRect();
        return { width: box.width, height: box.height, background: getComputedStyle(element).backgroundColor };
    });
    near(client.width, px(design.clientWidth), `${form} client width`);
    near(client.height, px(design.clientHeight), `${form} client height`);
    assert.equal(client.background, rgb(design.background), `${form} background`);
    assert.equal(await page.title(), design.caption, `${form} document title`);
    assert.equal(await page.$eval(`#${form} .caption`, (e) => e.textContent), design.caption);
}

describe('every exercise as designed', () => {
    for (let number = 1; number <= 12; ++number) {
        test(`exercise ${number}`, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await goToExercise(page, number);
            const form = `Form${number + 1}`;
            const exercise = await askEngine(page, (drill, n) => drill.chapter.exercise(n), number);
            assert.deepEqual(await page.$$eval('.window', (w) => w.map((e) => e.id)), [form], 'one window');
            await assertClient(page, form, exercise);

            const prompt = await drawn(page, `#${form} #Label1`);
            assertPlaced(prompt, exercise.prompt, 'prompt');
            assert.equal(prompt.text, exercise.prompt.text);
            assert.equal(prompt.background, rgb(exercise.prompt.background));
            assertDesignedFont(prompt, 'prompt');

            for (const row of exercise.rows) {
                for (const box of row.boxes) {
                    const button = await drawn(page, `#${box.buttonName}`);
                    assertPlaced(button, box.button, box.buttonName);
                    assert.equal(button.background, rgb(box.button.background), `${box.buttonName} colour`);
                    assert.equal(button.text, box.role);
                    assertDesignedFont(button, box.buttonName);

                    const list = await drawn(page, `#${box.listName}`);
                    assertPlaced(list, { ...box.list, height: 360 }, box.listName);
                    const entries = await page.$eval(`#${box.listName}`, (select) => ({
                        options: [...select.options].map((option) => option.text),
                        chosen: select.selectedIndex,
                    }));
                    assert.deepEqual(entries.options, box.candidates, `${box.listName} entries in order`);
                    assert.equal(entries.chosen, -1, `${box.listName} starts with nothing chosen`);

                    const hint = await drawn(page, `#${box.hintName}`);
                    assertPlaced(hint, box.hintButton, box.hintName);
                    assert.equal(hint.background, rgb(box.hintButton.background), `${box.hintName} colour`);
                    assert.equal(hint.text, box.hintCaption);
                }
                // Until it gets a text, a message line is a 105 × 240 block of its colour.
                const line = await drawn(page, `#${row.messageLine.name}`);
                assertPlaced(line, { ...row.messageLine, width: 105, height: 240 }, row.messageLine.name);
                assert.equal(line.background, rgb(row.messageLine.background));
                assert.equal(line.text, '');
            }
            for (const design of exercise.buttons) {
                const button = await drawn(page, `#${form} #${design.name}`);
                assertPlaced(button, design, design.name);
                assert.equal(button.background, rgb(design.background), `${design.name} colour`);
                assert.equal(button.text, design.caption);
            }
            await page.close();
        });
    }
});

describe('every box judged, hinted and answered as the engine says', () => {
    // What the engine says of every box of exercise n: a right and a wrong entry, the three checks,
    // the hint in the box's own row, and the model answers.
    const engineSays = (drill, n) => {
        const exercise = drill.chapter.exercise(n);
        const boxes = exercise.rows.flatMap((row, r) => row.boxes.map((box) => ({ ...box, row: r })));
        const said = boxes.map((box) => {
            const state = new drill.ExerciseState(drill.chapter, n);
            const nothing = state.check(box.index);
            const verdictAt = (at) => { state.choose(box.index, at); return state.check(box.index).verdict; };
            const positions = box.candidates.map((_, at) => at);
            const right = positions.find((at) => verdictAt(at) === 'Correct');
            const wrong = positions.find((at) => verdictAt(at) === 'Wrong');
            state.choose(box.index, wrong);
            const wrongCheck = state.check(box.index);
            state.choose(box.index, right);
            const rightCheck = state.check(box.index);
            state.showHint(box.index);
            const hint = state.messageLineText(box.row);
            state.delete();
            return { box: box.index, list: box.listName, button: box.buttonName, hintButton: box.hintName,
                line: exercise.rows[box.row].messageLine.name, right, wrong, checks: [nothing, wrongCheck, rightCheck], hint };
        });
        const state = new drill.ExerciseState(drill.chapter, n);
        state.showModelAnswer();
        const answers = exercise.rows.map((row, r) => ({ name: row.messageLine.name, text: state.messageLineText(r) }));
        state.delete();
        return { said, answers };
    };

    // Does in the page what a learner does with every box: nothing chosen, a wrong entry and the
    // right one each checked, then the hint; then 正解. Gives what the page showed.
    const pageShows = (said) => {
        const message = document.getElementById('message');
        const seen = (id) => document.getElementById(id);
        const checkShows = (button) => {
            seen(button).click();
            const shown = message.open ? {
                title: seen('message-title').textContent, text: seen('message-text').textContent, icon: Number(message.dataset.icon),
            } : null;
            seen('message-ok').click();
            return { shown, closed: !message.open };
        };
        const choose = (list, at) => {
            seen(list).selectedIndex = at;
            seen(list).dispatchEvent(new Event('change', { bubbles: true }));
        };
        const boxes = said.map(({ list, button, hintButton, line, right, wrong }) => {
            const checks = [checkShows(button)];
            choose(list, wrong);
            checks.push(checkShows(button));
            choose(list, right);
            checks.push(checkShows(button));
            seen(hintButton).click();
            return { checks, hint: seen(line).textContent };
        });
        seen('cmdGo').click();
        return boxes;
    };

    for (let number = 1; number <= 12; ++number) {
        test(`exercise ${number}`, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await goToExercise(page, number);
            const { said, answers } = await askEngine(page, engineSays, number);
            const shown = await page.evaluate(pageShows, said);
            for (const [i, box] of said.entries()) {
                assert.ok(box.right >= 0 && box.wrong >= 0, `${box.list} has a right and a wrong entry`);
                assert.deepEqual(box.checks.map((c) => c.verdict), ['NothingChosen', 'Wrong', 'Correct']);
                ['nothing chosen', 'a wrong entry', 'the right entry'].forEach((what, c) => {
                    const { title, text, icon } = box.checks[c];
                    assert.deepEqual(shown[i].checks[c], { shown: { title, text, icon }, closed: true }, `${box.button} with ${what}`);
                });
                assert.notEqual(box.hint, '');
                assert.equal(shown[i].hint, box.hint, `${box.hintButton} shows its hint in its own row's line`);
            }
            for (const { name, text } of answers) {
                const line = await page.$eval(`#${name}`, (e) => ({ text: e.textContent, whiteSpace: getComputedStyle(e).whiteSpace }));
                assert.equal(line.text, text, `${name}: the model answer, space for space`);
                assert.equal(line.whiteSpace, 'pre', `${name} keeps its runs of spaces`);
            }
            await page.close();
        });
    }

    test('exercise 1 model answer: 63 characters, ideographic spaces among them, one space at the end', async () => {
        const page = await site.newPage();
        await openDrill(site, page);
        await goToExercise(page, 1);
        await press(page, '#cmdGo');
        const text = await page.$eval('#lblMessage', (e) => e.textContent);
        assert.equal([...text].length, 63);
        assert.ok(text.includes('\u3000'));
        assert.match(text, /^ {6}I {11}\u3000{5} {2}am .* \.\s$/u);
        assert.ok(text.endsWith('. '));
        await page.close();
    });
});

describe('the start, closing and version screens as designed', () => {
    const screens = [
        { form: 'Form1', screen: 0, reach: async () => {} },
        { form: 'Form14', screen: 13, reach: async (page) => { await goToExercise(page, 12); await press(page, '#cmdNext'); } },
        { form: 'Form15', screen: 14, reach: async (page) => { await goToExercise(page, 12); await press(page, '#cmdNext'); await press(page, '#mnuAbout'); } },
    ];
    for (const { form, screen, reach } of screens) {
        test(form, async () => {
            const page = await site.newPage();
            await openDrill(site, page);
            await reach(page);
            const design = await askEngine(page, (drill, id) => drill.chapter.screenDesign(id), screen);
            await assertClient(page, form, design);
            for (const label of design.labels) {
                const shown = await drawn(page, `#${form} #${label.name}`);
                assertPlaced(shown, label, label.name);
                assert.equal(shown.text, label.text, `${label.name} text`);
                assert.equal(shown.color, rgb(label.textColor), `${label.name} text colour`);
                assert.equal(shown.background, label.background === null ? 'rgba(0, 0, 0, 0)' : rgb(label.background),
                    `${label.name} background`);
                assertDesignedFont(shown, label.name, label.pointSize, label.italic);
            }
            for (const button of design.buttons) {
                const shown = await drawn(page, `#${form} #${button.name}`);
                assertPlaced(shown, button, button.name);
                assert.equal(shown.background, rgb(button.background));
                assert.equal(shown.text, button.caption);
                assertDesignedFont(shown, button.name, button.pointSize);
            }
            for (const picture of design.pictures) {
                const shown = await drawn(page, `#${form} #${picture.name}`);
                assertPlaced(shown, picture, picture.name);
                assert.ok(await page.$eval(`#${picture.name}`, (img) => img.complete && img.naturalWidth === 146 && img.naturalHeight === 154),
                    'the picture is decoded at its own size');
            }
            const menu = await page.$$eval(`#${form} .menu-item`, (items) => items.map((item) => ({
                name: item.id, shown: item.textContent, underlined: item.querySelector('u')?.textContent,
            })));
            assert.deepEqual(menu, design.menu.map((item) => ({
                name: item.name,
                shown: item.caption.replace('&', ''),
                underlined: item.caption[item.caption.indexOf('&') + 1],
            })));
            await page.close();
        });
    }
});

describe('a window larger than the viewport scales down whole, never reflowing', () => {
    // In parts of the window's own size. A phone's narrower viewport lays the window out anew
    // (phone.test.mjs).
    const viewports = [
        { name: 'a tablet held upright', width: 0.85, height: 2.2 },
        { name: 'a short landscape screen', width: 2, height: 0.6 },
    ];
    for (const viewport of viewports) {
        test(viewport.name, async (t) => {
            const page = await site.newPage();
            await openDrill(site, page);
            await goToExercise(page, 4);
            const measure = () => page.evaluate(() => {
                const frame = document.getElementById('Form5').getBoundingClientRect();
                const client = document.querySelector('#Form5 .client').getBoundingClientRect();
                const next = document.getElementById('cmdNext').getBoundingClientRect();
                const bar = document.getElementById('chapter-bar').getBoundingClientRect();
                return { frame: { left: frame.left, top: frame.top, right: frame.right, bottom: frame.bottom, width: frame.width, height: frame.height },
                    next: { x: next.left - client.left, y: next.top - client.top, width: next.width }, barTop: bar.top };
            });
            const full = await measure();
            const width = Math.round(full.frame.width * viewport.width);
            const height = Math.round(full.frame.height * viewport.height);
            try {
                await page.setViewport({ width, height });
            } catch (error) {
                if (error.code !== 'VIEWPORT_TOO_NARROW') throw error;
                t.skip(error.message);
                await page.close();
                return;
            }
            // The page hears of the new size with the next frame.
            await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            const small = await measure();
            const scale = small.frame.width / full.frame.width;
            assert.ok(scale < 1, 'scaled down');
            // The windows stand above the strip of the page's own controls, and never cover it.
            assert.ok(small.frame.left >= 0 && small.frame.top >= 0 && small.frame.right <= width
                && small.frame.bottom <= small.barTop, 'the whole window is in view');
            assert.ok(Math.abs(small.frame.height / full.frame.height - scale) < 0.01, 'in proportion');
            near(small.next.x, full.next.x * scale, 'a control keeps its place, scaled');
            near(small.next.y, full.next.y * scale, 'a control keeps its place, scaled');
            near(small.next.width, full.next.width * scale, 'and its size');
            near((small.frame.left + small.frame.right) / 2, width / 2, 'centred');
            near((small.frame.top + small.frame.bottom) / 2, small.barTop / 2, 'centred');
            await page.close();
        });
    }
});
