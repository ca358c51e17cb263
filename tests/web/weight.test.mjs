// The whole site, as a browser transfers it, stays within what a class of forty can fetch at once
// over one slow school line: 300 KB, however a server compresses it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteFolder } from './harness.mjs';
import { siteWeight } from '../../tools/site-weight.mjs';

const BUDGET = 300_000;

test('the site weighs under 300 KB compressed, with gzip and with brotli', async () => {
    const { files, total } = await siteWeight(siteFolder());
    assert.ok(files.some((file) => file.name === 'shared/drill.wasm'), 'the module is counted');
    for (const method of ['gzip', 'brotli']) {
        assert.ok(total[method] < BUDGET, `${method}: ${total[method]} bytes, over ${BUDGET}`);
    }
});
