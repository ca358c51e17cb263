// The whole site, as a browser transfers it, stays within what a class of forty can fetch at once
// over one slow school line: 320 KB, however a server compresses it (300 KB before the learner's
// result, the SCORM package and the class's results came, some 16 KB between them).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteFolder } from './harness.mjs';
import { siteWeight } from '../../tools/site-weight.mjs';

const BUDGET = 320_000;

test('the site weighs under 320 KB compressed, with gzip and with brotli', async () => {
    const { files, total } = await siteWeight(siteFolder());
    assert.ok(files.some((file) => file.name === 'drill.wasm'), 'the module is counted');
    for (const method of ['gzip', 'brotli']) {
        assert.ok(total[method] < BUDGET, `${method}: ${total[method]} bytes, over ${BUDGET}`);
    }
});
