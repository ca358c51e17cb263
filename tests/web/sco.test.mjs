// The page as a SCORM 1.2 SCO, run by a platform with a run-time in a frame: scorm-again's, or
// one of the test's own from the table below (one that resumes an attempt, one in review mode,
// ones that answer oddly, a slow one). What the platform keeps is what the engine recorded: the
// whole attempt, across sessions; nothing after its end or in review mode; no click waits on the
// run-time. Without a platform the page is as it always was (the other tests).
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
import { plannedAnswers, playPlanted } from './drill_page.mjs';
import { frameWindows, openPlatform, platformData, platformFolder, pressInFrame } from './lms.mjs';

let site;
let folder;
// The boxes of each exercise of the built-in chapter, by number from 1, and of all of them.
let boxesOf;
let allBoxes;
before(async () => {
    folder = await platformFolder(siteFolder());
    site = await openSite({ folder });
    const page = await site.newPage();
    await openPlatform(site, page);
    boxesOf = [0, ...await page.evaluate(async () => {
        const chapter = (await (await import('./drill/shared/drill.js')).default()).builtInChapter();
        return Array.from({ length: chapter.exerciseCount() }, (_, i) => chapter.exercise(i + 1).rows.flatMap((row) => row.boxes).length);
    })];
    allBoxes = boxesOf.reduce((a, b) => a + b);
    await page.close();
});
after(async () => {
    await site?.close();
    await rm(folder, { recursive: true, force: true });
});

// The run-times, as lms.js's options; `resumes` with what an earlier session kept.
const runtimes = {
    standard: () => ({}),
    resumes: (kept, more = {}) => ({ data: { core: { entry: 'resume' }, suspend_data: kept, ...more } }),
    review: () => ({ data: { core: { lesson_mode: 'review', lesson_status: 'passed', score: { raw: '97' } } } }),
    odd: (kind) => ({ odd: kind }),
    refusing: (what) => ({ refuse: what }),
    slow: (delay) => ({ delay }),
};

const callsOf = (calls, name, element) => calls.filter(([n, at]) => n === name && (element === undefined || at === element));
const setValues = (calls, element) => callsOf(calls, 'LMSSetValue', element).map(([, , value]) => value);

// Waits until the run-time has heard everything the drill queued: no call for ten frames.
async function settle(page) {
    await page.evaluate(async () => {
        const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        for (let quiet = 0, seen = -1; quiet < 10; ++quiet) {
            if (window.calls.length !== seen) quiet = 0;
            seen = window.calls.length;
            await frame();
        }
    });
}

// The platform takes the page down; it hears LMSFinish.
async function leave(page) {
    await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
    await page.waitForFunction(() => window.calls.some(([name]) => name === 'LMSFinish'));
    return platformData(page);
}

// The end panel after the closing screen's 閉じる: its score line, 前回, and the record's first line.
async function endPanel(page) {
    await pressInFrame(page, 'mnuClose');
    return page.evaluate(() => {
        const doc = document.getElementById('sco').contentDocument;
        return { score: doc.getElementById('result-score').textContent, last: doc.getElementById('last-result').textContent,
            record: doc.getElementById('result').dataset.record.split('\n')[0] };
    });
}

// Plays exercises `from` to `to` of the built-in chapter in the platform's frame (from its start
// screen when `from` is 1), every box checked with its right entry (an engine module loaded in
// the platform's page, apart from the frame's, says which), a wrong entry checked first where
// `wrongAt` says ({exercise: box index}); 次へ from each (drill_page.mjs's playPlanted). The
// frame's clock moves a second each time it is read, so that the n-th check in an exercise comes
// n + 1 seconds after its window opened (the window before it closes on the way). Gives each
// box's interaction id, its first answer, whether a mistake was planted in it, and its latency in
// seconds when its exercise opened on that clock.
function playWithMistakes(page, wrongAt, from = 1, to = 12) {
    const numbers = Array.from({ length: to - from + 1 }, (_, i) => from + i);
    const mistakes = Object.fromEntries(Object.entries(wrongAt).map(([n, box]) => [n, { box, kind: 'wrong' }]));
    const inPlatform = async ({ numbers: list, mistakes: planted }, planned, play) => {
        const drill = await (await import('./drill/shared/drill.js')).default();
        const answers = planned(drill, drill.builtInChapter(), list);
        const frame = document.getElementById('sco').contentDocument;
        let now = frame.defaultView.Date.now();
        frame.defaultView.Date.now = () => (now += 1000);
        if (list[0] === 1) frame.getElementById('Command1').click();
        await play(frame, list, answers, planted);
        return list.flatMap((n) => answers[n].map((box, b) => {
            const wrong = planted[n]?.box === b;
            const checksBefore = b + (planted[n] && planted[n].box < b ? 1 : 0);
            return { id: `ex${n}-box${b + 1}-${box.role}`, response: wrong ? box.wrongText : box.rightText, wrong,
                latency: n === 1 || n !== list[0] ? checksBefore + 2 : null };
        }));
    };
    return page.evaluate(`(${inPlatform})(${JSON.stringify({ numbers, mistakes })}, ${plannedAnswers}, ${playPlanted})`);
}

