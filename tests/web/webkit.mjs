// WebKitGTK for the browser tests: its MiniBrowser driven by WebKitWebDriver over the WebDriver
// HTTP protocol, on an X server of its own, through a page that answers the calls the tests make
// of a puppeteer page (the list in harness.mjs). Each page is a WebDriver session of its own, so
// it shares no storage, cache or service worker with another; one driver serves one session at
// a time. Every request of the browser goes through a proxy of the harness, which forwards those
// for the site and refuses and records the rest.
import { spawn } from 'node:child_process';
import { existsSync, openSync, readdirSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { createServer, request as httpRequest } from 'node:http';
import { createServer as netServer } from 'node:net';
import path from 'node:path';

// The MiniBrowser of the installed WebKitGTK, the newest API version first: Debian puts it in
// /usr/lib/<triplet>/webkit2gtk-4.1/, others in /usr/libexec/webkit2gtk-4.1/ (WEBKIT_MINIBROWSER
// to take another).
function findMiniBrowser() {
    if (process.env.WEBKIT_MINIBROWSER) return process.env.WEBKIT_MINIBROWSER;
    const folders = (folder) => (existsSync(folder)
        ? readdirSync(folder, { withFileTypes: true }).filter((entry) => entry.isDirectory()).map((entry) => path.join(folder, entry.name))
        : []);
    const found = ['/usr/lib', '/usr/lib64', '/usr/libexec']
        .flatMap((root) => [...folders(root), ...folders(root).flatMap(folders)])
        .filter((folder) => /\/webkit2?gtk-[\d.]+$/.test(folder)).sort().reverse()
        .map((folder) => path.join(folder, 'MiniBrowser')).find((file) => existsSync(file));
    if (!found) throw new Error('No MiniBrowser of WebKitGTK found; install Debian\'s package webkit2gtk-driver or set WEBKIT_MINIBROWSER.');
    return found;
}

function freePort() {
    return new Promise((done, fail) => {
        const probe = netServer().once('error', fail).listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => done(port));
        });
    });
}

const exited = (child) => new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) done();
    else child.once('exit', done);
});

// Xvfb on a display number it chooses itself, and the display once it is ready.
async function startXvfb() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const display = await new Promise((done, fail) => {
        xvfb.once('error', (error) => fail(new Error(`Xvfb did not start (install Debian's package xvfb): ${error.message}`)));
        xvfb.once('exit', (code) => fail(new Error(`Xvfb ended with status ${code}`)));
        let text = '';
        xvfb.stdio[3].on('data', (chunk) => {
            text += chunk;
            if (text.includes('\n')) done(`:${text.trim()}`);
        });
    });
    return { xvfb, display };
}

