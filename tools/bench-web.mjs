#!/usr/bin/env node
// Measures the web edition in headless Chromium against plain pages run in the same browser in
// the same run, and prints a Markdown table of the figures (run by tools/bench-web):
//   first paint   navigation to the start screen's first contentful paint, against a bare page
//                 showing one label in the designed font (median of BENCH_WEB_RUNS, default 20):
//                 cold, each in a fresh browser context (no cache, no service worker), and warm,
//                 both pages from the service worker's cache;
//                 The page's first contentful paint is its strip of controls at the bottom; the
//                 start screen painted (the frame after the page is ready) is measured too, and
//                 both cold on a school's line as one device of a class gets it;
//   file          a course file chosen (its input's change event, BENCH_WEB_CHOOSE_MS after a
//                 click opened the chooser, default 500) until its start screen is painted,
//                 against a page that reads the file and shows its first line: the first file of a
//                 page cold and warm as above, and a second file in the same page;
//   switch        "次へ" to the next screen painted, every move of BENCH_WEB_ROUNDS rounds (default
//                 30), against a page that replaces as many plain elements each time: the click
//                 is made at the start of a frame and the time taken when that frame's rendering
//                 on the main thread (style, layout, paint) is done;
//   long use      the JavaScript heap and the WebAssembly memory after BENCH_WEB_TRIPS round trips
//                 (default 1000) through all fifteen screens, minus after 100, after a collection;
//   weight        each part of the site compressed (tools/site-weight.mjs);
//   editor        the chapter editor with the limit chapter (50 exercises of 12 boxes, 36 choices
//                 each): a file chosen until its form, faults and preview are painted, and typing
//                 in it, a keystroke every BENCH_WEB_KEY_MS (default 600), the longest task on the
//                 page's main thread meanwhile and after each key (median of
//                 BENCH_WEB_EDITOR_RUNS, default 10).
//   on a phone    the first paints again at a phone's size (360 × 740, three device pixels a CSS
//                 px, touch), both pages at that size.
//   class         the class table: 10 MB of text pasted until its tables are shown, genuine result
//                 lines of a class amid chat text against the same size of hostile text (the
//                 marker thousands of times on one line; markers and checks alternating), with the
//                 longest task on the page's main thread meanwhile (median of BENCH_WEB_CLASS_RUNS,
//                 default 3).
// BENCH_WEB_ONLY=editor, =class or =paint measures that alone (=paint: the first paints).
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openSite, siteFolder } from '../tests/web/harness.mjs';
import { siteWeight, weightTable } from './site-weight.mjs';

// The pages' requests go straight to the server: the tests' interception of each one would be
// measured too.

const runs = Number(process.env.BENCH_WEB_RUNS ?? 20);
const rounds = Number(process.env.BENCH_WEB_ROUNDS ?? 30);
const trips = Number(process.env.BENCH_WEB_TRIPS ?? 1000);
// How long the chooser stays open before the file is chosen: no learner picks a file in a dialog
// quicker than this.
const chooseMs = Number(process.env.BENCH_WEB_CHOOSE_MS ?? 500);
// A school's line as one device of a class gets it when the whole class opens the drill at once:
// 100 Mbit/s shared by forty, 40 ms there and back.
const SCHOOL_LINE = { download: 2.5e6 / 8, upload: 2.5e6 / 8, latency: 40 };
const here = path.dirname(fileURLToPath(import.meta.url));
// The laptop's window, and a phone held upright: 360 × 740 CSS px, three device pixels a CSS px,
// by touch; both pages of a first paint at the same size.
const LAPTOP = { width: 1280, height: 900 };
const PHONE = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(2)} ms`;
const ratio = (a, b) => `${(a / b).toFixed(2)} ×`;

const example = path.join(here, '../courses/chapter2.drill.toml');
// Another build of the site, measured in the same run for comparison: BENCH_WEB_BEFORE=folder.
const before = process.env.BENCH_WEB_BEFORE;

// The built site and, beside it, the plain pages to measure against: one label in the designed
// font, an empty page for the plain switch, and a page that shows a chosen file's first line. The
// service worker is written again so that it keeps them too: warm, both sides come from its cache.
async function benchFolder() {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-bench-'));
    await cp(siteFolder(), folder, { recursive: true });
    const css = await readFile(path.join(folder, 'drill.css'), 'utf8');
    const font = css.match(/--designed-font:([^;]+);/)[1].replace(/\s+/g, ' ').trim();
    await writeFile(path.join(folder, 'bench-label.html'), `<!doctype html>
