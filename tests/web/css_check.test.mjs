// The build's reading of the style sheets (web/check_css.mjs): which faults stop it, where it says
// they are, and what it lets through.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { cssFaults } from '../../web/check_css.mjs';

const checker = fileURLToPath(new URL('../../web/check_css.mjs', import.meta.url));

const faulty = [
    { name: 'a block left open, the rules after it swallowed', css: '.a {\n  color: red;\n}\n.hidden {\n/* c */\n.b {\n  width: 1px;\n}\n', line: 4, reason: /Unclosed block/ },
    { name: 'a block left open at the end', css: '.a { color: red;', line: 1, reason: /Unclosed block/ },
    { name: 'a stray closing brace', css: '.a { color: red; }\n}\n.b { color: blue; }', line: 2, reason: /Unexpected }/ },
    { name: 'a block closed twice', css: '.a { color: red; }}', line: 1, reason: /Unexpected }/ },
    { name: 'a rule nested in a rule, braces balanced', css: '.a {\n  color: red;\n  .b { color: blue; }\n}', line: 3, reason: /"\.b" is inside the rule "\.a" of line 1/ },
    { name: 'a rule nested with &', css: '.a { &:hover { color: blue; } }', line: 1, reason: /"&:hover" is inside/ },
    { name: 'a rule inside @media inside a rule', css: '.a {\n  @media (width > 1px) {\n    .b { color: red; }\n  }\n}', line: 2, reason: /@media is inside the rule "\.a"/ },
    { name: 'a block without a selector', css: '.a { color: red; }\n{ color: blue; }', line: 2, reason: /without a selector/ },
    { name: 'a comment left open', css: '.a { color: red; }\n/* the end', line: 2, reason: /Unclosed comment/ },
    { name: 'a string left open', css: '.a { content: "x; }', line: 1, reason: /Unclosed string/ },
];

const sound = [
    { name: 'rules one after another', css: '.a { color: red; }\n.b, .c > .d { width: 1px !important; }' },
    { name: 'rules inside @media and @supports', css: '@media (max-width: 600px) { .a { color: red; } }\n@supports (clip-path: inset(50%)) { @media print { .b { color: blue; } } }' },
    { name: 'the frames of @keyframes', css: '@keyframes blink { from { opacity: 1; } to { opacity: 0; } }' },
    { name: 'braces in a comment and a string', css: '/* { */ .a::after { content: "}"; }' },
    { name: 'custom properties and @font-face', css: ':root { --f: "A", sans-serif; }\n@font-face { font-family: A; src: local(A); }' },
];

describe('the style sheet check', () => {
    for (const { name, css, line, reason } of faulty) {
        test(`stops at ${name}`, () => {
            const faults = cssFaults(css);
            assert.ok(faults.length >= 1, 'a fault');
            assert.equal(faults[0].line, line, 'on its line');
            assert.match(faults[0].reason, reason);
        });
    }
    for (const { name, css } of sound) {
        test(`lets through ${name}`, () => assert.deepEqual(cssFaults(css), []));
    }

    test('from the command line: every file read, each fault named with its file and line, and a failing exit', async (t) => {
        const folder = await mkdtemp(path.join(tmpdir(), 'css-check-'));
        t.after(() => rm(folder, { recursive: true, force: true }));
        const good = path.join(folder, 'good.css');
        const bad = path.join(folder, 'bad.css');
        await writeFile(good, sound[0].css);
        await writeFile(bad, faulty[0].css);
        const run = (...files) => promisify(execFile)(process.execPath, [checker, ...files]).then(
            ({ stderr }) => ({ code: 0, stderr }), ({ code, stderr }) => ({ code, stderr }));
        assert.deepEqual(await run(good), { code: 0, stderr: '' });
        const { code, stderr } = await run(bad, good);
        assert.equal(code, 1);
        assert.equal(stderr, `${bad}:4:1: Unclosed block\n`);
    });
});
