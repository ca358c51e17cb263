// Drafts: kept in IndexedDB within a moment of every change, the copy kept on hiding, their list.

import { DRAFT_FORMAT, allDrafts, deleteDraft, draftFault, draftsKeptIn, getDraft, putDraft } from "../shared/drafts.js";
import { isTextField, newForm, render } from "./editor_form.js";
import { changed, edit, focusAt, historyButtons, remember } from "./editor_history.js";
import { draftState, fileText, later, left, now, state, timers, worker } from "./editor_state.js";
import { loadReader } from "../shared/reader.js";
import { askFirst } from "../shared/toolkit.js";

const SAVE_DELAY = 300;

let saves = 0;
// The drafts of the list by the key of their buttons: a damaged record's id may be anything.
const listed = new Map();
let saving = Promise.resolve();

// The reader, afresh once a read has failed inside it (reader.js).
export async function soundReader() {
  if (state.reader.broken) state.reader = await loadReader();
  return state.reader;
}

// The draft as it stands, with the caret of the field she is in, and its text as last written: the
// stored form is what counts, and storeDraft writes its text afresh.
function draftRecord() {
  const focused = document.activeElement;
  if (focused?.id === state.draft.focus && isTextField(focused)) state.draft.caret = [focused.selectionStart, focused.selectionEnd];
  const text = fileText.textContent;
  return { id: state.draft.id, format: DRAFT_FORMAT, time: Date.now(), form: structuredClone(state.draft.form), text, focus: state.draft.focus, caret: state.draft.caret };
}

// A page hidden, reloaded or closed may not live to finish a write to IndexedDB: a copy of the
// draft as it is goes into localStorage at once, and the next start takes it if it is newer.
const KEPT = "drill-editor-kept";

export function keepNow() {
  if (!state.draft) return;
  try {
    localStorage.setItem(KEPT, JSON.stringify(draftRecord()));
  } catch {
    // no room or no storage: the IndexedDB write is still on its way
  }
}

// The copy, or null. One this editor cannot open (damaged, or an editor's of a newer format) is
// set aside under a key of its own, as it was, so that nothing she typed is lost, and the page says
// so; the editor opens without it.
export function keptCopy() {
  let text = null;
  try {
    text = localStorage.getItem(KEPT);
  } catch {
    return null;
  }
  if (text === null) return null;
  let kept = null;
  let fault;
  try {
    kept = JSON.parse(text);
    fault = draftFault(kept);
  } catch {
    fault = "下書きの形をしていません";
  }
  if (!fault) return kept;
  setAside(text, fault);
  return null;
}

function setAside(text, fault) {
  const note = document.getElementById("kept-aside-note");
  const key = `${KEPT}-aside-${Date.now()}`;
  try {
    localStorage.setItem(key, text);
    localStorage.removeItem(KEPT);
    note.textContent = `このブラウザに残っていた下書きの写しは開けませんでした（${fault}）。消さずに、このブラウザの保存場所（localStorage）の「${key}」に取っておきました。`;
  } catch {
    note.textContent = `このブラウザに残っていた下書きの写しは開けませんでした（${fault}）。消さずに、そのまま残してあります。`;
  }
  note.hidden = false;
}

// Says that the draft is saved only once the write has completed. The database writes in the order
// the writes were asked for, so a later state is never overwritten by an earlier one.
export function storeDraft() {
  if (!state.draft) return saving;
  const record = draftRecord();
  // Its text in view is written for the form as it stands, or is on its way.
  const written = document.documentElement.dataset.written === String(state.version);
  saving = (async () => {
    if (!written) record.text = await worker.writeForm(record.form);
    await putDraft(record);
  })().then(
    () => {
      showStorage();
      draftState.textContent = `下書きを保存しました（${new Date(record.time).toLocaleTimeString("ja-JP")}）。`;
      channel?.postMessage({ kind: "saved", id: record.id });
      document.documentElement.dataset.saves = String(++saves);
      return listDrafts();
    },
    (error) => {
      console.error(error);
      draftState.textContent = "このブラウザに下書きを保存できません。ファイルに保存してください。";
    },
  );
  return saving;
}

// Where the drafts go when this browser's IndexedDB cannot be used, said once it is known.
export function showStorage() {
  const note = document.getElementById("storage-note");
  const kept = draftsKeptIn();
  note.textContent = kept === "IndexedDB" ? "" : kept === "localStorage"
    ? "このブラウザの下書きの保存場所（IndexedDB）が使えないので、下書きはこのブラウザの予備の場所に保存します。ときどきファイルに保存してください。"
    : "このブラウザには下書きを保存できないので、書いたものはこのページを閉じると消えます。ファイルに保存してください。";
  note.hidden = note.textContent === "";
}

export const saveSoon = () => later("save", SAVE_DELAY, storeDraft);

function freshId() {
  return `${Date.now().toString(36)}-${Math.floor(performance.now() * 1000).toString(36)}`;
}

export const channel = "BroadcastChannel" in window ? new BroadcastChannel("drill-editor") : null;

export function openDraft(id, form, focus = null, caret = null) {
  if (state.draft) now("save", storeDraft);
  state.draft = { id, form: { heading: [], closingMessage: [], closingPicture: "", ...form }, focus, caret };
  state.past = [];
  state.future = [];
  state.run = null;
  left.clear();
  state.showAll = false;
  historyButtons();
  document.getElementById("other-tab").hidden = true;
  document.getElementById("comments-note").hidden = true;
  // Checked in the worker while the form is built here.
  changed({ checkNow: true });
  state.draft.savedAt = state.version;
  render();
  storeDraft();
  channel?.postMessage({ kind: "open", id });
  focusAt({ focus, caret });
}

