// The chapter editor: a form over a course file. The form's state is written as the file's text by
// the course file reader's own writer after every change, and checked by the reader as --check
// checks a file; each fault is shown at the field it belongs to. The exercise being edited is
// shown as the learner sees it, built by the drill's own screens. Every change is kept as a draft
// in this browser's storage within a moment.

import { allDrafts, deleteDraft, draftFault, draftsKeptIn, getDraft, putDraft } from "./drafts.js";
import { loadEngine } from "./engine.js";
import { faultWords } from "./fault_words.js";
import { keepOffline } from "./offline.js";
import { ReadFailure, loadReader, showLoadFailure, unreadableFile } from "./reader.js";
import { buildScreen } from "./screens.js";
import { scormPackage } from "./scorm_package.js";
import { measureText, showMessage } from "./toolkit.js";
import { applySentenceLine, markUnknownRoles, rolePicked, sentenceField } from "./sentence_line.js";
import { StartPreview } from "./start_preview.js";

const ERROR_ICON = 0x10;
const WARNING_ICON = 0x30;
const ROLES = ["S", "V", "O", "C", "M", "P", "CJ"];
// Each key of the file as the form shows it: its label and where the form object keeps it.
const KEYS = {
  title: { label: "タイトル", prop: "title" },
  chart: { label: "表", prop: "chart", lines: true },
  prompt: { label: "問題文", prop: "prompt" },
  next_is_default: { label: "Enter で次へ", prop: "nextIsDefault" },
  role: { label: "役割", prop: "role" },
  answer: { label: "正解", prop: "answer" },
  choices: { label: "選択肢", prop: "choices", lines: true },
  hint: { label: "ヒント", prop: "hint" },
  row: { label: "行", prop: "row" },
  colour: { label: "色", prop: "colour" },
};
const SAVE_DELAY = 300;
const CHECK_DELAY = 400;

const formElement = document.getElementById("chapter-form");
const fileText = document.getElementById("file-text");
const statusLine = document.getElementById("status");
const draftState = document.getElementById("draft-state");
const undoButton = document.getElementById("undo");
const redoButton = document.getElementById("redo");
const shareSection = document.getElementById("share");

let reader = null;
let engine = null; // the drill's engine, which plays the preview
let draft = null; // { id, form, focus, caret }
// The steps she can take back and bring back again: each the form before (in past) or after (in
// future) one change, with the field the change was made in before and after it. One run of
// typing in one field is one step: `run` is that field while it lasts.
let past = [];
let future = [];
let run = null;
// The fields whose faults are shown: those she has left, or all once she asks to save, play or
// make a link.
const left = new Set();
let showAll = false;
let checked = { faults: [], notes: [] };
let lastFaultCount = -1;
let preview = null; // { chapter, built, exercise }
let previewText = null;
const fileHandles = new Map();
const timers = {};

const newBox = (role) => ({ role, answer: "", choices: [], hint: "", row: 1, colour: "" });
const newExercise = () => ({ prompt: "", nextIsDefault: false, boxes: ["S", "V", "C", "P"].map(newBox) });
const newForm = () => ({ heading: [], title: "", chart: [], exercises: [newExercise()] });

function later(name, delay, work) {
  clearTimeout(timers[name]);
  timers[name] = setTimeout(work, delay);
}

function now(name, work) {
  clearTimeout(timers[name]);
  work();
}

// ---- Drafts: kept in this browser's IndexedDB within a moment of every change (drafts.js).

let saves = 0;
// The drafts of the list by the key of their buttons: a damaged record's id may be anything.
const listed = new Map();
let saving = Promise.resolve();

// The reader, afresh once a read has failed inside it (reader.js).
async function soundReader() {
  if (reader.broken) reader = await loadReader();
  return reader;
}

// The draft as it stands, with the caret of the field she is in. Its text is written by the reader
// when it can: a reader that has failed gives none until a fresh one is loaded.
function draftRecord() {
  const focused = document.activeElement;
  if (focused?.id === draft.focus && isTextField(focused)) draft.caret = [focused.selectionStart, focused.selectionEnd];
  let text = "";
  try {
    if (!reader.broken) text = reader.writeForm(draft.form);
  } catch {
    // the stored form is what counts; the text is written again with a fresh reader
  }
  return { id: draft.id, time: Date.now(), form: structuredClone(draft.form), text, focus: draft.focus, caret: draft.caret };
}

// A page hidden, reloaded or closed may not live to finish a write to IndexedDB: a copy of the
// draft as it is goes into localStorage at once, and the next start takes it if it is newer.
const KEPT = "drill-editor-kept";

function keepNow() {
  if (!draft) return;
  try {
    localStorage.setItem(KEPT, JSON.stringify(draftRecord()));
  } catch {
    // no room or no storage: the IndexedDB write is still on its way
  }
}

function keptCopy() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEPT) ?? "null");
    return kept && typeof kept.id === "string" && Array.isArray(kept.form?.exercises) ? kept : null;
  } catch {
    return null;
  }
}

