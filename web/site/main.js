// Loads the engine and the course, then plays the built-in chapter from its start screen. A page
// cannot close its own tab: when the last window closes, an end panel offers to start again. A
// course file chosen or dropped on the page is read by the course file reader, loaded then, and
// played in its place; a reload returns to the built-in chapter. A chapter in the page's link
// (chapter_link.js) plays instead of the built-in one, at every reload; a link that cannot be
// played says why and leaves the built-in chapter (on a learning platform, no chapter). A page opened by the chapter editor as
// index.html?draft=ID plays that draft of this browser's storage (drafts.js).

import { loadEngine, loadFault } from "./shared/engine.js";
import { ScreenHost } from "./host.js";
import { LINK_TITLE, asksForChapter, linkedChapter } from "./shared/chapter_link.js";
import { getDraft } from "./shared/drafts.js";
import { keepChapterFile, keepOffline } from "./shared/offline.js";
import { ReadFailure, loadReader, unreadableFile } from "./shared/reader.js";
import { Sco, afterPaint } from "./scorm.js";
import { measureText, showMessage, whenMovedOn } from "./shared/toolkit.js";
import { Results } from "./results.js";

const ERROR_ICON = 0x10;
const CANNOT_OPEN = "教材ファイルを開けません";
// A reader that takes longer than this to arrive is said to be on its way, so that the page does
// not look stuck; a quicker one shows nothing.
const PATIENCE_MS = 500;

const desk = document.getElementById("desk");
const endPanel = document.getElementById("end-panel");
const chooser = document.getElementById("chapter-file");
const readerStatus = document.getElementById("reader-status");
const endTitle = document.title;

let host = null;
let chapter = null;
const results = new Results();
// The learning platform that opened the page (scorm.js), or null; called only once the first
// screen of a chapter is painted. While she has not finished the attempt it hears what each whole-chapter
// round records: `line` is the record's kept line for her return (at first the platform's),
// `written` the exercises whose boxes it has as interactions. Once she reaches the end, and in
// review or browse mode (no attempt), nothing more is written. `record` is the round's that goes
// on with the attempt, `at` the exercise she is in (0 on the start screen).
const sco = Sco.find();
let attempt = null;
// Ends the end panel's stay after the next round began (playRound) at once.
let panelLeaves = null;

// Keeps what the attempt's round has recorded since her last move (checks in the exercise she is
// in), before the round goes or the page does.
function keepAttempt() {
  if (!attempt?.record || attempt.over) return;
  attempt.line = attempt.record.kept(attempt.at);
  sco.keep(attempt.line, false);
}

// One round of a play: the whole chapter from its start screen, or some of its exercises from the
// first of them, a round that stays among them; the engine records it, and the end panel shows what
// it recorded. A platform hears of the whole chapter's round, which goes on from what the attempt
// has recorded; `resume` opens the place she left it.
function playRound(drill, played, round = false, resume = false) {
  host?.stop();
  const record = results.newRound(drill, played);
  const at = round ? 0 : goOn(record);
  const onNavigate = !sco ? undefined : !round ? (from, trigger) => report(drill, played, record, from, trigger) : () => sco.moved();
  host = new ScreenHost(drill, played, desk, () => {
    host = null;
    document.title = endTitle;
    results.show();
    panelLeaves?.();
    endPanel.hidden = false;
    // Read from its top, where the score is, on a phone's page as well.
    document.getElementById("restart").focus({ preventScroll: true });
    scrollTo(0, 0);
  }, record, onNavigate, { round });
  if (resume && at > 0) host.resume(at);
  else host.start();
  // Only once the focus is in the round's first window, and the learner has moved on from there
  // (as a closed window, host.js): Chromium tells a reader of the panel's leaving before the new
  // focus, and Orca, its focus in the panel, takes the desk's first text, the window's, for its
  // place, and says the focus arriving in the window without its caption and sentence. Meanwhile
  // the panel is unseen and out of reach (the class "leaving", drill.css).
  if (endPanel.hidden) return;
  endPanel.classList.add("leaving");
  panelLeaves = whenMovedOn(() => {
    endPanel.classList.remove("leaving");
    endPanel.hidden = true;
  });
}

