// The browser tests' harness: serves the built site on 127.0.0.1 and drives one of three browser
// engines, headless: Debian's Chromium and Firefox ESR through puppeteer-core (over CDP and over
// WebDriver BiDi), and WebKitGTK through WebKitWebDriver (webkit.mjs). DRILL_BROWSER chooses it:
// chromium (the default), firefox or webkit.
//
//   const site = await openSite();          // in before()
//   const page = await site.newPage();      // a fresh page, in a browser context of its own
//   await site.newPage({ failing: ['/shared/drill.wasm'] })   // a page whose server lacks these files
//   await site.newPage({ slow: { '/shared/drill_reader.wasm': promise } }) // … answers them once the
//                                           // promise settles (or after so many milliseconds)
//   await site.newPage({ answers: { '/x': (request, response) => … } }) // … answers these paths
//                                           // itself: a stall, a redirect, headers of its own
//   await site.newPage({ mount: '/drill/' })  // … serves the site under /drill/ as well
//   site.requestedPaths()                   // what pages asked the server for since newPage
//   await site.newPage({ intercept: false }) // Chromium: requests not intercepted, answers seen as they come
//   await site.newPage({ shared: true })    // Chromium: the default context, which can install
//   page.outsideRequests                    // every request that left the site, blocked
//   await site.stopServer();                // the site's address answers no more
//   await openSite({ profile, port })       // a browser profile kept after close, a port of the
//                                           // server's: a later browser on both sees the same origin
//                                           // and its storage
//   await openSite({ types: { '.js': … } }) // the files served by this table of types in place
//                                           // of web/serve.mjs's own, as a learning platform does
//   await site.close();                     // in after(): the browser, the server, the profile
//
// A page of any engine answers these calls as puppeteer's does, so that a test is written once:
// goto, reload, title, evaluate, $eval, $$eval, waitForFunction, click, focus, keyboard.press,
// keyboard.down, keyboard.up, mouse.click, touchscreen.tap, setViewport, screenshot,
// $(selector).uploadFile, setDefaultTimeout and close. Anything else is Chromium's or puppeteer's
// alone, and a test that uses it runs only there.
//
// The site's folder is openSite({ folder }), else DRILL_WEB_SITE (set by CTest), else
// build/web/site; the browser is CHROMIUM or the first chromium on PATH, FIREFOX or the first
// firefox-esr or firefox, or the MiniBrowser of the installed WebKitGTK.
import { accessSync, constants, existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { launchWebKit } from './webkit.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

async function loadPuppeteer() {
    try {
        return (await import('puppeteer-core')).default;
    } catch (error) {
        throw new Error(`puppeteer-core is not installed: run "npm ci" in ${here} (${error.message})`);
    }
}

export const engines = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.DRILL_BROWSER ?? 'chromium';
if (!engines.includes(engine)) throw new Error(`DRILL_BROWSER=${engine}: the engines are ${engines.join(', ')}`);

function onPath(names, variable, packageName) {
    if (process.env[variable]) return process.env[variable];
    for (const name of names) {
        for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
            const candidate = path.join(dir || '.', name);
            try {
                accessSync(candidate, constants.X_OK);
                return candidate;
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error(`No ${names.join(' or ')} on PATH; install Debian's package ${packageName} or set ${variable}.`);
}

// `speech`, the environment that reaches a speech-dispatcher (SPEECHD_ADDRESS), has the browser
// speak through it: Firefox by its own speech-dispatcher backend, Chromium once told to use one.
async function launchPuppeteer(keptProfile, speech = null) {
    const puppeteer = await loadPuppeteer();
    const env = speech ? { ...process.env, ...speech } : undefined;
    if (engine === 'firefox') {
        const extraPrefsFirefox = speech ? { 'media.webspeech.synth.enabled': true } : {};
        return {
            browser: await puppeteer.launch({ browser: 'firefox', executablePath: onPath(['firefox-esr', 'firefox'], 'FIREFOX', 'firefox-esr'), headless: true, env, extraPrefsFirefox }),
            profile: null,
        };
    }
    const profile = keptProfile ?? await mkdtemp(path.join(tmpdir(), 'drill-chromium-'));
    const args = [
        '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox cannot start as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    if (speech) args.push('--enable-speech-dispatcher');
    try {
        const executablePath = onPath(['chromium'], 'CHROMIUM', 'chromium');
        return { browser: await puppeteer.launch({ executablePath, headless: true, pipe: true, args, env }), profile };
    } catch (error) {
        await rm(profile, { recursive: true, force: true });
        throw error;
    }
}

export function siteFolder() {
    const folder = process.env.DRILL_WEB_SITE ?? path.join(here, '../../build/web/site');
    if (!existsSync(path.join(folder, 'index.html')) || !existsSync(path.join(folder, 'shared/drill.js'))) {
        throw new Error(`No built site in ${folder}: build it with "cmake --build --preset web".`);
    }
    return folder;
}

// The service worker's own requests, for its cache, carry its script as their referrer in all
// three engines; a page's carry the page or one of its scripts.
const byWorker = (request) => /\/sw\.js$/.test(request.headers.referer ?? '');

// The server's side of the page of the moment (a test file's pages come one after another): every
// request recorded, those for a slow path held back, those for a failing path answered 404 as by
// a server that lacks the file, whichever engine, whether a page or the service worker asks. The
// lists are read at each request, so a test may change them while its page is open.
function serverSide() {
    const current = { failing: [], slow: {}, answers: {}, mount: null, requests: [] };
    return {
        open({ failing = [], slow = {}, answers = {}, mount = null } = {}) {
            Object.assign(current, { failing, slow, answers, mount, requests: [] });
        },
        requestedPaths: ({ worker = false } = {}) => current.requests.filter((r) => r.worker === worker).map((r) => r.path),
        async before(request, response) {
            const { pathname } = new URL(request.url, 'http://host');
            current.requests.push({ path: pathname, worker: byWorker(request) });
            const slow = current.slow[pathname];
            if (slow !== undefined) await (typeof slow === 'number' ? new Promise((done) => setTimeout(done, slow)) : slow);
            const answer = current.answers[pathname];
            if (answer) {
                answer(request, response);
                return true;
            }
            if (current.mount && pathname.startsWith(current.mount)) request.url = request.url.slice(current.mount.length - 1);
            if (!current.failing.includes(pathname)) return false;
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
            return true;
        },
    };
}

export async function openSite({ folder = siteFolder(), port = 0, profile: keptProfile = null, types, speech = null } = {}) {
    const side = serverSide();
    const { server, url } = await serve(folder, port, { before: side.before, types });
    const stopServer = async () => {
        server.closeAllConnections();
        if (server.listening) await new Promise((done) => server.close(done));
    };
    if (engine === 'webkit') {
        let webkit;
        try {
            webkit = await launchWebKit(url);
        } catch (error) {
            await stopServer();
            throw error;
        }
        return {
            url,
            engine,
            // After the pages left open are closed, so that none of theirs is taken for its.
            async newPage(options) {
                const page = await webkit.newPage();
                side.open(options);
                return page;
            },
            requestedPaths: side.requestedPaths,
            stopServer,
            async close() {
                await webkit.close();
                await stopServer();
            },
        };
    }
    let browser;
    let profile;
    try {
        ({ browser, profile } = await launchPuppeteer(keptProfile, speech));
    } catch (error) {
        await stopServer();
        throw error;
    }
    const origin = new URL(url).origin;

    return {
        url,
        engine,
        browser,
        // A fresh page in a browser context of its own: no storage, cache or history shared with
        // another test. Requests to anywhere but the site are blocked and kept in outsideRequests.
        // Puppeteer reports no answer that a service worker gives an intercepted page: with
        // `intercept` false the page's requests go their way and those to anywhere else are only
        // recorded. A context of its own is incognito, where no site can be installed as an app;
        // `shared` takes the browser's default context, whose storage outlives the page.
        async newPage({ intercept = true, shared = false, ...serverOptions } = {}) {
            side.open(serverOptions);
            const context = shared ? browser.defaultBrowserContext() : await browser.createBrowserContext();
            const page = await context.newPage();
            // Everything comes from this machine: a wait that takes longer has failed.
            page.setDefaultTimeout(10_000);
            page.outsideRequests = [];
            // The sanitizers of the web-asan build report in the console, where no test looks.
            if (process.env.DRILL_PAGE_CONSOLE) {
                page.on('console', (message) => {
                    if (message.type() !== 'log') process.stderr.write(`[page ${message.type()}] ${message.text()}\n`);
                });
                page.on('pageerror', (error) => process.stderr.write(`[page error] ${error.message}\n`));
            }
            await page.setRequestInterception(intercept);
            // Puppeteer pairs each intercepted request with its network event, and may pair a
            // dedicated worker's (the editor's reader) with the event of another session: answered
            // there, it would hang. Every request to the site is let through here as well (a
            // second answer is refused, and puppeteer ignores that); others are still blocked.
            if (intercept && engine === 'chromium') {
                const client = page._client();
                client.on('Fetch.requestPaused', ({ requestId, request }) => {
                    if (new URL(request.url).origin === origin) client.send('Fetch.continueRequest', { requestId }).catch(() => {});
                });
            }
            page.on('request', (request) => {
                const target = request.url();
                const inside = target.startsWith('data:') || target.startsWith('blob:') || new URL(target).origin === origin;
                if (!intercept) {
                    if (!inside) page.outsideRequests.push(target);
                } else if (inside) {
                    request.continue();
                } else {
                    page.outsideRequests.push(target);
                    request.abort('blockedbyclient');
                }
            });
            return page;
        },
        requestedPaths: side.requestedPaths,
        stopServer,
        async close() {
            if (browser.connected) await browser.close();
            await stopServer();
            if (profile && !keptProfile) await rm(profile, { recursive: true, force: true });
        },
    };
}
