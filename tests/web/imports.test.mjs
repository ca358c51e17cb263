// The site's modules import one another in one direction: a module that imports, however
// indirectly, the module that imports it can be neither read nor tried apart from it, and the
// order in which the two run their top-level code turns on which the page loads first. Every
// module under web/site, in whatever folder, is read as written; a dynamic import() is a load at
// run time, not part of this order.
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const site = fileURLToPath(new URL('../../web/site/', import.meta.url));

// `import "x"`, and `import … from "x"` or `export … from "x"` over as many lines as the names take.
const STATIC_IMPORT = /^[ \t]*(?:import\s*(["'])(.+?)\1|(?:import|export)\s[\w\s{},*$]*?\bfrom\s*(["'])(.+?)\3)/gm;

async function modulesUnder(folder) {
    const entries = await readdir(folder, { recursive: true, withFileTypes: true });
    return entries
        .filter((entry) => entry.isFile() && /\.m?js$/.test(entry.name))
        .map((entry) => path.join(entry.parentPath, entry.name));
}

// Each module's path → the modules of the same folder tree it imports statically. A specifier that
// names no module there (a package, a file the build brings in) leads out of the graph.
async function importGraph(folder) {
    const modules = await modulesUnder(folder);
    const known = new Set(modules);
    const graph = new Map();
    for (const module of modules) {
        const text = await readFile(module, 'utf8');
        const imported = [...text.matchAll(STATIC_IMPORT)]
            .map((match) => match[2] ?? match[4])
            .filter((specifier) => specifier.startsWith('./') || specifier.startsWith('../'))
            .map((specifier) => path.resolve(path.dirname(module), specifier))
            .filter((target) => known.has(target));
        graph.set(module, imported);
    }
    return graph;
}

// Every circle a walk of the graph closes, each as the modules around it, the first again at the end.
function circles(graph) {
    const done = new Set();
    const onPath = [];
    const found = [];
    const walk = (module) => {
        onPath.push(module);
        for (const next of graph.get(module)) {
            const at = onPath.indexOf(next);
            if (at >= 0) found.push([...onPath.slice(at), next]);
            else if (!done.has(next)) walk(next);
        }
        onPath.pop();
        done.add(module);
    };
    for (const module of [...graph.keys()].sort()) if (!done.has(module)) walk(module);
    return found;
}

async function circlesUnder(folder) {
    return circles(await importGraph(folder)).map((circle) => circle.map((module) => path.relative(folder, module)).join(' → '));
}

// Small trees of modules, each with the circles it must be found to have.
const trees = [
    {
        name: 'two modules importing each other, one over several lines',
        files: {
            'a.js': 'import {\n  one,\n  two as three,\n} from "./b.js";\n',
            'b.js': 'import { a } from "./a.js";\nexport const one = 1;\n',
        },
        circles: ['a.js → b.js → a.js'],
    },
    {
        name: 'a circle of three through folders, a re-export and a bare import',
        files: {
            'page.js': 'import { x } from "./editor/form.js";\n',
            'editor/form.js': 'export { y as x } from "../shared/tool.js";\n',
            'shared/tool.js': "import '../page.js';\nexport const y = 1;\n",
        },
        circles: ['editor/form.js → shared/tool.js → page.js → editor/form.js'],
    },
    {
        name: 'imports in one direction, a load at run time back up and a package',
        files: {
            'page.js': 'import { b } from "./b.js";\nimport qrcode from "qrcode";\n',
            'b.js': 'import { c } from "./c.js";\nexport const b = () => import("./page.js");\n',
            'c.js': '// import { b } from "./b.js" is what c must not do\nexport const c = "import { b } from \'./b.js\'";\n',
        },
        circles: [],
    },
];

describe('the import check', () => {
    for (const { name, files, circles: expected } of trees) {
        test(`finds ${expected.length ? 'the circle of' : 'no circle in'} ${name}`, async () => {
            const folder = await mkdtemp(path.join(tmpdir(), 'imports-'));
            try {
                for (const [file, text] of Object.entries(files)) {
                    await mkdir(path.dirname(path.join(folder, file)), { recursive: true });
                    await writeFile(path.join(folder, file), text);
                }
                assert.deepEqual(await circlesUnder(folder), expected);
            } finally {
                await rm(folder, { recursive: true, force: true });
            }
        });
    }
});

test("the site's modules import one another in one direction", async () => {
    const graph = await importGraph(site);
    // The page's editor, read at all: its entry imports the modules it wires.
    assert.ok(graph.get(path.join(site, 'editor', 'editor.js'))?.length > 0, 'editor/editor.js and its imports are read');
    const found = await circlesUnder(site);
    assert.deepEqual(found, [], `modules that import each other in a circle:\n${found.join('\n')}`);
});