<html lang="ja"><head><meta charset="utf-8"><title>label</title></head>
<body><div style='font: bold 12pt ${font}'>be動詞ドリル</div></body></html>
`);
    await writeFile(path.join(folder, 'bench-blank.html'), '<!doctype html>\n<html lang="ja"><head><meta charset="utf-8"><title>blank</title></head><body></body></html>\n');
    await writeFile(path.join(folder, 'bench-file.js'), `const chooser = document.getElementById('chapter-file');
chooser.addEventListener('change', async () => {
    const line = (await chooser.files[0].text()).split('\\n')[0];
    document.getElementById('shown').textContent = line;
    document.title = 'read';
    chooser.value = '';
});
document.documentElement.dataset.ready = 'true';
`);
    await writeFile(path.join(folder, 'bench-file.html'), `<!doctype html>
<html lang="ja"><head><meta charset="utf-8"><title>file</title><script type="module" src="bench-file.js"></script></head>
<body><input type="file" id="chapter-file"><div id="shown" style='font: bold 12pt ${font}'></div></body></html>
`);
    const web = path.join(here, '../web');
    const written = spawnSync(process.env.CMAKE ?? 'cmake', [`-DSITE=${folder}`, `-DTEMPLATE=${web}/sw.js.in`, '-P', `${web}/service_worker.cmake`], { encoding: 'utf8' });
    if (written.status !== 0) throw new Error(written.stderr);
    // Copied after the worker is written, so that the site's worker keeps none of it.
    if (before) await cp(before, path.join(folder, 'before'), { recursive: true });
    return folder;
}

// A browser context whose service workers have kept the sites at these addresses, for pages
// opened warm.
async function warmContext(site, addresses) {
    const context = await site.browser.createBrowserContext();
    for (const address of addresses) {
        const page = await context.newPage();
        await page.goto(address);
        await page.waitForFunction((scope) => navigator.serviceWorker.controller?.scriptURL === `${scope}sw.js`, {}, address);
        await page.close();
    }
    return context;
}

// A fresh page: in a context of its own (cold), or in `context`.
const pageIn = (site, context) => (context ? context.newPage() : site.newPage({ intercept: false }));

// The first contentful paint of a fresh page, and when the frame that shows the start screen (the
// page ready) has been rendered; a page that is never ready (the bare label) has only the one.
async function firstPaints(site, address, context, line, viewport = LAPTOP) {
    const page = await pageIn(site, context);
    await page.setViewport(viewport);
    if (line) await page.emulateNetworkConditions(line);
    await page.evaluateOnNewDocument(() => {
        new MutationObserver((changes, observer) => {
            if (document.documentElement?.dataset.ready !== 'true') return;
            observer.disconnect();
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => { globalThis.startScreenPainted = performance.now(); };
                channel.port2.postMessage(0);
            });
        }).observe(document, { attributes: true, subtree: true });
    });
    await page.goto(address, { waitUntil: 'load' });
    const fcp = await page.evaluate(() => new Promise((done) => {
        new PerformanceObserver((list) => {
            const entry = list.getEntries().find((e) => e.name === 'first-contentful-paint');
            if (entry) done(entry.startTime);
        }).observe({ type: 'paint', buffered: true });
    }));
    const hasStartScreen = await page.evaluate(() => document.getElementById('desk') !== null);
    const start = hasStartScreen ? await (await page.waitForFunction(() => globalThis.startScreenPainted)).jsonValue() : fcp;
    await page.close();
    return { fcp, start };
}

// A course file chosen in a page that is ready, as a learner does (a click opens the chooser, the
// file is chosen at once), until the frame that shows its start screen (the title it gives the
// page) has been rendered: the time from the input's change event.
async function chooseFile(page, title, opener) {
    const done = page.evaluate((expected) => new Promise((resolve) => {
        document.getElementById('chapter-file').addEventListener('change', (event) => {
            const chosen = event.timeStamp;
            const frame = () => {
                if (document.title !== expected) return requestAnimationFrame(frame);
                const channel = new MessageChannel();
                channel.port1.onmessage = () => resolve(performance.now() - chosen);
                channel.port2.postMessage(0);
            };
            requestAnimationFrame(frame);
        }, { capture: true, once: true });
    }), title);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(opener)]);
    await new Promise((wait) => setTimeout(wait, chooseMs));
    await chooser.accept([example]);
    return done;
}

// The first file of a fresh page, and a second one in the same page.
async function fileTimes(site, address, title, context) {
    const page = await pageIn(site, context);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(address);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const opener = (await page.$('.chapter-open')) ? '.chapter-open' : '#chapter-file';
    const first = await chooseFile(page, title, opener);
    await page.evaluate(() => { document.title = ''; });
    const second = await chooseFile(page, title, opener);
    await page.close();
    return { first, second };
}

// In the page: `act()` at the start of a frame, the time until that frame's rendering is done.
const FRAME_TIMER = `globalThis.timeFrame = (act) => new Promise((done) => requestAnimationFrame(() => {
    const start = performance.now();
    act();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now() - start);
    channel.port2.postMessage(0);
}));`;

async function switches(site) {
    const page = await site.newPage({ intercept: false });
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(site.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await page.evaluate(FRAME_TIMER);
    const moves = await page.evaluate(async (count) => {
        const all = [];
        const press = (selector) => document.querySelector(selector).click();
        for (let round = 0; round < count; ++round) {
            // Start!! and 次へ through the twelve exercises to the closing screen.
            for (let move = 0; move <= 12; ++move) {
                const ms = await globalThis.timeFrame(() => press(move === 0 ? '#Form1 #Command1' : '#cmdNext'));
                all.push({ round, move, ms, elements: document.querySelector('.window').querySelectorAll('*').length });
            }
            press('#mnuClose');
            press('#restart');
        }
        return all;
    }, rounds);
    await page.close();

    const plain = await site.newPage({ intercept: false });
    await plain.goto(new URL('bench-blank.html', site.url).href);
    await plain.evaluate(FRAME_TIMER);
    const plainMs = await plain.evaluate(async (counts) => {
        const all = [];
        let shown = null;
        for (const count of counts) {
            all.push(await globalThis.timeFrame(() => {
                shown?.remove();
                shown = document.createElement('div');
                for (let i = 0; i < count; ++i) {
                    const element = document.createElement('div');
                    element.textContent = `${i}`;
                    element.style.cssText = `position:absolute;left:${(i * 37) % 600}px;top:${(i * 23) % 400}px`;
                    shown.append(element);
                }
                document.body.append(shown);
            }));
        }
        return all;
    }, moves.map((m) => m.elements));
    await plain.close();
    return { moves, plainMs };
}

async function longUse(site) {
    const page = await site.newPage({ intercept: false });
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(site.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const session = await page.createCDPSession();
    // One round trip: every exercise, the closing and version screens, both closed, start again.
    // Twenty-five a call: a call that runs long is taken for a browser that hangs.
    const roundTrips = async (count) => {
        for (let done = 0; done < count; done += 25) {
            await page.evaluate((n) => {
                const press = (selector) => document.querySelector(selector).click();
                for (let trip = 0; trip < n; ++trip) {
                    press('#Form1 #Command1');
                    for (let move = 0; move < 12; ++move) press('#cmdNext');
                    press('#mnuAbout');
                    press('#mnuClose');
                    press('#Form15 .close-box');
                    press('#restart');
                }
            }, Math.min(25, count - done));
        }
    };
    const heap = async () => {
        await session.send('HeapProfiler.collectGarbage');
        const usage = await session.send('Runtime.getHeapUsage');
        return { js: usage.usedSize, wasm: usage.backingStorageSize ?? 0 };
    };
    await roundTrips(100);
    const at100 = await heap();
    await roundTrips(trips - 100);
    const atEnd = await heap();
    await page.close();
    return { at100, atEnd };
}

// The largest chapter a course file may have: fifty exercises of twelve boxes in two rows, each
// box with 36 short choices (about 320 KB).
function limitChapter() {
    const roles = ['S', 'V', 'C', 'M', 'P', 'CJ'];
    const lines = ['title = "限度いっぱいの章"', 'chart = ["I am / You are / He is / She is / We are / They are"]', ''];
    for (let e = 0; e < 50; ++e) {
        lines.push('[[exercise]]', `prompt = "${e + 1}．限度いっぱいの練習問題です。"`, '');
        for (let b = 0; b < 12; ++b) {
            const letter = (n) => String.fromCharCode(97 + n);
            const choices = Array.from({ length: 36 }, (_, c) => `wd${letter(c % 26)}${letter(b)}x${c}`);
            lines.push('[[exercise.box]]', `role = "${roles[b % roles.length]}"`, `answer = "${choices[(e + b) % 36]}"`,
                `choices = [${choices.map((c) => `"${c}"`).join(', ')}]`, `hint = "${e + 1} 問目のボックス ${b + 1} のヒントです。語句を一つ選びます。"`);
            if (b >= 6) lines.push('row = 2');
            lines.push('');
        }
    }
    return lines.join('\n');
}

const editorRuns = Number(process.env.BENCH_WEB_EDITOR_RUNS ?? 10);
const keyMs = Number(process.env.BENCH_WEB_KEY_MS ?? 600);
const KEYS_TYPED = 8;

// The editor of the site at `address` in a fresh page: the limit chapter chosen (from the input's
// change event until the frame that shows its form's first exercise, its checked file and its
// preview has been rendered, and until the frame with the whole form), then KEYS_TYPED keystrokes
// in a hint halfway down, a key every keyMs, until the last check has been shown; every task of
// the main thread over 50 ms meanwhile (Chromium's long tasks; in Firefox, DRILL_BROWSER=firefox,
// the stretches over 50 ms without a timer), and after each key the longest stretch without a
// timer, in either engine.
async function editorTimes(site, address, file) {
    const page = await site.newPage({ intercept: false });
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(() => {
        globalThis.longTasks = [];
        // Each stretch over 10 ms in which the main thread ran no timer: a task, or a rendering,
        // that a key pressed then would have waited for, timed alike in every engine (a timer
        // every 4 ms or so costs next to nothing). Firefox has no long-task timing: there, the
        // stretches over 50 ms stand for its long tasks.
        globalThis.stalls = [];
        let last = performance.now();
        const tick = () => {
            const now = performance.now();
            if (now - last > 10) globalThis.stalls.push({ start: last, ms: now - last });
            last = now;
            setTimeout(tick, 0);
        };
        setTimeout(tick, 0);
        if (!PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
            globalThis.longTasks = { filter: (keep) => globalThis.stalls.filter((t) => t.ms > 50 && keep(t)) };
            return;
        }
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) globalThis.longTasks.push({ start: entry.startTime, ms: entry.duration });
        }).observe({ type: 'longtask', buffered: true });
    });
    await page.goto(new URL('editor/', address).href);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const opened = page.evaluate(() => new Promise((resolve) => {
        document.getElementById('open-file').addEventListener('change', (event) => {
            const chosen = event.timeStamp;
            // The form's first exercise, its checked text and its preview; then the whole form.
            const shown = () => document.getElementById('status').textContent.includes('を開きました')
                && document.getElementById('f-e0-b11-hint') && document.getElementById('file-text').textContent.includes('限度いっぱいの章')
                && document.getElementById('preview-desk').dataset.exercise && document.getElementById('preview-note').textContent === '';
            const whole = () => document.getElementById('f-e49-b11-hint');
            const times = {};
            const asked = new Set();
            // Its time once the frame in which it first holds has been rendered.
            const rendered = (name) => {
                asked.add(name);
                const channel = new MessageChannel();
                channel.port1.onmessage = () => {
                    times[name] = performance.now() - chosen;
                    if ('open' in times && 'whole' in times) resolve({ ms: times.open, whole: times.whole, from: chosen });
                };
                channel.port2.postMessage(0);
            };
            const frame = () => {
                if (!asked.has('open') && shown()) rendered('open');
                if (!asked.has('whole') && whole()) rendered('whole');
                if (asked.size < 2) requestAnimationFrame(frame);
            };
            requestAnimationFrame(frame);
        }, { capture: true, once: true });
    }));
    await (await page.$('#open-file')).uploadFile(file);
    const open = await opened;
    const openTasks = await page.evaluate((from) => globalThis.longTasks.filter((t) => t.start >= from).map((t) => t.ms), open.from);
    const field = '#f-e24-b5-hint';
    await page.focus(field);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
    const typingFrom = await page.evaluate(() => performance.now());
    const keyTimes = [];
    for (let key = 0; key < KEYS_TYPED; ++key) {
        keyTimes.push(await page.evaluate(() => performance.now()));
        await page.keyboard.type('abcdefghij'[key % 10]);
        await new Promise((wait) => setTimeout(wait, keyMs));
    }
    // The last check shown: the file's text has every key typed.
    await page.waitForFunction((typed) => document.getElementById('file-text').textContent.includes(typed), {}, `語句を一つ選びます。${'abcdefghij'.slice(0, KEYS_TYPED)}`);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 1000)));
    const typingTasks = await page.evaluate((from) => globalThis.longTasks.filter((t) => t.start >= from).map((t) => t.ms), typingFrom);
    // The longest stretch without a timer after each key, until the next.
    const stalls = await page.evaluate((from) => globalThis.stalls.filter((t) => t.start >= from), typingFrom);
    const perKey = keyTimes.map((at, key) => Math.max(0, ...stalls.filter((t) => t.start >= at && t.start < (keyTimes[key + 1] ?? Infinity)).map((t) => t.ms)));
    await page.close();
    return { open: open.ms, whole: open.whole, openTasks, typingTasks, perKey };
}

async function editorFigures(site, drills) {
    const file = path.join(await mkdtemp(path.join(tmpdir(), 'drill-limit-')), 'limit.drill.toml');
    await writeFile(file, limitChapter());
    const all = drills.map((d) => ({ ...d, open: [], whole: [], openLongest: [], longest: [], long: [], perKey: [] }));
    for (let run = 0; run < editorRuns; ++run) {
        for (const into of all) {
            const { open, whole, openTasks, typingTasks, perKey } = await editorTimes(site, into.url, file);
            into.perKey.push(perKey);
            into.open.push(open);
            into.whole.push(whole);
            into.openLongest.push(Math.max(0, ...openTasks));
            into.longest.push(Math.max(0, ...typingTasks));
            into.long.push(typingTasks.length);
        }
    }
    await rm(path.dirname(file), { recursive: true, force: true });
    const rows = all.flatMap((d) => {
        const of = d.name === 'drill' ? '' : ` — ${before}`;
        return [
            `| editor, limit chapter: chosen to its form's first exercise, faults and preview painted (median of ${editorRuns})${of} | ${ms(median(d.open))} | | | < 1000 ms |`,
            `| editor, limit chapter: chosen to the whole form rendered (median of ${editorRuns})${of} | ${ms(median(d.whole))} | | | |`,
            `| editor, limit chapter: longest task while it opens (median of ${editorRuns})${of} | ${ms(median(d.openLongest))} | | | |`,
            `| editor, limit chapter: longest task while typing, ${KEYS_TYPED} keys ${keyMs} ms apart (median of ${editorRuns}; worst ${ms(Math.max(...d.longest))})${of} | ${ms(median(d.longest))} | | | ≤ 50 ms |`,
            `| editor, limit chapter: tasks over 50 ms while typing (median of ${editorRuns})${of} | ${median(d.long)} | | | 0 |`,
            `| editor, limit chapter: longest stretch without a timer after each key, ms, run by run (0: none over 10 ms)${of} | ${d.perKey.map((keys) => keys.map((t) => t.toFixed(0)).join(' ')).join(' / ')} | | | ≤ 50 ms |`,
            `| editor, limit chapter: longest stretch without a timer after a key (median of ${editorRuns} × ${KEYS_TYPED} keys; worst ${ms(Math.max(...d.perKey.flat()))})${of} | ${ms(median(d.perKey.flat()))} | | | ≤ 50 ms |`,
        ];
    });
    return rows;
}