// Restores into a whole-chapter round what the attempt has recorded (the engine reads the line and
// says whether it fits) and gives the exercise she was in, 0 for the start screen. An attempt
// kept as finished is over: her play now is her own.
function goOn(record) {
  if (!attempt || attempt.over) return 0;
  attempt.record = record;
  attempt.at = 0;
  const place = attempt.line ? record.resume(attempt.line) : null;
  if (!place) return 0;
  if (place.finished) {
    attempt.over = true;
    return 0;
  }
  for (const exercise of record.result().exercises) if (exercise.reachedNext) attempt.written.add(exercise.number);
  attempt.at = place.at;
  return place.at;
}

// What the platform hears of a move, once the move is carried out: the boxes of an exercise she
// left by 次へ for the first time in the attempt, each as the engine recorded it; where she is
// now, with the record for her return; at the end, her score. The calls wait for the paint.
function report(drill, played, record, from, trigger) {
  sco.moved();
  if (!attempt || attempt.over) return;
  const number = drill.exerciseNumber(from);
  const at = { Next: number + 1, Back: number - 1, Start: 1 }[trigger];
  if (at === undefined || (number === 0 && trigger !== "Start")) return;
  queueMicrotask(() => {
    const result = record.result();
    if (trigger === "Next" && !attempt.written.has(number)) {
      attempt.written.add(number);
      result.exercises[number - 1].boxes.forEach((box, b) =>
        sco.interaction({ id: `ex${number}-box${b + 1}-${box.role}`, response: box.firstAnswer, correct: box.rightFirstTime, latencyMs: box.firstAnswerLatency }));
    }
    attempt.at = Math.min(at, played.exerciseCount());
    attempt.line = record.kept(attempt.at);
    sco.keep(attempt.line, result.finished);
    if (result.finished) {
      attempt.over = true;
      sco.score(result.right, result.boxCount);
    }
  });
}

// Begins the platform's session once the first screen is painted; a learner who left the attempt
// unfinished goes on where she was.
function connect(drill) {
  const line = sco.begin();
  if (!sco.writes) return;
  attempt = { line, written: new Set(), over: false, record: null, at: 0 };
  if (line && chapter) play(drill, chapter, true);
  else attempt.record = results.wholeRecord();
}

function play(drill, played, resume = false) {
  keepAttempt();
  if (attempt) attempt.record = null;
  host?.stop();
  host = null;
  if (chapter && chapter !== played) chapter.delete();
  chapter = played;
  results.begin(drill, chapter);
  playRound(drill, chapter, false, resume);
}

function playMistakes(drill) {
  const numbers = results.toPlayAgain();
  if (numbers.length > 0) {
    const round = chapter.only(numbers);
    round.pictureFolder = chapter.pictureFolder;
    playRound(drill, round, true);
  }
}

async function reader() {
  const waiting = setTimeout(() => { readerStatus.textContent = "教材ファイルを読む準備をしています…"; }, PATIENCE_MS);
  try {
    return await loadReader();
  } finally {
    clearTimeout(waiting);
    readerStatus.textContent = "";
  }
}

// Each file chosen or dropped counts, so that a link's chapter that arrives after it does not
// take its place.
let choices = 0;

async function openChapter(drill, file, { folder = false } = {}) {
  ++choices;
  const refuse = (text) => showMessage({ text, title: CANNOT_OPEN, icon: ERROR_ICON });
  if (folder) return refuse(unreadableFile(file.name));
  let read;
  try {
    read = await reader();
  } catch (error) {
    return refuse(error.message);
  }
  // A byte more than the reader takes is enough for it to say that the file is too long.
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, read.maxCourseFileBytes() + 1).arrayBuffer());
  } catch {
    return refuse(unreadableFile(file.name));
  }
  let reading;
  try {
    reading = read.readChapter(bytes, file.name, measureText);
  } catch (error) {
    if (!(error instanceof ReadFailure)) throw error;
    return refuse(error.message);
  }
  if (reading.chapter) play(drill, reading.chapter);
  else await refuse(reading.errors);
}

