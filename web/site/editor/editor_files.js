// Files: opened into a new draft; saved as a file, a download or a SCORM package; played.

import { mayLeave, soundReader, startDraft, storeDraft } from "./editor_drafts.js";
import { check, showEveryFault } from "./editor_faults.js";
import { element } from "./editor_form.js";
import { ERROR_ICON, now, state, statusLine, worker } from "./editor_state.js";
import { faultWords } from "./fault_words.js";
import { ReadFailure, unreadableFile } from "../shared/reader.js";
import { scormPackage } from "./scorm_package.js";
import { showMessage } from "../shared/toolkit.js";

const fileHandles = new Map();

export async function openFile(file, handle = null, { folder = false } = {}) {
  const refuse = (text) => showMessage({ text, title: "教材ファイルを開けません", icon: ERROR_ICON });
  const unreadable = unreadableFile(file.name);
  if (folder) return refuse(unreadable);
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, (await soundReader()).maxCourseFileBytes() + 1).arrayBuffer());
  } catch {
    return refuse(unreadable);
  }
  let reading;
  try {
    reading = await worker.readForm(bytes, file.name);
  } catch (error) {
    // The draft open goes on with a fresh worker: checked, shown and saved as before.
    if (!(error instanceof ReadFailure)) console.error(error);
    return refuse(error.message);
  }
  if (!reading.form) {
    // The first ten in her words, and how many more: a file of thousands of faults still fits.
    const lines = reading.faults.slice(0, 10).map((fault) => `${fault.line} 行目：${faultWords(fault)}`);
    const more = reading.faults.length - lines.length;
    if (more > 0) lines.push(`ほかに ${more} 件の誤りがあります。`);
    await refuse(`「${file.name}」\n${lines.join("\n")}`);
    return;
  }
  if (!(await mayLeave({ doing: `「${file.name}」を開く`, question: "開きますか？", yes: "ファイルを開く" }))) return;
  startDraft(reading.form);
  if (handle) fileHandles.set(state.draft.id, handle);
  const note = document.getElementById("comments-note");
  note.textContent = reading.commentsLost
    ? "このファイルの途中にある注釈（# で始まる行）は、保存すると消えます。ファイルの先頭の注釈は残ります。"
    : reading.form.heading.length
      ? "このファイルの先頭の注釈（# で始まる行）は、保存しても残ります。"
      : "";
  note.hidden = note.textContent === "";
  // A file saved unfinished opens with its faults at their fields.
  if (reading.faults.length) await showEveryFault();
  else await check();
  statusLine.textContent = `「${file.name}」を開きました。`;
}

function fileName(suffix = ".drill.toml") {
  return `${(state.draft.form.title || "教材").replace(/[\\/:*?"<>|\s]+/g, "_")}${suffix}`;
}

// Writes the bytes into a file the teacher chooses (into the one chosen before, with `handles`),
// or as a download; whether it was written.
async function writeOut(bytes, name, type, handles = null) {
  if ("showSaveFilePicker" in window) {
    try {
      let handle = handles?.get(state.draft.id);
      if (!handle) {
        handle = await window.showSaveFilePicker({ suggestedName: name });
        handles?.set(state.draft.id, handle);
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      statusLine.textContent = `「${handle.name}」に保存しました。`;
    } catch (error) {
      if (error.name !== "AbortError") statusLine.textContent = `ファイルに保存できませんでした（${error.message}）。`;
      return false;
    }
  } else {
    const link = element("a", { href: URL.createObjectURL(new Blob([bytes], { type })), download: name });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
    statusLine.textContent = `「${name}」としてダウンロードしました。`;
  }
  return true;
}

export async function saveFile() {
  await showEveryFault();
  const faults = state.checked.faults.length;
  const version = state.version;
  if (!(await writeOut(await worker.writeForm(state.draft.form), fileName(), "application/toml", fileHandles))) return;
  state.draft.savedAt = version;
  if (faults) {
    statusLine.textContent += `まだエラーが ${faults} 件あるので、このままではドリルで開けません。続きはこのファイルを開いて書けます。`;
    document.getElementById("error-summary").focus({ preventScroll: true });
  }
}

// The mastery score as the teacher wrote it: 0 to 100, null when left empty, undefined otherwise.
function masteryScore() {
  const input = document.getElementById("mastery-score");
  // What is not a number at all reads as "" in a number field: it is no empty field.
  if (input.validity.badInput) return undefined;
  const written = input.value.trim();
  if (written === "") return null;
  const score = Number(written);
  return Number.isInteger(score) && score >= 0 && score <= 100 ? score : undefined;
}

// The chapter as a SCORM 1.2 package, named after it, for the school's learning platform.
export async function saveScorm() {
  const title = "学習管理システム用に保存";
  if (await showEveryFault()) {
    statusLine.textContent = `エラーが ${state.checked.faults.length} 件あります。直してから保存してください。`;
    return;
  }
  const score = masteryScore();
  if (score === undefined) {
    await showMessage({ text: "合格点は 0 から 100 までの整数で書いてください（合格点なしなら空にします）。", title, icon: ERROR_ICON });
    document.getElementById("mastery-score").focus();
    return;
  }
  let bytes;
  try {
    bytes = await scormPackage({ id: state.draft.id, title: state.draft.form.title || "教材", masteryScore: score, chapterText: await worker.writeForm(state.draft.form) });
  } catch (error) {
    statusLine.textContent = `パッケージをつくれませんでした（${error.message}）。`;
    return;
  }
  await writeOut(bytes, fileName(".zip"), "application/zip");
}

export async function play() {
  if (await showEveryFault()) {
    statusLine.textContent = `エラーが ${state.checked.faults.length} 件あります。直してから試してください。`;
    return;
  }
  now("save", storeDraft);
  window.open(`../index.html?draft=${encodeURIComponent(state.draft.id)}`, "_blank");
}
