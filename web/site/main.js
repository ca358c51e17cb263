// Loads the engine and the course, then plays the built-in chapter from its start screen. A page
// cannot close its own tab: when the last window closes, an end panel offers to start again. A
// course file chosen or dropped on the page is read by the engine and played in its place; a
// reload returns to the built-in chapter. A page opened by the chapter editor as index.html?draft=ID
// plays that draft of this browser's storage (drafts.js) instead.

import { ScreenHost } from "./host.js";
import { getDraft } from "./drafts.js";
import { keepOffline } from "./offline.js";
import { loadReader } from "./reader.js";
import { measureText, showMessage } from "./toolkit.js";

const ERROR_ICON = 0x10;

const desk = document.getElementById("desk");
const endPanel = document.getElementById("end-panel");
const chooser = document.getElementById("chapter-file");
const endTitle = document.title;

let host = null;
let chapter = null;
let player = null; // the module whose chapter is played

function play(drill, played) {
  host?.stop();
  if (chapter && chapter !== played) chapter.delete();
  chapter = played;
  player = drill;
  endPanel.hidden = true;
  host = new ScreenHost(drill, chapter, desk, () => {
    host = null;
    document.title = endTitle;
    endPanel.hidden = false;
    document.getElementById("restart").focus();
  });
  host.start();
}

async function openChapter(drill, file) {
  // A byte more than the reader takes is enough for it to say that the file is too long.
  const bytes = new Uint8Array(await file.slice(0, drill.maxCourseFileBytes() + 1).arrayBuffer());
  const reading = drill.readChapter(bytes, file.name, measureText);
  if (reading.chapter) play(drill, reading.chapter);
  else await showMessage({ text: reading.errors, title: "教材ファイルを開けません", icon: ERROR_ICON });
}

// The chapter editor's draft named by the page's address, read by the course file reader.
async function draftChapter() {
  const id = new URLSearchParams(location.search).get("draft");
  if (!id) return null;
  const record = await getDraft(id);
  if (!record?.text) return null;
  const reader = await loadReader();
  const reading = reader.readChapter(record.text, "", measureText);
  return reading.chapter ? { reader, chapter: reading.chapter } : null;
}

async function load() {
  try {
    const { default: createDrill } = await import("./drill.mjs");
    return await createDrill();
  } catch (error) {
    console.error(error);
    return null;
  }
}

keepOffline();
const drill = await load();
if (drill) {
  document.getElementById("restart").addEventListener("click", () => play(player, chapter));
  chooser.addEventListener("change", async () => {
    const [file] = chooser.files;
    chooser.value = "";
    if (file) await openChapter(drill, file);
  });
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    // While a message is open nothing else on the page is used, a dropped file neither.
    if (document.getElementById("message").open) return;
    const [file] = event.dataTransfer.files;
    if (file) await openChapter(drill, file);
  });
  const drafted = await draftChapter().catch(() => null);
  if (drafted) play(drafted.reader, drafted.chapter);
  else play(drill, drill.builtInChapter());
  document.documentElement.dataset.ready = "true";
} else {
  document.getElementById("load-error").hidden = false;
  document.getElementById("chapter-bar").hidden = true;
  document.documentElement.dataset.ready = "failed";
}
