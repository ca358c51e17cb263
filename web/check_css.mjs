// Reads the site's style sheets as a browser does and stops the build at a fault that a browser
// forgives without a word: an unclosed block, a stray brace, a style rule nested inside another.
// A browser reads the rest of a sheet after an unclosed block as nested rules of a selector no
// element has, and every one of them is silently lost. The sheets have no nested style rules by
// design, so one can only be a brace gone missing; rules inside @media or @supports are fine.
//
//   node web/check_css.mjs FILE.css...    (exits 1 with FILE:LINE:COLUMN: reason for each fault)
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import postcss from 'postcss';

// The faults of one sheet's text, each { line, column, reason }; none for a sound sheet.
export function cssFaults(text, from = 'style.css') {
    let root;
    try {
        root = postcss.parse(text, { from });
    } catch (error) {
        if (error.name !== 'CssSyntaxError') throw error;
        return [{ line: error.line, column: error.column, reason: error.reason }];
    }
    const faults = [];
    const at = (node, reason) => faults.push({ line: node.source.start.line, column: node.source.start.column, reason });
    root.walk((node) => {
        if (node.type === 'rule' && node.selector.trim() === '') at(node, 'a block without a selector');
        if (node.type !== 'rule' && node.type !== 'atrule') return;
        let outer = node.parent;
        while (outer && outer.type !== 'rule') outer = outer.parent;
        if (!outer) return;
        const what = node.type === 'rule' ? `the rule "${node.selector}"` : `@${node.name}`;
        at(node, `${what} is inside the rule "${outer.selector}" of line ${outer.source.start.line}: a brace missing before it?`);
    });
    return faults;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
    let faulty = false;
    for (const file of process.argv.slice(2)) {
        for (const { line, column, reason } of cssFaults(readFileSync(file, 'utf8'), file)) {
            console.error(`${file}:${line}:${column}: ${reason}`);
            faulty = true;
        }
    }
    process.exitCode = faulty ? 1 : 0;
}
