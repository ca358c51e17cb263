// What the browser tests do with the drill's page: open it, press its controls as a learner
// does, read what it shows, and ask a module of their own what the engine says should be there.

export async function openDrill(site, page) {
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(site.url);
    await page.waitForFunction(() => document.documentElement.dataset.ready);
}

// The screens whose windows are open, by form name, frontmost last.
export function openWindows(page) {
    return page.$$eval('.window', (windows) =>
        windows.sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex)).map((w) => w.id));
}

// A real mouse click in the middle of a control.
export async function press(page, selector) {
    await page.click(selector);
}

export async function choose(page, listSelector, position) {
    await page.$eval(listSelector, (list, at) => {
        list.selectedIndex = at;
        list.dispatchEvent(new Event('change', { bubbles: true }));
    }, position);
}

// The message dialog as it shows, or null when it is closed.
export function shownMessage(page) {
    return page.evaluate(() => {
        const dialog = document.getElementById('message');
        if (!dialog.open) return null;
        return {
            title: document.getElementById('message-title').textContent,
            text: document.getElementById('message-text').textContent,
            icon: Number(dialog.dataset.icon),
            iconFile: document.getElementById('message-icon').getAttribute('src'),
            focused: document.activeElement?.id,
        };
    });
}

export async function answerMessage(page) {
    await page.click('#message-ok');
    await page.waitForFunction(() => !document.getElementById('message').open);
}

// Runs `body(drill, ...args)` in the page with a module of the test's own, apart from the page's:
// what the engine says, computed without the page. `drill.chapter` is the chapter the test plays:
// the built-in one unless useChapter has read another.
// The page's policy forbids eval: the body goes in as the source of the evaluated script itself.
export function askEngine(page, body, ...args) {
    return page.evaluate(`(async () => {
        globalThis.testEngine ??= await (await import('./shared/drill.js')).default();
        globalThis.testEngine.chapter ??= globalThis.testEngine.builtInChapter();
        return (${body})(globalThis.testEngine, ...${JSON.stringify(args)});
    })()`);
}

// Reads a course file with the test's own reader module, as the page reads it: {text}, the
// chapter's words, or {errors}. It asks for the reader's files, as the page does when a file is
// opened.
export function checkChapter(page, text, fileName = 'test.drill.toml') {
    return askEngine(page, async (drill, source, name) => {
        drill.reader ??= await (await import('./shared/drill_reader.js')).default();
        return drill.reader.checkChapter(new TextEncoder().encode(source), name);
    }, text, fileName);
}

// Reads a course file with the test's own modules and the page's measure, as the page reads it,
// and plays that chapter in askEngine from now on.
export async function useChapter(page, text) {
    const { errors } = await checkChapter(page, text);
    if (errors) throw new Error(errors);
    await askEngine(page, async (drill, source) => {
        const { measureText } = await import('./shared/toolkit.js');
        const checked = drill.reader.checkChapter(new TextEncoder().encode(source), '');
        drill.chapter = drill.layOutChapter(checked.text, measureText, checked.id);
    }, text);
}

// A right and a wrong position in a box's list, and the three dialogs of a check, as the engine
// judges them.
export function verdictsOf(page, number, boxIndex) {
    return askEngine(
        page,
        (drill, n, index) => {
            const box = drill.chapter.exercise(n).rows.flatMap((row) => row.boxes)[index];
            const state = new drill.ExerciseState(drill.chapter, n);
            const nothing = state.check(index);
            let right = -1;
            let wrong = -1;
            for (let at = 0; at < box.candidates.length; ++at) {
                state.choose(index, at);
                const { verdict } = state.check(index);
                if (verdict === 'Correct' && right < 0) right = at;
                if (verdict === 'Wrong' && wrong < 0) wrong = at;
            }
            state.choose(index, wrong);
            const wrongCheck = state.check(index);
            state.choose(index, right);
            const rightCheck = state.check(index);
            state.delete();
            return { right, wrong, nothing, wrongCheck, rightCheck };
        },
        number,
        boxIndex,
    );
}