// The proxy every request of the browser goes through: the site's own are forwarded to it, all
// others are refused and recorded.
async function startProxy(siteUrl) {
    const site = new URL(siteUrl);
    const proxy = { current: null };
    const server = createServer((request, response) => {
        let target;
        try {
            target = new URL(request.url);
        } catch {
            response.writeHead(400).end();
            return;
        }
        const page = proxy.current;
        page?.requested(target.href);
        if (target.origin !== site.origin) {
            page?.outsideRequests.push(target.href);
            // A page of its own icon, so that the browser asks for no favicon of that address.
            response.writeHead(403, { 'Content-Type': 'text/html' }).end('<!doctype html><link rel="icon" href="data:,"><title>Blocked</title>');
            return;
        }
        const forwarded = httpRequest({ host: site.hostname, port: site.port, path: target.pathname + target.search, method: request.method, headers: request.headers },
            (answer) => {
                response.writeHead(answer.statusCode, answer.headers);
                answer.pipe(response);
            });
        forwarded.on('error', () => response.destroy());
        request.pipe(forwarded);
    });
    server.on('connect', (request, socket) => {
        proxy.current?.outsideRequests.push(`https://${request.url}/`);
        socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    proxy.address = `127.0.0.1:${server.address().port}`;
    proxy.close = () => {
        server.closeAllConnections();
        return new Promise((done) => server.close(done));
    };
    return proxy;
}

// GTK's double-click time (400 ms by default), and a little more.
const DOUBLE_CLICK_MS = 500;

const KEYS = {
    Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Space: ' ', Backspace: '\uE003',
    ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
    Alt: '\uE00A', Shift: '\uE008', Control: '\uE009', Home: '\uE011', End: '\uE010',
};
// A key by its puppeteer name: a named key, KeyA for a letter, Digit1 for a digit, or a character.
function keyValue(name) {
    if (KEYS[name]) return KEYS[name];
    const letter = /^(?:Key|Digit)(.)$/.exec(name);
    if (letter) return letter[1].toLowerCase();
    if ([...name].length === 1) return name;
    throw new Error(`no WebDriver key for ${name}`);
}

// A function given as a function or as the source of an expression, run in the page with its
// arguments; the page's answer comes back as JSON, undefined and errors included.
// The answer is also kept in the page under the call's serial number, for the driver's fault below.
function pageScript(body, serial) {
    const call = typeof body === 'function' ? `(${body})(...args)` : `(${body})`;
    return `const done = arguments[arguments.length - 1];
        const args = arguments[0];
        const answer = (kept) => { globalThis.lastDriverAnswer = { serial: ${serial}, kept }; done(kept); };
        (async () => ${call})().then(
            (value) => answer(value === undefined ? { undefined: true } : { value }),
            (error) => answer({ error: String(error?.stack ?? error) }));`;
}

// What WebKitGTK's driver says when it, not the page, broke a call, for the client here and for
// webkit_again.mjs: it lost the page, lost a script's answer, or failed with an "unknown error"
// that gives no reason.
export const driverFaults = {
    lostPage: /session deleted because of page crash or hang/u,
    lostAnswer: /Could not parse script result/u,
    saidNothing: /: unknown error: $/u,
};

class WebDriverPage {
    constructor(session, client, proxy) {
        this.session = session;
        this.client = client;
        this.outsideRequests = [];
        this.serial = 0; // of the last script evaluated
        this.requestListeners = [];
        this.timeout = 30_000;
        this.chrome = null;
        proxy.current = this;
        this.keyboard = {
            press: (key) => this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: keyValue(key) }, { type: 'keyUp', value: keyValue(key) }] }]),
            down: (key) => this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: keyValue(key) }] }]),
            up: (key) => this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyUp', value: keyValue(key) }] }]),
        };
        this.mouse = { click: (x, y, { count = 1 } = {}) => this.pointer('mouse', x, y, count) };
        this.touchscreen = { tap: (x, y) => this.pointer('touch', x, y, 1) };
    }

    command(method, path, body) {
        return this.client(method, `/session/${this.session}${path}`, body);
    }

    // Only puppeteer's 'request' event: each request the proxy is asked, with its address. Unlike
    // puppeteer's, it also reports the requests of the page's service worker (its precaching).
    on(event, listener) {
        if (event !== 'request') throw new Error(`no event ${event} in WebKit's page`);
        this.requestListeners.push(listener);
    }

    requested(address) {
        for (const listener of this.requestListeners) listener({ url: () => address });
    }

    // The address shown, as puppeteer's url() but asked of the driver: await it.
    url() {
        return this.command('GET', '/url');
    }

    setDefaultTimeout(milliseconds) {
        this.timeout = milliseconds;
    }

    async goto(url) {
        await this.command('POST', '/url', { url });
    }

    async reload() {
        await this.command('POST', '/refresh', {});
    }

    title() {
        return this.command('GET', '/title');
    }

    // WebKitGTK's driver now and then loses a script's well-formed answer ("Could not parse script
    // result", once in a walk's 640 steps, once in a tap's wait, under load), and may lose the next
    // one too. The script is not run again, which would take the walk's step twice: its answer is
    // read back from the page, asked again until it is there (a wait in the page may still be on).
    async evaluate(body, ...args) {
        const serial = ++this.serial;
        const lost = (error) => driverFaults.lostAnswer.test(error.message);
        // Asked again, the driver may also answer with an "unknown error" that says nothing.
        const lostAgain = (error) => lost(error) || driverFaults.saidNothing.test(error.message);
        const answer = await this.command('POST', '/execute/async', { script: pageScript(body, serial), args: [args] })
            .catch(async (error) => {
                if (!lost(error)) throw error;
                for (const until = Date.now() + this.timeout + 5_000; Date.now() < until;) {
                    const kept = await this.command('POST', '/execute/sync', { script: 'return JSON.stringify(globalThis.lastDriverAnswer ?? null)', args: [] })
                        .catch((again) => { if (lostAgain(again)) return 'null'; throw again; });
                    const last = JSON.parse(kept);
                    if (last?.serial === serial) return last.kept;
                    await new Promise((done) => setTimeout(done, 100));
                }
                throw error;
            });
        if (answer.error) throw new Error(`Evaluation failed: ${answer.error}`);
        return answer.undefined ? undefined : answer.value;
    }

    $eval(selector, body, ...args) {
        return this.evaluate(`(async (selector, body, args) => {
            const element = document.querySelector(selector);
            if (!element) throw new Error('no element matches ' + selector);
            return body(element, ...args);
        })(${JSON.stringify(selector)}, ${body}, ${JSON.stringify(args)})`);
    }

    $$eval(selector, body, ...args) {
        return this.evaluate(`(${body})([...document.querySelectorAll(${JSON.stringify(selector)})], ...${JSON.stringify(args)})`);
    }

    // Polls in the page until the function gives a truthy value, as puppeteer's does.
    async waitForFunction(body, { timeout = this.timeout } = {}, ...args) {
        const answer = await this.evaluate(`(async (test, args, timeout) => {
            const until = Date.now() + timeout;
            for (;;) {
                const value = await test(...args);
                if (value) return { value };
                if (Date.now() > until) return { timedOut: true };
                await new Promise((done) => setTimeout(done, 10));
            }
        })(${body}, ${JSON.stringify(args)}, ${timeout})`);
        if (answer.timedOut) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
        return answer.value;
    }

    async focus(selector) {
        await this.$eval(selector, (element) => element.focus());
    }

    // A real click in the middle of the element, scrolled into view first, as puppeteer's.
    async click(selector, { count = 1 } = {}) {
        const [x, y] = await this.$eval(selector, (element) => {
            const inView = (r) => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
            if (!inView(element.getBoundingClientRect())) element.scrollIntoView({ block: 'center', inline: 'center' });
            const r = element.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        });
        await this.pointer('mouse', x, y, count);
    }

    // A press counts as one click, as puppeteer's do: WebKit takes two at one place within the
    // double-click time for a double click, so the next one there waits for that time to pass.
    async pointer(type, x, y, count) {
        const last = this.lastPress;
        if (last && Math.hypot(last.x - x, last.y - y) < 10) {
            const wait = last.at + DOUBLE_CLICK_MS - Date.now();
            if (wait > 0) await new Promise((done) => setTimeout(done, wait));
        }
        const presses = Array.from({ length: count }, () => [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]).flat();
        await this.actions([{ type: 'pointer', id: type, parameters: { pointerType: type },
            actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }, ...presses] }]);
        this.lastPress = { x, y, at: Date.now() };
    }

    // WebKitGTK's driver now and then answers a well-formed action with an "unknown error" that
    // says nothing (a tap in a whole play at a tablet's size, once): its input state is released
    // and the action sent once more. Any other answer is the test's to see.
    async actions(actions) {
        try {
            await this.command('POST', '/actions', { actions });
        } catch (error) {
            if (!driverFaults.saidNothing.test(error.message)) throw error;
            await this.command('DELETE', '/actions').catch(() => {});
            await new Promise((done) => setTimeout(done, 100));
            await this.command('POST', '/actions', { actions });
        }
    }

    // The window sized so that its viewport is width × height CSS pixels.
    async setViewport({ width, height }) {
        if (!this.chrome) {
            const outer = await this.command('GET', '/window/rect');
            const inner = await this.evaluate(() => [innerWidth, innerHeight]);
            this.chrome = { width: outer.width - inner[0], height: outer.height - inner[1] };
        }
        await this.command('POST', '/window/rect', { x: 0, y: 0, width: width + this.chrome.width, height: height + this.chrome.height });
        const [shownWidth] = await this.evaluate(() => [innerWidth]);
        // MiniBrowser's window keeps room for its tool bar.
        if (shownWidth > width) throw Object.assign(new Error(`MiniBrowser's window is at least ${shownWidth} px wide`), { code: 'VIEWPORT_TOO_NARROW' });
        await this.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
    }

    // WebKit takes the picture from the last frame it drew: two frames more show what is there now.
    async screenshot({ path } = {}) {
        await this.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        const png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
        if (path) await writeFile(path, png);
        return png;
    }

    // Only what the tests do with an element handle: choose a file in a file input.
    async $(selector) {
        const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
        const element = Object.values(found)[0];
        return {
            uploadFile: (file) => this.command('POST', `/element/${element}/value`, { text: file }),
        };
    }

    async close() {
        this.closed?.();
        await this.command('DELETE', '');
    }
}

