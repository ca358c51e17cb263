// The tests' learning platform (lms/): a folder served in place of the site that holds the
// platform's page, scorm-again's SCORM 1.2 run-time and, in drill/, the drill as the platform
// serves it: the site, or a package unzipped.
import { cp, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// A fresh folder with the platform and a copy of `drill` in drill/.
export async function platformFolder(drill) {
    const folder = await mkdtemp(path.join(tmpdir(), 'drill-lms-'));
    await cp(path.join(here, 'lms'), folder, { recursive: true });
    await cp(path.join(here, 'node_modules/scorm-again/dist/scorm12.js'), path.join(folder, 'scorm12.js'));
    await cp(drill, path.join(folder, 'drill'), { recursive: true });
    return folder;
}

// Opens the platform's page running `src` (relative to drill/) with lms.js's other options, and
// waits for the drill in its frame to be ready.
// Each opening is a page load of its own, also when only the "#" differs.
let openings = 0;
export async function openPlatform(site, page, { src = 'index.html', ...config } = {}) {
    await page.goto(`${site.url}lms.html?${++openings}#${encodeURIComponent(JSON.stringify({ src: `drill/${src}`, ...config }))}`);
    await page.waitForFunction(() => document.getElementById('sco').contentDocument?.documentElement.dataset.ready === 'true');
}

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
