// The course file reader in a worker, for the chapter editor: at the longest chapter a read, write
// or check takes a tenth of a second, which her typing should never wait for. Run as a worker, this
// module answers calls into its own reader; imported by the page, it gives the page's handle.
// A call that fails inside the module retires its worker (reader.js says why): it throws a
// ReadFailure, and the calls still waiting go to a fresh worker.

import { ReadFailure, UNAVAILABLE } from "../shared/reader.js";
import { wellFormed } from "../shared/text.js";

const CALLS = {
  readForm: (reader, bytes, fileName) => reader.readForm(bytes, fileName),
  writeForm: (reader, form) => reader.writeForm(wellFormed(form)),
  // A chapter without faults comes with its words for the engine's layout, as readChapter's.
  checkForm: (reader, form) => {
    const checked = reader.checkForm(wellFormed(form));
    if (!checked.faults.length) ({ text: checked.words, id: checked.id } = reader.checkChapter(checked.text, ""));
    return checked;
  },
};

if (typeof document === "undefined") {
  const made = import("../shared/drill_reader.js").then(async (module) => {
    const reader = await module.default();
    // Each of its functions is compiled at its first call: called once here, a file that comes
    // next is read by compiled code.
    const box = { role: "S", answer: "I", choices: ["I", "My"], hint: "", row: 1, colour: "" };
    const text = CALLS.checkForm(reader, { heading: [], title: "練習", chart: [], exercises: [{ prompt: "練習", nextIsDefault: false, boxes: [box] }] }).text;
    CALLS.readForm(reader, text, "");
    return reader;
  });
  onmessage = async ({ data: { id, call, args } }) => {
    let reader;
    try {
      reader = await made;
    } catch (error) {
      return postMessage({ id, unavailable: `${error}` });
    }
    try {
      postMessage({ id, result: CALLS[call](reader, ...args) });
    } catch (error) {
      postMessage({ id, failed: `${error?.stack ?? error}` });
      close();
    }
  };
}

// Each call a promise of its answer; the worker is made at the first call, and again after a
// failure.
export function readerWorker() {
  let worker = null;
  let calls = 0;
  const waiting = new Map();
  const fail = (error) => {
    worker?.terminate();
    worker = null;
    for (const [id, { reject }] of waiting) waiting.delete(id), reject(error);
  };
  const post = (id) => {
    if (!worker) {
      worker = new Worker(new URL(import.meta.url), { type: "module" });
      worker.onmessage = ({ data: { id, result, failed, unavailable } }) => {
        const asked = waiting.get(id);
        waiting.delete(id);
        if (failed) {
          console.error(failed);
          worker.terminate();
          worker = null;
          asked.reject(new ReadFailure(new Error(failed)));
          for (const other of waiting.keys()) post(other);
        } else if (unavailable) fail(new Error(UNAVAILABLE, { cause: unavailable }));
        else asked.resolve(result);
      };
      // Its own module not loaded, or the worker gone.
      worker.onerror = (event) => fail(new Error(UNAVAILABLE, { cause: event.message }));
    }
    const { call, args } = waiting.get(id);
    worker.postMessage({ id, call, args });
  };
  const ask = (call) => (...args) => new Promise((resolve, reject) => {
    waiting.set(++calls, { call, args, resolve, reject });
    post(calls);
  });
  return Object.fromEntries(Object.keys(CALLS).map((call) => [call, ask(call)]));
}

// `work` one run at a time, however often it is asked for: asked while a run from another state()
// is on its way, it runs once more after it, once for all who asked meanwhile.
export function oneAtATime(work, state) {
  let running = null;
  let next = null;
  const run = () => {
    const made = (async () => work())();
    running = { made, from: state() };
    made.catch(() => {}).finally(() => {
      running = null;
      next?.(run());
      next = null;
    });
    return made;
  };
  let queued;
  return () => {
    if (!running) return run();
    if (running.from === state()) return running.made;
    if (!next) queued = new Promise((resolve) => (next = resolve));
    return queued;
  };
}
