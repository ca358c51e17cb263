// The course file reader, a module of its own that the page loads only when a file is to be
// read: the start screen of the built-in chapter needs nothing of it. Loaded once; callers at the
// same time share the one load. The reader checks a file and gives its chapter's words, the
// engine lays them out with the page's own text measure, and the chapter plays in the engine's
// module as the built-in one does.

import { loadEngine } from "./engine.js";

const UNAVAILABLE = "教材ファイルを読む部品を読み込めなかったので、ネットワークにつないでからもう一度開いてください。";

let loading = null;
let failures = 0;

async function load() {
  // Some browsers keep a module that failed to load as failed under its address: another try
  // asks under another (the service worker and the server ignore the query).
  const address = failures ? `./drill_reader.mjs?try=${failures}` : "./drill_reader.mjs";
  const [drill, reader] = await Promise.all([
    loadEngine(),
    import(address).then(({ default: createReader }) => createReader()),
  ]);
  return {
    // The boxes a sentence line proposes ("I / am / a student / ."), as boxes of the form; `roles`
    // by box are those she picked where the rule could not tell ("" elsewhere).
    proposeBoxes: (line, roles = []) => reader.proposeBoxes(line, roles),
    maxCourseFileBytes: () => reader.maxCourseFileBytes(),
    // {chapter}, a chapter of the engine's module, or for a faulty file {errors}: every fault,
    // one a line.
    readChapter(bytes, fileName, measure) {
      const checked = reader.checkChapter(bytes, fileName);
      return checked.errors
        ? { errors: checked.errors }
        : { chapter: drill.layOutChapter(checked.text, measure, checked.id) };
    },
    // Reads a practice chapter and lays it out, so that a file chosen next is read by compiled
    // code; the learner is still choosing meanwhile.
    prepare(measure) {
      drill.layOutChapter(reader.practiceChapter().text, measure, "").delete();
    },
    // The chapter editor's: a file read into a form, a form written as a file's text and checked.
    readForm: (bytes, fileName) => reader.readForm(bytes, fileName),
    writeForm: (form) => reader.writeForm(form),
    checkForm: (form) => reader.checkForm(form),
    // A pasted result line read back: {line} or {error} (the README's result line).
    readResultLine: (text) => reader.readResultLine(text),
    // The class table's: every line of a pasted text that bears the marker, each as
    // readResultLine gives it, with its number `at` and its `text`.
    readResultLines: (text) => reader.readResultLines(text),
  };
}

export function loadReader() {
  loading ??= load().catch((error) => {
    console.error(error);
    loading = null;
    ++failures;
    throw new Error(UNAVAILABLE, { cause: error });
  });
  return loading;
}