// Says that the draft is saved only once the write has completed. The database writes in the order
// the writes were asked for, so a later state is never overwritten by an earlier one.
function storeDraft() {
  if (!draft) return saving;
  const record = draftRecord();
  saving = (async () => {
    record.text = (await soundReader()).writeForm(record.form);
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
function showStorage() {
  const note = document.getElementById("storage-note");
  const kept = draftsKeptIn();
  note.textContent = kept === "IndexedDB" ? "" : kept === "localStorage"
    ? "このブラウザの下書きの保存場所（IndexedDB）が使えないので、下書きはこのブラウザの予備の場所に保存します。ときどきファイルに保存してください。"
    : "このブラウザには下書きを保存できないので、書いたものはこのページを閉じると消えます。ファイルに保存してください。";
  note.hidden = note.textContent === "";
}

const saveSoon = () => later("save", SAVE_DELAY, storeDraft);

function freshId() {
  return `${Date.now().toString(36)}-${Math.floor(performance.now() * 1000).toString(36)}`;
}

const channel = "BroadcastChannel" in window ? new BroadcastChannel("drill-editor") : null;

function openDraft(id, form, focus = null, caret = null) {
  if (draft) now("save", storeDraft);
  draft = { id, form: { heading: [], ...form }, focus, caret };
  past = [];
  future = [];
  run = null;
  left.clear();
  showAll = false;
  historyButtons();
  document.getElementById("other-tab").hidden = true;
  document.getElementById("comments-note").hidden = true;
  render();
  changed({ checkNow: true });
  storeDraft();
  channel?.postMessage({ kind: "open", id });
  focusAt({ focus, caret });
}

function startDraft(form) {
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
      if (!fault && record.id === draft?.id) title.append("（いま開いている下書き）");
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

function ask(text, { rename = null } = {}) {
  const dialog = document.getElementById("confirm");
  document.getElementById("confirm-text").textContent = text;
  const label = document.getElementById("rename-label");
  const input = document.getElementById("rename-input");
  label.hidden = rename === null;
  input.value = rename ?? "";
  dialog.returnValue = "";
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => resolve(dialog.returnValue === "ok" ? input.value : null), { once: true });
    dialog.showModal();
    (rename === null ? document.getElementById("confirm-ok") : input).focus();
  });
}

async function draftAction(key, action) {
  const entry = listed.get(key);
  if (!entry) return;
  const { id } = entry;
  if (entry.fault) {
    if (action !== "delete") return;
    if ((await ask(`壊れた下書き（${entry.fault}）を削除しますか？ 削除した下書きは戻せません。`)) === null) return;
    await deleteDraft(id);
    await listDrafts();
    return;
  }
  const stored = id === draft.id ? { ...draft } : await getDraft(id);
  // Changed by another tab into something this editor cannot open: listed as damaged from now.
  const record = stored && (id === draft.id || !draftFault(stored)) ? stored : null;
  if (!record) {
    await listDrafts();
    return;
  }
  const name = record.form.title || "（タイトルなし）";
  if (action === "open") openDraft(id, record.form, record.focus, record.caret);
  else if (action === "duplicate") startDraft(structuredClone({ ...record.form, title: `${record.form.title}（コピー）` }));
  else if (action === "rename") {
    const title = await ask(`下書き「${name}」の新しいタイトル（title）を書いてください。`, { rename: record.form.title });
    if (title === null) return;
    if (id === draft.id) {
      remember({ focus: "f-title" }, { focus: "f-title" });
      edit(() => (draft.form.title = title));
      render();
    } else {
      await putDraft({ ...record, form: { ...record.form, title }, time: Date.now() });
      await listDrafts();
    }
  } else if (action === "delete") {
    if ((await ask(`下書き「${name}」を削除しますか？ 削除した下書きは戻せません。`)) === null) return;
    if (id === draft.id) {
      clearTimeout(timers.save);
      await saving;
      draft = null;
    }
    await deleteDraft(id);
    // A copy kept as the page was hidden would bring it back at the next start.
    if (keptCopy()?.id === id) localStorage.removeItem(KEPT);
    if (!draft) {
      const [other] = (await allDrafts()).filter((stored) => !draftFault(stored));
      if (other) openDraft(other.id, other.form, other.focus, other.caret);
      else startDraft(newForm());
    }
    await listDrafts();
  }
}

// ---- The form: built from the state; what she types goes back into the state, key by key.

function fieldId(exercise, box, key) {
  if (box >= 0) return `f-e${exercise}-b${box}-${key}`;
  if (exercise >= 0) return key ? `f-e${exercise}-${key}` : `f-e${exercise}`;
  return `f-${key || "title"}`;
}

function labelOf(key) {
  return `${KEYS[key].label}（${key}）`;
}

function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

function button(caption, action, spoken, place = {}) {
  const made = element("button", { type: "button", textContent: caption });
  made.dataset.action = action;
  if (place.exercise !== undefined) made.dataset.e = String(place.exercise);
  if (place.box !== undefined) made.dataset.b = String(place.box);
  made.id = `${fieldId(place.exercise ?? -1, place.box ?? -1, action)}`;
  if (spoken) made.setAttribute("aria-label", spoken);
  return made;
}

// One field: its label, the place for its error and note, and its control.
function field(key, control, exercise = -1, box = -1, extra = null) {
  control.id = fieldId(exercise, box, key);
  control.dataset.key = key;
  if (exercise >= 0) control.dataset.e = String(exercise);
  if (box >= 0) control.dataset.b = String(box);
  const wrapper = element("div", { className: `field field-${key}` });
  const label = element("label", { htmlFor: control.id, textContent: labelOf(key) });
  wrapper.append(label, control);
  if (extra) wrapper.append(extra);
  return wrapper;
}

function textInput(value) {
  return element("input", { type: "text", value, spellcheck: false });
}

function linesInput(lines, rows) {
  return element("textarea", { value: lines.join("\n"), rows, spellcheck: false });
}

function select(options, value) {
  const list = element("select");
  for (const [text, optionValue] of options) list.add(new Option(text, optionValue));
  // A value the file has and the list has not (a role the reader does not know) stays in view.
  if (!options.some(([, optionValue]) => optionValue === String(value))) list.add(new Option(String(value), String(value)));
  list.value = String(value);
  return list;
}

function boxBlock(box, e, b, count) {
  const where = `練習問題 ${e + 1} のボックス ${b + 1}`;
  const colourOn = element("input", { type: "checkbox", checked: box.colour !== "" });
  colourOn.id = fieldId(e, b, "colour-on");
  colourOn.dataset.key = "colour-on";
  colourOn.dataset.e = String(e);
  colourOn.dataset.b = String(b);
  const colourChoice = element("label", { className: "colour-on" }, colourOn, "色をつける");
  const colour = element("input", { type: "color", value: box.colour || engine.roleColour(box.role) || "#ffffff" });
  const block = element(
    "fieldset",
    { className: "box" },
    element("legend", { textContent: `ボックス ${b + 1}` }),
    field("role", select([["（なし）", ""], ...ROLES.map((role) => [role, role])], box.role), e, b),
    field("answer", textInput(box.answer), e, b),
    field("choices", linesInput(box.choices, Math.min(Math.max(box.choices.length + 1, 3), 8)), e, b,
      element("span", { className: "field-help", textContent: "一行に一つ、学習者に見せる順に書きます。" })),
    field("hint", textInput(box.hint), e, b),
    field("row", select([["1", "1"], ["2", "2"]], box.row), e, b),
    field("colour", colour, e, b, colourChoice),
    element(
      "div",
      { className: "block-buttons" },
      Object.assign(button("上へ", "box-up", `${where}を上へ`, { exercise: e, box: b }), { disabled: b === 0 }),
      Object.assign(button("下へ", "box-down", `${where}を下へ`, { exercise: e, box: b }), { disabled: b === count - 1 }),
      button("複製", "box-duplicate", `${where}を複製`, { exercise: e, box: b }),
      button("削除", "box-remove", `${where}を削除`, { exercise: e, box: b }),
    ),
  );
  block.id = fieldId(e, b, "");
  return block;
}

function exerciseBlock(exercise, e, count) {
  const where = `練習問題 ${e + 1}`;
  const next = element("input", { type: "checkbox", checked: exercise.nextIsDefault });
  const block = element(
    "fieldset",
    { className: "exercise", tabIndex: -1 },
    element("legend", { textContent: where }),
    element("div", { className: "block-error-slot" }),
    field("prompt", textInput(exercise.prompt), e),
    sentenceField(exercise, e, { element, fieldId },
      e === count - 1 && button("次の練習問題を加える", "exercise-add", "練習問題を加える", { exercise: e })),
    field("next_is_default", next, e),
    ...exercise.boxes.map((box, b) => boxBlock(box, e, b, exercise.boxes.length)),
    element(
      "div",
      { className: "block-buttons" },
      button("ボックスを加える", "box-add", `${where}にボックスを加える`, { exercise: e }),
      Object.assign(button("上へ", "exercise-up", `${where}を上へ`, { exercise: e }), { disabled: e === 0 }),
      Object.assign(button("下へ", "exercise-down", `${where}を下へ`, { exercise: e }), { disabled: e === count - 1 }),
      button("複製", "exercise-duplicate", `${where}を複製`, { exercise: e }),
      Object.assign(button("削除", "exercise-remove", `${where}を削除`, { exercise: e }), { disabled: count === 1 }),
    ),
  );
  block.id = fieldId(e, -1, "");
  markUnknownRoles(block, exercise, e, fieldId);
  return block;
}

function render() {
  const { form } = draft;
  const chapter = element(
    "fieldset",
    { className: "chapter" },
    element("legend", { textContent: "章" }),
    field("title", textInput(form.title)),
    field("chart", linesInput(form.chart, 4), -1, -1,
      element("span", { className: "field-help", textContent: "スタート画面のタイトルの下に出る行です（8 行まで、なくてもかまいません）。" })),
  );
  formElement.replaceChildren(
    chapter,
    ...form.exercises.map((exercise, e) => exerciseBlock(exercise, e, form.exercises.length)),
    element("div", { className: "block-buttons" }, button("練習問題を加える", "exercise-add", null)),
  );
  showOutline();
  showChecked();
}

// The outline in the toolbar: every exercise by its number and prompt, to jump to.
function showOutline() {
  const outline = document.getElementById("outline");
  outline.replaceChildren(
    new Option("章（タイトルと表）", "f-title"),
    ...draft.form.exercises.map((exercise, e) => new Option(`${e + 1}. ${exercise.prompt || "（問題文なし）"}`, fieldId(e, -1, "prompt"))),
  );
  outline.value = outlineEntry();
}

function holderOf(target) {
  const { e, b } = target.dataset;
  if (b !== undefined) return draft.form.exercises[Number(e)].boxes[Number(b)];
  if (e !== undefined) return draft.form.exercises[Number(e)];
  return draft.form;
}

// A list's lines; blank lines among them are none of its entries.
function linesOf(text) {
  return text.split("\n").filter((line) => line.trim() !== "");
}

// A field's new value into the state. A box whose choices are still just its answer keeps them so.
function take(target) {
  const key = target.dataset.key;
  const holder = holderOf(target);
  if (key === "sentence") return void (holder.sentence = target.value);
  if (key === "colour-on") {
    const colour = target.closest(".field").querySelector('input[type="color"]');
    if (target.checked && holder.colour === "") colour.value = engine.roleColour(holder.role) || colour.value;
    holder.colour = target.checked ? colour.value.toUpperCase() : "";
    return;
  }
  if (key === "colour") document.getElementById(`${target.id}-on`).checked = true;
  const { prop, lines } = KEYS[key];
  if (key === "answer") {
    const before = holder.answer;
    if (holder.choices.length === 0 || (holder.choices.length === 1 && holder.choices[0] === before)) {
      holder.choices = target.value === "" ? [] : [target.value];
      document.getElementById(fieldId(Number(target.dataset.e), Number(target.dataset.b), "choices")).value =
        holder.choices.join("\n");
    }
  }
  if (target.type === "checkbox") holder[prop] = target.checked;
  else if (key === "row") holder[prop] = Number(target.value);
  else if (key === "colour") holder[prop] = target.value.toUpperCase();
  else holder[prop] = lines ? linesOf(target.value) : target.value;
}

function edit(work) {
  work();
  changed();
}

function changed({ checkNow = false } = {}) {
  saveSoon();
  // A reader being made afresh (openFile) checks the form again when it comes.
  if (reader.broken) return;
  fileText.textContent = reader.writeForm(draft.form);
  // The start screen follows her typing: it needs nothing of the exercises.
  if (onStartScreen()) showPreview();
  // A link made before the change carries the chapter as it was: it goes until made again.
  if (shareSection.dataset.text !== undefined && shareSection.dataset.text !== fileText.textContent) hideShare();
  if (checkNow) now("check", check);
  else later("check", CHECK_DELAY, check);
}

// The link of the chapter as it is now, with its QR code, in the sharing panel. A chapter with
// errors would give a link that plays nothing: it is mended first.
async function makeLink() {
  if (showEveryFault()) {
    statusLine.textContent = "エラーをすべて直してから、リンクをつくってください。";
    return;
  }
  const text = checked.text;
  const { showShare } = await import("./share.js");
  await showShare(shareSection, text);
  // Changed while the link was being made: it would carry the chapter as it was.
  if (fileText.textContent !== text) {
    hideShare();
    return;
  }
  shareSection.dataset.text = text;
  shareSection.querySelector("#share-link")?.focus();
}

function hideShare() {
  shareSection.hidden = true;
  shareSection.replaceChildren();
  delete shareSection.dataset.text;
}

// ---- Undo and redo: every change is a step, one structural change or one run of typing.

function historyButtons() {
  undoButton.disabled = past.length === 0;
  redoButton.disabled = future.length === 0;
}

function caretOf(field) {
  return isTextField(field) ? [field.selectionStart, field.selectionEnd] : null;
}

// The form as it is, before the change about to be made at `before`: a step of its own. A new
// change ends what redo could bring back.
function remember(before, after = null) {
  past.push({ form: structuredClone(draft.form), before, after });
  future = [];
  historyButtons();
}

// The focus on a field, the caret where it was; a field gone, its block.
function focusAt({ focus, caret = null } = {}) {
  const field = focus && (document.getElementById(focus) ?? document.getElementById(focus.replace(/-b\d+-.*$|-[a-z_-]+$/, "")));
  if (!field) return;
  field.focus({ preventScroll: true });
  field.scrollIntoView({ block: "nearest" });
  if (caret && isTextField(field) && field.id === focus) field.setSelectionRange(...caret);
}

function restore(form, place, message) {
  draft.form = form;
  run = null;
  historyButtons();
  render();
  changed({ checkNow: true });
  focusAt(place);
  statusLine.textContent = message;
}

function undo() {
  const step = past.pop();
  if (!step) return;
  future.push({ form: structuredClone(draft.form), before: step.before, after: step.after });
  restore(step.form, step.before, "元に戻しました。");
}

function redo() {
  const step = future.pop();
  if (!step) return;
  past.push({ form: structuredClone(draft.form), before: step.before, after: step.after });
  restore(step.form, step.after, "やり直しました。");
}

// A change of the form's structure: a step of its own.
function restructure(work, message, pressed = document.activeElement?.id || null) {
  run = null;
  const step = { focus: pressed };
  remember(step);
  // A change of a block shows the faults of that block at once.
  if (pressed) left.add(pressed);
  const focus = work();
  past.at(-1).after = { focus };
  render();
  changed({ checkNow: true });
  if (message) statusLine.textContent = message;
  focusAt({ focus });
}

function moved(list, from, to) {
  const [item] = list.splice(from, 1);
  list.splice(to, 0, item);
}

const ACTIONS = {
  "exercise-add": () => {
    draft.form.exercises.push(newExercise());
    return fieldId(draft.form.exercises.length - 1, -1, "prompt");
  },
  "exercise-up": (e) => (moved(draft.form.exercises, e, e - 1), fieldId(e - 1, -1, e - 1 === 0 ? "exercise-down" : "exercise-up")),
  "exercise-down": (e) => {
    moved(draft.form.exercises, e, e + 1);
    return fieldId(e + 1, -1, e + 1 === draft.form.exercises.length - 1 ? "exercise-up" : "exercise-down");
  },
  "exercise-duplicate": (e) => {
    draft.form.exercises.splice(e + 1, 0, structuredClone(draft.form.exercises[e]));
    return fieldId(e + 1, -1, "prompt");
  },
  "exercise-remove": (e) => {
    draft.form.exercises.splice(e, 1);
    const count = draft.form.exercises.length;
    return count === 1 ? fieldId(0, -1, "exercise-duplicate") : fieldId(Math.min(e, count - 1), -1, "exercise-remove");
  },
  "box-add": (e) => {
    const boxes = draft.form.exercises[e].boxes;
    boxes.push(newBox("M"));
    return fieldId(e, boxes.length - 1, "role");
  },
  "box-up": (e, b) => {
    moved(draft.form.exercises[e].boxes, b, b - 1);
    return fieldId(e, b - 1, b - 1 === 0 ? "box-down" : "box-up");
  },
  "box-down": (e, b) => {
    const boxes = draft.form.exercises[e].boxes;
    moved(boxes, b, b + 1);
    return fieldId(e, b + 1, b + 1 === boxes.length - 1 ? "box-up" : "box-down");
  },
  "box-duplicate": (e, b) => {
    const boxes = draft.form.exercises[e].boxes;
    boxes.splice(b + 1, 0, structuredClone(boxes[b]));
    return fieldId(e, b + 1, "role");
  },
  "box-remove": (e, b) => {
    const boxes = draft.form.exercises[e].boxes;
    boxes.splice(b, 1);
    return boxes.length ? fieldId(e, Math.min(b, boxes.length - 1), "box-remove") : fieldId(e, -1, "box-add");
  },
};

function messageOf(action, e, b) {
  if (action === "exercise-remove") return `練習問題 ${e + 1} を削除しました。「元に戻す」で戻せます。`;
  if (action === "box-remove") return `練習問題 ${e + 1} のボックス ${b + 1} を削除しました。「元に戻す」で戻せます。`;
  return null;
}

// ---- The reader's verdict on the text, at the fields.

let checks = 0;

function check() {
  if (reader.broken) return;
  checked = reader.checkForm(draft.form);
  // A field mended while she types in it shows no new fault until she leaves it again.
  const focused = document.activeElement;
  if (left.has(focused?.id) && !checked.faults.some((fault) => targetOf(fault) === focused)) left.delete(focused.id);
  document.documentElement.dataset.checks = String(++checks);
  fileText.textContent = checked.text;
  showChecked();
  showPreview();
  if (!document.getElementById("outline").matches(":focus")) showOutline();
}

function targetOf({ exercise, box, key }) {
  if (exercise >= 0 && !key) return document.getElementById(fieldId(exercise, -1, ""));
  return document.getElementById(fieldId(exercise, box, key)) ?? document.getElementById(fieldId(exercise, -1, ""));
}

// Messages come and go above and below the fields; the field being typed in stays where it is on
// the screen, so that nothing jumps under her fingers.
function showChecked() {
  const focused = formElement.contains(document.activeElement) ? document.activeElement : null;
  const before = focused?.getBoundingClientRect().top;
  showMessages();
  if (focused) window.scrollBy(0, focused.getBoundingClientRect().top - before);
}

// A fault shows at a field she has left, at a block in which she has left a field, or everywhere
// once she has asked for the whole chapter.
function shown(target) {
  if (showAll || left.has(target.id)) return true;
  if (target.tagName !== "FIELDSET") return false;
  for (const id of left) if (id.startsWith(`${target.id}-`)) return true;
  return false;
}

// Every fault shown, and the summary given the focus: what she meets when she asks to save, play
// or make a link of a chapter with faults.
function showEveryFault() {
  now("check", check);
  showAll = true;
  showChecked();
  if (!checked.faults.length) return false;
  const summary = document.getElementById("error-summary");
  summary.scrollIntoView({ block: "start" });
  summary.focus({ preventScroll: true });
  return true;
}

// A field's or block's messages taken away.
function unsay(target) {
  document.getElementById(`${target.id}-error`)?.remove();
  document.getElementById(`${target.id}-note`)?.remove();
  target.removeAttribute("aria-invalid");
  target.removeAttribute("aria-describedby");
  target.closest(".field")?.classList.remove("field-error");
  target.classList.remove("block-error");
  delete target.dataset.said;
}

// Only the messages that change are made again: a button or link being pressed in one that stays
// is not taken away under her finger.
function showMessages() {
  const before = new Set(formElement.querySelectorAll("[data-said]"));

  const messages = new Map(); // target → { errors, notes }
  const entries = [];
  const waiting = new Set(); // the places of faults not shown yet
  for (const [kind, list] of [["errors", checked.faults], ["notes", checked.notes]]) {
    for (const item of list) {
      const target = targetOf(item);
      if (!target) continue;
      if (kind === "errors" && !shown(target)) {
        waiting.add(target);
        continue;
      }
      const text = kind === "errors" ? faultWords(item) : item.text;
      if (!messages.has(target)) messages.set(target, { errors: [], notes: [], halfWidth: false });
      messages.get(target)[kind].push(text);
      if (item.kind === "full-width" && kind === "notes") messages.get(target).halfWidth = true;
      if (kind === "errors") entries.push({ target, text });
    }
  }
  const remaining = document.getElementById("remaining");
  remaining.textContent = waiting.size ? `あと ${waiting.size} か所を書くと、ドリルで使えます。` : "";
  remaining.hidden = waiting.size === 0;
  for (const old of before) if (!messages.has(old)) unsay(old);
  for (const [target, { errors, notes, halfWidth }] of messages) {
    const said = JSON.stringify([errors, notes, halfWidth]);
    if (target.dataset.said === said) continue;
    unsay(target);
    target.dataset.said = said;
    const block = target.tagName === "FIELDSET";
    const described = [];
    if (errors.length) {
      const message = element("p", { className: "error-message", id: `${target.id}-error` },
        element("span", { className: "visually-hidden", textContent: "エラー：" }), errors.join(" "));
      described.push(message.id);
      if (block) {
        target.querySelector(".block-error-slot").append(message);
        target.classList.add("block-error");
      } else {
        target.before(message);
        target.closest(".field").classList.add("field-error");
        target.setAttribute("aria-invalid", "true");
      }
    }
    if (notes.length) {
      const note = element("p", { className: "note-message", id: `${target.id}-note` },
        element("span", { className: "visually-hidden", textContent: "注意：" }), notes.join(" "));
      // The one-tap mend of a phrase typed in 全角.
      if (halfWidth) {
        const mend = button("半角にする", "half-width", `${placeName(target)}を半角にする`);
        mend.id = `${target.id}-half-width`;
        mend.dataset.field = target.id;
        note.append(" ", mend);
      }
      described.push(note.id);
      target.after(note);
    }
    if (!block) target.setAttribute("aria-describedby", described.join(" "));
  }

  const summary = document.getElementById("error-summary");
  summary.hidden = entries.length === 0;
  document.getElementById("error-summary-title").textContent = `エラーが ${entries.length} 件あります`;
  // A list that says what it said stays as it is: a link being pressed is not taken away under
  // her finger.
  const list = document.getElementById("error-list");
  const links = entries.map(({ target, text }) => {
    const link = element("a", { href: `#${target.id}`, textContent: `${placeName(target)}：${text}` });
    link.dataset.target = target.id;
    return element("li", {}, link);
  });
  const said = links.map((item) => `${item.firstChild.dataset.target} ${item.textContent}`).join("\n");
  if (list.dataset.said !== said) {
    list.replaceChildren(...links);
    list.dataset.said = said;
  }
  if (entries.length !== lastFaultCount) {
    lastFaultCount = entries.length;
    document.getElementById("announce").textContent = entries.length
      ? `エラーが ${entries.length} 件あります。`
      : "エラーはありません。";
  }
}

function placeName(target) {
  const { e, b, key } = target.dataset;
  const parts = [];
  const exercise = e ?? target.id.match(/^f-e(\d+)/)?.[1];
  if (exercise !== undefined) parts.push(`練習問題 ${Number(exercise) + 1}`);
  if (b !== undefined) parts.push(`ボックス ${Number(b) + 1}`);
  if (key && KEYS[key]) parts.push(labelOf(key));
  return parts.join(" ") || "章";
}

// ---- The preview: the exercise being edited, or the start screen while she writes its title or
// chart, built by the drill's own screens.

const startPreview = new StartPreview();
let onDesk = null; // the window the preview shows
const STALE_NOTE = "エラーを直すと、この画面も新しくなります（いまは直す前の画面です）。";

function editedExercise() {
  const e = Number(document.getElementById(draft.focus ?? "")?.dataset.e ?? draft.focus?.match(/^f-e(\d+)/)?.[1] ?? 0);
  return Math.min(e, draft.form.exercises.length - 1) + 1;
}

// Whether the field she is in, or was in last, is the start screen's: the chapter's title or chart.
function onStartScreen() {
  return Boolean(document.getElementById(draft.focus ?? "")?.closest(".chapter"));
}

// The outline's entry of what the preview shows: the chapter (its title and chart) or an exercise.
function outlineEntry() {
  return onStartScreen() ? fieldId(-1, -1, "title") : fieldId(editedExercise() - 1, -1, "prompt");
}

// `exercise` is the number of the exercise shown, 0 for the start screen.
function putOnDesk(screen, exercise) {
  const desk = document.getElementById("preview-desk");
  if (screen) desk.dataset.exercise = String(exercise);
  else delete desk.dataset.exercise;
  if (screen === onDesk) return;
  desk.replaceChildren(...(screen ? [screen.element] : []));
  onDesk = screen;
  screen?.fit();
}

function showPreview() {
  const note = document.getElementById("preview-note");
  if (onStartScreen()) {
    const screen = startPreview.screen(engine, reader, draft.form);
    note.textContent = !screen
      ? "タイトルと表のエラーを直すと、ここに学習者のスタート画面が出ます。"
      : startPreview.stale ? STALE_NOTE : "";
    putOnDesk(screen, 0);
    return;
  }
  const number = editedExercise();
  if (checked.faults.length === 0 && checked.text !== previewText) {
    const reading = reader.readChapter(checked.text, "", measureText);
    if (reading.chapter) {
      dropPreview();
      previewText = checked.text;
      preview = { chapter: reading.chapter, built: null, exercise: 0 };
    }
  }
  note.textContent = !preview
    ? "エラーをすべて直すと、ここに学習者の画面が出ます。"
    : checked.faults.length
      ? STALE_NOTE
      : "";
  if (!preview) return putOnDesk(null);
  const count = preview.chapter.exerciseCount();
  const shown = Math.min(number, count);
  if (!preview.built || preview.exercise !== shown) {
    preview.built?.screen.element.remove();
    preview.built?.dispose();
    const id = engine.exerciseScreen(shown, count);
    preview.built = buildScreen(engine, preview.chapter, id, () => {});
    preview.exercise = shown;
  }
  putOnDesk(preview.built.screen, shown);
}

function dropPreview() {
  if (!preview) return;
  preview.built?.screen.element.remove();
  preview.built?.dispose();
  preview.chapter.delete();
  preview = null;
}

// ---- Files: opened into a new draft, saved as a download or into the file chosen before.

// A file opened through the File System Access API comes with its handle: saving writes it again.
async function openFile(file, handle = null, { folder = false } = {}) {
  const refuse = (text) => showMessage({ text, title: "教材ファイルを開けません", icon: ERROR_ICON });
  const unreadable = unreadableFile(file.name);
  if (folder) return refuse(unreadable);
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, reader.maxCourseFileBytes() + 1).arrayBuffer());
  } catch {
    return refuse(unreadable);
  }
  let reading;
  try {
    reading = reader.readForm(bytes, file.name);
  } catch (error) {
    if (!(error instanceof ReadFailure)) throw error;
    // The draft open goes on with a fresh reader: checked, shown and saved as before.
    await soundReader();
    if (draft) changed({ checkNow: true });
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
  startDraft(reading.form);
  if (handle) fileHandles.set(draft.id, handle);
  const note = document.getElementById("comments-note");
  note.textContent = reading.commentsLost
    ? "このファイルの途中にある注釈（# で始まる行）は、保存すると消えます。ファイルの先頭の注釈は残ります。"
    : reading.form.heading.length
      ? "このファイルの先頭の注釈（# で始まる行）は、保存しても残ります。"
      : "";
  note.hidden = note.textContent === "";
  statusLine.textContent = `「${file.name}」を開きました。`;
  // A file saved unfinished opens with its faults at their fields.
  if (reading.faults.length) showEveryFault();
}

