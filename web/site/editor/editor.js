// The chapter editor: a form over a course file. The form's state is written as the file's text by
// the course file reader's own writer after every change, and checked by the reader as --check
// checks a file, both in a worker (reader_worker.js); each fault is shown at the field it belongs to. The exercise being edited is
// shown as the learner sees it, built by the drill's own screens. Every change is kept as a draft
// in this browser's storage within a moment.

import { allDrafts, draftFault, getDraft } from "../shared/drafts.js";
import { channel, draftAction, keepNow, keptCopy, mayLeave, openDraft, saveSoon, showStorage, soundReader, startDraft, storeDraft } from "./editor_drafts.js";
import { check, setUpFaults, showChecked } from "./editor_faults.js";
import { openFile, play, saveFile, saveScorm } from "./editor_files.js";
import { fieldId, isTextField, newForm, outlineEntry, renderRest, setUpForm } from "./editor_form.js";
import { ENGLISH_KEYS, plainEnglish } from "./editor_english.js";
import { ACTIONS, caretOf, changed, edited, halfWidth, messageOf, redo, removalQuestion, restructure, setUpHistory, showText, trimmed, undo } from "./editor_history.js";
import { fitPreview, showPreview } from "./editor_preview.js";
import { makeLink } from "./editor_share.js";
import { WARNING_ICON, formElement, later, left, now, redoButton, state, statusLine, undoButton, worker } from "./editor_state.js";
import { loadEngine } from "../shared/engine.js";
import { keepOffline } from "../shared/offline.js";
import { loadReader, showLoadFailure } from "../shared/reader.js";
import { applySentenceLine, rolePicked } from "./sentence_line.js";
import { askFirst, showMessage } from "../shared/toolkit.js";

// A box made again from the sentence line over what she wrote in it.
const askRemake = (text) => askFirst({ text, title: "ボックスを作り直す", yes: "作り直す" });

const TOAST_TIME = 8000;