const interactionsOf = (cmi) => Object.values(cmi.interactions.childArray ?? cmi.interactions);
const rawOf = (right, boxes) => String(Math.round((100 * right) / boxes));

test('a play: incomplete at the start, kept after each exercise, committed only when she leaves, finished once with its time', async () => {
    const page = await site.newPage();
    await openPlatform(site, page, runtimes.standard());
    await settle(page);
    let { cmi, calls } = await platformData(page);
    assert.deepEqual(calls[0], ['LMSInitialize', '']);
    assert.equal(cmi.core.lesson_status, 'incomplete');
    assert.equal(callsOf(calls, 'LMSGetLastError').length, 0, 'no call failed: no error asked for');
    const shown = await page.evaluate(() => [...document.getElementById('sco').contentDocument.querySelectorAll('#chapter-bar label, #chapter-bar a, #chapter-bar button')]
        .filter((control) => control.checkVisibility()).map((control) => control.textContent));
    assert.deepEqual(shown, ['これまでの結果', '英文を聞く', '自分の文を聞く', '正解を出したら読む', 'ゆっくり'], 'no other chapter to open and no editor in a package');

    await pressInFrame(page, 'Command1', ...Array(6).fill('cmdNext'));
    assert.equal((await frameWindows(page)).at(-1), 'Form8');
    await settle(page);
    ({ cmi, calls } = await platformData(page));
    assert.match(cmi.suspend_data, /^v1\|[0-9a-f]{32}\|7\|/, 'she is in exercise 7');
    assert.equal(cmi.core.exit, 'suspend');
    assert.equal(setValues(calls, 'cmi.core.exit').length, 1, 'suspend is said once');
    assert.equal(callsOf(calls, 'LMSCommit').length, 0, 'no commit before the end or her leaving');

    ({ cmi, calls } = await leave(page));
    assert.match(setValues(calls, 'cmi.core.session_time')[0], /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/);
    assert.equal(callsOf(calls, 'LMSCommit').length, 1);
    assert.equal(callsOf(calls, 'LMSFinish').length, 1);
    assert.equal(cmi.core.lesson_status, 'incomplete');
    await page.close();
});

// The platform's mastery score (the manifest's) and the status that the play below leaves.
const masteries = [
    { mastery: '99', status: 'failed' },
    { mastery: '', status: 'completed' },
];

test('a play with planted mistakes leaves its status, score, time and interactions in the platform, committed at the end', async () => {
    for (const { mastery, status } of masteries) {
        const page = await site.newPage();
        await openPlatform(site, page, { data: { student_data: { mastery_score: mastery } } });
        const played = await playWithMistakes(page, { 2: 1, 9: 0 });
        await settle(page);
        const { calls: atTheEnd } = await platformData(page);
        assert.equal(callsOf(atTheEnd, 'LMSCommit').length, 1, 'committed at the end');
        const { cmi } = await leave(page);
        const raw = rawOf(played.length - 2, played.length);
        assert.deepEqual([cmi.core.score.raw, cmi.core.score.min, cmi.core.score.max], [raw, '0', '100']);
        assert.equal(cmi.core.lesson_status, status, `mastery score "${mastery}"`);
        assert.equal(cmi.core.exit, '');
        const interactions = interactionsOf(cmi);
        assert.deepEqual(interactions.map((i) => [i.id, i.type, i.student_response, i.result]),
            played.map(({ id, response, wrong }) => [id, 'choice', response, wrong ? 'wrong' : 'correct']));
        // The run-time keeps a timespan in its own form (HH:MM:SS).
        const seconds = (timespan) => {
            const [, h, m, s] = /^(\d{2,4}):([0-5]\d):([0-5]\d(?:\.\d{1,2})?)$/.exec(timespan) ?? [];
            return h === undefined ? timespan : 3600 * h + 60 * m + Number(s);
        };
        assert.deepEqual(interactions.map((i) => [i.id, seconds(i.latency)]), played.map(({ id, latency }) => [id, latency]));
        await page.close();
    }
});