export function startDraft(form) {
  openDraft(freshId(), form);
}

function timeText(time) {
  return new Date(time).toLocaleString("ja-JP");
}

// The list drawn afresh keeps the focus on the same button of the same draft.
async function listDrafts() {
  const rows = document.getElementById("draft-rows");
  const drafts = await allDrafts();
  const focused = rows.contains(document.activeElement) ? document.activeElement.id : null;
  listed.clear();
  rows.replaceChildren(
    ...drafts.map((record, index) => {
      // A damaged record is listed with what is wrong with it, and can only be deleted.
      const fault = draftFault(record);
      const key = fault ? `damaged-${index}` : record.id;
      listed.set(key, { id: record?.id, fault, title: typeof record?.form?.title === "string" ? record.form.title : "" });
      const row = document.createElement("tr");
      const title = document.createElement("td");
      title.textContent = fault ? `壊れた下書き（${fault}）` : record.form.title || "（タイトルなし）";
      if (!fault && record.id === state.draft?.id) title.append("（いま開いている下書き）");
      if (fault) row.className = "damaged-draft";
      const time = document.createElement("td");
      time.textContent = Number.isFinite(record?.time) ? timeText(record.time) : "（不明）";
      const actions = document.createElement("td");
      const name = fault ? "壊れた下書き" : record.form.title || "タイトルなし";
      for (const [caption, action] of fault ? [["削除", "delete"]] : [
        ["開く", "open"],
        ["名前を変える", "rename"],
        ["複製", "duplicate"],
        ["削除", "delete"],
      ]) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = caption;
        button.id = `draft-${key}-${action}`;
        button.dataset.draft = key;
        button.dataset.action = action;
        button.setAttribute("aria-label", `下書き「${name}」を${caption}`);
        actions.append(button);
      }
      row.append(title, time, actions);
      return row;
    }),
  );
  if (focused) document.getElementById(focused)?.focus();
}

// A draft's new title, or null when she cancels.
function askTitle(text, title) {
  const dialog = document.getElementById("confirm");
  document.getElementById("confirm-text").textContent = text;
  const input = document.getElementById("rename-input");
  input.value = title;
  dialog.returnValue = "";
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => resolve(dialog.returnValue === "ok" ? input.value : null), { once: true });
    dialog.showModal();
    input.focus();
  });
}

// Whether she may leave the draft in view for another: yes at once when everything in it is in a
// file; otherwise once she has said so (the draft itself stays in the list either way).
export async function mayLeave({ doing, question, yes }) {
  if (!unsaved()) return true;
  return askFirst({
    text: `いまの下書き「${state.draft.form.title || "タイトルなし"}」には、ファイルに保存していない変更があります。${doing}と、いまの下書きは画面から消えます（「下書きの一覧」からまた開けます）。${question}`,
    title: yes,
    yes,
  });
}

// Whether the draft has changed since it was opened, started, or saved into a file.
export function unsaved() {
  return state.draft !== null && state.draft.savedAt !== state.version;
}

export async function draftAction(key, action) {
  const entry = listed.get(key);
  if (!entry) return;
  const { id } = entry;
  if (entry.fault) {
    if (action !== "delete") return;
    if (!(await askFirst({ text: `壊れた下書き（${entry.fault}）を削除しますか？ 削除した下書きは戻せません。`, title: "下書きの削除", yes: "削除する" }))) return;
    await deleteDraft(id);
    await listDrafts();
    return;
  }
  const stored = id === state.draft.id ? { ...state.draft } : await getDraft(id);
  // Changed by another tab into something this editor cannot open: listed as damaged from now.
  const record = stored && (id === state.draft.id || !draftFault(stored)) ? stored : null;
  if (!record) {
    await listDrafts();
    return;
  }
  const name = record.form.title || "（タイトルなし）";
  if (action === "open") openDraft(id, record.form, record.focus, record.caret);
  else if (action === "duplicate") startDraft(structuredClone({ ...record.form, title: `${record.form.title}（コピー）` }));
  else if (action === "rename") {
    const title = await askTitle(`下書き「${name}」の新しいタイトル（title）を書いてください。`, record.form.title);
    if (title === null) return;
    if (id === state.draft.id) {
      remember({ focus: "f-title" }, { focus: "f-title" });
      edit(() => (state.draft.form.title = title));
      render();
    } else {
      await putDraft({ ...record, form: { ...record.form, title }, time: Date.now() });
      await listDrafts();
    }
  } else if (action === "delete") {
    if (!(await askFirst({ text: `下書き「${name}」を削除しますか？ 削除した下書きは戻せません。`, title: "下書きの削除", yes: "削除する" }))) return;
    if (id === state.draft.id) {
      clearTimeout(timers.save);
      await saving;
      state.draft = null;
    }
    await deleteDraft(id);
    // A copy kept as the page was hidden would bring it back at the next start.
    if (keptCopy()?.id === id) localStorage.removeItem(KEPT);
    if (!state.draft) {
      const [other] = (await allDrafts()).filter((stored) => !draftFault(stored));
      if (other) openDraft(other.id, other.form, other.focus, other.caret);
      else startDraft(newForm());
    }
    await listDrafts();
  }
}
