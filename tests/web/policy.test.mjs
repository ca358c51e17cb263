// The page's Content-Security-Policy is in force: the drill itself runs within it, and whatever
// would come from another origin, or be written into the page inline, is refused by the browser
// before any request is made.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';
import { answerMessage, goToExercise, openDrill, press } from './drill_page.mjs';

let site;
before(async () => { site = await openSite(); });
after(async () => { await site?.close(); });

// Port 9 would not do: Firefox refuses it as unsafe before the policy is asked.
const elsewhere = 'http://127.0.0.2:8';

// Each attempt, run in the page, and the directive that refuses it.
const attempts = [
    { what: 'a script from another origin', directive: 'script-src-elem', run: (at) => {
        const script = document.createElement('script');
        script.src = `${at}/tracker.js`;
        document.head.append(script);
    } },
    { what: 'an image from another origin', directive: 'img-src', run: (at) => {
        const image = new Image();
        image.src = `${at}/pixel.png`;
        document.body.append(image);
    } },
    { what: 'a style sheet from another origin', directive: 'style-src-elem', run: (at) => {
        const link = document.createElement('link');
        link.rel = 'stylesheet';
        link.href = `${at}/font.css`;
        document.head.append(link);
    } },
    { what: 'a request to another origin', directive: 'connect-src', run: (at) => { fetch(`${at}/count`).catch(() => {}); } },
    { what: 'an inline script', directive: 'script-src-elem', run: () => {
        const script = document.createElement('script');
        script.textContent = 'globalThis.inlineRan = true;';
        document.head.append(script);
    } },
    { what: 'an inline event handler', directive: 'script-src-attr', run: () => {
        const button = document.createElement('button');
        button.setAttribute('onclick', 'globalThis.inlineRan = true;');
        document.body.append(button);
        button.click();
    } },
    { what: 'an inline style attribute', directive: 'style-src-attr', run: () => { document.body.setAttribute('style', 'color: red'); } },
    // The page's own style sheet is inline, admitted by its hash: no other text is.
    { what: 'an inline style element', directive: 'style-src-elem', run: () => {
        const style = document.createElement('style');
        style.textContent = 'body { color: red; }';
        document.head.append(style);
    } },
    { what: 'an embedded object', directive: 'object-src', run: (at) => {
        const object = document.createElement('object');
        object.data = `${at}/embedded.html`;
        document.body.append(object);
    } },
];

// Violations are watched from before the page's first script where the engine's protocol can put
// a script there (not WebDriver's: in WebKit from when the drill is ready).
async function watchedPage() {
    const page = await site.newPage();
    const watch = () => {
        globalThis.violations = [];
        document.addEventListener('securitypolicyviolation', (event) =>
            globalThis.violations.push({ directive: event.effectiveDirective, blocked: event.blockedURI }));
    };
    if (page.evaluateOnNewDocument) await page.evaluateOnNewDocument(watch);
    await openDrill(site, page);
    if (!page.evaluateOnNewDocument) await page.evaluate(watch);
    return page;
}

test('the drill runs within its policy: a message, a hint, the version screen and its picture', async () => {
    const page = await watchedPage();
    await goToExercise(page, 1);
    await press(page, '#cmdS');
    await answerMessage(page);
    await press(page, '#cmdHS');
    await press(page, '#cmdGo');
    for (let n = 1; n <= 12; ++n) await press(page, '#cmdNext');
    await press(page, '#mnuAbout');
    await page.waitForFunction(() => document.querySelector('#Form15 img').complete);
    assert.ok(await page.$eval('#Form15 img', (img) => img.naturalWidth > 0));
    assert.deepEqual(await page.evaluate(() => globalThis.violations), []);
    await page.close();
});

test('the policy refuses what would come from elsewhere or inline, before any request', async () => {
    const page = await watchedPage();
    for (const { what, directive, run } of attempts) {
        const count = await page.evaluate(() => globalThis.violations.length);
        await page.evaluate(run, elsewhere);
        await page.waitForFunction((n) => globalThis.violations.length > n, { timeout: 3000 }, count)
            .catch(() => assert.fail(`${what} was not refused`));
        const [violation] = await page.evaluate((n) => globalThis.violations.slice(n), count);
        assert.equal(violation.directive, directive, what);
    }
    assert.equal(await page.evaluate(() => globalThis.inlineRan), undefined, 'no inline code ran');
    assert.deepEqual(page.outsideRequests, [], 'the browser refused them itself');
    await page.close();
});
