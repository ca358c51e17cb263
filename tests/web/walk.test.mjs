// A seeded random walk over every control of the page: any entry of any list, any button, the
// menu items by click and by access key, the close boxes, a click on a window, the message's OK,
// Enter and Escape, the end panel's button, Enter and Tab on whatever has the focus. After every
// action the page is held against a model that the test keeps from its actions alone, with a
// module of its own: the open windows frontmost last, the title, every message as the engine's own
// verdict words it, where the focus goes when it closes, what each list shows, every message line,
// and the end panel exactly when the last window has closed. No request leaves the site.
//
// Keys always, and a share of the clicks, are real input; the rest is done in the page, with the
// check, in one call. The walks are the rows of a table, each a seed and a number of steps, so
// that every run takes the same walks. DRILL_WALK_SEED replays one other walk (tools/explore prints
// the command), DRILL_WALK_STEPS sets the length of every walk run.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engine, openSite } from './harness.mjs';
import { readFile } from 'node:fs/promises';
import { askEngine, openDrill, verdictsOf } from './drill_page.mjs';

// Every walk that ever found a fault is a row here, run up to a little past the step that found it.
// A row of more than 3,000 steps costs a minute or more in each browser: it runs in Chromium, and
// in the other engines with DRILL_WALK_LONG=1.
const walks = [
    // The version screen closed by its close box while the focus was in the closing screen (a click
    // on its menu item had brought the version screen to the front): the title stayed バージョン情報.
    { seed: 749055107, steps: 1320 }, // found at step 1300
    { seed: 1936779314, steps: 640 }, // the same fault at step 613, found by tools/explore
    { seed: 120409230, steps: 2120 }, // the same fault at step 2095, found by tools/explore
    { seed: 1808138271, steps: 5100, long: true }, // the same fault at step 5083, found by tools/explore
    { seed: 678374, steps: 6000, long: true }, // the same fault at step 5978
    { seed: 1193381570, steps: 8460, long: true }, // the same fault at step 8435, found by tools/explore
    { seed: 573645, steps: 14420, long: true }, // the same fault at step 14397
];
const stepsSet = process.env.DRILL_WALK_STEPS === undefined ? undefined : Number(process.env.DRILL_WALK_STEPS);
const chosen = process.env.DRILL_WALK_SEED === undefined
    ? walks.map(({ seed, steps, long }) => ({ seed, steps: stepsSet ?? steps, skip: long && engine !== 'chromium' && process.env.DRILL_WALK_LONG !== '1' }))
    : [{ seed: Number(process.env.DRILL_WALK_SEED), steps: stepsSet ?? 2000, skip: false }];

// How often each kind of action is picked when the page offers it. Moves forward outweigh moves
// back so that a walk reaches the last screens before a close box ends it.
const weights = {
    choose: 30, role: 14, hint: 10, answer: 4, back: 6, next: 14, start: 10, menu: 4, accessKey: 3,
    closeBox: 1, front: 2, enter: 8, tab: 6, ok: 10, escape: 10, underMessage: 4, restart: 10,
};
// Of the clicks that a pointer can reach, the share made with the real mouse.
const REAL_CLICKS = 0.4;

