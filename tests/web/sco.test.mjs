// The page as a SCORM 1.2 SCO, run by a platform with scorm-again's run-time in a frame: the
// lesson incomplete from the start, where the learner is kept and committed after each exercise,
// the session's time and LMSFinish when the page goes; a learner who left in exercise 7 comes back
// there; a platform that refuses values never stops the drill. Without a platform the page is as
// it always was (the other tests).
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { openSite, siteFolder } from './harness.mjs';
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

test('a learner who left in exercise 7 comes back to exercise 7', async () => {
    const page = await site.newPage();
    const suspended = JSON.stringify({ v: 1, exercise: 7, record: null });
    await openPlatform(site, page, { data: { core: { entry: 'resume' }, suspend_data: suspended } });
    assert.equal((await frameWindows(page)).at(-1), 'Form8');
    await pressInFrame(page, 'cmdNext');
    assert.equal((await frameWindows(page)).at(-1), 'Form9');
    assert.equal(JSON.parse((await platformData(page)).cmi.suspend_data).exercise, 8);
    await page.close();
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