test('a resumed attempt counts the whole attempt: in the platform, on the panel, in 前回 and the record, each box written once', async () => {
    const page = await site.newPage();
    await openPlatform(site, page, runtimes.standard());
    const before = await playWithMistakes(page, { 2: 1 }, 1, 6);
    const { cmi } = await leave(page);
    assert.equal(cmi.core.exit, 'suspend');

    // The platform's next session of the same attempt.
    await openPlatform(site, page, runtimes.resumes(cmi.suspend_data, { student_data: { mastery_score: '80' }, interactions: cmi.interactions }));
    assert.equal((await frameWindows(page)).at(-1), 'Form8');
    const rest = await playWithMistakes(page, {}, 7, 12);
    await settle(page);
    const boxes = before.length + rest.length;
    // The strip's 前回 is the play before this attempt (none here); once she starts again, it is
    // the whole attempt.
    assert.deepEqual(await endPanel(page), { score: `最初のチェックで正解：${boxes - 1} / ${boxes} ボックス`,
        last: '', record: `${boxes - 1}/${boxes} finished` });
    const lastAfterRestart = await page.evaluate(() => {
        const doc = document.getElementById('sco').contentDocument;
        doc.getElementById('restart').click();
        return doc.getElementById('last-result').textContent;
    });
    assert.equal(lastAfterRestart, `前回：${boxes - 1} / ${boxes}`);
    const { cmi: last, calls } = await leave(page);
    assert.equal(last.core.score.raw, rawOf(boxes - 1, boxes));
    assert.equal(last.core.lesson_status, 'passed');
    assert.equal(last.core.exit, '');
    const ids = callsOf(calls, 'LMSSetValue').filter(([, at]) => /\.id$/.test(at)).map(([, , id]) => id);
    assert.deepEqual(ids, rest.map(({ id }) => id), 'this session writes the boxes of its own exercises only');
    await page.close();
});

test('もどる to the start screen keeps the attempt: she comes back there with her record, and a replay after the end writes nothing', async () => {
    const page = await site.newPage();
    await openPlatform(site, page, runtimes.standard());
    // A wrong check in exercise 1's first box, then もどる.
    const wrongThenBack = async (planned) => {
        const drill = await (await import('./drill/shared/drill.js')).default();
        const [box] = planned(drill, drill.builtInChapter(), [1])[1];
        const frame = document.getElementById('sco').contentDocument;
        frame.getElementById('Command1').click();
        const select = frame.querySelector(`.window #${box.list}`);
        select.selectedIndex = box.wrong;
        select.dispatchEvent(new Event('change', { bubbles: true }));
        frame.querySelector(`.window #${box.button}`).click();
        frame.getElementById('message-ok').click();
        frame.getElementById('Command1').click();
    };
    await page.evaluate(`(${wrongThenBack})(${plannedAnswers})`);
    assert.deepEqual(await frameWindows(page), ['Form1']);
    const { cmi } = await leave(page);
    assert.equal(cmi.core.exit, 'suspend', 'the start screen is a place in the attempt');
    assert.match(cmi.suspend_data, /^v1\|[0-9a-f]{32}\|0\|\d+\|1:x/);
    assert.notEqual(cmi.core.lesson_status, 'completed');

    await openPlatform(site, page, runtimes.resumes(cmi.suspend_data));
    assert.deepEqual(await frameWindows(page), ['Form1']);
    const played = await playWithMistakes(page, {});
    await settle(page);
    const boxes = played.length;
    assert.equal((await endPanel(page)).score, `最初のチェックで正解：${boxes - 1} / ${boxes} ボックス`);
    let { cmi: done, calls } = await platformData(page);
    const written = calls.length;
    assert.equal(done.core.score.raw, rawOf(boxes - 1, boxes));

    // もう一度はじめる, all right: the attempt is over, nothing more is written in it.
    await pressInFrame(page, 'restart');
    await playWithMistakes(page, {});
    await settle(page);
    ({ cmi: done, calls } = await platformData(page));
    assert.equal(calls.length, written, 'no call after the end');
    assert.equal(done.core.score.raw, rawOf(boxes - 1, boxes));
    ({ cmi: done } = await leave(page));

    // A platform that opens the finished attempt again: she plays, and it keeps what it had.
    await openPlatform(site, page, runtimes.resumes(done.suspend_data, { core: { entry: 'resume', score: { raw: done.core.score.raw } } }));
    assert.deepEqual(await frameWindows(page), ['Form1']);
    await playWithMistakes(page, {});
    await settle(page);
    ({ cmi: done, calls } = await platformData(page));
    assert.equal(done.core.score.raw, rawOf(boxes - 1, boxes));
    assert.deepEqual(callsOf(calls, 'LMSSetValue').filter(([, at]) => at !== 'cmi.core.lesson_status'), [], 'no score, no interaction, no place');
    await page.close();
});

