// Takes the web edition's pictures that README.md shows, from the built site in headless
// Chromium, into the folder given (docs/screenshots/ by tools/screenshots --web).
//
//   node tests/web/screenshots.mjs docs/screenshots
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openSite } from './harness.mjs';
import { askEngine, choose, goToExercise, plannedAnswers, playPlanted, press } from './drill_page.mjs';

const folder = process.argv[2] ?? '.';
// Only the pictures whose file names start with this, when given (`web-phone` the phone's).
const only = process.argv[3] ?? '';
const shortChapter = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../links/one.drill.toml'), 'utf8');
const site = await openSite();
try {
    const shots = [
        ['web-start.png', async () => {}],
        ['web-exercise-hint.png', async (page) => {
            await goToExercise(page, 1);
            await choose(page, '#cboS', 8);
            await press(page, '#cmdHV');
        }],
        ['web-exercise-answer.png', async (page) => {
            await goToExercise(page, 3);
            await press(page, '#cmdGo');
        }],
        ['web-message.png', async (page) => {
            await goToExercise(page, 1);
            await press(page, '#cmdS');
        }],
        ['web-closing-version.png', async (page) => {
            await goToExercise(page, 12);
            await press(page, '#cmdNext');
            await press(page, '#mnuAbout');
        }],
        // The sharing panel as a school's copy of the editor shows it, and a damaged link.
        ['web-share.png', async (page) => {
            await page.evaluate(async (text) => {
                const { showShare } = await import('./editor/share.js');
                const panel = document.createElement('section');
                document.body.replaceChildren(panel);
                await showShare(panel, text, { address: 'https://school.example/drill/' });
            }, shortChapter);
        }],
        ['web-link-damaged.png', async (page) => {
            await page.goto(`${site.url}#c1.eJyNkU1LAkEYx`);
            await page.waitForFunction(() => document.getElementById('message').open);
        }],
    ];
    // The drill on a phone held upright, by touch: the same screens laid out for its width.
    const phone = { width: 360, height: 740, hasTouch: true };
    const phoneShots = [
        ['web-phone-start.png', async () => {}],
        ['web-phone-exercise-hint.png', async (page) => {
            await goToExercise(page, 1);
            await choose(page, '#cboS', 8);
            await press(page, '#cmdHV');
        }],
        ['web-phone-exercise-answer.png', async (page) => {
            await goToExercise(page, 3);
            await press(page, '#cmdGo');
            await page.$eval('#cmdGo', (button) => button.scrollIntoView({ block: 'end' }));
        }],
        ['web-phone-message.png', async (page) => {
            await goToExercise(page, 1);
            await press(page, '#cmdS');
        }],
        ['web-phone-closing-version.png', async (page) => {
            await goToExercise(page, 12);
            await press(page, '#cmdNext');
            await press(page, '#mnuAbout');
        }],
        // A play with one mistake, in exercise 2.
        ['web-phone-end.png', async (page) => {
            const numbers = Array.from({ length: 12 }, (_, i) => i + 1);
            const answers = await askEngine(page, `(drill, list) => (${plannedAnswers})(drill, drill.chapter, list)`, numbers);
            await press(page, '#Command1');
            await page.evaluate(`(${playPlanted})(document, ${JSON.stringify(numbers)}, ${JSON.stringify(answers)}, ${JSON.stringify({ 2: { box: 1, kind: 'wrong' } })})`);
            await press(page, '#mnuClose');
            await page.waitForFunction(() => !document.getElementById('end-panel').hidden);
            await page.evaluate(() => document.activeElement.blur());
        }],
    ];
    for (const [file, steps, viewport] of [...shots.map(([f, s]) => [f, s, { width: 760, height: 560 }]),
        ...phoneShots.map(([f, s]) => [f, s, phone])]) {
        if (!file.startsWith(only)) continue;
        const page = await site.newPage();
        await page.setViewport(viewport);
        await page.goto(site.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        await steps(page);
        await page.screenshot({ path: path.join(folder, file) });
        await page.close();
        console.log(`Wrote ${path.join(folder, file)}`);
    }
    if (only) process.exit(0);
    // The chapter editor with the example open, a fault at its field and exercise 2 in the
    // preview, wide (the preview beside the form) and narrow (the preview docked at the bottom).
    const example = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../courses/chapter2.drill.toml');
    for (const [file, width, height] of [['web-editor-wide.png', 1280, 860], ['web-editor-narrow.png', 768, 1024]]) {
        const page = await site.newPage();
        await page.setViewport({ width, height });
        await page.goto(`${site.url}editor/`);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await (await page.$('#open-file')).uploadFile(example);
        await page.waitForFunction(() => document.getElementById('f-e1-prompt'));
        await page.focus('#f-e1-b1-answer');
        await page.keyboard.type('s');
        // Its fault shows once she leaves the field.
        await page.keyboard.press('Tab');
        await page.waitForFunction(() => document.querySelector('[aria-invalid="true"]'));
        await page.focus('#f-e1-b1-answer');
        await page.$eval('#f-e1-b1-answer', (field) => field.scrollIntoView({ block: 'center' }));
        // No time of day and no blinking caret in the picture.
        await page.evaluate(() => {
            document.getElementById('draft-state').replaceChildren();
            document.activeElement.style.caretColor = 'transparent';
        });
        await page.screenshot({ path: path.join(folder, file) });
        await page.close();
        console.log(`Wrote ${path.join(folder, file)}`);
    }
    // The example open with a chart line being typed: the start screen in the preview, docked
    // below the form on a tablet held upright.
    {
        const page = await site.newPage();
        await page.setViewport({ width: 768, height: 1024 });
        await page.goto(`${site.url}editor/`);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await (await page.$('#open-file')).uploadFile(example);
        await page.waitForFunction(() => document.getElementById('f-e1-prompt'));
        await page.focus('#f-chart');
        await page.$eval('#f-chart', (field) => field.setSelectionRange(field.value.length, field.value.length));
        await page.keyboard.type('\nbe動詞： I am / You are / He is');
        await page.waitForFunction(() => document.querySelector('#preview-desk #Form1 #Label6'));
        await page.evaluate(() => {
            document.getElementById('draft-state').replaceChildren();
            document.getElementById('status').replaceChildren();
            document.activeElement.style.caretColor = 'transparent';
            scrollTo(0, 0);
        });
        const file = path.join(folder, 'web-editor-start.png');
        await page.screenshot({ path: file });
        await page.close();
        console.log(`Wrote ${file}`);
    }
    // An exercise made from its prompt and sentence line, its boxes and the preview.
    {
        const page = await site.newPage();
        await page.setViewport({ width: 1280, height: 860 });
        await page.goto(`${site.url}editor/`);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await page.focus('#f-title');
        await page.keyboard.type('１．be動詞の文');
        await page.focus('#f-e0-prompt');
        await page.keyboard.type('７．彼は家にいますか。　～いいえ。学校にいます。');
        await page.focus('#f-e0-sentence');
        await page.keyboard.type('Is / he / home / ? // No / . / He / is / at school / .');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelectorAll('#f-e0 fieldset.box').length === 10);
        await page.waitForFunction(() => document.querySelector('#preview-desk .window'));
        await page.$eval('#f-e0', (block) => block.scrollIntoView({ block: 'start' }));
        await page.evaluate(() => {
            document.getElementById('draft-state').replaceChildren();
            document.activeElement.style.caretColor = 'transparent';
        });
        const file = path.join(folder, 'web-editor-sentence.png');
        await page.screenshot({ path: file });
        await page.close();
        console.log(`Wrote ${file}`);
    }
} finally {
    await site.close();
}
