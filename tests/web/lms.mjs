// The tests' learning platform (lms/): a folder served in place of the site that holds the
// platform's page, scorm-again's SCORM 1.2 run-time and, in drill/, the drill as the platform
// serves it: the site, or a package unzipped.
import { execFileSync } from 'node:child_process';
import { cp, mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// A fresh folder with the platform and a copy of `drill` in drill/.
export async function platformFolder(drill) {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-lms-'));
    await cp(path.join(here, 'lms'), folder, { recursive: true });
    await cp(path.join(here, 'node_modules/scorm-again/dist/scorm12.js'), path.join(folder, 'scorm12.js'));
    await cp(drill, path.join(folder, 'drill'), { recursive: true });
    return folder;
}

// The package that the editor's scorm_package.js makes of a chapter ({id, title, masteryScore,
// chapterText}), made here in node from the built site `site`'s files, so that an engine whose
// client cannot drive the editor plays it too; unzipped by Debian's unzip into a fresh folder,
// which it gives with the package's launch address.
export async function unzippedPackage(site, chapter) {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-package-'));
    // The site's two modules as node takes them: in a folder of ES modules.
    const code = path.join(folder, 'code');
    await mkdir(path.join(code, 'editor'), { recursive: true });
    await writeFile(path.join(code, 'package.json'), '{"type": "module"}\n');
    for (const file of ['editor/scorm_package.js', 'editor/zip.js']) await cp(path.join(site, file), path.join(code, file));
    const { scormPackage } = await import(pathToFileURL(path.join(code, 'editor/scorm_package.js')).href);
    // The module fetches the site's files by their places in the site: here, from the built site.
    const fetched = globalThis.fetch;
    globalThis.fetch = async (url) => {
        try {
            return new Response(await readFile(path.join(site, path.relative(code, fileURLToPath(url)))));
        } catch {
            return new Response(null, { status: 404 });
        }
    };
    let bytes;
    try {
        bytes = await scormPackage(chapter);
    } finally {
        globalThis.fetch = fetched;
    }
    await writeFile(path.join(folder, 'package.zip'), bytes);
    const unzipped = path.join(folder, 'package');
    execFileSync('unzip', ['-q', path.join(folder, 'package.zip'), '-d', unzipped]);
    const manifest = await readFile(path.join(unzipped, 'imsmanifest.xml'), 'utf8');
    return { folder, unzipped, launch: /adlcp:scormtype="sco" href="([^"]+)"/.exec(manifest)[1] };
}

// Opens the platform's page running `src` (relative to drill/) with lms.js's other options, and
// waits for the drill in its frame to be ready (`ready`: 'failed' waits for a drill that cannot
// start).
// Each opening is a page load of its own, also when only the "#" differs.
let openings = 0;
export async function openPlatform(site, page, { src = 'index.html', ready = 'true', ...config } = {}) {
    await page.goto(`${site.url}lms.html?${++openings}#${encodeURIComponent(JSON.stringify({ src: `drill/${src}`, ...config }))}`);
    await page.waitForFunction((state) => document.getElementById('sco').contentDocument?.documentElement.dataset.ready === state, {}, ready);
}

// A learning platform's own table of file types, as Moodle 4.3 has it when installed: the usual
// types for these, and application/octet-stream for anything else (.mjs and .wasm too), always
// with nosniff (web/serve.mjs sends it).
export const PLATFORM_TYPES = {
    '.js': 'application/javascript',
    '.html': 'text/html',
    '.css': 'text/css',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.xml': 'application/xml',
};

// Presses the frame's controls in order, as ids (clicked) or [list id, position] (chosen).
export function pressInFrame(page, ...steps) {
    return page.evaluate((all) => {
        const frame = document.getElementById('sco').contentDocument;
        for (const step of all) {
            if (typeof step === 'string') {
                frame.getElementById(step).click();
            } else {
                const list = frame.getElementById(step[0]);
                list.selectedIndex = step[1];
                list.dispatchEvent(new Event('change', { bubbles: true }));
            }
        }
    }, steps);
}

// The frame's open windows by form name, frontmost last.
export function frameWindows(page) {
    return page.evaluate(() => [...document.getElementById('sco').contentDocument.querySelectorAll('.window')]
        .sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex)).map((w) => w.id));
}

// The run-time's data as it would send it to the platform's server, and the calls it was made.
export function platformData(page) {
    return page.evaluate(() => ({ cmi: JSON.parse(JSON.stringify(window.runtime.cmi)), calls: window.calls }));
}
