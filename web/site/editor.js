// The chapter editor: a form over a course file. The form's state is written as the file's text by
// the course file reader's own writer after every change, and checked by the reader as --check
// checks a file; each fault is shown at the field it belongs to. The exercise being edited is
// shown as the learner sees it, built by the drill's own screens. Every change is kept as a draft
// in this browser's storage within a moment.

import { allDrafts, deleteDraft, draftFault, draftsKeptIn, getDraft, putDraft } from "./drafts.js";
import { loadEngine } from "./engine.js";
import { keepOffline } from "./offline.js";
import { ReadFailure, loadReader, unreadableFile } from "./reader.js";
import { buildScreen } from "./screens.js";
import { scormPackage } from "./scorm_package.js";
import { measureText, showMessage } from "./toolkit.js";
import { applySentenceLine, markUnknownRoles, rolePicked, sentenceField } from "./sentence_line.js";

const ERROR_ICON = 0x10;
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
const shareSection = document.getElementById("share");

let reader = null;
let engine = null; // the drill's engine, which plays the preview
let draft = null; // { id, form, focus }
let undoStack = [];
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

// Says that the draft is saved only once the write has completed. The database writes in the order
// the writes were asked for, so a later state is never overwritten by an earlier one.
function storeDraft() {
  if (!draft) return saving;
  const record = { id: draft.id, time: Date.now(), form: structuredClone(draft.form), focus: draft.focus };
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

function openDraft(id, form, focus = null) {
  if (draft) now("save", storeDraft);
  draft = { id, form: { heading: [], ...form }, focus };
  undoStack = [];
  undoButton.disabled = true;
  document.getElementById("other-tab").hidden = true;
  document.getElementById("comments-note").hidden = true;
  render();
  changed({ checkNow: true });
  storeDraft();
  channel?.postMessage({ kind: "open", id });
  const field = focus && document.getElementById(focus);
  if (field) field.focus();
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
  if (action === "open") openDraft(id, record.form, record.focus);
  else if (action === "duplicate") startDraft(structuredClone({ ...record.form, title: `${record.form.title}（コピー）` }));
  else if (action === "rename") {
    const title = await ask(`下書き「${name}」の新しいタイトル（title）を書いてください。`, { rename: record.form.title });
    if (title === null) return;
    if (id === draft.id) {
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
    if (!draft) {
      const [other] = (await allDrafts()).filter((stored) => !draftFault(stored));
      if (other) openDraft(other.id, other.form, other.focus);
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
  const colour = element("input", { type: "color", value: box.colour || "#ffffff", disabled: box.colour === "" });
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
  showChecked();
}

function holderOf(target) {
  const { e, b } = target.dataset;
  if (b !== undefined) return draft.form.exercises[Number(e)].boxes[Number(b)];
  if (e !== undefined) return draft.form.exercises[Number(e)];
  return draft.form;
}

function linesOf(text) {
  const lines = text === "" ? [] : text.split("\n");
  if (lines.at(-1) === "") lines.pop();
  return lines;
}

// A field's new value into the state. A box whose choices are still just its answer keeps them so.
function take(target) {
  const key = target.dataset.key;
  const holder = holderOf(target);
  if (key === "sentence") return void (holder.sentence = target.value);
  if (key === "colour-on") {
    const colour = target.closest(".field").querySelector('input[type="color"]');
    colour.disabled = !target.checked;
    holder.colour = target.checked ? colour.value.toUpperCase() : "";
    return;
  }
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
  // A link made before the change carries the chapter as it was: it goes until made again.
  if (shareSection.dataset.text !== undefined && shareSection.dataset.text !== fileText.textContent) hideShare();
  if (checkNow) now("check", check);
  else later("check", CHECK_DELAY, check);
}

// The link of the chapter as it is now, with its QR code, in the sharing panel. A chapter with
// errors would give a link that plays nothing: it is mended first.
async function makeLink() {
  now("check", check);
  if (checked.faults.length) {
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

// A change of the form's structure, which 元に戻す takes back.
function restructure(work, message) {
  undoStack.push({ form: structuredClone(draft.form), message });
  undoButton.disabled = false;
  const focus = work();
  render();
  changed({ checkNow: true });
  if (message) statusLine.textContent = message;
  document.getElementById(focus)?.focus();
}

function undo() {
  const last = undoStack.pop();
  if (!last) return;
  draft.form = last.form;
  undoButton.disabled = undoStack.length === 0;
  render();
  changed({ checkNow: true });
  statusLine.textContent = "元に戻しました。";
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
    return "undo";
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
    draft.form.exercises[e].boxes.splice(b, 1);
    return "undo";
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
  document.documentElement.dataset.checks = String(++checks);
  fileText.textContent = checked.text;
  showChecked();
  showPreview();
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

function showMessages() {
  for (const old of formElement.querySelectorAll(".error-message, .note-message")) old.remove();
  for (const old of formElement.querySelectorAll("[aria-invalid], [aria-describedby]")) {
    old.removeAttribute("aria-invalid");
    old.removeAttribute("aria-describedby");
  }
  for (const old of formElement.querySelectorAll(".field-error, .block-error")) old.classList.remove("field-error", "block-error");

  const messages = new Map(); // target → { errors, notes }
  const entries = [];
  for (const [kind, list] of [["errors", checked.faults], ["notes", checked.notes]]) {
    for (const item of list) {
      const target = targetOf(item);
      if (!target) continue;
      if (!messages.has(target)) messages.set(target, { errors: [], notes: [] });
      messages.get(target)[kind].push(item.text);
      if (kind === "errors") entries.push({ target, text: item.text });
    }
  }
  for (const [target, { errors, notes }] of messages) {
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
      described.push(note.id);
      target.after(note);
    }
    if (!block) target.setAttribute("aria-describedby", described.join(" "));
  }

  const summary = document.getElementById("error-summary");
  summary.hidden = entries.length === 0;
  document.getElementById("error-summary-title").textContent = `エラーが ${entries.length} 件あります`;
  document.getElementById("error-list").replaceChildren(
    ...entries.map(({ target, text }) => {
      const link = element("a", { href: `#${target.id}`, textContent: `${placeName(target)}：${text}` });
      link.dataset.target = target.id;
      return element("li", {}, link);
    }),
  );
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

// ---- The preview: the exercise being edited, built by the drill's own screens.

function editedExercise() {
  const e = Number(document.getElementById(draft.focus ?? "")?.dataset.e ?? draft.focus?.match(/^f-e(\d+)/)?.[1] ?? 0);
  return Math.min(e, draft.form.exercises.length - 1) + 1;
}

function showPreview() {
  const note = document.getElementById("preview-note");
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
      ? "エラーを直すと、この画面も新しくなります（いまは直す前の画面です）。"
      : "";
  if (!preview) return;
  const count = preview.chapter.exerciseCount();
  const shown = Math.min(number, count);
  if (preview.built && preview.exercise === shown) return;
  preview.built?.screen.element.remove();
  preview.built?.dispose();
  const id = engine.exerciseScreen(shown, count);
  preview.built = buildScreen(engine, preview.chapter, id, () => {});
  preview.exercise = shown;
  const desk = document.getElementById("preview-desk");
  desk.replaceChildren(preview.built.screen.element);
  preview.built.screen.fit();
  desk.dataset.exercise = String(shown);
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
  if (reading.errors) {
    await refuse(reading.errors);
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
  const faults = checked.faults.length;
  if (!(await writeOut(reader.writeForm(draft.form), fileName(), "application/toml", fileHandles))) return;
  if (faults) statusLine.textContent += `まだエラーが ${faults} 件あるので、このままではドリルで開けません。`;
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
  now("check", check);
  const title = "学習管理システム用に保存";
  if (checked.faults.length) {
    await showMessage({ text: `エラーが ${checked.faults.length} 件あります。直してから保存してください。`, title, icon: ERROR_ICON });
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
  now("check", check);
  if (checked.faults.length) {
    await showMessage({ text: `エラーが ${checked.faults.length} 件あります。直してから試してください。`, title: "はじめから試す", icon: ERROR_ICON });
    return;
  }
  now("save", storeDraft);
  window.open(`index.html?draft=${encodeURIComponent(draft.id)}`, "_blank");
}

// ---- Wiring.

function isTextField(target) {
  return target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && target.type === "text");
}

function wire() {
  formElement.addEventListener("input", (event) => {
    if (event.isComposing || !event.target.dataset.key) return;
    edit(() => take(event.target));
  });
  formElement.addEventListener("compositionend", (event) => {
    if (event.target.dataset.key) edit(() => take(event.target));
  });
  // A list, box or colour chosen is a whole change: checked at once.
  formElement.addEventListener("change", (event) => {
    if (event.target.dataset.key && !isTextField(event.target)) now("check", check);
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
    restructure(() => ACTIONS[action](Number(e), Number(b)), messageOf(action, Number(e), Number(b)));
  });
  document.addEventListener("focusin", (event) => {
    if (!draft || !formElement.contains(event.target) || !event.target.id) return;
    draft.focus = event.target.id;
    saveSoon();
    if (preview) showPreview();
  });
  document.getElementById("error-list").addEventListener("click", (event) => {
    const link = event.target.closest("a[data-target]");
    if (!link) return;
    event.preventDefault();
    const target = document.getElementById(link.dataset.target);
    target?.scrollIntoView({ block: "center" });
    target?.focus();
  });
  document.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === "z" && !isTextField(event.target)) {
      if (document.querySelector("dialog[open]")) return;
      event.preventDefault();
      undo();
    }
  });
  new ResizeObserver(() => preview?.built?.screen.fit()).observe(document.getElementById("preview-desk"));
  undoButton.addEventListener("click", undo);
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
  addEventListener("pagehide", () => now("save", storeDraft));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") now("save", storeDraft);
  });
  // Another tab that opens or writes this draft: say so rather than overwrite each other silently.
  channel?.addEventListener("message", ({ data }) => {
    if (!draft || data.id !== draft.id) return;
    document.getElementById("other-tab").hidden = false;
    if (data.kind === "open") channel.postMessage({ kind: "here", id: draft.id });
  });
}

keepOffline();
try {
  [engine, reader] = await Promise.all([loadEngine(), loadReader()]);
} catch (error) {
  const shown = document.getElementById("load-error");
  shown.textContent = error.message;
  shown.hidden = false;
  document.documentElement.dataset.ready = "failed";
}
if (reader) {
  wire();
  navigator.storage?.persist?.().catch(() => {});
  // The newest draft that can be opened; damaged ones stay in the list, saying what is wrong.
  const [last] = (await allDrafts().catch(() => [])).filter((record) => !draftFault(record));
  showStorage();
  if (last) openDraft(last.id, last.form, last.focus);
  else startDraft(newForm());
  document.documentElement.dataset.ready = "true";
}
