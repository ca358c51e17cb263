// What is drawn after every kind of action, all twelve exercises played through: the window keeps
// its designed size and its place in the middle of the desk, nothing written only for a screen
// reader takes room or shows, and no scroll bar appears. A style sheet that loses a rule, an
// announcement drawn under the message line, a control pushed out of the window: each shows here
// the moment it happens, whatever the page's own computations say.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';
import { askEngine, near, openDrill, plannedAnswers, px } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

const EXERCISES = Array.from({ length: 12 }, (_, i) => i + 1);

// Runs in the page: plays the drill from the start screen to the closing screen, every box of
// every exercise checked with nothing chosen, chosen wrong and checked, chosen right and checked,
// and hinted; then 正解, もどる and 次へ back to it (a hint there too), and 次へ on. After each
// action it measures the frontmost window, the desk, the document's scrolling and every element
// meant only for a screen reader.
async function playAndMeasure(answersOf, numbers) {
    const $ = (selector) => document.querySelector(selector);
    const message = document.getElementById('message');
    const rect = (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { left, top, width, height };
    };
    const frames = [];
    const measure = (action, form) => {
        const windows = [...document.querySelectorAll('.window')];
        const frontmost = windows.sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex)).at(-1);
        const part = (selector) => frontmost.querySelector(`:scope > ${selector}`);
        const root = document.scrollingElement ?? document.documentElement;
        const desk = document.getElementById('desk');
        frames.push({
            action,
            form,
            windows: windows.map((w) => w.id),
            frame: rect(frontmost),
            parts: { caption: part('.caption-bar').getBoundingClientRect().height,
                menu: part('.menu-bar')?.getBoundingClientRect().height ?? 0,
                client: rect(part('.client')) },
            desk: rect(desk),
            scroll: [
                { what: 'the document', width: root.scrollWidth, clientWidth: root.clientWidth, height: root.scrollHeight, clientHeight: root.clientHeight },
                { what: 'the desk', width: desk.scrollWidth, clientWidth: desk.clientWidth, height: desk.scrollHeight, clientHeight: desk.clientHeight },
            ],
            messageOpen: message.open,
            // Every element whose words are for a screen reader alone: each window's live region
            // and what the pages mark so; those not rendered at all are out of the question.
            unseen: [...document.querySelectorAll('.window [aria-live], .visually-hidden')]
                .filter((element) => element.getClientRects().length > 0)
                .map((element) => {
                    const style = getComputedStyle(element);
                    const box = rect(element);
                    const atCentre = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
                    return { id: element.id || element.parentElement.id, text: element.textContent, box,
                        overflow: style.overflow, clipPath: style.clipPath, clip: style.clip,
                        hit: Boolean(atCentre && element.contains(atCentre) && element.textContent !== '') };
                }),
        });
    };
    const click = (selector) => $(`.window ${selector}`).click();
    const choose = (list, at) => {
        const select = $(`.window #${list}`);
        select.selectedIndex = at;
        select.dispatchEvent(new Event('change', { bubbles: true }));
    };
    const answer = async (form) => {
        document.getElementById('message-ok').click();
        if (message.open) await new Promise((done) => message.addEventListener('close', done, { once: true }));
        measure('message closed', form);
    };
    const check = async (box, form, what) => {
        click(`#${box.button}`);
        measure(`check ${what}: message shown`, form);
        await answer(form);
    };

    measure('open', 'Form1');
    document.getElementById('Command1').click();
    for (const n of numbers) {
        const form = `Form${n + 1}`;
        measure('open', form);
        for (const box of answersOf[n]) {
            await check(box, form, 'with nothing chosen');
            choose(box.list, box.wrong);
            measure(`choose ${box.list}`, form);
            await check(box, form, 'wrong');
            choose(box.list, box.right);
            await check(box, form, 'right');
            click(`#${box.hint}`);
            measure(`hint ${box.hint}`, form);
        }
        click('#cmdGo');
        measure('model answer', form);
        // Back to the screen before, and on to this one again, built afresh.
        click('#Command1');
        measure('back', `Form${n}`);
        document.getElementById(n === 1 ? 'Command1' : 'cmdNext').click();
        measure(n === 1 ? 'start' : 'next', form);
        click(`#${answersOf[n][0].hint}`);
        measure('hint after coming back', form);
        click('#cmdNext');
    }
    measure('next', `Form${numbers.at(-1) + 2}`);
    return frames;
}

test('the twelve exercises played through: every window as designed after every action', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const designs = await askEngine(page, (drill, numbers) => Object.fromEntries([
        ['Form1', drill.chapter.screenDesign(0)],
        ...numbers.map((n) => [`Form${n + 1}`, drill.chapter.exercise(n)]),
        ['Form14', drill.chapter.screenDesign(13)],
    ].map(([form, { clientWidth, clientHeight }]) => [form, { clientWidth, clientHeight }])), EXERCISES);
    const answersOf = await askEngine(page, `(drill, numbers) => (${plannedAnswers})(drill, drill.chapter, numbers)`, EXERCISES);
    const frames = await page.evaluate(playAndMeasure, answersOf, EXERCISES);

    const firstFrame = {};
    for (const seen of frames) {
        const at = `${seen.form} after ${seen.action}`;
        assert.deepEqual(seen.windows, [seen.form], `${at}: its one window`);
        const design = designs[seen.form];
        const { client } = seen.parts;
        near(client.width, px(design.clientWidth), `${at}: client width`);
        near(client.height, px(design.clientHeight), `${at}: client height`);
        // The frame is its caption bar, its menu bar and its client area, and nothing else.
        near(seen.frame.width, client.width, `${at}: window width`);
        near(seen.frame.height, seen.parts.caption + seen.parts.menu + client.height, `${at}: window height`);
        near(seen.frame.left + seen.frame.width / 2, seen.desk.left + seen.desk.width / 2, `${at}: window centred across`);
        near(seen.frame.top + seen.frame.height / 2, seen.desk.top + seen.desk.height / 2, `${at}: window centred down`);
        firstFrame[seen.form] ??= seen.frame;
        assert.deepEqual(seen.frame, firstFrame[seen.form], `${at}: the window where and as large as when it first opened`);
        for (const { what, width, clientWidth, height, clientHeight } of seen.scroll) {
            assert.ok(width <= clientWidth && height <= clientHeight,
                `${at}: ${what} scrolls (${width} × ${height} in ${clientWidth} × ${clientHeight})`);
        }
        for (const unseen of seen.unseen) {
            const what = `${at}: "${unseen.text}" of ${unseen.id}, for a screen reader`;
            assert.ok(unseen.box.width <= 1 && unseen.box.height <= 1,
                `${what}, takes ${unseen.box.width} × ${unseen.box.height} px`);
            assert.equal(unseen.overflow, 'hidden', `${what}: its words kept inside its pixel`);
            assert.ok(unseen.clipPath !== 'none' || unseen.clip !== 'auto', `${what}: is not clipped away`);
            assert.equal(unseen.hit, false, `${what}: is drawn where a click lands`);
        }
    }
    // The live regions were measured with words in them, in every exercise.
    const spoken = new Set(frames.filter((seen) => seen.unseen.some((unseen) => unseen.text !== '')).map((seen) => seen.form));
    assert.deepEqual(EXERCISES.filter((n) => !spoken.has(`Form${n + 1}`)), [], 'exercises where nothing was announced');
    assert.ok(frames.some((seen) => seen.messageOpen) && frames.some((seen) => seen.form === 'Form14'), 'messages shown and the closing screen reached');
    await page.close();
});