const classRuns = Number(process.env.BENCH_WEB_CLASS_RUNS ?? 3);
const CLASS_BYTES = 10 * 1024 * 1024;

// Texts of CLASS_BYTES bytes of UTF-8 for the class table: what a class hands in, and what no
// class does.
function classTexts() {
    const sha256 = (text) => createHash('sha256').update(text, 'utf8').digest('hex');
    const fill = (unit) => unit.repeat(Math.floor(CLASS_BYTES / Buffer.byteLength(unit)));
    let genuine = '';
    for (let i = 0; Buffer.byteLength(genuine) < CLASS_BYTES; ++i) {
        const minute = String(i % 60).padStart(2, '0');
        const marks = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12].map((n) => `${n} S${i % n ? '○' : '×'}V○C${(i + n) % 3 ? '○' : '×'}P○`);
        const right = marks.join('').split('○').length - 1;
        const body = ['be動詞ドリル結果 1', `生徒 ${i % 40}`, '１．ｂｅ動詞を使った文', '9222846e72e4',
            `2026-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')} ${String(i % 24).padStart(2, '0')}:${minute}`,
            `${right}/48`, ...marks].join(' | ');
        genuine += `[19:${minute}] 生徒 ${i % 40}: 先生、結果です。\n${body} | 確認 ${sha256(body).slice(0, 8)}\n`;
    }
    return [
        { name: 'genuine: result lines of a class of 40 amid chat', text: genuine },
        { name: 'hostile: the marker over and over on one line', text: `${fill('be動詞ドリル結果 1 | ')} | 確認 00000000` },
        { name: 'hostile: markers and checks alternating on one line', text: fill('be動詞ドリル結果 1 | 1 S○ | 確認 0') },
    ];
}

