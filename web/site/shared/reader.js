// The course file reader, a module of its own that the page loads only when a file is to be
// read: the start screen of the built-in chapter needs nothing of it. Loaded once; callers at the
// same time share the one load. The reader checks a file and gives its chapter's words, the
// engine lays them out with the page's own text measure, and the chapter plays in the engine's
// module as the built-in one does.
//
// A read that fails inside the module (its stack overflows, it aborts) may leave the module's
// memory half changed: that instance is never used again. Its call throws a ReadFailure with the
// sentence to show, and the next loadReader makes a fresh instance, so that the next file reads
// as if the first had never been tried.

import { loadEngine, loadFault } from "./engine.js";
import { wellFormed } from "./text.js";

export const UNAVAILABLE = "教材ファイルを読む部品を読み込めなかったので、ネットワークにつないでからもう一度開いてください。";
// The same when its files come but cannot be run here (engine.js's loadFault).
export const REFUSED = "教材ファイルを読む部品がここでは動かないので、先生に知らせてください。";
export const READ_FAILED =
  "この教材ファイルは入れ子が深すぎるなど、このドリルが読み切れない形をしているので、開けません（ほかのファイルはそのまま開けます）。";

// What a chosen or dropped file that cannot be read at all says: a folder, or a file gone or
// locked since it was chosen.
export const unreadableFile = (name) =>
  `「${name}」は中身を読めないので、開けません（フォルダーではなく、教材ファイルを一つ選んでください）。`;

// What a read that failed inside the module throws: its message is the sentence for the learner
// or the teacher, the engine's own in its cause.
export class ReadFailure extends Error {
  constructor(cause) {
    super(READ_FAILED, { cause });
    this.name = "ReadFailure";
  }
}

// What the editor's and the class's pages show when their modules could not be loaded: the
// sentence in the page's own alert line, and the page marked as failed for what waits on it.
export function showLoadFailure(error) {
  const shown = document.getElementById("load-error");
  shown.textContent = error.message;
  shown.hidden = false;
  document.documentElement.dataset.ready = "failed";
}

let loading = null;
let failures = 0;

async function load() {
  // Some browsers keep a module that failed to load as failed under its address: another try
  // asks under another (the service worker and the server ignore the query).
  const address = failures ? `./drill_reader.js?try=${failures}` : "./drill_reader.js";
  const [drill, reader] = await Promise.all([
    loadEngine(),
    import(address).then(({ default: createReader }) => createReader()),
  ]);
  const made = loading;
  let broken = null;
  // Every call into the module: one that throws retires this instance for good.
  const guarded = (work) => (...args) => {
    if (broken) throw new ReadFailure(broken);
    try {
      return work(...args);
    } catch (error) {
      broken = error;
      console.error(error);
      if (loading === made) loading = null;
      // The fresh instance is on its way while the sentence is read.
      loadReader().catch(() => {});
      throw new ReadFailure(error);
    }
  };
  return {
    // The boxes a sentence line proposes ("I / am / a student / ."), as boxes of the form; `roles`
    // by box are those she picked where the rule could not tell ("" elsewhere).
    proposeBoxes: guarded((line, roles = []) => reader.proposeBoxes(wellFormed(line), wellFormed(roles))),
    // An English field's text with full-width letters and signs and curly quotes made plain:
    // {text, note}, the note saying so in Japanese ("" when nothing was changed).
    normaliseEnglish: guarded((text) => reader.normaliseEnglish(wellFormed(text))),
    maxCourseFileBytes: () => reader.maxCourseFileBytes(),
    // A course file's text in the compact form of a short link (a Uint8Array), or null.
    compactChapter: guarded((text) => reader.compactChapter(wellFormed(text))),
    // A short link's compact form expanded: {bytes} of the course file, or {fault}.
    expandChapter: guarded((bytes) => reader.expandChapter(bytes)),
    // {chapter}, a chapter of the engine's module, or for a faulty file {errors}: its first
    // faults, one a line, and how many more it has. A link's chapter may name no picture.
    readChapter: guarded((bytes, fileName, measure, { fromLink = false } = {}) => {
      const checked = (fromLink ? reader.checkLinkChapter : reader.checkChapter)(bytes, fileName);
      return checked.errors
        ? { errors: checked.errors }
        : { chapter: drill.layOutChapter(checked.text, measure, checked.id) };
    }),
    // Reads a practice chapter and lays it out, so that a file chosen next is read by compiled
    // code; the learner is still choosing meanwhile.
    prepare: guarded((measure) => {
      drill.layOutChapter(reader.practiceChapter().text, measure, "").delete();
    }),
    // The text of a chapter of this title and chart with an exercise of its own, faultless where
    // they are: readChapter plays its start screen as the chapter's would be.
    startScreenText: guarded((title, chart) => reader.startScreenText(wellFormed(title), wellFormed(chart))),
    // The chapter editor's: a file read into a form, a form written as a file's text and checked.
    readForm: guarded((bytes, fileName) => reader.readForm(bytes, fileName)),
    writeForm: guarded((form) => reader.writeForm(wellFormed(form))),
    checkForm: guarded((form) => reader.checkForm(wellFormed(form))),
    faultKinds: guarded(() => reader.faultKinds()),
    // A pasted result line read back: {line} or {error} (the README's result line).
    readResultLine: guarded((text) => reader.readResultLine(wellFormed(text))),
    // The class table's: a reading of pasted text, given a part of whole lines at a time (add),
    // then the tables they make (results, as reader_bindings.cpp's ClassReading gives them);
    // deleted when done with.
    classReading: guarded(() => {
      const reading = new reader.ClassReading();
      return {
        add: guarded((part) => reading.add(wellFormed(part))),
        results: guarded(() => reading.results()),
        delete: () => reading.delete(),
      };
    }),
    // The CSV of a table's cells, rows in the order shown.
    classCsv: guarded((cells) => reader.classCsv(wellFormed(cells))),
    // Whether a call has failed inside this instance: loadReader gives a fresh one.
    get broken() {
      return broken !== null;
    },
  };
}

export function loadReader() {
  loading ??= load().catch(async (error) => {
    console.error(error);
    loading = null;
    ++failures;
    const fault = await loadFault(["drill.js", "drill.wasm", "drill_reader.js", "drill_reader.wasm"]);
    throw new Error(fault === "network" ? UNAVAILABLE : REFUSED, { cause: error });
  });
  return loading;
}
