// The learner's result, outside the fifteen screens: the record of each round of a play (the
// engine keeps it; the screens report to it), the panel that follows the last window, the last
// result of each chapter kept in this browser and shown on the strip, and the result line to hand
// in. What counts as right the first time, what became of each box, which exercises are played
// again, which kept score can be a play's and under which keys a chapter's is kept, the engine says.

import { wellFormed } from "./shared/text.js";

const RESULTS_KEY = "be-drill-results";
const NAME_KEY = "be-drill-name";

const $ = (id) => document.getElementById(id);

// Storage may be refused (a private window, a policy): the drill plays on without it.
function readStored(key, fallback) {
  try {
    const text = localStorage.getItem(key);
    return text === null ? fallback : JSON.parse(text);
  } catch {
    return fallback;
  }
}

// Null once kept, else why not: "full" when the browser's storage for the page has no room left.
function store(key, value) {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, JSON.stringify(value));
    return null;
  } catch (error) {
    return error?.name === "QuotaExceededError" ? "full" : "refused";
  }
}

const NOT_KEPT = {
  full: "このブラウザの保存できる量がいっぱいのため、今回の結果はこのブラウザに残せませんでした。「結果をコピー」で結果の行を残してください。",
  refused: "このブラウザが保存を許していないため、今回の結果はこのブラウザに残せませんでした。「結果をコピー」で結果の行を残してください。",
};

// The last result of every chapter played in this browser, by the chapter's ID. Entries that are
// not what this page wrote (another program's, a damaged store, a score no play can have) are left
// out.
function pastResults(drill) {
  const all = readStored(RESULTS_KEY, {});
  if (!all || typeof all !== "object" || Array.isArray(all)) return {};
  const sound = (r) => r && typeof r === "object" && typeof r.title === "string" && typeof r.when === "string"
    && drill.isSoundScore(r.right, r.boxCount);
  return Object.fromEntries(Object.entries(all).filter(([, result]) => sound(result)));
}

function localTime(ms) {
  const d = new Date(ms);
  return { year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate(), hour: d.getHours(), minute: d.getMinutes() };
}

const two = (n) => String(n).padStart(2, "0");
const dateText = (t) => `${t.year}-${two(t.month)}-${two(t.day)} ${two(t.hour)}:${two(t.minute)}`;

export function durationText(ms) {
  const seconds = Math.round(ms / 1000);
  const minutes = Math.floor(seconds / 60);
  return minutes > 0 ? `${minutes}分${two(seconds % 60)}秒` : `${seconds}秒`;
}

const scoreText = (result) => `${result.right} / ${result.boxCount}`;

// What became of a box (the engine's BoxOutcome), as a mark and a word, never colour alone.
const OUTCOMES = {
  RightFirstTime: { mark: "○正解", kind: "right" },
  Wrong: { mark: "×まちがい", kind: "wrong" },
  Helped: { mark: "△見てから正解", kind: "helped" },
  Unanswered: { mark: "－答えていない", kind: "unanswered" },
};

function markOf(box) {
  const { mark: word, kind } = OUTCOMES[box.outcome];
  const mark = document.createElement("span");
  mark.className = `mark mark-${kind}`;
  mark.textContent = `${box.role} ${word}`;
  return mark;
}

function marksCell(row, boxes) {
  const cell = row.insertCell();
  cell.className = "marks";
  boxes.forEach((box, i) => {
    if (i > 0) cell.append(" ");
    cell.append(markOf(box));
  });
  return cell;
}

export class Results {
  constructor() {
    this.drill = null;
    this.chapter = null;
    this.rounds = []; // [{record, part}], the whole chapter first, then each round played again
    this.kept = false;
    // The results this browser would not keep, by chapter ID: the strip's 「前回」 is still the
    // play before, not an older one that storage holds.
    this.unkept = new Map();
    $("learner-name").value = readStored(NAME_KEY, "") ?? "";
    $("learner-name").addEventListener("input", (event) => store(NAME_KEY, event.target.value));
    $("copy-result").addEventListener("click", () => this.copy());
    $("past-results-open").addEventListener("click", () => this.listPast());
    $("past-results-clear").addEventListener("click", () => {
      store(RESULTS_KEY, null);
      this.unkept.clear();
      this.listPast();
      this.showLast();
    });
  }

  // Another learner takes the device: the name kept for the last one goes.
  forgetName() {
    store(NAME_KEY, null);
    $("learner-name").value = "";
  }

  // A play of the whole chapter begins: earlier rounds are gone.
  begin(drill, chapter) {
    this.dispose();
    this.drill = drill;
    this.chapter = chapter;
    this.kept = false;
    $("result").hidden = true;
    $("play-again").hidden = true;
    $("result-status").textContent = "";
    $("result-not-kept").hidden = true;
    this.showLast();
  }

  // The record of a new round: of the whole chapter, or of the part of it played again.
  newRound(drill, played) {
    const record = new drill.PlayRecord(played);
    this.rounds.push({ record, part: played === this.chapter ? null : played });
    return record;
  }

  // The record of the whole chapter's round, or null.
  wholeRecord() {
    return this.rounds[0]?.record ?? null;
  }

  // The numbers of the exercises to play again: those of the last round with a box not right the
  // first time.
  toPlayAgain() {
    const last = this.rounds.at(-1);
    if (!last) return [];
    const { exercises } = last.record.result();
    return last.record.toPlayAgain().map((position) => exercises[position - 1].number);
  }

