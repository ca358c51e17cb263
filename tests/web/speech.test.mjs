// The English voice of the page heard through a speech-dispatcher of the test's own, whose output
// module writes every text it is asked to say to a log (tests/speech/private-dispatcher):
// 英文を聞く says exercise 1's model answer and 自分の文を聞く the sentence chosen so far (an empty
// box skipped), in an English voice; the setting that reads the model answer by itself is kept
// and read at 正解. The log is calibrated first with spd-say. Where the browser has no English
// voice (a dispatcher that is not there; WebKitGTK, which has no speech backend here) the control
// says so in Japanese and the exercise stays as it was. WebKitGTK speaks through flite voices of
// its own, past any dispatcher: there the page is seen to start speaking with no such sentence.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { openSite } from './harness.mjs';
import { choose, openDrill, press } from './drill_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const MODEL_ANSWER = 'I am a student.';
const OWN_SENTENCE = 'The student are.';
const NO_ENGLISH_VOICE = 'この端末には英語の音声がありません。';
const CALIBRATION = 'Calibration of the speech log.';
const speaks = ['chromium', 'firefox'].includes(process.env.DRILL_BROWSER ?? 'chromium');

let dir;
let dispatcher;
let log;
let site;
let silentSite;

async function said() {
    const text = await readFile(log, 'utf8').catch(() => '');
    return text.split('\n').filter(Boolean).map((line) => {
        const [language, voice, ...rest] = line.split('|');
        return { language, voice, text: rest.join('|') };
    });
}

async function heard(text) {
    const deadline = Date.now() + 10_000;
    for (;;) {
        const found = (await said()).find((entry) => entry.text === text);
        if (found) return found;
        if (Date.now() > deadline) assert.fail(`"${text}" not in the speech log: ${JSON.stringify(await said())}`);
        await new Promise((wait) => setTimeout(wait, 50));
    }
}

before(async () => {
    dir = await mkdtemp(path.join(tmpdir(), 'drill-speech-'));
    const socket = path.join(dir, 'speechd.sock');
    log = path.join(dir, 'said.log');
    const environment = { SPEECHD_ADDRESS: `unix_socket:${socket}` };
    // A socket where no dispatcher is, in a folder of the test's: no dispatcher is started for it.
    const nowhere = { SPEECHD_ADDRESS: `unix_socket:${path.join(dir, 'none', 'speechd.sock')}` };
    silentSite = await openSite({ speech: nowhere });
    if (!speaks) return;
    dispatcher = spawn(path.join(here, '../speech/private-dispatcher'), [dir], { stdio: 'ignore' });
    const deadline = Date.now() + 10_000;
    while (!existsSync(socket)) {
        assert.ok(Date.now() < deadline, 'the test\'s speech-dispatcher did not start');
        await new Promise((wait) => setTimeout(wait, 50));
    }
    await promisify(execFile)('spd-say', ['--wait', '-l', 'en', CALIBRATION], { env: { ...process.env, ...environment }, timeout: 20_000 });
    await heard(CALIBRATION);
    await writeFile(log, '');
    site = await openSite({ speech: environment });
});

after(async () => {
    await site?.close();
    await silentSite?.close();
    dispatcher?.kill();
    if (dir) await rm(dir, { recursive: true, force: true });
});

test('both controls are heard in an English voice, and 正解 reads the answer when she asks it to', { skip: !speaks && 'WebKitGTK speaks past speech-dispatcher' }, async () => {
    const page = await site.newPage();
    await openDrill(site, page);
    assert.equal(await page.$eval('#hear-answer', (b) => b.disabled), true, 'nothing to hear on the start screen');
    await press(page, '#Command1');
    await page.waitForFunction(() => document.getElementById('Form2'));

    await press(page, '#hear-answer');
    const answer = await heard(MODEL_ANSWER);
    await choose(page, '#cboS', 0);
    await choose(page, '#cboV', 1);
    await choose(page, '#cboP', 2);
    await press(page, '#hear-own');
    const own = await heard(OWN_SENTENCE);
    for (const entry of [answer, own]) {
        // Firefox names the voice and leaves the dispatcher's own language (here Japanese) as it
        // is; the voice is what speaks.
        assert.match(entry.voice, /^en/, `"${entry.text}" in the voice ${entry.voice} (language ${entry.language})`);
    }
    assert.equal(await page.$eval('#speech-status', (s) => s.textContent), '');

    // The setting is kept in this browser and read when the model answer is shown.
    await press(page, '#speech-auto');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.equal(await page.$eval('#speech-auto', (toggle) => toggle.getAttribute('aria-pressed')), 'true');
    await press(page, '#Command1');
    await page.waitForFunction(() => document.getElementById('Form2'));
    await writeFile(log, '');
    await press(page, '#cmdGo');
    await heard(MODEL_ANSWER);
    await page.close();
});

const ownVoices = (process.env.DRILL_BROWSER ?? 'chromium') === 'webkit';

test('without an English voice the control says so in Japanese and nothing else changes', { skip: ownVoices && 'WebKitGTK has English voices of its own' }, async () => {
    const page = await silentSite.newPage();
    await openDrill(silentSite, page);
    await press(page, '#Command1');
    await page.waitForFunction(() => document.getElementById('Form2'));
    const before = await page.$eval('#Form2', (w) => w.innerHTML);
    await press(page, '#hear-answer');
    await page.waitForFunction((text) => document.getElementById('speech-status').textContent === text, { timeout: 10_000 }, NO_ENGLISH_VOICE);
    assert.equal(await page.$eval('#Form2', (w) => w.innerHTML), before);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.window')].map((w) => w.id)), ['Form2']);
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
    await page.close();
});

test('the controls are named by their words and reached from the keyboard', async () => {
    const page = await silentSite.newPage();
    await openDrill(silentSite, page);
    await press(page, '#Command1');
    await page.waitForFunction(() => document.getElementById('Form2'));
    const names = await page.evaluate(() => ['hear-answer', 'hear-own'].map((id) => {
        const button = document.getElementById(id);
        return { text: button.textContent, disabled: button.disabled, tabbable: button.tabIndex >= 0, outside: !button.closest('.window') };
    }));
    assert.deepEqual(names, [
        { text: '英文を聞く', disabled: false, tabbable: true, outside: true },
        { text: '自分の文を聞く', disabled: false, tabbable: true, outside: true },
    ]);
    await page.close();
});

test('WebKitGTK reads with an English voice of its own', { skip: !ownVoices && 'only WebKitGTK brings its own voices' }, async () => {
    const page = await silentSite.newPage();
    await openDrill(silentSite, page);
    await press(page, '#Command1');
    await page.waitForFunction(() => document.getElementById('Form2'));
    await press(page, '#hear-answer');
    await page.waitForFunction(() => speechSynthesis.speaking || speechSynthesis.pending, { timeout: 10_000 });
    assert.equal(await page.$eval('#speech-status', (s) => s.textContent), '');
    // Pressed again while it speaks, the control stops it.
    await press(page, '#hear-answer');
    await page.waitForFunction(() => !speechSynthesis.speaking && !speechSynthesis.pending, { timeout: 10_000 });
    await page.close();
});