// Each run-time, and what the platform holds after she pressed Start!! and 次へ through to the
// closing screen checking nothing (no box right the first time), then left.
const untouched = (cmi) => [cmi.core.lesson_status, cmi.core.score.raw, interactionsOf(cmi).length];
const plays = [
    { name: 'standard', options: runtimes.standard(), holds: (cmi) => assert.deepEqual(untouched(cmi), ['completed', '0', allBoxes]) },
    { name: 'review mode', options: runtimes.review(), holds: (cmi, calls) => {
        assert.deepEqual(untouched(cmi), ['passed', '97', 0]);
        assert.deepEqual([...callsOf(calls, 'LMSSetValue'), ...callsOf(calls, 'LMSCommit')], [], 'nothing written');
    } },
    // Kept by another chapter, by the drill's earlier JSON with marks that are no strings, or
    // with a mark of another kind: a fresh start, not counted.
    ...[['another chapter', 'v1|000000000000|7|0|1:oooo:n|2:ooo:n'], ['an earlier form', '{"v":1,"exercise":7,"done":{"1":1111,"2":[1]}}']]
        .map(([name, kept]) => ({ name: `kept by ${name}`, options: runtimes.resumes(kept), holds: (cmi) => assert.deepEqual(untouched(cmi), ['completed', '0', allBoxes]) })),
    ...['number', 'null', 'bare', 'throwing'].map((kind) => ({ name: `every value read as ${kind}`, options: runtimes.odd(kind),
        holds: (cmi) => assert.deepEqual(untouched(cmi), ['completed', '0', 0], 'no interaction fields read: none written') })),
    { name: 'no interactions', options: runtimes.refusing('interactions'), holds: (cmi) => assert.deepEqual(untouched(cmi), ['completed', '0', 0]) },
    { name: 'no value at all', options: runtimes.refusing('set'), holds: (cmi, calls) => {
        assert.deepEqual(untouched(cmi), ['not attempted', '', 0]);
        assert.ok(callsOf(calls, 'LMSGetLastError').length > 0, 'a refused value is asked about');
    } },
];

test('with every run-time she plays from the start screen to the end, is told nothing, and the platform holds what happened', async () => {
    for (const { name, options, holds } of plays) {
        const page = await site.newPage();
        await openPlatform(site, page, options);
        assert.deepEqual(await frameWindows(page), ['Form1'], name);
        await pressInFrame(page, 'Command1', ...Array(12).fill('cmdNext'));
        assert.equal((await frameWindows(page)).at(-1), 'Form14', name);
        const said = await page.evaluate(() => document.getElementById('sco').contentDocument.getElementById('message').open);
        assert.equal(said, false, `${name}: no message`);
        await settle(page);
        const { cmi, calls } = await leave(page);
        holds(cmi, calls);
        await page.close();
    }
});

// A run-time whose every call busy-waits this long.
const DELAY_MS = 150;

test('a slow run-time: the first screen is painted before the first call, and no click waits on it', async () => {
    const page = await site.newPage();
    await openPlatform(site, page, runtimes.slow(DELAY_MS));
    assert.deepEqual(await page.evaluate(() => window.firstCallSaw), ['Form1'], 'the start screen was there before LMSInitialize');
    await settle(page);
    // Each click: the time to the frame that draws its screen, the calls made before that frame,
    // and those it queued, made once it was painted.
    const clicks = [];
    for (const control of ['Command1', 'cmdNext', 'cmdNext', 'cmdNext', 'cmdNext']) {
        clicks.push(await page.evaluate(async (id) => {
            const frame = document.getElementById('sco').contentWindow;
            const before = window.calls.length;
            const start = performance.now();
            frame.document.getElementById(id).click();
            await new Promise((drawn) => frame.requestAnimationFrame(drawn));
            return { ms: performance.now() - start, callsBefore: window.calls.length - before, before };
        }, control));
        await settle(page);
        const total = await page.evaluate(() => window.calls.length);
        clicks.at(-1).calls = total - clicks.at(-1).before;
    }
    console.log(JSON.stringify({ delayMs: DELAY_MS, clicks }));
    for (const [n, { ms, callsBefore, calls }] of clicks.entries()) {
        assert.ok(ms < DELAY_MS, `the screen is drawn ${ms.toFixed(0)} ms after the click`);
        assert.equal(callsBefore, 0, 'no call before the screen is drawn');
        // Start!!: where she is and that she has not finished; 次へ from exercise n: its boxes,
        // five fields each at most, and where she is.
        assert.ok(calls <= (n === 0 ? 2 : 5 * boxesOf[n] + 1), `click ${n}: ${calls} calls`);
    }
    await page.evaluate(() => { window.delay = 0; });
    await leave(page);
    await page.close();
});