  // Fills the panel that follows the last window; false when no exercise was played.
  show() {
    const first = this.rounds[0]?.record.result();
    if (!first || first.start === null) {
      $("result").hidden = true;
      $("play-again").hidden = true;
      return false;
    }
    const again = this.rounds.length > 1 ? this.rounds.at(-1).record.result() : null;
    $("result-title").textContent = this.chapter.title();
    $("result-score").textContent = `最初のチェックで正解：${first.right} / ${first.boxCount} ボックス`;
    $("result-time").textContent = `かかった時間：${durationText(first.timeTaken)}`;
    $("result-again").hidden = !again;
    if (again) $("result-again").textContent = `まちがえた問題だけもう一度：${again.right} / ${again.boxCount} ボックス`;

    const againOf = new Map((again?.exercises ?? []).map((e) => [e.number, e]));
    // The column of the round played again is there only when there was one.
    const head = $("result-table").tHead.rows[0];
    while (head.cells.length > 5) head.deleteCell(-1);
    if (again) {
      const header = document.createElement("th");
      header.scope = "col";
      header.textContent = "もう一度";
      head.append(header);
    }
    const body = $("result-table").tBodies[0];
    body.replaceChildren();
    for (const exercise of first.exercises) {
      const row = body.insertRow();
      const number = document.createElement("th");
      number.scope = "row";
      number.textContent = `問題${exercise.number}`;
      row.append(number);
      row.insertCell().textContent = `${exercise.right} / ${exercise.boxCount}`;
      marksCell(row, exercise.boxes);
      row.insertCell().textContent = exercise.hintsShown > 0 ? `${exercise.hintsShown}回` : "なし";
      row.insertCell().textContent = exercise.modelAnswerShown ? "見た" : "見ていない";
      if (again) {
        const round = againOf.get(exercise.number);
        if (round) marksCell(row, round.boxes);
        else row.insertCell().textContent = "―";
      }
    }
    $("copied-line").textContent = "";
    $("name-error").hidden = true;
    // The record without its times, that the desktop gives for the same play: the tests compare.
    $("result").dataset.record = this.rounds[0].record.summary();
    $("result").hidden = false;
    $("play-again").hidden = this.toPlayAgain().length === 0;
    // Said once, when the panel is there to be read: a live region speaks of a change, not of
    // what it held when it appeared.
    const status = $("result-status");
    status.textContent = "";
    const said = again
      ? `結果：最初のチェックで正解 ${scoreText(first)} ボックス、もう一度 ${scoreText(again)} ボックス`
      : `結果：最初のチェックで正解 ${scoreText(first)} ボックス`;
    requestAnimationFrame(() => requestAnimationFrame(() => { status.textContent = said; }));

    // For whatever else reports a play (a learning platform's run-time): plain values, no engine objects.
    document.dispatchEvent(new CustomEvent("drillresult", {
      detail: { chapterId: this.chapter.id(), title: this.chapter.title(), result: first, again },
    }));

    // Kept once a play, under the chapter's ID alone (an earlier version's key of it goes). The
    // strip goes on showing the play before this one: this one is on the panel.
    if (!this.kept) {
      this.kept = true;
      const [id, ...earlier] = this.chapter.keptIds();
      const all = pastResults(this.drill);
      for (const key of earlier) delete all[key];
      const result = { title: this.chapter.title(), right: first.right, boxCount: first.boxCount, when: dateText(localTime(first.end ?? Date.now())) };
      all[id] = result;
      const refused = store(RESULTS_KEY, all);
      if (refused) this.unkept.set(id, result);
      else this.unkept.delete(id);
      $("result-not-kept").hidden = !refused;
      $("result-not-kept").textContent = refused ? NOT_KEPT[refused] : "";
    }
    return true;
  }

  // The last result of the chapter being played, under whichever of its keys it was kept.
  lastResult() {
    const all = pastResults(this.drill);
    for (const id of this.chapter.keptIds()) {
      const last = this.unkept.get(id) ?? all[id];
      if (last && this.chapter.isOwnScore(last.right, last.boxCount)) return last;
    }
    return undefined;
  }

  // The strip's 「前回」 of the chapter being played.
  showLast() {
    const last = this.chapter ? this.lastResult() : undefined;
    $("last-result").hidden = !last;
    $("last-result").textContent = last ? `前回：${scoreText(last)}` : "";
  }

  listPast() {
    const entries = Object.entries(this.drill ? pastResults(this.drill) : {});
    const body = $("past-results-table").tBodies[0];
    body.replaceChildren();
    for (const [id, past] of entries) {
      const row = body.insertRow();
      row.insertCell().textContent = past.title;
      row.insertCell().textContent = scoreText(past);
      row.insertCell().textContent = past.when;
      row.insertCell().textContent = id;
    }
    $("past-results-table").hidden = entries.length === 0;
    $("past-results-empty").hidden = entries.length > 0;
    $("past-results-clear").disabled = entries.length === 0;
    if (!$("past-results").open) $("past-results").showModal();
  }

  // The first round's line, with her name, on the clipboard and on the panel, where she reads it.
  async copy() {
    const name = $("learner-name").value.trim();
    $("name-error").hidden = name !== "";
    if (!name) {
      $("learner-name").focus();
      return;
    }
    const record = this.rounds[0].record;
    const line = record.resultLine(wellFormed(name), localTime(record.result().end ?? Date.now()));
    $("copied-line").textContent = line;
    try {
      await navigator.clipboard.writeText(line);
      $("copy-status").textContent = "結果をコピーしました。貼りつけて提出してください。";
    } catch {
      $("copy-status").textContent = "コピーできなかったので、下の行を選んでコピーしてください。";
    }
  }

  dispose() {
    for (const { record, part } of this.rounds) {
      record.delete();
      part?.delete();
    }
    this.rounds = [];
  }
}
