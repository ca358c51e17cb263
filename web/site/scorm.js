// The page as a SCORM 1.2 SCO: when a learning platform opens it (its API object, "API", found by
// the standard search of the window's parents and opener), the drill reports to it what the
// engine's record of the attempt says. SCORM's API is synchronous, and a platform's run-time may
// take its time over every call: no call is made before the screen a click opened has been
// painted, and what is to be written waits in a queue that goes to the run-time a few
// milliseconds' worth a frame (one call, when a call takes longer), a value written again before
// its call replacing the one waiting. LMSCommit comes at the end of
// the attempt and when the page goes; LMSGetLastError only after a call that failed. In review
// or browse mode nothing is written. A value the platform refuses is left out and the drill goes
// on, saying nothing to the learner; an answer that is not a string is read as empty.

// The standard search goes up at most this many parents from each window.
const MAX_PARENTS = 7;
// The time the calls may take of a frame, as long as they answer at once.
const FRAME_BUDGET_MS = 4;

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

// Runs `job` after the page's next paint: a frame's callbacks come before its paint, a task
// queued from them after it.
export function afterPaint(job) {
  requestAnimationFrame(() => setTimeout(job, 0));
}

export class Sco {
  // The platform's API, found but not yet called, or null without a platform.
  static find(win = window) {
    const api = findApi(win);
    return api ? new Sco(api) : null;
  }

  constructor(api) {
    this.api = api;
    this.started = Date.now();
    this.connected = false;
    this.writes = false; // false in review and browse mode
    this.finished = false;
    // What the platform refused: [call, element, error code], for whoever debugs a platform.
    this.refusals = [];
    this.interactionFields = new Set();
    this.interactionCount = 0;
    this.masteryScore = null;
    // Calls waiting for their turn after a paint: {key, run}, a key the element a write sets.
    this.queue = [];
    this.values = new Map(); // element → the value last given to write()
    this.scheduled = false;
    this.moves = 0; // the learner's moves, each of which the calls wait for until it is painted
  }

  // One call of the API, its answer as a string, or null when it failed: a set, a commit and the
  // session's calls fail when they do not answer "true", and only then is the error asked for. A
  // get that answers no string reads as empty, as does one that failed: the drill has no use for
  // telling the two apart.
  call(name, ...args) {
    let answer;
    try {
      answer = this.api[name](...args);
    } catch {
      this.refusals.push([name, args[0] ?? "", "exception"]);
      return null;
    }
    if (name === "LMSGetValue") return typeof answer === "string" ? answer : "";
    if (answer === "true" || answer === true) return "true";
    this.refusals.push([name, args[0] ?? "", this.lastError()]);
    return null;
  }

  lastError() {
    try {
      const code = this.api.LMSGetLastError();
      return typeof code === "string" || typeof code === "number" ? String(code) : "?";
    } catch {
      return "exception";
    }
  }

  get(element) {
    return this.call("LMSGetValue", element) ?? "";
  }

  set(element, value) {
    return this.call("LMSSetValue", element, String(value)) !== null;
  }

  // Begins the session and returns what the platform kept of the attempt for her return (the
  // record's to read), or "" when there is nothing to resume or nothing to write: a new attempt,
  // review or browse mode. Four calls, all that must come before the drill knows where she is;
  // the rest of what it must know is read from the queue.
  begin() {
    this.connected = this.call("LMSInitialize", "") !== null;
    if (!this.connected) return "";
    const mode = this.get("cmi.core.lesson_mode");
    this.writes = mode !== "review" && mode !== "browse";
    if (!this.writes) return "";
    const entry = this.get("cmi.core.entry");
    const kept = entry === "ab-initio" ? "" : this.get("cmi.suspend_data");
    let status = "";
    this.enqueue(null, () => { status = this.get("cmi.core.lesson_status"); });
    this.enqueue(null, () => {
      if (status !== "passed" && status !== "completed") this.set("cmi.core.lesson_status", "incomplete");
    });
    this.enqueue(null, () => {
      const mastery = Number.parseFloat(this.get("cmi.student_data.mastery_score"));
      this.masteryScore = Number.isFinite(mastery) ? mastery : null;
    });
    this.enqueue(null, () => {
      for (const field of this.get("cmi.interactions._children").split(",")) this.interactionFields.add(field.trim());
    });
    this.enqueue(null, () => { this.interactionCount = Number.parseInt(this.get("cmi.interactions._count"), 10) || 0; });
    return kept;
  }

