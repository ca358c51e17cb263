// The page as a SCORM 1.2 SCO, run by a platform with scorm-again's run-time in a frame: the
// lesson incomplete from the start, where the learner is kept and committed after each exercise,
// the session's time and LMSFinish when the page goes; a learner who left in exercise 7 comes back
// there; a platform that refuses values never stops the drill. Without a platform the page is as
// it always was (the other tests).
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
import { plannedAnswers, playPlanted } from './drill_page.mjs';
import { frameWindows, openPlatform, platformData, platformFolder, pressInFrame } from './lms.mjs';

let site;
let folder;
before(async () => {
    folder = await platformFolder(siteFolder());
    site = await openSite({ folder });
});
after(async () => {
    await site?.close();
    await rm(folder, { recursive: true, force: true });
});

const setValues = (calls, element) => calls.filter(([name, at]) => name === 'LMSSetValue' && at === element).map(([, , value]) => value);

test('a play: incomplete at the start, kept and committed after each exercise, finished with its time when the page goes', async () => {
    const page = await site.newPage();
    await openPlatform(site, page);
    let { cmi, calls } = await platformData(page);
    assert.deepEqual(calls[0], ['LMSInitialize', '']);
    assert.equal(cmi.core.lesson_status, 'incomplete');
    const shown = await page.evaluate(() => [...document.getElementById('sco').contentDocument.querySelectorAll('#chapter-bar label, #chapter-bar a, #chapter-bar button')]
        .filter((control) => control.checkVisibility()).map((control) => control.textContent));
    assert.deepEqual(shown, ['これまでの結果'], 'no other chapter to open and no editor in a package');

    await pressInFrame(page, 'Command1', ...Array(6).fill('cmdNext'));
    assert.equal((await frameWindows(page)).at(-1), 'Form8');
    ({ cmi, calls } = await platformData(page));
    assert.equal(JSON.parse(cmi.suspend_data).exercise, 7, 'she is in exercise 7');
    assert.equal(cmi.core.exit, 'suspend');
    assert.ok(calls.filter(([name]) => name === 'LMSCommit').length >= 7, 'a commit after each exercise');
    assert.ok(!calls.some(([name]) => name === 'LMSFinish'));

    // The platform takes the page down: it hears the session's time and LMSFinish, once.
    await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
    await page.waitForFunction(() => window.calls.some(([name]) => name === 'LMSFinish'));
    ({ cmi, calls } = await platformData(page));
    const [time] = setValues(calls, 'cmi.core.session_time');
    assert.match(time, /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/);
    assert.equal(calls.filter(([name]) => name === 'LMSFinish').length, 1);
    assert.equal(cmi.core.lesson_status, 'incomplete');
    await page.close();
});

test('a learner who left in exercise 7 comes back to exercise 7 with her record, and her score counts it', async () => {
    const page = await site.newPage();
    await openPlatform(site, page);
    const before = await playWithMistakes(page, { 2: 1 }, 1, 6);
    await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
    await page.waitForFunction(() => window.calls.some(([name]) => name === 'LMSFinish'));
    const { cmi } = await platformData(page);
    assert.equal(cmi.core.exit, 'suspend');

    // The platform's next session of the same attempt.
    await openPlatform(site, page, { data: { core: { entry: 'resume' }, suspend_data: cmi.suspend_data, student_data: { mastery_score: '80' } } });
    assert.equal((await frameWindows(page)).at(-1), 'Form8');
    const after = await playWithMistakes(page, {}, 7, 12);
    const { cmi: last } = await platformData(page);
    const boxes = before.length + after.length;
    assert.equal(last.core.score.raw, String(Math.round((100 * (boxes - 1)) / boxes)));
    assert.equal(last.core.lesson_status, 'passed');
    assert.equal(last.core.exit, '');
    await page.close();
});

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
        const drill = await (await import('./drill/drill.js')).default();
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

// The platform's mastery score (the manifest's) and the status that the play below leaves.
const masteries = [
    { mastery: '99', status: 'failed' },
    { mastery: '', status: 'completed' },
];

test('a play with planted mistakes leaves its status, score, time and interactions in the platform', async () => {
    for (const { mastery, status } of masteries) {
        const page = await site.newPage();
        await openPlatform(site, page, { data: { student_data: { mastery_score: mastery } } });
        const played = await playWithMistakes(page, { 2: 1, 9: 0 });
        await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
        await page.waitForFunction(() => window.calls.some(([name]) => name === 'LMSFinish'));
        const { cmi } = await platformData(page);
        const raw = Math.round((100 * (played.length - 2)) / played.length);
        assert.ok(raw < 99);
        assert.deepEqual([cmi.core.score.raw, cmi.core.score.min, cmi.core.score.max], [String(raw), '0', '100']);
        assert.equal(cmi.core.lesson_status, status, `mastery score "${mastery}"`);
        assert.match(cmi.core.session_time, /^\d{2,4}:[0-5]\d:[0-5]\d(\.\d{1,2})?$/);
        const interactions = Object.values(cmi.interactions.childArray ?? cmi.interactions);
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

// Each platform that refuses, and what it refuses.
const refusing = [
    { name: 'no interactions', refuse: 'interactions' },
    { name: 'no value at all', refuse: 'set' },
];

test('a platform that refuses values leaves the drill playing to the end, saying nothing', async () => {
    for (const { name, refuse } of refusing) {
        const page = await site.newPage();
        await openPlatform(site, page, { refuse });
        await pressInFrame(page, 'Command1', ...Array(12).fill('cmdNext'));
        assert.equal((await frameWindows(page)).at(-1), 'Form14', name);
        const said = await page.evaluate(() => document.getElementById('sco').contentDocument.getElementById('message').open);
        assert.equal(said, false, `${name}: no message`);
        await page.close();
    }
});
