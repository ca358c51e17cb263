import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openSite } from './harness.mjs';

let site;
before(async () => {
    site = await openSite();
});
after(() => site?.close());

test('the page loads the module, opens the start screen and reaches nothing outside', async () => {
    const page = await site.newPage();
    const failures = [];
    // The page's errors and failed requests as puppeteer reports them; WebDriver tells neither.
    if (site.engine !== 'webkit') {
        page.on('pageerror', (error) => failures.push(error.message));
        page.on('requestfailed', (request) => failures.push(`${request.url()}: ${request.failure()?.errorText}`));
    }
    await page.goto(site.url, { waitUntil: 'load' });
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.deepEqual(await page.$$eval('.window', (windows) => windows.map((w) => w.id)), ['Form1']);
    assert.deepEqual(failures, []);
    assert.deepEqual(page.outsideRequests, []);

    // The guard itself: a request to another address is stopped and recorded. The page's policy
    // refuses any the page would make before it is sent; a navigation is the browser's own.
    // Chromium and Firefox report the navigation refused; WebKit shows the refusal as a page.
    const outside = 'http://127.0.0.2:8/';
    await page.goto(outside).then(() => assert.equal(site.engine, 'webkit'), () => {});
    assert.deepEqual(page.outsideRequests, [outside]);
});