// mulberry32: small, fast, and the same walk for the same seed anywhere.
function randomSource(start) {
    let a = start >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = Math.imul(a ^ (a >>> 15), a | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// Runs in the page: the model, what the page offers, the actions done there, and the check.
function installWalker() {
    const drill = globalThis.testEngine;
    const chapter = drill.builtInChapter();
    const SCREENS = chapter.exerciseCount() + 3; // the start, the exercises, the closing and version screens
    const designOf = (screen) => {
        const number = drill.exerciseNumber(screen);
        return number > 0 ? chapter.exercise(number) : chapter.screenDesign(screen);
    };
    const designs = Array.from({ length: SCREENS }, (_, screen) => designOf(screen));
    const formNames = designs.map((_, screen) => drill.formName(screen));
    const screenNamed = (form) => formNames.indexOf(form);
    const boxesOf = (design) => (design.rows ?? []).flatMap((row) => row.boxes);
    const endTitle = new DOMParser().parseFromString(globalThis.indexHtml, 'text/html').title;

    const model = { flow: null, states: new Map(), order: [], ended: false, message: null, opener: null, restoreFocus: false };

    function open(screen) {
        model.flow.opened(screen);
        model.order.push(screen);
        const number = drill.exerciseNumber(screen);
        if (number > 0) model.states.set(screen, new drill.ExerciseState(chapter, number));
    }
    function toFront(screen) {
        if (!model.order.includes(screen)) return;
        model.order = model.order.filter((s) => s !== screen).concat(screen);
    }
    function close(screen) {
        if (!model.flow.isOpen(screen)) return;
        model.flow.closed(screen);
        model.order = model.order.filter((s) => s !== screen);
        model.states.get(screen)?.delete();
        model.states.delete(screen);
        if (model.flow.shouldQuit()) model.ended = true;
    }
    function carryOut(actions) {
        for (const { kind, screen } of actions) {
            if (kind === 'Open') open(screen);
            else if (kind === 'BringToFront') toFront(screen);
            else close(screen);
        }
    }
    function startAgain() {
        model.flow?.delete();
        model.flow = new drill.ScreenFlow(chapter.exerciseCount());
        model.ended = false;
        carryOut(model.flow.start());
    }

    // What pressing the button `id` of `screen` should do, from the screen's design alone.
    function press(screen, id, opener) {
        const design = designs[screen];
        const state = model.states.get(screen);
        const box = boxesOf(design).find((b) => b.buttonName === id || b.hintName === id);
        if (box && box.buttonName === id) {
            const { title, text, icon } = state.check(box.index);
            model.message = { title, text, icon };
            model.opener = opener;
        } else if (box) {
            state.showHint(box.index);
        } else {
            const button = design.buttons.find((b) => b.name === id);
            if (!button) throw new Error(`an unknown button ${id} on ${formNames[screen]}`);
            if (button.trigger) carryOut(model.flow.navigate(screen, button.trigger));
            else state.showModelAnswer();
        }
    }
    function chooseItem(screen, id) {
        const item = designs[screen].menu.find((m) => m.name === id);
        carryOut(model.flow.navigate(screen, item.trigger));
    }
    function closeMessage() {
        model.message = null;
        model.restoreFocus = true;
    }

    const windowOf = (screen) => document.getElementById(formNames[screen]);
    const messageOpen = () => document.getElementById('message').open;

    // Where a real click on an element goes: the middle of a control, a free corner of a client
    // area; and whether the pointer reaches the element there, not another window over it.
    function reach(element) {
        const box = element.getBoundingClientRect();
        const client = element.classList.contains('client');
        const point = client ? { x: box.left + 3, y: box.bottom - 3 } : { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        const hit = document.elementFromPoint(point.x, point.y);
        const reachable = hit !== null && (client ? element.contains(hit) && !hit.closest('button, select') : element.contains(hit));
        return { point, reachable };
    }

    function offered() {
        const actions = [];
        const add = (kind, screen, selector, more = {}) => {
            const element = selector ? document.querySelector(selector) : null;
            actions.push({ kind, screen, selector, ...more, ...(element ? reach(element) : {}) });
        };
        if (messageOpen()) {
            add('ok', -1, '#message-ok');
            add('enter', -1, null);
            add('escape', -1, null);
            add('tab', -1, null);
            // Controls under the message's backdrop, not under the message itself.
            const message = document.getElementById('message').getBoundingClientRect();
            for (const control of document.querySelectorAll('.window button, .window select')) {
                const form = control.closest('.window').id;
                add('underMessage', -1, control.id ? `#${form} #${control.id}` : `#${form} .${control.className}`);
                const { x, y } = actions.at(-1).point;
                if (x >= message.left && x <= message.right && y >= message.top && y <= message.bottom) actions.pop();
            }
            return actions;
        }
        if (!document.getElementById('end-panel').matches('[hidden], .leaving')) {
            add('restart', -1, '#restart');
        }
        for (const screen of model.order) {
            const form = `#${formNames[screen]}`;
            const design = designs[screen];
            add('closeBox', screen, `${form} .close-box`);
            if (reach(document.querySelector(`${form} .client`)).reachable) add('front', screen, `${form} .client`);
            for (const box of boxesOf(design)) {
                add('choose', screen, `${form} #${box.listName}`, { entries: box.candidates.length });
                add('role', screen, `${form} #${box.buttonName}`);
                add('hint', screen, `${form} #${box.hintName}`);
            }
            for (const button of design.buttons) {
                const kind = drill.exerciseNumber(screen) === 0 ? 'start' : ({ Next: 'next', Back: 'back' })[button.trigger] ?? 'answer';
                add(kind, screen, `${form} #${button.name}`);
            }
            for (const item of design.menu ?? []) {
                add('menu', screen, `${form} #${item.name}`);
                add('accessKey', screen, null, { key: item.caption[item.caption.indexOf('&') + 1] });
            }
        }
        // Enter on the strip's link to the chapter editor would leave the drill's page; on the
        // result's own controls (the round of mistakes, the copy, the past results) it does what
        // results.test.mjs holds against its model.
        const focused = document.activeElement;
        if (!(focused instanceof HTMLAnchorElement) && !focused?.closest('#result, #play-again, #past-results-open'))
            add('enter', -1, null);
        add('tab', -1, null);
        return actions;
    }

    // The model's side of an action, before it is done; `real` when it comes as real input.
    function expect(action, real) {
        const { kind, screen, selector } = action;
        const focused = document.activeElement;
        if (kind === 'underMessage' || kind === 'tab') return;
        if (kind === 'ok' || kind === 'escape' || (kind === 'enter' && messageOpen())) {
            // Escape closes a window of text alone that has the focus, when no message is open.
            const window = focused?.closest('.window');
            if (kind === 'escape' && !messageOpen() && window && designs[screenNamed(window.id)].closesWithEscape) {
                close(screenNamed(window.id));
                return;
            }
            closeMessage();
            return;
        }
        if (kind === 'restart') {
            startAgain();
            return;
        }
        if (kind === 'accessKey') {
            // A menu's keys go to the window that has the focus, else to the window in front,
            // while no message is open.
            if (messageOpen()) return;
            const window = focused?.closest('.window');
            const on = window ? screenNamed(window.id) : model.order.at(-1);
            const item = on === undefined ? null : designs[on].menu?.find((m) => m.caption.includes(`&${action.key}`));
            if (item) chooseItem(on, item.name);
            return;
        }
        if (kind === 'enter') {
            // Keys go to the control that has the focus, and to its window.
            const window = focused?.closest('.window');
            if ((focused?.id === 'restart' || focused?.id === 'next-learner') && kind === 'enter') startAgain();
            if (!window) return;
            const on = screenNamed(window.id);
            if (focused instanceof HTMLButtonElement) {
                if (focused.classList.contains('close-box')) close(on);
                else if (focused.classList.contains('menu-item')) chooseItem(on, focused.id);
                else press(on, focused.id, focused);
            } else {
                const button = designs[on].buttons.find((b) => b.isDefault);
                if (button) press(on, button.name, focused);
            }
            return;
        }
        // A real press on a window brings it to the front before the click does anything.
        if (real) toFront(screen);
        const element = document.querySelector(selector);
        if (kind === 'choose') model.states.get(screen).choose(boxesOf(designs[screen]).find((b) => b.listName === element.id).index, action.position);
        else if (kind === 'closeBox') close(screen);
        else if (kind === 'menu') chooseItem(screen, element.id);
        else if (kind !== 'front') press(screen, element.id, real ? element : focused);
    }

    // An action done in the page, not as real input.
    function perform({ kind, selector, position }) {
        const element = document.querySelector(selector);
        if (kind === 'choose') {
            element.selectedIndex = position;
            element.dispatchEvent(new Event('change', { bubbles: true }));
        } else {
            element.click();
        }
    }

    async function verify() {
        // The message's close and what follows it run as tasks of their own.
        await new Promise((done) => setTimeout(done, 0));
        const problems = [];
        const same = (shown, expected, what) => {
            if (JSON.stringify(shown) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(shown)} instead of ${JSON.stringify(expected)}`);
        };
        const shown = [...document.querySelectorAll('.window')].sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex)).map((w) => w.id);
        same(shown, model.order.map((s) => formNames[s]), 'the open windows, frontmost last');
        // A panel left for a new round stays for a reader, unseen, until she moves on.
        same(!document.getElementById('end-panel').matches('[hidden], .leaving'), model.ended, 'the end panel shown');
        same(document.title, model.ended ? endTitle : designs[model.order.at(-1)].caption, 'the title');
        if (model.states.size > 0) same(shown.length, 1, 'windows open during an exercise');

        const dialog = document.getElementById('message');
        same(dialog.open, model.message !== null, 'a message open');
        if (dialog.open && model.message) {
            same({
                title: document.getElementById('message-title').textContent,
                text: document.getElementById('message-text').textContent,
                icon: Number(dialog.dataset.icon),
            }, model.message, 'the message');
            same(document.activeElement?.id, 'message-ok', 'the focus in the message');
        }
        if (model.restoreFocus && model.opener?.isConnected) same(document.activeElement === model.opener, true, `the focus back on ${model.opener.id}`);
        model.restoreFocus = false;

        for (const [screen, state] of model.states) {
            const window = windowOf(screen);
            if (!window) continue;
            for (const box of boxesOf(designs[screen])) {
                const list = window.querySelector(`#${box.listName}`);
                same(list.selectedIndex < 0 ? '' : list.options[list.selectedIndex].text, state.chosenText(box.index), `${box.listName} shows`);
            }
            designs[screen].rows.forEach((row, r) => {
                same(window.querySelector(`#${row.messageLine.name}`).textContent, state.messageLineText(r), `${row.messageLine.name} says`);
            });
        }
        return { problems, offered: problems.length > 0 ? [] : offered() };
    }

    startAgain();
    globalThis.walker = {
        offered,
        // The model's side of an action that comes as real input.
        expect: (action) => expect(action, true),
        verify,
        step(action) {
            expect(action, false);
            perform(action);
            return verify();
        },
    };
}

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

async function walk(t, seed, steps) {
    t.diagnostic(`DRILL_WALK_SEED=${seed} DRILL_WALK_STEPS=${steps}`);
    const random = randomSource(seed);
    const pickFrom = (list) => list[Math.floor(random() * list.length)];
    const page = await site.newPage();
    await openDrill(site, page);
    await page.evaluate(async () => { globalThis.indexHtml = await (await fetch('index.html')).text(); });
    await askEngine(page, () => true);
    await page.evaluate(installWalker);

    const recent = [];
    const counts = {};
    let digest = 0x811c9dc5; // FNV-1a of every action done, to see that two runs of a seed walk alike
    let { problems, offered } = await page.evaluate(() => globalThis.walker.verify());
    for (let step = 1; step <= steps && problems.length === 0; ++step) {
        const kinds = [...new Set(offered.map((a) => a.kind))];
        let roll = random() * kinds.reduce((sum, kind) => sum + weights[kind], 0);
        const kind = kinds.find((k) => (roll -= weights[k]) < 0) ?? kinds.at(-1);
        const action = pickFrom(offered.filter((a) => a.kind === kind));
        if (kind === 'choose') action.position = Math.floor(random() * action.entries);
        const keys = { enter: 'Enter', tab: 'Tab', escape: 'Escape' };
        const real = kind in keys || kind === 'accessKey' || kind === 'underMessage' || kind === 'front'
            || (action.reachable && kind !== 'choose' && random() < REAL_CLICKS);
        recent.push(`${step}. ${kind} ${action.selector ?? action.key ?? ''}${action.position !== undefined ? ` ${action.position}` : ''}${real ? ' (real)' : ''}`);
        for (const byte of Buffer.from(recent.at(-1))) digest = Math.imul(digest ^ byte, 0x01000193) >>> 0;
        if (recent.length > 25) recent.shift();
        counts[kind] = (counts[kind] ?? 0) + 1;

        if (real) {
            await page.evaluate((a) => globalThis.walker.expect(a), action);
            if (kind in keys) await page.keyboard.press(keys[kind]);
            else if (kind === 'accessKey') {
                await page.keyboard.down('Alt');
                await page.keyboard.press(`Key${action.key.toUpperCase()}`);
                await page.keyboard.up('Alt');
            } else await page.mouse.click(action.point.x, action.point.y);
            ({ problems, offered } = await page.evaluate(() => globalThis.walker.verify()));
        } else {
            ({ problems, offered } = await page.evaluate((a) => globalThis.walker.step(a), action));
        }
        if (problems.length > 0) {
            assert.fail(`step ${step} of the walk with DRILL_WALK_SEED=${seed}:\n  ${problems.join('\n  ')}\nthe last actions:\n  ${recent.join('\n  ')}`);
        }
    }
    t.diagnostic(`actions: ${JSON.stringify(counts)}; digest ${digest.toString(16).padStart(8, '0')}`);
    assert.deepEqual(page.outsideRequests, [], 'no request left the site');
    await page.close();
}

describe('random walks over every control', () => {
    for (const { seed, steps, skip } of chosen)
        test(`${steps} steps, DRILL_WALK_SEED=${seed}`, { skip: skip && 'a long walk: DRILL_WALK_LONG=1 runs it in this engine' }, (t) => walk(t, seed, steps));
});

// The walk of tests/ui/program_walk_test.cpp, by the same rules, through every exercise n: in its
// first list the expected entry when n is even, else the first entry; its check, with its hint
// shown before it when n is a multiple of 3 and after it otherwise; on exercise 5 a check of the
// second box with nothing chosen; on exercise 3 もどる and 次へ; 正解 unless n is a multiple of 4;
// 次へ. The page's record of it, without its times, is the desktop's: tests/walks/record_walk.txt.
test('the walk whose record the desktop gives alike', async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    const firstBoxes = [];
    for (let n = 1; n <= 12; ++n) {
        const { right } = await verdictsOf(page, n, 0);
        firstBoxes.push({ right, ...(await askEngine(page, (drill, number) => {
            const [first, second] = drill.chapter.exercise(number).rows.flatMap((row) => row.boxes);
            return { list: first.listName, button: first.buttonName, hint: first.hintName, second: second.buttonName };
        }, n)) });
    }
    await page.evaluate(async (boxes) => {
        const click = (selector) => document.querySelector(`.window ${selector}`).click();
        const check = async (selector) => {
            click(selector);
            document.getElementById('message-ok').click();
            if (document.getElementById('message').open)
                await new Promise((done) => document.getElementById('message').addEventListener('close', done, { once: true }));
        };
        click('#Command1');
        for (const [i, box] of boxes.entries()) {
            const n = i + 1;
            const list = document.querySelector(`.window #${box.list}`);
            list.selectedIndex = n % 2 === 0 ? box.right : 0;
            list.dispatchEvent(new Event('change', { bubbles: true }));
            if (n % 3 === 0) click(`#${box.hint}`);
            await check(`#${box.button}`);
            if (n % 3 !== 0) click(`#${box.hint}`);
            if (n === 5) await check(`#${box.second}`);
            if (n === 3) {
                click('#Command1');
                click('#cmdNext');
            }
            if (n % 4 !== 0) click('#cmdGo');
            click('#cmdNext');
        }
        click('#mnuClose');
    }, firstBoxes);
    await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
    const expected = await readFile(new URL('../walks/record_walk.txt', import.meta.url), 'utf8');
    assert.equal(await page.$eval('#result', (e) => e.dataset.record), expected);
    await page.close();
});
