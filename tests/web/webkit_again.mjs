// Runs one browser test file under node's test runner, for WebKitGTK: when WebKit's driver, not
// the page, broke the run (it lost the page, "session deleted because of page crash or hang", lost
// a script's answer beyond what webkit.mjs reads back, or answered an "unknown error" that says
// nothing), the file is run again, at most TRIES times in all, and each new try is announced. A
// failure of any other kind, or a fault that comes back on every try, fails the test as it is.
//
//   node webkit_again.mjs <file.test.mjs>
import { spawn } from 'node:child_process';

const TRIES = 3;
// The third is how the driver has answered a read-back of a lost answer.
const DRIVER_FAULT = /session deleted because of page crash or hang|Could not parse script result|: unknown error: '?\n/u;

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
        child.once('close', (code, signal) => done({ status: code ?? (signal ? 1 : 0), output }));
    });
}

const [file] = process.argv.slice(2);
if (!file) throw new Error('usage: node webkit_again.mjs <file.test.mjs>');
for (let attempt = 1; ; ++attempt) {
    const { status, output } = await run(file);
    // Only the failures' own errors tell why (a YAML field of a line or of several): a passing
    // subtest may name a driver fault too.
    // A suite's own error only counts its failed subtests.
    const faults = [...output.matchAll(/^( *)error: (.*\n(?:\1 .*\n)*)/gmu)].map((found) => found[2])
        .filter((error) => !/^'\d+ subtests? failed'\n$/u.test(error));
    const driverBroke = status !== 0 && faults.length > 0 && faults.every((error) => DRIVER_FAULT.test(error));
    if (!driverBroke || attempt === TRIES) process.exit(status);
    console.log(`# WebKit's driver lost the page or an answer (try ${attempt} of ${TRIES}): the file runs again.`);
}