// The chapter editor's draft named by the page's address, read by the course file reader.
async function draftChapter() {
  const id = new URLSearchParams(location.search).get("draft");
  if (!id) return null;
  const record = await getDraft(id);
  // A record of another editor's making may lack its text, or hold something else there.
  if (typeof record?.text !== "string" || !record.text) return null;
  const reading = (await reader()).readChapter(new TextEncoder().encode(record.text), "", measureText);
  return reading.chapter ?? null;
}

// Plays the chapter the page's link carries or names, read as a chosen file is; else the built-in
// one, and when the link cannot be played, gives the message that says why. The reader is loaded
// only for a link that asks for a chapter.
async function playLinked(drill) {
  if (!asksForChapter(location.href)) {
    const played = (await draftChapter().catch(() => null)) ?? drill.builtInChapter();
    play(drill, played);
    return null;
  }
  let linked = null;
  let reading = null;
  const chosen = choices;
  try {
    const read = await reader();
    linked = await linkedChapter(location.href, read.maxCourseFileBytes(), read.expandChapter);
    if (linked?.bytes) reading = read.readChapter(linked.bytes, linked.name, measureText, { fromLink: !linked.file });
  } catch (error) {
    linked = { fault: error.message };
  }
  // A file she chose while the link loaded stays: the link's chapter, or its fault, comes too late.
  if (choices !== chosen) {
    reading?.chapter?.delete();
    document.documentElement.dataset.link = "too-late";
    return null;
  }
  if (reading?.chapter) {
    // A file of the site has its closing picture beside it.
    if (linked.file) reading.chapter.pictureFolder = linked.file;
    play(drill, reading.chapter);
    if (linked.file && !sco) keepChapterFile(linked.file, linked.bytes);
    return null;
  }
  // A platform grades its package's chapter: the built-in one does not stand in for it there.
  if (!sco) play(drill, drill.builtInChapter());
  const text = linked?.fault ?? reading?.errors;
  return text ? { text, title: LINK_TITLE, icon: ERROR_ICON } : null;
}

// The English voice's controls in the chapter bar: they read the exercise in front, and keep her
// two settings in this browser. The voice itself (speech.js) is loaded when first asked for.
const SPEECH_KEYS = { auto: "drill.speech.readAnswerWhenShown", slow: "drill.speech.slow" };
const NO_ENGLISH_VOICE = "この端末には英語の音声がありません。";

function wireSpeech() {
  const answerButton = document.getElementById("hear-answer");
  const ownButton = document.getElementById("hear-own");
  const status = document.getElementById("speech-status");
  const settings = {};
  const on = (name) => settings[name].getAttribute("aria-pressed") === "true";
  for (const [name, key] of Object.entries(SPEECH_KEYS)) {
    const toggle = document.getElementById(`speech-${name}`);
    settings[name] = toggle;
    try {
      toggle.setAttribute("aria-pressed", String(localStorage.getItem(key) === "true"));
    } catch {
      // storage refused: the setting lasts as long as the page
    }
    toggle.addEventListener("click", () => {
      toggle.setAttribute("aria-pressed", String(!on(name)));
      try {
        localStorage.setItem(key, String(on(name)));
      } catch {
        // as above
      }
    });
  }
  let voice = null;
  let current = null; // the control whose text is being said
  const hear = async (control, text) => {
    voice ??= await import("./speech.js");
    if (current === control && voice.speaking()) {
      voice.stop();
      current = null;
      return;
    }
    current = control;
    const said = await voice.say(text, { slow: on("slow") });
    status.textContent = said ? "" : NO_ENGLISH_VOICE;
  };
  answerButton.addEventListener("click", () => {
    const spoken = host?.frontSpoken();
    if (spoken) hear(answerButton, spoken.answer());
  });
  ownButton.addEventListener("click", () => {
    const spoken = host?.frontSpoken();
    if (spoken) hear(ownButton, spoken.sentence());
  });
  document.addEventListener("drill-answer-shown", () => {
    const spoken = host?.frontSpoken();
    if (on("auto") && spoken) {
      current = null;
      hear(answerButton, spoken.answer());
    }
  });
  document.addEventListener("drill-quiet", () => {
    voice?.stop();
    current = null;
  });
  document.addEventListener("drill-windows", () => {
    const none = !host?.frontSpoken();
    answerButton.disabled = none;
    ownButton.disabled = none;
  });
}