function fileName(suffix = ".drill.toml") {
  return `${(draft.form.title || "教材").replace(/[\\/:*?"<>|\s]+/g, "_")}${suffix}`;
}

// Writes the bytes into a file the teacher chooses (into the one chosen before, with `handles`),
// or as a download; whether it was written.
async function writeOut(bytes, name, type, handles = null) {
  if ("showSaveFilePicker" in window) {
    try {
      let handle = handles?.get(draft.id);
      if (!handle) {
        handle = await window.showSaveFilePicker({ suggestedName: name });
        handles?.set(draft.id, handle);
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

async function saveFile() {
  showEveryFault();
  const faults = checked.faults.length;
  if (!(await writeOut(reader.writeForm(draft.form), fileName(), "application/toml", fileHandles))) return;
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
async function saveScorm() {
  const title = "学習管理システム用に保存";
  if (showEveryFault()) {
    statusLine.textContent = `エラーが ${checked.faults.length} 件あります。直してから保存してください。`;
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
    bytes = await scormPackage({ id: draft.id, title: draft.form.title || "教材", masteryScore: score, chapterText: reader.writeForm(draft.form) });
  } catch (error) {
    statusLine.textContent = `パッケージをつくれませんでした（${error.message}）。`;
    return;
  }
  await writeOut(bytes, fileName(".zip"), "application/zip");
}

async function play() {
  if (showEveryFault()) {
    statusLine.textContent = `エラーが ${checked.faults.length} 件あります。直してから試してください。`;
    return;
  }
  now("save", storeDraft);
  window.open(`index.html?draft=${encodeURIComponent(draft.id)}`, "_blank");
}

// ---- Wiring.

// Full-width letters, digits and spaces (the input method left in 全角) made half-width: one step.
function halfWidth(field) {
  if (!field) return;
  caretBefore = caretOf(field);
  field.value = field.value.replace(/[\uFF01-\uFF5E]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0)).replace(/\u3000/g, " ");
  edited(field);
  run = null;
  now("check", check);
  field.focus();
}

function isTextField(target) {
  return target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && target.type === "text");
}

// Where the caret was before the text about to come in: where an undo of the run puts it back.
let caretBefore = null;

// A change made in a field, a step of its own unless it goes on typing in the same field (a text,
// or a colour dragged through the picker).
function edited(target) {
  const runs = isTextField(target) || target.type === "color";
  if (!runs || run !== target.id) remember({ focus: target.id, caret: caretBefore });
  run = runs ? target.id : null;
  edit(() => take(target));
  past.at(-1).after = { focus: target.id, caret: caretOf(target) };
}

// A phrase loses the spaces at either end as she leaves its field: a space she cannot see is no
// part of an answer.
function trimmed(target) {
  const key = target.dataset.key;
  if (key !== "answer" && key !== "choices") return;
  const value = key === "choices" ? linesOf(target.value).map((line) => line.trim()).join("\n") : target.value.trim();
  if (value === target.value) return;
  target.value = value;
  edited(target);
}

function wire() {
  formElement.addEventListener("beforeinput", (event) => {
    // The browser's own undo and redo (a menu, a gesture) are the editor's.
    if (event.inputType === "historyUndo" || event.inputType === "historyRedo") {
      event.preventDefault();
      (event.inputType === "historyUndo" ? undo : redo)();
      return;
    }
    caretBefore = caretOf(event.target);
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
    run = null;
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
  // A sentence line left or entered makes its exercise's boxes; a role picked where it could not
  // tell gets its hint.
  formElement.addEventListener("change", ({ target }) => {
    if (target.dataset.key === "sentence") applySentenceLine(target, { form: () => draft.form, reader, ask, restructure, fieldId });
    if (target.dataset.key === "role") rolePicked(target, { form: () => draft.form, reader, fieldId, changed });
  });
  formElement.addEventListener("click", (event) => {
    const target = event.target.closest("button[data-action]");
    if (!target) return;
    const { action, e, b } = target.dataset;
    if (action === "half-width") {
      halfWidth(document.getElementById(target.dataset.field));
      return;
    }
    restructure(() => ACTIONS[action](Number(e), Number(b)), messageOf(action, Number(e), Number(b)), target.id);
  });
  document.addEventListener("focusin", (event) => {
    if (!draft || !formElement.contains(event.target) || !event.target.id) return;
    draft.focus = event.target.id;
    // A field without a fault that she comes back to shows none while she types in it again.
    if (event.target.getAttribute("aria-invalid") !== "true") left.delete(event.target.id);
    saveSoon();
    if (!reader.broken) showPreview();
    document.getElementById("outline").value = outlineEntry();
  });
  document.getElementById("error-list").addEventListener("click", (event) => {
    const link = event.target.closest("a[data-target]");
    if (!link) return;
    event.preventDefault();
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
  new ResizeObserver(() => onDesk?.fit()).observe(document.getElementById("preview-desk"));
  // What the toolbar covers at the top of the window, for the fields brought into view below it.
  const toolbar = document.querySelector(".toolbar");
  new ResizeObserver(() => document.documentElement.style.setProperty("--toolbar-height", `${toolbar.offsetHeight}px`)).observe(toolbar);
  undoButton.addEventListener("click", undo);
  redoButton.addEventListener("click", redo);
  document.getElementById("new-draft").addEventListener("click", () => startDraft(newForm()));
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
    const field = document.getElementById(event.target.value);
    field?.scrollIntoView({ block: "start" });
    field?.focus({ preventScroll: true });
  });
  document.getElementById("preview-fold").addEventListener("click", (event) => {
    const folded = document.getElementById("preview").classList.toggle("folded");
    event.target.setAttribute("aria-expanded", String(!folded));
    event.target.textContent = folded ? "ひらく" : "たたむ";
    if (!folded) onDesk?.fit();
  });
  // Another tab that opens or writes this draft: say so where she is, rather than overwrite each
  // other silently.
  channel?.addEventListener("message", ({ data }) => {
    if (!draft || data.id !== draft.id) return;
    const warning = document.getElementById("other-tab");
    if (warning.hidden && !document.querySelector("dialog[open]"))
      showMessage({ text: warning.textContent, title: "ほかのタブでも開かれています", icon: WARNING_ICON });
    warning.hidden = false;
    if (data.kind === "open") channel.postMessage({ kind: "here", id: draft.id });
  });
}

keepOffline();
try {
  [engine, reader] = await Promise.all([loadEngine(), loadReader()]);
} catch (error) {
  showLoadFailure(error);
}
if (reader) {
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
  document.documentElement.dataset.ready = "true";
}