  // The learner made a move: what is waiting waits for the paint of the screen it opened.
  moved() {
    ++this.moves;
  }

  enqueue(key, run) {
    if (!this.writes || this.finished) return;
    const waiting = key === null ? undefined : this.queue.find((item) => item.key === key);
    if (waiting) waiting.run = run;
    else this.queue.push({ key, run });
    this.schedule();
  }

  schedule() {
    if (this.scheduled || this.queue.length === 0) return;
    this.scheduled = true;
    const moves = this.moves;
    afterPaint(() => {
      this.scheduled = false;
      // A move since this was scheduled has not been painted yet. A run-time that answers at once
      // hears a frame's worth; a slow one a call a frame.
      const until = performance.now() + FRAME_BUDGET_MS;
      while (moves === this.moves && this.queue.length > 0 && performance.now() < until) this.queue.shift().run();
      this.schedule();
    });
  }

  // Writes an element, in its turn; a value it has, or is about to have, is not written again.
  write(element, value) {
    const text = String(value);
    if (this.values.get(element) === text) return;
    this.values.set(element, text);
    this.enqueue(element, () => this.set(element, text));
  }

  // Where the learner is, in the record's words (its `kept` line), and whether she left the
  // attempt unfinished: "suspend" until she reaches its end.
  keep(line, finished) {
    this.write("cmi.core.exit", finished ? "" : "suspend");
    this.write("cmi.suspend_data", line);
  }

  // One box as an interaction: its id (letters, digits, "-" and "_"), whether it was right the
  // first time, the learner's first answer and how long she took; each field only as far as the
  // platform keeps interactions and that field, each field a call.
  interaction({ id, response, correct, latencyMs }) {
    let at = null;
    this.enqueue(null, () => {
      if (this.interactionFields.has("id") && this.set(`cmi.interactions.${this.interactionCount}.id`, id)) at = this.interactionCount++;
    });
    const fields = [
      ["type", "choice"],
      ["student_response", response || null],
      ["result", correct ? "correct" : "wrong"],
      ["latency", latencyMs == null ? null : timespan(latencyMs)],
    ];
    for (const [field, value] of fields) {
      if (value === null) continue;
      this.enqueue(null, () => {
        if (at !== null && this.interactionFields.has(field)) this.set(`cmi.interactions.${at}.${field}`, value);
      });
    }
  }

  // The score, right of all boxes, as 0 to 100, and the lesson passed or failed against the
  // mastery score, or completed without one; then the commit that ends the attempt.
  score(right, boxes) {
    const raw = boxes > 0 ? Math.round((100 * right) / boxes) : 0;
    this.write("cmi.core.score.min", 0);
    this.write("cmi.core.score.max", 100);
    this.write("cmi.core.score.raw", raw);
    this.enqueue(null, () =>
      this.set("cmi.core.lesson_status", this.masteryScore === null ? "completed" : raw >= this.masteryScore ? "passed" : "failed"));
    this.enqueue(null, () => this.call("LMSCommit", ""));
  }

  // The page goes: what waits is written now, then the session's time, a commit and its end;
  // once, whichever way the page goes.
  finish() {
    if (this.finished || !this.connected) return;
    if (this.writes) {
      for (const { run } of this.queue.splice(0)) run();
      this.set("cmi.core.session_time", timespan(Date.now() - this.started));
      this.call("LMSCommit", "");
    }
    this.finished = true;
    this.call("LMSFinish", "");
  }
}
