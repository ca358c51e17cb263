// The drill on a phone and under a finger: at each size of the table, by touch where the engine
// emulates it, a whole chapter played by taps alone from Start!! to the end panel, every screen on
// the way measured as drawn (no text under 16 px and no target under 44 × 44 px on a phone, every
// target's hit area at least 24 × 24 px under a coarse pointer, the drawing unchanged from the
// design on a tablet, nothing wider than the screen), and the taps of the play counted.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engine, openSite } from './harness.mjs';
import { askEngine, px } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// `layout` is what the page lays out for the size: a phone's flow, or the design (a tablet's,
// with wider hit areas under a coarse pointer).
const sizes = [
    { name: 'a phone held upright', width: 360, height: 740, layout: 'phone' },
    { name: 'a larger phone held upright', width: 390, height: 844, layout: 'phone' },
    { name: 'a tablet held upright', width: 768, height: 1024, layout: 'design' },
    { name: 'a tablet held sideways', width: 1024, height: 768, layout: 'design' },
    // Short and wide: a phone only by its coarse pointer, which only Chromium's emulation reports.
    { name: 'a phone on its side', width: 740, height: 360, layout: 'phone', coarseOnly: true },
];

// WebKit's MiniBrowser window is never narrower than 447 px, and its driver gives no touch: a
// phone's size is a frame of that size in a page of the test's own, pressed where a finger would.
const FRAME_PAGE = '/phone-frame.html';
const framePage = (width, height) => (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(`<!doctype html><body style="margin:0"><iframe src="/" style="border:0;width:${width}px;height:${height}px"></iframe>`);
};

// The drill's document, in the page or in its frame: every function run in the page starts here.
const drillDocument = (inFrame) => (inFrame ? document.querySelector('iframe').contentDocument : document);