// Xvfb, the driver on a free port and the proxy, for a site served at siteUrl.
export async function launchWebKit(siteUrl) {
    const miniBrowser = findMiniBrowser();
    const { xvfb, display } = await startXvfb();
    const port = await freePort();
    // DRILL_WEBKIT_LOG names a file that keeps what the driver and the browser print to their
    // output (WebKit's own log of an unresponsive page goes to the system journal, where there is one).
    const log = process.env.DRILL_WEBKIT_LOG ? openSync(process.env.DRILL_WEBKIT_LOG, 'a') : 'ignore';
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: ['ignore', log, log] });
    const driverFailed = new Promise((done, fail) => driver.once('error', (error) =>
        fail(new Error(`WebKitWebDriver did not start (install Debian's package webkit2gtk-driver): ${error.message}`))));
    const proxy = await startProxy(siteUrl);
    const base = `http://127.0.0.1:${port}`;
    const client = async (method, path, body) => {
        const response = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
        const { value } = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
        return value;
    };
    // The driver and the X server end with this process, when a test throws too.
    const kill = () => {
        driver.kill();
        xvfb.kill();
    };
    process.once('exit', kill);
    const stop = async () => {
        process.off('exit', kill);
        kill();
        await Promise.all([exited(driver), exited(xvfb), proxy.close()]);
    };
    try {
        for (let tries = 0; ; ++tries) {
            const ready = await Promise.race([driverFailed, client('GET', '/status').then((s) => s.ready, () => false)]);
            if (ready) break;
            if (tries > 200) throw new Error('WebKitWebDriver does not answer');
            await new Promise((done) => setTimeout(done, 25));
        }
    } catch (error) {
        await stop();
        throw error;
    }
    const open = new Set();
    const closeAll = () => Promise.all([...open].map((page) => page.close()));
    return {
        version: 'WebKitGTK',
        // A test that failed may have left its page open: the driver serves one session at a time.
        async newPage() {
            await closeAll();
            const { sessionId, capabilities } = await client('POST', '/session', { capabilities: { alwaysMatch: {
                proxy: { proxyType: 'manual', httpProxy: proxy.address, sslProxy: proxy.address },
                'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
            } } });
            this.version = `WebKitGTK ${capabilities.browserVersion}`;
            const page = new WebDriverPage(sessionId, client, proxy);
            open.add(page);
            page.closed = () => open.delete(page);
            await page.command('POST', '/timeouts', { script: 120_000 });
            page.setDefaultTimeout(10_000);
            return page;
        },
        async close() {
            await closeAll().catch(() => {});
            await stop();
        },
    };
}