// A text pasted into the class page and read: until its tables are shown, and the longest task meanwhile.
async function classTime(site, text) {
    const page = await site.newPage();
    await page.goto(new URL('class/', site.url).href);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const taken = await page.evaluate(async (pastedText) => {
        const tasks = [];
        const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((entry) => entry.duration)));
        observer.observe({ type: 'longtask' });
        document.getElementById('pasted').value = pastedText;
        const start = performance.now();
        const shown = new Promise((resolve) => new MutationObserver((_, watcher) => { watcher.disconnect(); resolve(); })
            .observe(document.documentElement, { attributes: true, attributeFilter: ['data-shown'] }));
        document.getElementById('read').click();
        await shown;
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
        const ms = performance.now() - start;
        observer.disconnect();
        return { ms, longest: Math.max(0, ...tasks) };
    }, text);
    await page.close();
    return taken;
}

async function classFigures(site) {
    const texts = classTexts().map((t) => ({ ...t, ms: [], longest: [] }));
    for (let run = 0; run < classRuns; ++run)
        for (const t of texts) {
            const { ms: taken, longest } = await classTime(site, t.text);
            t.ms.push(taken);
            t.longest.push(longest);
        }
    const [genuine] = texts;
    return texts.map((t) => `| class table, 10 MB pasted until its tables are shown, ${t.name} (median of ${classRuns}; longest task ${ms(median(t.longest))}) | ${ms(median(t.ms))} | ${t === genuine ? '' : `${ms(median(genuine.ms))} genuine`} | ${t === genuine ? '' : ratio(median(t.ms), median(genuine.ms))} | < 10000 ms |`);
}