// Everything measured on the screen now shown, as drawn: what breaks the size's rules.
function measure(inFrame, layout) {
    const doc = inFrame ? document.querySelector('iframe').contentDocument : document;
    const win = doc.defaultView;
    const coarse = win.matchMedia('(pointer: coarse)').matches;
    const faults = [];
    const name = (e) => (e.id ? `#${e.id}` : `${e.tagName.toLowerCase()}${e.className ? `.${String(e.className).split(' ')[0]}` : ''} "${e.textContent.trim().slice(0, 12)}"`);
    // A window or message just closed stays for a reader, unseen, until she moves on.
    const shown = (e) => e.getClientRects().length > 0 && win.getComputedStyle(e).visibility !== 'hidden'
        && !e.closest('.announcer, .visually-hidden, .closed-window, .message-box:not([open])');
    const open = doc.getElementById('message').open || doc.getElementById('past-results').open;
    const width = doc.documentElement.scrollWidth;
    if (width > win.innerWidth) faults.push(`the page is ${width} px wide in a ${win.innerWidth} px screen`);
    let smallestText = Infinity;
    for (const e of doc.body.querySelectorAll('*')) {
        if (e.tagName === 'OPTION' || !shown(e)) continue;
        // Nor a part of the page that scrolls, or cuts off, sideways.
        if (layout === 'phone' && !['SELECT', 'INPUT'].includes(e.tagName) && win.getComputedStyle(e).overflowX !== 'visible'
            && e.scrollWidth > e.clientWidth + 1) faults.push(`${name(e)}: ${e.scrollWidth} px wide in ${e.clientWidth} px`);
        const text = e.tagName === 'SELECT' || [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
        if (!text) continue;
        const size = parseFloat(win.getComputedStyle(e).fontSize);
        smallestText = Math.min(smallestText, size);
        if (layout === 'phone' && size < 16) faults.push(`${name(e)}: text of ${size} px`);
    }
    const targets = [...doc.querySelectorAll('button, select, input:not([type=file]), a[href], label.chapter-open')].filter(shown)
        // Under an open dialog only the dialog is a target.
        .filter((e) => !open || e.closest('dialog[open]'));
    let smallestTarget = Infinity;
    const rects = targets.map((e) => e.getBoundingClientRect());
    targets.forEach((e, i) => {
        const r = rects[i];
        if (r.left < -0.5 || r.right > win.innerWidth + 0.5) faults.push(`${name(e)} beyond the screen's sides: ${r.left}–${r.right}`);
        if (layout === 'phone') {
            smallestTarget = Math.min(smallestTarget, r.width, r.height);
            if (r.width < 43.5 || r.height < 43.5) faults.push(`${name(e)}: a target of ${r.width} × ${r.height} px`);
            rects.forEach((other, j) => {
                const apart = Math.max(other.left - r.right, r.left - other.right, other.top - r.bottom, r.top - other.bottom);
                if (j > i && apart < 3.5) faults.push(`${name(e)} and ${name(targets[j])} ${apart} px apart`);
            });
        } else if (coarse && r.top >= 0 && r.bottom <= win.innerHeight) {
            // How far from its middle a press still reaches it, each way.
            const hits = (x, y) => e.contains(doc.elementFromPoint(x, y));
            const reach = (dx, dy) => {
                let at = 0;
                while (at < 60 && hits(r.left + r.width / 2 + dx * (at + 1), r.top + r.height / 2 + dy * (at + 1))) ++at;
                return at;
            };
            const hitWidth = reach(-1, 0) + reach(1, 0) + 1;
            const hitHeight = reach(0, -1) + reach(0, 1) + 1;
            smallestTarget = Math.min(smallestTarget, hitWidth, hitHeight);
            // A list takes no wider hit area than it is drawn, and a window scaled down to fit
            // draws its 24 px lists smaller: at least its designed height, scaled.
            const scale = Number(win.getComputedStyle(e.closest('.window') ?? doc.body).getPropertyValue('--scale') || 1);
            const least = e.tagName === 'SELECT' ? Math.floor(24 * Math.min(1, scale)) : 24;
            if (hitWidth < least || hitHeight < least) faults.push(`${name(e)}: a hit area of ${hitWidth} × ${hitHeight} px`);
        }
    });
    return { faults, smallestText, smallestTarget, coarse };
}

// The play the engine plans: each exercise's boxes, their lists and buttons, the right entry and
// what its check says; and how many taps the design takes for it with a list that a tap opens
// and another picks from: Start!!, each box's list, entry, check and OK, each 次へ, and 閉じる.
function plan(drill) {
    const count = drill.chapter.exerciseCount();
    const exercises = [];
    for (let n = 1; n <= count; ++n) {
        const state = new drill.ExerciseState(drill.chapter, n);
        exercises.push(drill.chapter.exercise(n).rows.flatMap((row, r) => row.boxes.map((box) => ({ ...box, row: r }))).map((box) => {
            const right = box.candidates.findIndex((_, at) => {
                state.choose(box.index, at);
                return state.check(box.index).verdict === 'Correct';
            });
            state.choose(box.index, right);
            return { list: box.listName, button: box.buttonName, hint: box.hintName, row: box.row, right,
                rightText: box.candidates[right], said: state.check(box.index).text };
        }));
        state.delete();
    }
    const boxes = exercises.reduce((sum, e) => sum + e.length, 0);
    return { exercises, designTaps: 1 + 4 * boxes + count + 1 };
}

describe('the drill on a phone and under a finger', () => {
    for (const size of sizes) {
        test(`${size.name}, ${size.width} × ${size.height}`, async (t) => {
            if (size.coarseOnly && engine !== 'chromium') {
                t.skip(`${engine}'s touch emulation reports no coarse pointer, and a phone on its side is one by its pointer alone`);
                return;
            }
            const inFrame = engine === 'webkit' && size.width < 447;
            const page = await site.newPage(inFrame ? { answers: { [FRAME_PAGE]: framePage(size.width, size.height) } } : {});
            if (inFrame) {
                await page.setViewport({ width: 1024, height: 900 });
                await page.goto(new URL(FRAME_PAGE, site.url).href);
            } else {
                await page.setViewport({ width: size.width, height: size.height, hasTouch: engine !== 'webkit' });
                await page.goto(site.url);
            }
            await page.waitForFunction((f) => {
                const doc = f ? document.querySelector('iframe')?.contentDocument : document;
                return doc?.documentElement.dataset.ready === 'true' && doc.getElementById('Form1') !== null;
            }, {}, inFrame);
            const inDrill = (body, ...args) => page.evaluate(`(${body})((${drillDocument})(${inFrame}), ...${JSON.stringify(args)})`);
            // The phone's own picker is out of a test's reach: each time the page opens one, it is
            // noted in its place, and the test picks.
            await inDrill((doc) => {
                const win = doc.defaultView;
                win.pickerOffered = null;
                if (win.HTMLSelectElement.prototype.showPicker)
                    win.HTMLSelectElement.prototype.showPicker = function () { win.pickerOffered = this.id; };
            });
            const layout = await inDrill((doc) => doc.defaultView.getComputedStyle(doc.documentElement).getPropertyValue('--layout').trim() || 'design');
            assert.equal(layout === 'phone' ? 'phone' : 'design', size.layout, 'the layout the page chose for the size');

            const seen = [];
            const check = async (screen) => {
                const { faults, smallestText, smallestTarget, coarse } = await page.evaluate(measure, inFrame, size.layout);
                seen.push(`${screen}: text ≥ ${smallestText} px, targets ≥ ${smallestTarget === Infinity ? '–' : `${smallestTarget} px`}${coarse ? ' (coarse)' : ''}`);
                assert.deepEqual(faults, [], `${screen} at ${size.width} × ${size.height}`);
            };
            let taps = 0;
            let swipes = 0;
            // A tap in the middle of a control, brought into view first by a swipe where it is
            // out of it; a touch as the page sees it where the engine emulates one.
            const tap = async (selector, { counted = true } = {}) => {
                const { x, y, swiped } = await page.evaluate((f, s) => {
                    const doc = f ? document.querySelector('iframe').contentDocument : document;
                    const win = doc.defaultView;
                    const element = doc.querySelector(s);
                    let r = element.getBoundingClientRect();
                    const out = r.top < 0 || r.bottom > win.innerHeight;
                    if (out) element.scrollIntoView({ block: 'center' });
                    r = element.getBoundingClientRect();
                    const frame = f ? document.querySelector('iframe').getBoundingClientRect() : { left: 0, top: 0 };
                    win.pressedBy = null;
                    doc.addEventListener('click', (event) => { win.pressedBy = event.pointerType ?? ''; }, { capture: true, once: true });
                    return { x: frame.left + r.left + r.width / 2, y: frame.top + r.top + r.height / 2, swiped: out };
                }, inFrame, selector);
                if (swiped && counted) ++swipes;
                await page.touchscreen.tap(x, y);
                await page.waitForFunction((f) => (f ? document.querySelector('iframe').contentWindow : window).pressedBy !== null, {}, inFrame);
                if (engine !== 'webkit')
                    assert.equal(await page.evaluate(() => globalThis.pressedBy), 'touch', `${selector} pressed by a touch`);
                if (counted) ++taps;
            };
            const messageIs = (open) => page.waitForFunction((f, o) => {
                const doc = f ? document.querySelector('iframe').contentDocument : document;
                return doc.getElementById('message').open === o;
            }, {}, inFrame, open);

            // With the model answer shown in the rows of `shown`: on a phone each box's right
            // phrase drawn on the screen under it, above the next box, in the row's colour, the
            // row's padded line not drawn; each row's phrases its line's words. The design draws
            // only the line.
            const answerDrawn = async (form, boxes, shown) => {
                const drawn = await inDrill((doc, f, names) => {
                    const win = doc.defaultView;
                    const rect = (e) => {
                        const r = e.getBoundingClientRect();
                        return e.getClientRects().length ? { top: r.top, bottom: r.bottom, left: r.left, right: r.right } : null;
                    };
                    const form = doc.querySelector(f);
                    return {
                        width: win.innerWidth,
                        boxes: names.map((name) => {
                            const phrase = form.querySelector(`#${name}-answer`);
                            return { list: rect(form.querySelector(`#${name}`)), phrase: rect(phrase), text: phrase.textContent,
                                lang: phrase.lang, size: parseFloat(win.getComputedStyle(phrase).fontSize) };
                        }),
                        lines: [...form.querySelectorAll('.message-line')].map((line) => ({ drawn: rect(line) !== null, text: line.textContent })),
                        nav: rect(form.querySelector('#cmdGo')),
                    };
                }, form, boxes.map((box) => box.list));
                drawn.lines.forEach((line, row) => {
                    const byBox = layout === 'phone' && shown[row];
                    assert.equal(line.drawn, !byBox, `row ${row + 1}'s line drawn`);
                    const words = drawn.boxes.filter((_, b) => boxes[b].row === row).map((box) => box.text).join(' ');
                    if (byBox) assert.equal(words, line.text.replace(/[ \u3000]+/g, ' ').trim(), `row ${row + 1}: the model answer's words`);
                });
                boxes.forEach((box, b) => {
                    const { list, phrase, text, lang, size } = drawn.boxes[b];
                    if (layout !== 'phone' || !shown[box.row]) {
                        assert.equal(phrase, null, `${box.list}'s phrase not drawn`);
                        return;
                    }
                    assert.equal(text, box.rightText, `${box.list}'s phrase`);
                    assert.equal(lang, 'en');
                    assert.ok(size >= 16, `${box.list}'s phrase in ${size} px`);
                    const below = drawn.boxes[b + 1]?.list ?? drawn.nav;
                    assert.ok(phrase.top >= list.bottom - 0.5 && phrase.bottom <= below.top + 0.5,
                        `${box.list}'s phrase at ${phrase.top}–${phrase.bottom}, between its list ${list.top}–${list.bottom} and the next control at ${below.top}`);
                    assert.ok(phrase.left >= -0.5 && phrase.right <= drawn.width + 0.5, `${box.list}'s phrase inside the screen`);
                });
            };

            const { exercises, designTaps } = await askEngine(page, plan);
            // Under a finger the OK of a right check opens the next list's picker, where the
            // browser can open one.
            const offers = layout !== 'design' && await inDrill((doc) => Boolean(doc.defaultView.HTMLSelectElement.prototype.showPicker));
            await check('the start screen');
            await tap('#Command1');
            for (const [index, boxes] of exercises.entries()) {
                const form = `#Form${index + 2}`;
                await inDrill((doc, f) => { if (!doc.querySelector(f)) throw new Error(`${f} is not open`); }, form);
                await check(`exercise ${index + 1}`);
                for (const [b, box] of boxes.entries()) {
                    // The dialog's close is announced a moment after it closes.
                    if (b > 0 && offers) {
                        await page.waitForFunction((f, list) => (f ? document.querySelector('iframe').contentWindow : window).pickerOffered === list,
                            { timeout: 2000 }, inFrame, box.list).catch(() => {});
                        assert.deepEqual(await inDrill((doc) => [doc.defaultView.pickerOffered, doc.activeElement.id]), [box.list, box.list],
                            `exercise ${index + 1}: the right check's OK opened the next list's picker`);
                    }
                    const offered = await inDrill((doc) => doc.defaultView.pickerOffered);
                    if (offered !== box.list) await tap(`${form} #${box.list}`);
                    // The pick in the picker, a tap of its own.
                    await inDrill((doc, list, at) => {
                        const select = doc.querySelector(list);
                        select.selectedIndex = at;
                        select.dispatchEvent(new Event('change', { bubbles: true }));
                        doc.defaultView.pickerOffered = null;
                    }, `${form} #${box.list}`, box.right);
                    ++taps;
                    await tap(`${form} #${box.button}`);
                    await messageIs(true);
                    assert.equal(await inDrill((doc) => doc.getElementById('message-text').textContent), box.said);
                    if (index === 0 && b === 0) await check('a message');
                    await tap('#message-ok');
                    await messageIs(false);
                }
                if (index === 2) {
                    // The model answer, under her own sentence: a tap beside the play.
                    await tap(`${form} #cmdGo`, { counted: false });
                    await check('a model answer');
                    await answerDrawn(form, boxes, [true, true]);
                    // A hint takes its row's line back, and its row's phrases go.
                    const reply = boxes.find((box) => box.row === 1);
                    await tap(`${form} #${reply.hint}`, { counted: false });
                    await answerDrawn(form, boxes, [true, false]);
                    await tap(`${form} #cmdGo`, { counted: false });
                    await answerDrawn(form, boxes, [true, true]);
                }
                await check(`exercise ${index + 1}, every box right`);
                await tap(`${form} #cmdNext`);
            }
            await check('the closing screen');
            await tap('#mnuAbout', { counted: false });
            await check('the closing and version screens');
            await tap('#Form15 .close-box', { counted: false });
            await tap('#mnuClose');
            await inDrill((doc) => { if (doc.getElementById('end-panel').hidden) throw new Error('no end panel'); });
            await check('the end panel');
            t.diagnostic(`${taps} taps and ${swipes} swipes for a play without a mistake; the design's ${designTaps} with a tap to open each list`);
            t.diagnostic(seen.join('; '));
            if (offers) assert.ok(taps < designTaps, `${taps} taps, fewer than the design's ${designTaps}`);
            else assert.equal(taps, designTaps, 'where no picker can be opened for her, the design\'s taps');

            // The next learner on a shared device: her name gone from the panel and the browser.
            await inDrill((doc) => {
                const field = doc.getElementById('learner-name');
                field.value = '山田';
                field.dispatchEvent(new Event('input', { bubbles: true }));
            });
            await tap('#next-learner', { counted: false });
            assert.deepEqual(await inDrill((doc) => [doc.querySelector('.window')?.id, doc.getElementById('learner-name').value,
                doc.defaultView.localStorage.getItem('be-drill-name')]), ['Form1', '', null]);
            await page.close();
        });
    }
});

describe('a tablet under a finger keeps the design as drawn', () => {
    test('exercise 4 at 1024 × 768, every control at its designed place and size', async (t) => {
        const page = await site.newPage();
        await page.setViewport({ width: 1024, height: 768, hasTouch: engine !== 'webkit' });
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && document.getElementById('Form1'));
        await page.evaluate(() => {
            document.getElementById('Command1').click();
            for (let i = 1; i < 4; ++i) document.getElementById('cmdNext').click();
        });
        const design = await askEngine(page, (drill) => {
            const exercise = drill.chapter.exercise(4);
            const boxes = exercise.rows.flatMap((row) => row.boxes);
            return [
                ...boxes.flatMap((box) => [[box.buttonName, box.button], [box.hintName, box.hintButton], [box.listName, { ...box.list, height: 360 }]]),
                ...exercise.buttons.map((button) => [button.name, button]),
            ];
        });
        const drawn = await page.evaluate((names) => names.map((name) => {
            const client = document.querySelector('#Form5 .client').getBoundingClientRect();
            const r = document.querySelector(`#Form5 #${name}`).getBoundingClientRect();
            return [r.left - client.left, r.top - client.top, r.width, r.height];
        }), design.map(([name]) => name));
        const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
        t.diagnostic(coarse ? 'under a coarse pointer' : 'under a fine pointer: the engine reports no coarse one');
        design.forEach(([name, place], i) => {
            const [x, y, width, height] = drawn[i];
            const want = [px(place.x), px(place.y), px(place.width), px(place.height)];
            [x, y, width, height].forEach((value, k) => assert.ok(Math.abs(value - want[k]) <= 1, `${name}: drawn ${drawn[i]}, designed ${want}`));
        });
        await page.close();
    });
});
