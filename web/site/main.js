// Loads the engine and the course, then plays the built-in chapter from its start screen. A page
// cannot close its own tab: when the last window closes, an end panel offers to start again. A
// course file chosen or dropped on the page is read by the course file reader, loaded then, and
// played in its place; a reload returns to the built-in chapter. A chapter in the page's link
// (chapter_link.js) plays instead of the built-in one, at every reload; a link that cannot be
// played says why and leaves the built-in chapter. A page opened by the chapter editor as
// index.html?draft=ID plays that draft of this browser's storage (drafts.js).

import { loadEngine } from "./engine.js";
import { ScreenHost } from "./host.js";
import { LINK_TITLE, asksForChapter, linkedChapter } from "./chapter_link.js";
import { getDraft } from "./drafts.js";
import { keepChapterFile, keepOffline } from "./offline.js";
import { ReadFailure, loadReader, unreadableFile } from "./reader.js";
import { Sco } from "./scorm.js";
import { measureText, showMessage } from "./toolkit.js";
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
// The learning platform that opened the page (scorm.js), or null, and where it says the learner
// left her last attempt: the exercise she was in, and the boxes of each exercise she had done.
const sco = Sco.connect();
const suspended = sco?.begin() ?? null;
let resumeAt = suspended?.exercise ?? 0;
const done = new Map(Object.entries(suspended?.done ?? {}).map(([n, marks]) => [Number(n), marks]));

// One round of a play: the whole chapter from its start screen, or some of its exercises from the
// first of them; the engine records it, and the end panel shows what it recorded. A platform hears
// of the whole chapter's round.
function playRound(drill, played, firstScreen = null) {
  host?.stop();
  const record = results.newRound(drill, played);
  const onNavigate = sco && firstScreen === null ? (from, trigger) => report(drill, played, record, from, trigger) : undefined;
  host = new ScreenHost(drill, played, desk, () => {
    host = null;
    document.title = endTitle;
    results.show();
    endPanel.hidden = false;
    document.getElementById("restart").focus();
  }, record, onNavigate);
  if (resumeAt && firstScreen === null) host.resume(resumeAt);
  else host.start(firstScreen);
  resumeAt = 0;
  // Only once the focus is in the round's first window. A reader told of the panel's leaving
  // before the new focus follows the page's caret, left where the panel was, after the windows
  // in the desk: so the focus arriving in the window is said with its name and description.
  endPanel.hidden = true;
}

// What the platform hears after each exercise: each of its boxes as the engine recorded it (once
// an attempt, the first time she leaves it by 次へ), where she is now, and a commit; after the
// last, her score. An exercise done in an earlier session keeps what it had then.
function report(drill, played, record, from, trigger) {
  const number = drill.exerciseNumber(from);
  if (number === 0 || (trigger !== "Next" && trigger !== "Back")) return;
  const count = played.exerciseCount();
  // After the move, when the exercise's window has closed and its time is in the record.
  queueMicrotask(() => {
    const exercises = record.result().exercises;
    if (trigger === "Next" && !done.has(number)) {
      const exercise = exercises[number - 1];
      done.set(number, exercise.boxes.map((box) => (box.rightFirstTime ? "1" : "0")).join(""));
      exercise.boxes.forEach((box, b) =>
        sco.interaction({ id: `ex${number}-box${b + 1}-${box.role}`, response: box.firstAnswer, correct: box.rightFirstTime, latencyMs: box.firstAnswerLatency }));
    }
    const now = trigger === "Next" ? number + 1 : number - 1;
    if (now > count) {
      const marks = exercises.map((exercise, i) => done.get(i + 1) ?? exercise.boxes.map((box) => (box.rightFirstTime ? "1" : "0")).join(""));
      sco.score(marks.join("").split("1").length - 1, marks.join("").length);
    }
    sco.keep(now > count ? 0 : now, Object.fromEntries(done));
    sco.commit();
  });
}

function play(drill, played) {
  host?.stop();
  host = null;
  if (chapter && chapter !== played) chapter.delete();
  chapter = played;
  results.begin(chapter);
  playRound(drill, chapter);
}

function playMistakes(drill) {
  const numbers = results.toPlayAgain();
  if (numbers.length > 0) playRound(drill, chapter.only(numbers), drill.exerciseScreen(1, numbers.length));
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
    play(drill, (await draftChapter().catch(() => null)) ?? drill.builtInChapter());
    return null;
  }
  let linked = null;
  let reading = null;
  const chosen = choices;
  try {
    const read = await reader();
    linked = await linkedChapter(location.href, read.maxCourseFileBytes());
    if (linked?.bytes) reading = read.readChapter(linked.bytes, linked.name, measureText);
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
    play(drill, reading.chapter);
    if (linked.file && !sco) keepChapterFile(linked.file, linked.bytes);
    return null;
  }
  play(drill, drill.builtInChapter());
  const text = linked?.fault ?? reading?.errors;
  return text ? { text, title: LINK_TITLE, icon: ERROR_ICON } : null;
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
  addEventListener("pagehide", () => sco.finish());
  for (const part of document.querySelectorAll("#chapter-bar label.chapter-open, #chapter-bar .chapter-hint, #chapter-bar .chapter-make")) part.hidden = true;
} else {
  keepOffline();
}
const drill = await load();
if (drill) {
  document.getElementById("restart").addEventListener("click", () => play(drill, chapter));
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
  document.documentElement.dataset.ready = "true";
  if (message) await showMessage(message);
} else {
  document.getElementById("load-error").hidden = false;
  document.getElementById("chapter-bar").hidden = true;
  document.documentElement.dataset.ready = "failed";
}
