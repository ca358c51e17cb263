// The page as a SCORM 1.2 SCO: when a learning platform opens it (its API object, "API", found by
// the standard search of the window's parents and opener), the drill reports to it: the lesson
// incomplete at the start; after each exercise, where the learner is and her record so far
// (suspend_data, so that she comes back where she left), each box as an interaction, and a
// commit; at the end her score and passed, failed or completed; the session's time and
// LMSFinish when the page goes. Every call's error code is read; a value that the platform
// refuses is left out and the drill goes on, saying nothing to the learner.

// The standard search goes up at most this many parents from each window.
const MAX_PARENTS = 7;
const SUSPEND_VERSION = 1;

// The API object of `start`'s nearest parent that has one, else of its opener's; null without.
// A parent of another origin cannot be looked into and ends that search.
export function findApi(start) {
  const search = (from) => {
    let win = from;
    try {
      for (let depth = 0; win; ++depth) {
        if (win.API) return win.API;
        if (depth === MAX_PARENTS || win.parent === win) return null;
        win = win.parent;
      }
    } catch {
      // another origin
    }
    return null;
  };
  let opener = null;
  try {
    opener = start.opener;
  } catch {
    // another origin
  }
  return search(start) ?? (opener ? search(opener) : null);
}

// SCORM's CMITimespan, HHHH:MM:SS.SS, of a time in milliseconds.
export function timespan(milliseconds) {
  const hundredths = Math.max(0, Math.round(milliseconds / 10));
  const pad = (n, width) => String(n).padStart(width, "0");
  const hours = Math.min(9999, Math.floor(hundredths / 360000));
  const minutes = Math.floor(hundredths / 6000) % 60;
  const seconds = Math.floor(hundredths / 100) % 60;
  return `${pad(hours, 4)}:${pad(minutes, 2)}:${pad(seconds, 2)}.${pad(hundredths % 100, 2)}`;
}

export class Sco {
  // The session of the platform's API object (findApi's), begun, or null when it refuses to begin
  // one.
  static connect(api) {
    const sco = new Sco(api);
    return sco.call("LMSInitialize", "") === "true" ? sco : null;
  }

  constructor(api) {
    this.api = api;
    this.started = Date.now();
    this.finished = false;
    // What the platform refused: [call, element, error code], for whoever debugs a platform.
    this.refusals = [];
    this.interactionFields = new Set();
    this.interactionCount = 0;
  }

  // One call of the API, its answer as a string, or null when the platform answered an error.
  call(name, ...args) {
    let answer;
    let code;
    try {
      answer = this.api[name](...args);
      code = String(this.api.LMSGetLastError());
    } catch {
      code = "exception";
    }
    if (code !== "0") {
      this.refusals.push([name, args[0] ?? "", code]);
      return null;
    }
    return String(answer);
  }

  get(element) {
    return this.call("LMSGetValue", element);
  }

  set(element, value) {
    return this.call("LMSSetValue", element, String(value)) === "true";
  }

  // Starts the attempt and returns where the learner left the last one, if the platform kept it:
  // { exercise, done }, or null.
  begin() {
    const status = this.get("cmi.core.lesson_status");
    if (status !== "passed" && status !== "completed") this.set("cmi.core.lesson_status", "incomplete");
    const mastery = Number.parseFloat(this.get("cmi.student_data.mastery_score") ?? "");
    this.masteryScore = Number.isFinite(mastery) ? mastery : null;
    for (const field of (this.get("cmi.interactions._children") ?? "").split(",")) this.interactionFields.add(field.trim());
    this.interactionCount = Number.parseInt(this.get("cmi.interactions._count") ?? "", 10) || 0;
    this.commit();
    if (this.get("cmi.core.entry") !== "resume") return null;
    try {
      const kept = JSON.parse(this.get("cmi.suspend_data") ?? "");
      if (kept?.v === SUSPEND_VERSION && Number.isInteger(kept.exercise) && kept.exercise > 0) return kept;
    } catch {
      // nothing kept, or not by this drill
    }
    return null;
  }

  // Where the learner is (0 once she has finished) and the boxes of each exercise she has done,
  // right the first time or not ({number: "1011"}), kept for her return.
  keep(exercise, done) {
    this.set("cmi.core.exit", exercise > 0 ? "suspend" : "");
    this.set("cmi.suspend_data", JSON.stringify({ v: SUSPEND_VERSION, exercise, done }));
  }

  // One box as an interaction: its id (letters, digits, "-" and "_"), whether it was right the
  // first time, the learner's first answer and how long she took; each field only as far as the
  // platform keeps interactions and that field.
  interaction({ id, response, correct, latencyMs }) {
    if (!this.interactionFields.has("id")) return;
    const at = `cmi.interactions.${this.interactionCount}`;
    if (!this.set(`${at}.id`, id)) return;
    ++this.interactionCount;
    const fields = [
      ["type", "choice"],
      ["student_response", response || null],
      ["result", correct ? "correct" : "wrong"],
      ["latency", latencyMs == null ? null : timespan(latencyMs)],
    ];
    for (const [field, value] of fields) if (value !== null && this.interactionFields.has(field)) this.set(`${at}.${field}`, value);
  }

  // The score, right of all boxes, as 0 to 100, and the lesson passed or failed against the
  // mastery score, or completed without one.
  score(right, boxes) {
    const raw = boxes > 0 ? Math.round((100 * right) / boxes) : 0;
    this.set("cmi.core.score.min", 0);
    this.set("cmi.core.score.max", 100);
    this.set("cmi.core.score.raw", raw);
    this.set("cmi.core.lesson_status", this.masteryScore === null ? "completed" : raw >= this.masteryScore ? "passed" : "failed");
  }

  commit() {
    this.call("LMSCommit", "");
  }

  // The session's time and its end; once, whichever way the page goes.
  finish() {
    if (this.finished) return;
    this.finished = true;
    this.set("cmi.core.session_time", timespan(Date.now() - this.started));
    this.commit();
    this.call("LMSFinish", "");
  }
}
