// Runs one browser test file under node's test runner, for WebKitGTK: when WebKit's driver, not
// the page, broke the run (it lost the page, "session deleted because of page crash or hang", lost
// a script's answer beyond what webkit.mjs reads back, or answered an "unknown error" that says
// nothing), the file is run again, at most TRIES times in all, and each new try is announced. A
// failure of any other kind, or a fault that comes back on every try, fails the test as it is.
//
//   node webkit_again.mjs <file.test.mjs>
import { spawn } from 'node:child_process';
import { driverFaults } from './webkit.mjs';

const TRIES = 3;

function run(file) {
    return new Promise((done, fail) => {
        const child = spawn(process.execPath, ['--test', file], { stdio: ['ignore', 'pipe', 'pipe'] });
        let output = '';
        for (const [from, to] of [[child.stdout, process.stdout], [child.stderr, process.stderr]]) {
            from.on('data', (chunk) => {
                output += chunk;
                to.write(chunk);
            });
        }
        child.once('error', fail);
        child.once('close', (code) => done({ status: code ?? 1, output })); // no code: killed by a signal
    });
}

const [file] = process.argv.slice(2);
if (!file) throw new Error('usage: node webkit_again.mjs <file.test.mjs>');
for (let attempt = 1; ; ++attempt) {
    const { status, output } = await run(file);
    // Only the failures' own errors tell why, each a YAML field of a quoted line or of a block (a
    // passing subtest may name a driver fault too); a suite's own error only counts its subtests.
    const faults = [...output.matchAll(/^( *)error: (.*\n(?:\1 .*\n)*)/gmu)]
        .map((found) => found[2].trimEnd().replace(/^'(.*)'$/su, '$1'))
        .filter((error) => !/^\d+ subtests? failed$/u.test(error));
    const driverBroke = status !== 0 && faults.length > 0
        && faults.every((error) => Object.values(driverFaults).some((fault) => fault.test(error)));
    if (!driverBroke || attempt === TRIES) process.exit(status);
    console.log(`# WebKit's driver lost the page or an answer (try ${attempt} of ${TRIES}): the file runs again.`);
}
