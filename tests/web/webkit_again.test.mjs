// The runner of WebKit's files runs again only what WebKit's driver broke, and never hides a
// failure of the page: each row is a small test file, its tries counted by a file it writes.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

const runner = path.join(path.dirname(fileURLToPath(import.meta.url)), 'webkit_again.mjs');
const LOST_PAGE = 'WebDriver POST /session/1/execute/sync: invalid session id: session deleted because of page crash or hang.';
const LOST_ANSWER = 'WebDriver POST /session/1/execute/async: unknown error: Could not parse script result';
const SAID_NOTHING = 'WebDriver POST /session/1/execute/sync: unknown error: ';

// A test file whose subtest `failing` throws what the row says on the tries it names (1-based),
// beside a passing subtest, inside a suite when the row says so.
const testFile = (tries, { throws, inSuite = false, alsoFailing = null }) => `
import { appendFileSync, readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
appendFileSync(process.env.TRIES_FILE, 'x');
const attempt = readFileSync(process.env.TRIES_FILE, 'utf8').length;
const body = () => {
    test('passing', () => {});
    test('failing', () => { if (${JSON.stringify(tries)}.includes(attempt)) ${throws}; });
    ${alsoFailing ? `test('also failing', () => { ${alsoFailing}; });` : ''}
};
${inSuite ? "describe('a suite', body);" : 'body();'}
`;

const rows = [
    { name: 'the page lost once: a second try passes', tries: [1], throws: `throw new Error(${JSON.stringify(LOST_PAGE)})`, status: 0, ran: 2 },
    { name: 'an answer lost twice, in a suite: the third try passes', tries: [1, 2], inSuite: true, throws: `throw new Error(${JSON.stringify(LOST_ANSWER)})`, status: 0, ran: 3 },
    { name: 'an unknown error that says nothing, once: a second try passes', tries: [1], throws: `throw new Error(${JSON.stringify(SAID_NOTHING)})`, status: 0, ran: 2 },
    { name: 'an unknown error that says why is the page\'s: it runs once and fails', tries: [1], throws: `throw new Error(${JSON.stringify(`${SAID_NOTHING}no such element`)})`, status: 1, ran: 1 },
    { name: 'the driver broke every try: it fails after three', tries: [1, 2, 3, 4], throws: `throw new Error(${JSON.stringify(LOST_PAGE)})`, status: 1, ran: 3 },
    { name: 'an assertion fails: it runs once and fails', tries: [1], throws: 'assert.equal(1, 2)', status: 1, ran: 1 },
    { name: 'a driver fault beside an assertion: it runs once and fails', tries: [1], throws: `throw new Error(${JSON.stringify(LOST_ANSWER)})`, alsoFailing: 'assert.equal(1, 2)', status: 1, ran: 1 },
    { name: 'a wait that timed out is the page\'s: it runs once and fails', tries: [1], throws: "throw new Error('Waiting failed: 10000ms exceeded')", status: 1, ran: 1 },
];

// Node's test runner tells its own children to answer it in its own format: these files answer in TAP.
const { NODE_TEST_CONTEXT, ...outsideTheRunner } = process.env;

for (const row of rows) {
    test(row.name, async (t) => {
        const folder = await mkdtemp(path.join(tmpdir(), 'drill-again-'));
        t.after(() => rm(folder, { recursive: true, force: true }));
        const file = path.join(folder, 'row.test.mjs');
        await writeFile(file, testFile(row.tries, row));
        const triesFile = path.join(folder, 'tries');
        const run = spawnSync(process.execPath, [runner, file], { encoding: 'utf8', env: { ...outsideTheRunner, TRIES_FILE: triesFile } });
        const ran = (await readFile(triesFile, 'utf8')).length;
        assert.deepEqual({ status: run.status, ran }, { status: row.status, ran: row.ran }, run.stdout);
        assert.equal(run.stdout.match(/# WebKit's driver lost the page or an answer/gu)?.length ?? 0, row.ran - 1, 'each new try is announced');
    });
}