// Where a control sits in its window's client area, and how it is drawn.
export function drawn(page, selector) {
    return page.$eval(selector, (element) => {
        const client = element.closest('.client').getBoundingClientRect();
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
            x: box.left - client.left,
            y: box.top - client.top,
            width: box.width,
            height: box.height,
            background: style.backgroundColor,
            color: style.color,
            fontWeight: style.fontWeight,
            fontSize: style.fontSize,
            fontStyle: style.fontStyle,
            fontFamily: style.fontFamily,
            text: element.tagName === 'SELECT' ? '' : element.textContent,
        };
    });
}

// Designed units, converted here apart from the page so that a fault in its mapping shows.
export const px = (twips) => twips / 15;
export function rgb(colorRef) {
    return `rgb(${colorRef & 0xff}, ${(colorRef >> 8) & 0xff}, ${(colorRef >> 16) & 0xff})`;
}

export function near(actual, expected, what) {
    if (Math.abs(actual - expected) > 1) throw new Error(`${what}: ${actual} px, designed ${expected} px`);
}

// Presses "Start!!" and "次へ" until exercise n is open: the page's own clicks, in one go; the
// tests of the flow press them as a learner does.
export async function goToExercise(page, number) {
    await page.evaluate((n) => {
        document.getElementById('Command1').click();
        for (let i = 1; i < n; ++i) document.getElementById('cmdNext').click();
    }, number);
    await page.waitForFunction((form) => document.getElementById(form), {}, `Form${number + 1}`);
}

// Runs in a page with an engine module and a chapter of its own: for each exercise of `numbers`,
// each box's list and buttons and a right and a wrong position in its list, as the engine judges.
export function plannedAnswers(drill, chapter, numbers) {
    return Object.fromEntries(numbers.map((n) => {
        const boxes = chapter.exercise(n).rows.flatMap((row) => row.boxes);
        return [n, boxes.map((box) => {
            const state = new drill.ExerciseState(chapter, n);
            let right = -1;
            let wrong = -1;
            box.candidates.forEach((_, at) => {
                state.choose(box.index, at);
                const { verdict } = state.check(box.index);
                if (verdict === 'Correct' && right < 0) right = at;
                if (verdict === 'Wrong' && wrong < 0) wrong = at;
            });
            state.delete();
            return { list: box.listName, button: box.buttonName, hint: box.hintName, role: box.role, right, wrong, rightText: box.candidates[right], wrongText: box.candidates[wrong] };
        })];
    }));
}

// Runs in a page, on the drill in `doc` (the page's own document, or a frame's): plays the
// exercises of `numbers` now on the screen one after the other, every box checked with its right
// entry (`answersOf`, from plannedAnswers), the mistakes of `mistakesOf` planted on the way
// ({exercise: {box, kind}}, kind 'wrong', 'nothing', 'hint' or 'answer'); 次へ from each. Every
// message is answered at once.
export async function playPlanted(doc, numbers, answersOf, mistakesOf) {
    const ok = async () => {
        doc.getElementById('message-ok').click();
        if (doc.getElementById('message').open)
            await new Promise((done) => doc.getElementById('message').addEventListener('close', done, { once: true }));
    };
    const choose = (box, at) => {
        const select = doc.querySelector(`.window #${box.list}`);
        select.selectedIndex = at;
        select.dispatchEvent(new Event('change', { bubbles: true }));
    };
    const check = async (box) => {
        doc.querySelector(`.window #${box.button}`).click();
        await ok();
    };
    for (const n of numbers) {
        const mistake = mistakesOf[n];
        if (mistake?.kind === 'answer') doc.querySelector('.window #cmdGo').click();
        for (const [index, box] of answersOf[n].entries()) {
            if (mistake?.box === index && mistake.kind === 'wrong') {
                choose(box, box.wrong);
                await check(box);
            }
            if (mistake?.box === index && mistake.kind === 'nothing') await check(box);
            if (mistake?.box === index && mistake.kind === 'hint') doc.querySelector(`.window #${box.hint}`).click();
            choose(box, box.right);
            await check(box);
        }
        doc.querySelector('.window #cmdNext').click();
    }
}
