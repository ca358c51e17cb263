// The walks of tools/explore: each a fresh random seed, run as CTest registered it (its command and
// environment), as many at a time as asked; a failing one is reported with its replay command and
// the step where it failed, and its whole output is kept under build/explore/.
import { spawn, execFileSync } from 'node:child_process';
import { randomInt } from 'node:crypto';
import { mkdirSync, createWriteStream, readFileSync } from 'node:fs';
import { cpus } from 'node:os';
import path from 'node:path';

const options = { time: '10m', walks: Infinity, only: null, jobs: cpus().length, steps: null };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i].replace(/^--/, ''), argv[i + 1]];
    if (!(name in options) || value === undefined) {
        console.error(`tools/explore: unknown option ${argv[i]}; see the top of tools/explore`);
        process.exit(2);
    }
    options[name] = value;
}
const units = { s: 1, m: 60, h: 3600 };
const [, amount, unit] = /^(\d+)([smh]?)$/.exec(options.time) ?? [];
if (!amount) { console.error(`tools/explore: --time ${options.time}: write e.g. 90s, 10m or 2h`); process.exit(2); }
const deadline = Date.now() + Number(amount) * units[unit || 's'] * 1000;
const walksWanted = Number(options.walks);
const jobs = Math.max(1, Number(options.jobs));

// Each kind of walk: the CTest test, its preset, the variables that set its seed and length.
const kinds = {
    web: { preset: 'web', test: 'web_walk', seedVariable: 'DRILL_WALK_SEED', stepsVariable: 'DRILL_WALK_STEPS', steps: 5000,
        failedAt: /step (\d+) of the walk/ },
    desktop: { preset: 'asan', test: 'monkey_tests', seedVariable: 'DRILL_MONKEY_SEED', stepsVariable: 'DRILL_MONKEY_STEPS', steps: 20000,
        failedAt: /failed at step (\d+)/ },
};
const chosen = options.only ? [options.only] : ['web', 'desktop'];
if (!chosen.every((kind) => kind in kinds)) { console.error('tools/explore: --only web or --only desktop'); process.exit(2); }

// The command and environment CTest runs the test with.
function registered(kind) {
    const { preset, test } = kinds[kind];
    const shown = JSON.parse(execFileSync('ctest', ['--preset', preset, '-R', `^${test}$`, '--show-only=json-v1'], { encoding: 'utf8' }));
    const entry = shown.tests.find((t) => t.name === test);
    const property = (name) => entry.properties.find((p) => p.name === name)?.value;
    const environment = Object.fromEntries((property('ENVIRONMENT') ?? []).map((e) => [e.slice(0, e.indexOf('=')), e.slice(e.indexOf('=') + 1)]));
    return { command: entry.command, directory: property('WORKING_DIRECTORY') ?? process.cwd(), environment };
}
const commands = Object.fromEntries(chosen.map((kind) => [kind, registered(kind)]));

const logs = path.resolve('build/explore');
mkdirSync(logs, { recursive: true });
let started = 0;
const finished = Object.fromEntries(chosen.map((kind) => [kind, 0]));
const failures = [];

function walk(kind, seed, steps) {
    const { command, directory, environment } = commands[kind];
    const { seedVariable, stepsVariable } = kinds[kind];
    const log = path.join(logs, `${kind}-${seed}.log`);
    return new Promise((done) => {
        const child = spawn(command[0], command.slice(1), {
            cwd: directory,
            env: { ...process.env, ...environment, [seedVariable]: String(seed), [stepsVariable]: String(steps) },
            stdio: ['ignore', 'pipe', 'pipe'],
        });
        const out = createWriteStream(log);
        child.stdout.pipe(out);
        child.stderr.pipe(out);
        child.on('close', (status) => out.end(() => done({ status, log })));
    });
}

async function worker(index) {
    // The workers take turns at the kinds, so that both run side by side.
    const kind = chosen[index % chosen.length];
    const { preset, test, seedVariable, stepsVariable, failedAt } = kinds[kind];
    const steps = Number(options.steps ?? kinds[kind].steps);
    while (Date.now() < deadline && started < walksWanted) {
        ++started;
        const seed = randomInt(2 ** 31);
        const { status, log } = await walk(kind, seed, steps);
        ++finished[kind];
        if (status === 0) continue;
        const step = failedAt.exec(readFileSync(log, 'utf8'))?.[1];
        failures.push({ kind, seed, step });
        console.log(`${kind} walk failed${step ? ` at step ${step}` : ''} (${path.relative(process.cwd(), log)}); to replay it:\n`
            + `  ${seedVariable}=${seed} ${stepsVariable}=${step ?? steps} ctest --preset ${preset} -R ${test} --output-on-failure`);
    }
}

console.log(`exploring with ${jobs} walks at a time (${chosen.join(' and ')}) until ${Number.isFinite(walksWanted) ? `${walksWanted} walks or ` : ''}${new Date(deadline).toISOString()}`);
await Promise.all(Array.from({ length: jobs }, (_, index) => worker(index)));
console.log(`${chosen.map((kind) => `${finished[kind]} ${kind} walks`).join(', ')}; ${failures.length} failed`);
process.exit(failures.length > 0 ? 1 : 0);