const folder = await benchFolder();
const site = await openSite({ folder });
try {
    if (process.env.BENCH_WEB_ONLY === 'class') {
        console.log(['| figure | drill | plain baseline | ratio | goal |', '|---|---|---|---|---|', ...await classFigures(site)].join('\n'));
    } else if (process.env.BENCH_WEB_ONLY === 'editor') {
        const sites = [{ name: 'drill', url: site.url }, ...(before ? [{ name: 'before', url: new URL('before/', site.url).href }] : [])];
        console.log(['| figure | drill | plain baseline | ratio | goal |', '|---|---|---|---|---|', ...await editorFigures(site, sites)].join('\n'));
    } else {
        const label = new URL('bench-label.html', site.url).href;
        const filePage = new URL('bench-file.html', site.url).href;
        const chapterTitle = (await readFile(example, 'utf8')).match(/^title = "(.*)"/m)[1];
        const figures = () => ({ paint: [], warmPaint: [], start: [], warmStart: [], slowPaint: [], slowStart: [], phonePaint: [], warmPhonePaint: [], phoneStart: [], warmPhoneStart: [], file: [], warmFile: [], again: [] });
        const paintsOnly = process.env.BENCH_WEB_ONLY === 'paint';
        const plain = figures();
        const drills = [{ name: 'drill', url: site.url, ...figures() }];
        if (before) drills.push({ name: 'before', url: new URL('before/', site.url).href, ...figures() });
        const warm = await warmContext(site, drills.map((d) => d.url));
        // The pages in turn, so that the machine's load weighs on each alike.
        for (let run = 0; run < runs; ++run) {
            for (const [into, address, title] of [[plain, null, 'read'], ...drills.map((d) => [d, d.url, chapterTitle])]) {
                const cold = await firstPaints(site, address ?? label);
                const warmed = await firstPaints(site, address ?? label, warm);
                into.paint.push(cold.fcp);
                into.start.push(cold.start);
                into.warmPaint.push(warmed.fcp);
                into.warmStart.push(warmed.start);
                const phone = await firstPaints(site, address ?? label, null, null, PHONE);
                const warmPhone = await firstPaints(site, address ?? label, warm, null, PHONE);
                into.phonePaint.push(phone.fcp);
                into.phoneStart.push(phone.start);
                into.warmPhonePaint.push(warmPhone.fcp);
                into.warmPhoneStart.push(warmPhone.start);
                if (paintsOnly) continue;
                const slow = await firstPaints(site, address ?? label, null, SCHOOL_LINE);
                into.slowPaint.push(slow.fcp);
                into.slowStart.push(slow.start);
                const files = await fileTimes(site, address ?? filePage, title);
                into.file.push(files.first);
                into.again.push(files.second);
                into.warmFile.push((await fileTimes(site, address ?? filePage, title, warm)).first);
            }
        }
        await warm.close();
        const compared = (figure, drill, plain, baseline, goal) =>
            `| ${figure} | ${ms(median(drill))} | ${ms(median(plain))} ${baseline} | ${ratio(median(drill), median(plain))} | ${goal} |`;
        const paintRows = (d, of) => [
            compared(`first contentful paint, cold: a fresh context, no cache (median of ${runs})${of}`, d.paint, plain.paint, '(one label)', '≤ 1.3 ×'),
            compared(`first contentful paint, warm: from the service worker's cache (median of ${runs})${of}`, d.warmPaint, plain.warmPaint, '(one label)', '≤ 1.3 ×'),
            compared(`start screen painted, cold (median of ${runs})${of}`, d.start, plain.paint, '(one label)', ''),
            compared(`start screen painted, warm (median of ${runs})${of}`, d.warmStart, plain.warmPaint, '(one label)', ''),
            compared(`first contentful paint on a phone (360 × 740, 3 device px a px, touch), cold (median of ${runs})${of}`, d.phonePaint, plain.phonePaint, '(one label, same size)', 'as the laptop\'s'),
            compared(`first contentful paint on a phone, warm (median of ${runs})${of}`, d.warmPhonePaint, plain.warmPhonePaint, '(one label, same size)', 'as the laptop\'s'),
            compared(`start screen painted on a phone, cold (median of ${runs})${of}`, d.phoneStart, plain.phonePaint, '(one label, same size)', ''),
            compared(`start screen painted on a phone, warm (median of ${runs})${of}`, d.warmPhoneStart, plain.warmPhonePaint, '(one label, same size)', ''),
        ];
        if (paintsOnly) {
            const of = (d) => (d.name === 'drill' ? '' : ` — ${before}`);
            console.log(['| figure | drill | plain baseline | ratio | goal |', '|---|---|---|---|---|', ...drills.flatMap((d) => paintRows(d, of(d)))].join('\n'));
            process.exit(0);
        }
        const editorRows = await editorFigures(site, drills);
        const classRows = await classFigures(site);
        const { moves, plainMs } = await switches(site);
        const { at100, atEnd } = await longUse(site);
        const weight = await siteWeight(siteFolder());

        const switchMs = moves.map((m) => m.ms);
        const later = moves.filter((m) => m.round > 0).map((m) => m.ms);
        const worst = moves.reduce((a, b) => (b.ms > a.ms ? b : a));
        const growth = (key) => atEnd[key] - at100[key];
        const kib = (bytes) => `${Math.round(bytes / 1024) || 0} KiB`;
        const rows = [
            ...drills.flatMap((d) => {
                const of = d.name === 'drill' ? '' : ` — ${before}`;
                const fileGoal = d.name === 'drill' && before ? 'no later than before' : '';
                return [
                    ...paintRows(d, of),
                    compared(`first contentful paint, cold, on a school line (2.5 Mbit/s, 40 ms; median of ${runs})${of}`, d.slowPaint, plain.slowPaint, '(one label)', ''),
                    compared(`start screen painted, cold, on a school line (median of ${runs})${of}`, d.slowStart, plain.slowPaint, '(one label)', ''),
                    compared(`file, cold: a chosen file to its start screen painted, the first of a fresh page (median of ${runs})${of}`, d.file, plain.file, '(first line shown)', fileGoal),
                    compared(`file, warm: the same in a page from the service worker's cache (median of ${runs})${of}`, d.warmFile, plain.warmFile, '(first line shown)', fileGoal),
                    compared(`file, again: a second file in the same page (median of ${runs})${of}`, d.again, plain.again, '(first line shown)', ''),
                ];
            }),
            `| switch: median over all 13 moves × ${rounds} rounds | ${ms(median(switchMs))} | ${ms(median(plainMs))} plain | ${ratio(median(switchMs), median(plainMs))} | ≤ 2 × |`,
            `| switch: worst, first round (move ${worst.round === 0 ? worst.move : '–'}) | ${ms(Math.max(...moves.filter((m) => m.round === 0).map((m) => m.ms)))} | ${ms(Math.max(...plainMs))} plain, worst | | < 16.7 ms |`,
            `| switch: worst, later rounds | ${ms(Math.max(...later))} | | | < 16.7 ms |`,
            `| long use: JavaScript heap after round trip ${trips} minus after 100 | ${kib(growth('js'))} (of ${kib(atEnd.js)}) | | | < 1024 KiB with the next row |`,
            `| long use: WebAssembly memory and other buffers, after ${trips} minus after 100 | ${kib(growth('wasm'))} (of ${kib(atEnd.wasm)}) | | | |`,
            ...editorRows,
            ...classRows,
        ];
        console.log(['| figure | drill | plain baseline | ratio | goal |', '|---|---|---|---|---|', ...rows].join('\n'));
        console.log();
        console.log(weightTable(weight));
    }
} finally {
    await site.close();
    await rm(folder, { recursive: true, force: true });
}