function wire() {
  formElement.addEventListener("beforeinput", (event) => {
    // The browser's own undo and redo (a menu, a gesture) are the editor's.
    if (event.inputType === "historyUndo" || event.inputType === "historyRedo") {
      event.preventDefault();
      (event.inputType === "historyUndo" ? undo : redo)();
      return;
    }
    state.caretBefore = caretOf(event.target);
  });
  formElement.addEventListener("input", (event) => {
    if (event.isComposing || !event.target.dataset.key) return;
    edited(event.target);
  });
  formElement.addEventListener("compositionend", (event) => {
    if (event.target.dataset.key) edited(event.target);
  });
  formElement.addEventListener("focusout", (event) => {
    const target = event.target;
    if (!target.dataset?.key) return;
    trimmed(target);
    state.run = null;
    left.add(target.id);
    later("check", 0, check);
  });
  // A list, box or colour chosen is a whole change: checked at once, its fault shown.
  formElement.addEventListener("change", (event) => {
    if (!event.target.dataset.key || isTextField(event.target)) return;
    left.add(event.target.id);
    now("check", check);
  });
  formElement.addEventListener("submit", (event) => event.preventDefault());
  // An English field left is made plain; a sentence line left or entered makes its exercise's
  // boxes; a role picked where it could not tell gets its hint.
  formElement.addEventListener("change", async ({ target }) => {
    if (!ENGLISH_KEYS.has(target.dataset.key) && target.dataset.key !== "role") return;
    const reader = await soundReader();
    // Full-width English and curly quotes made plain first: the line's boxes are made from it so.
    if (ENGLISH_KEYS.has(target.dataset.key) && plainEnglish(target, reader)) edited(target);
    if (target.dataset.key === "sentence") applySentenceLine(target, { form: () => state.draft.form, reader, ask: askRemake, restructure, fieldId });
    else if (target.dataset.key === "role") rolePicked(target, { form: () => state.draft.form, reader, fieldId, changed });
  });
  formElement.addEventListener("click", async (event) => {
    const target = event.target.closest("button[data-action]");
    if (!target) return;
    const { action, e, b } = target.dataset;
    if (action === "half-width") {
      const field = document.getElementById(target.dataset.field);
      soundReader().then((reader) => field && halfWidth(field, reader.normaliseEnglish(field.value).text));
      return;
    }
    const question = removalQuestion(action, Number(e), Number(b));
    if (question && !(await askFirst(question))) return;
    restructure(() => ACTIONS[action](Number(e), Number(b)), messageOf(action, Number(e), Number(b)), target.id);
  });
  document.addEventListener("focusin", (event) => {
    if (!state.draft || !formElement.contains(event.target) || !event.target.id) return;
    state.draft.focus = event.target.id;
    // A field without a fault that she comes back to shows none while she types in it again.
    if (event.target.getAttribute("aria-invalid") !== "true") left.delete(event.target.id);
    saveSoon();
    if (!state.reader.broken) showPreview();
    document.getElementById("outline").value = outlineEntry();
  });
  document.getElementById("error-list").addEventListener("click", (event) => {
    const link = event.target.closest("a[data-target]");
    if (!link) return;
    event.preventDefault();
    renderRest();
    const target = document.getElementById(link.dataset.target);
    target?.scrollIntoView({ block: "center" });
    target?.focus();
  });
  // Ctrl+Z takes a step back, Ctrl+Shift+Z and Ctrl+Y bring it back, in a field or not.
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.isComposing) return;
    const key = event.key.toLowerCase();
    const action = key === "z" ? (event.shiftKey ? redo : undo) : key === "y" && !event.shiftKey ? redo : null;
    if (!action || document.querySelector("dialog[open]")) return;
    event.preventDefault();
    action();
  });
  new ResizeObserver(fitPreview).observe(document.getElementById("preview-desk"));
  // What the toolbar covers at the top of the window, for the fields brought into view below it.
  const toolbar = document.querySelector(".toolbar");
  new ResizeObserver(() => document.documentElement.style.setProperty("--toolbar-height", `${toolbar.offsetHeight}px`)).observe(toolbar);
  // The toast of what was done goes a while after it was last said.
  let fade = null;
  new MutationObserver(() => {
    statusLine.classList.remove("faded");
    clearTimeout(fade);
    fade = setTimeout(() => statusLine.classList.add("faded"), TOAST_TIME);
  }).observe(statusLine, { childList: true, characterData: true, subtree: true });
  undoButton.addEventListener("click", undo);
  redoButton.addEventListener("click", redo);
  document.getElementById("new-draft").addEventListener("click", async () => {
    if (await mayLeave({ doing: "新しい下書きを始める", question: "始めますか？", yes: "新しい下書きを始める" })) startDraft(newForm());
  });
  document.getElementById("save-file").addEventListener("click", saveFile);
  document.getElementById("play").addEventListener("click", play);
  document.getElementById("make-link").addEventListener("click", makeLink);
  document.getElementById("save-scorm").addEventListener("click", saveScorm);
  document.getElementById("draft-rows").addEventListener("click", (event) => {
    const target = event.target.closest("button[data-draft]");
    if (target) draftAction(target.dataset.draft, target.dataset.action);
  });
  const chooser = document.getElementById("open-file");
  chooser.addEventListener("click", async (event) => {
    if (!("showOpenFilePicker" in window)) return;
    event.preventDefault();
    try {
      const [handle] = await window.showOpenFilePicker({ types: [{ description: "教材ファイル", accept: { "application/toml": [".toml"] } }] });
      await openFile(await handle.getFile(), handle);
    } catch (error) {
      if (error.name !== "AbortError") statusLine.textContent = `ファイルを開けませんでした（${error.message}）。`;
    }
  });
  chooser.addEventListener("change", async () => {
    const [file] = chooser.files;
    chooser.value = "";
    if (file) await openFile(file);
  });
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    if (document.querySelector("dialog[open]")) return;
    const [file] = event.dataTransfer.files;
    const folder = event.dataTransfer.items?.[0]?.webkitGetAsEntry?.()?.isDirectory ?? false;
    if (file) await openFile(file, null, { folder });
  });
  // A tab that is hidden, closed or killed a moment later keeps what was typed up to now.
  addEventListener("pagehide", () => (keepNow(), now("save", storeDraft)));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") keepNow(), now("save", storeDraft);
  });
  document.getElementById("outline").addEventListener("change", (event) => {
    renderRest();
    const field = document.getElementById(event.target.value);
    field?.scrollIntoView({ block: "start" });
    field?.focus({ preventScroll: true });
  });
  document.getElementById("preview-fold").addEventListener("click", (event) => {
    const folded = document.getElementById("preview").classList.toggle("folded");
    event.target.setAttribute("aria-expanded", String(!folded));
    event.target.textContent = folded ? "ひらく" : "たたむ";
    if (!folded) fitPreview();
  });
  // Another tab that opens or writes this draft: say so where she is, rather than overwrite each
  // other silently.
  channel?.addEventListener("message", ({ data }) => {
    if (!state.draft || data.id !== state.draft.id) return;
    const warning = document.getElementById("other-tab");
    if (warning.hidden && !document.querySelector("dialog[open]"))
      showMessage({ text: warning.textContent, title: "ほかのタブでも開かれています", icon: WARNING_ICON });
    warning.hidden = false;
    if (data.kind === "open") channel.postMessage({ kind: "here", id: state.draft.id });
  });
}

// What the modules below the page call back up: the form drawn shows its faults, a verdict shows
// its text, a change saves the draft soon.
setUpForm({ drawn: showChecked });
setUpFaults({ showText });
setUpHistory({ saveSoon });

keepOffline();
try {
  // The worker's reader too, loaded meanwhile: one that cannot be loaded says so as the others.
  [state.engine, state.reader] = await Promise.all([loadEngine(), loadReader(), worker.writeForm(newForm())]);
} catch (error) {
  showLoadFailure(error);
}
if (state.reader) {
  wire();
  navigator.storage?.persist?.().catch(() => {});
  // The newest draft that can be opened; damaged ones stay in the list, saying what is wrong.
  const [last] = (await allDrafts().catch(() => [])).filter((record) => !draftFault(record));
  showStorage();
  // The copy kept as the page was hidden, when it is newer than what IndexedDB holds of it.
  const kept = keptCopy();
  const stored = kept && (kept.id === last?.id ? last : await getDraft(kept.id).catch(() => null));
  const newest = kept && (!stored || kept.time > stored.time) ? kept : last;
  if (newest) openDraft(newest.id, newest.form, newest.focus, newest.caret);
  else startDraft(newForm());
  await check();
  document.documentElement.dataset.ready = "true";
}