async function load() {
  try {
    return await loadEngine();
  } catch (error) {
    console.error(error);
    return null;
  }
}

// A package is served by the platform, from its origin and path: no service worker of ours there.
// It plays its own chapter, and holds no editor.
if (sco) {
  addEventListener("pagehide", () => {
    keepAttempt();
    sco.finish();
  });
  for (const part of document.querySelectorAll("#chapter-bar label.chapter-open, #chapter-bar .chapter-hint, #chapter-bar .chapter-make")) part.hidden = true;
} else {
  keepOffline();
}
wireSpeech();
const drill = await load();
if (drill) {
  document.getElementById("restart").addEventListener("click", () => play(drill, chapter));
  // A shared device: the next learner starts again with no name of the last one's.
  document.getElementById("next-learner").addEventListener("click", () => {
    results.forgetName();
    play(drill, chapter);
  });
  document.getElementById("play-again").addEventListener("click", () => playMistakes(drill));
  // The reader starts to load when the learner reaches for a file (the chooser opens, a file is
  // dragged over the page), so that it is there, and ready, by the time the file is chosen or
  // dropped; once a page, since the code stays compiled. A reader that cannot be loaded says so
  // when the file comes.
  let prepared = false;
  const prepare = () =>
    loadReader()
      .then((read) => {
        if (!prepared) read.prepare(measureText);
        prepared = true;
      }, () => {})
      .catch((error) => console.error(error));
  chooser.addEventListener("click", prepare);
  document.addEventListener("dragenter", (event) => {
    if (event.dataTransfer?.types.includes("Files")) prepare();
  });
  chooser.addEventListener("change", async () => {
    const [file] = chooser.files;
    chooser.value = "";
    if (file) await openChapter(drill, file);
  });
  chooser.hidden = false;
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    // While a message is open nothing else on the page is used, a dropped file neither.
    if (document.getElementById("message").open) return;
    const [file] = event.dataTransfer.files;
    const folder = event.dataTransfer.items?.[0]?.webkitGetAsEntry?.()?.isDirectory ?? false;
    if (file) await openChapter(drill, file, { folder });
  });
  // A link put into the address bar of this page changes only what follows "#": no reload.
  window.addEventListener("hashchange", async () => {
    const message = await playLinked(drill);
    if (message) await showMessage(message);
  });
  const message = await playLinked(drill);
  // A drill that plays no chapter there (the package's could not be read) tells the platform
  // nothing, not even that it was attempted.
  if (sco && chapter) await new Promise((painted) => afterPaint(() => painted(connect(drill))));
  document.documentElement.dataset.ready = "true";
  if (message) await showMessage(message);
} else {
  // A network that fails says to try again; files that came but would not run here, or that the
  // place lacks, say that the drill cannot start here, which trying again cannot change.
  const fault = await loadFault();
  document.getElementById(fault === "network" ? "load-error" : "start-error").hidden = false;
  document.getElementById("chapter-bar").hidden = true;
  document.documentElement.dataset.ready = "failed";
  document.documentElement.dataset.fault = fault;
}
