// The form's actions and their undo and redo: one step per structural change or run of typing.

import { check } from "./editor_faults.js";
import { fieldId, isTextField, linesOf, newBox, newExercise, render, renderRest, take } from "./editor_form.js";
import { onStartScreen, showPreview } from "./editor_preview.js";
import { hideShare } from "./editor_share.js";
import { fileText, later, left, now, redoButton, shareSection, state, statusLine, undoButton, worker } from "./editor_state.js";
import { oneAtATime } from "./reader_worker.js";

const CHECK_DELAY = 400;

// What the page does after every change: the draft saved within a moment (editor_drafts.js).
let saveSoon = null;

export function setUpHistory(calls) {
  saveSoon = calls.saveSoon;
}

export function edit(work) {
  work();
  changed();
}

export function changed({ checkNow = false } = {}) {
  document.documentElement.dataset.changes = String(++state.version);
  saveSoon();
  // The start screen follows her typing: it needs nothing of the exercises.
  if (onStartScreen()) showPreview();
  // A check writes the text too.
  if (checkNow) now("check", check);
  else write(), later("check", CHECK_DELAY, check);
}

// The file's text as the form stands, in view.
const write = oneAtATime(async () => {
  const asked = state.version;
  const text = await worker.writeForm(state.draft.form).catch(console.error);
  if (asked === state.version && text !== undefined) showText(text);
}, () => state.version);

export function showText(text) {
  fileText.textContent = text;
  document.documentElement.dataset.written = String(state.version);
  // A link made before the change carries the chapter as it was: it goes until made again.
  if (shareSection.dataset.text !== undefined && shareSection.dataset.text !== text) hideShare();
}

export function historyButtons() {
  undoButton.disabled = state.past.length === 0;
  redoButton.disabled = state.future.length === 0;
}

export function caretOf(field) {
  return isTextField(field) ? [field.selectionStart, field.selectionEnd] : null;
}

// The form as it is, before the change about to be made at `before`: a step of its own. A new
// change ends what redo could bring back.
export function remember(before, after = null) {
  state.past.push({ form: structuredClone(state.draft.form), before, after });
  state.future = [];
  historyButtons();
}

// The focus on a field, the caret where it was; a field gone, its block.
export function focusAt({ focus, caret = null } = {}) {
  if (focus && !document.getElementById(focus)) renderRest();
  const field = focus && (document.getElementById(focus) ?? document.getElementById(focus.replace(/-b\d+-.*$|-[a-z_-]+$/, "")));
  if (!field) return;
  field.focus({ preventScroll: true });
  field.scrollIntoView({ block: "nearest" });
  if (caret && isTextField(field) && field.id === focus) field.setSelectionRange(...caret);
}

function restore(form, place, message) {
  // A sentence line typed and not made into boxes yet is no part of what the step brought back:
  // the line shows the exercise's boxes as they now are.
  for (const exercise of form.exercises) if (exercise.sentence !== exercise.proposedFrom) delete exercise.sentence;
  state.draft.form = form;
  state.run = null;
  historyButtons();
  render();
  changed({ checkNow: true });
  focusAt(place);
  statusLine.textContent = message;
}

export function undo() {
  const step = state.past.pop();
  if (!step) return;
  state.future.push({ form: structuredClone(state.draft.form), before: step.before, after: step.after });
  restore(step.form, step.before, "元に戻しました。");
}

export function redo() {
  const step = state.future.pop();
  if (!step) return;
  state.past.push({ form: structuredClone(state.draft.form), before: step.before, after: step.after });
  restore(step.form, step.after, "やり直しました。");
}

// A change of the form's structure: a step of its own.
export function restructure(work, message, pressed = document.activeElement?.id || null) {
  state.run = null;
  const step = { focus: pressed };
  remember(step);
  // A change of a block shows the faults of that block at once.
  if (pressed) left.add(pressed);
  const focus = work();
  state.past.at(-1).after = { focus };
  // A new exercise comes into view whole from its top, below the toolbar, however far down.
  state.reveal = NEW_EXERCISE.test(focus ?? "") ? focus.replace(/-prompt$/, "") : null;
  render();
  changed({ checkNow: true });
  if (message) statusLine.textContent = message;
  focusAt({ focus });
  if (state.reveal) document.getElementById(state.reveal)?.scrollIntoView({ block: "start" });
}

// Where the focus goes in an exercise just made: its first field.
const NEW_EXERCISE = /^f-e\d+-prompt$/;

function moved(list, from, to) {
  const [item] = list.splice(from, 1);
  list.splice(to, 0, item);
}

export const ACTIONS = {
  "exercise-add": () => {
    state.draft.form.exercises.push(newExercise());
    return fieldId(state.draft.form.exercises.length - 1, -1, "prompt");
  },
  "exercise-up": (e) => (moved(state.draft.form.exercises, e, e - 1), fieldId(e - 1, -1, e - 1 === 0 ? "exercise-down" : "exercise-up")),
  "exercise-down": (e) => {
    moved(state.draft.form.exercises, e, e + 1);
    return fieldId(e + 1, -1, e + 1 === state.draft.form.exercises.length - 1 ? "exercise-up" : "exercise-down");
  },
  "exercise-duplicate": (e) => {
    state.draft.form.exercises.splice(e + 1, 0, structuredClone(state.draft.form.exercises[e]));
    return fieldId(e + 1, -1, "prompt");
  },
  "exercise-remove": (e) => {
    state.draft.form.exercises.splice(e, 1);
    const count = state.draft.form.exercises.length;
    return count === 1 ? fieldId(0, -1, "exercise-duplicate") : fieldId(Math.min(e, count - 1), -1, "exercise-remove");
  },
  "box-add": (e) => {
    const boxes = state.draft.form.exercises[e].boxes;
    boxes.push(newBox("M"));
    return fieldId(e, boxes.length - 1, "role");
  },
  "box-up": (e, b) => {
    moved(state.draft.form.exercises[e].boxes, b, b - 1);
    return fieldId(e, b - 1, b - 1 === 0 ? "box-down" : "box-up");
  },
  "box-down": (e, b) => {
    const boxes = state.draft.form.exercises[e].boxes;
    moved(boxes, b, b + 1);
    return fieldId(e, b + 1, b + 1 === boxes.length - 1 ? "box-up" : "box-down");
  },
  "box-duplicate": (e, b) => {
    const boxes = state.draft.form.exercises[e].boxes;
    boxes.splice(b + 1, 0, structuredClone(boxes[b]));
    return fieldId(e, b + 1, "role");
  },
  "box-remove": (e, b) => {
    const boxes = state.draft.form.exercises[e].boxes;
    boxes.splice(b, 1);
    return boxes.length ? fieldId(e, Math.min(b, boxes.length - 1), "box-remove") : fieldId(e, -1, "box-add");
  },
};

export function messageOf(action, e, b) {
  if (action === "exercise-remove") return `練習問題 ${e + 1} を削除しました。「元に戻す」で戻せます。`;
  if (action === "box-remove") return `練習問題 ${e + 1} のボックス ${b + 1} を削除しました。「元に戻す」で戻せます。`;
  return null;
}

// What she is asked before a block she has written in goes; a block with nothing written in it goes
// at once.
export function removalQuestion(action, e, b) {
  const exercise = state.draft.form.exercises[e];
  const written = (box) => box.answer !== "" || box.choices.length > 0 || box.hint !== "";
  if (action === "exercise-remove" && (exercise.prompt !== "" || exercise.boxes.some(written)))
    return { text: `練習問題 ${e + 1} を削除しますか？ 問題文とボックスがすべて消えます（「元に戻す」で戻せます）。`, title: "練習問題の削除", yes: "削除する" };
  if (action === "box-remove" && written(exercise.boxes[b]))
    return { text: `練習問題 ${e + 1} のボックス ${b + 1} を削除しますか？ 正解・選択肢・ヒントが消えます（「元に戻す」で戻せます）。`, title: "ボックスの削除", yes: "削除する" };
  return null;
}

// A field's text made half-width as the reader's module makes English plain: one step.
export function halfWidth(field, text) {
  state.caretBefore = caretOf(field);
  field.value = text;
  edited(field);
  state.run = null;
  now("check", check);
  field.focus();
}

// A change made in a field, a step of its own unless it goes on typing in the same field (a text,
// or a colour dragged through the picker).
export function edited(target) {
  const runs = isTextField(target) || target.type === "color";
  if (!runs || state.run !== target.id) remember({ focus: target.id, caret: state.caretBefore });
  state.run = runs ? target.id : null;
  edit(() => take(target));
  state.past.at(-1).after = { focus: target.id, caret: caretOf(target) };
}

// A phrase loses the spaces at either end as she leaves its field: a space she cannot see is no
// part of an answer.
export function trimmed(target) {
  const key = target.dataset.key;
  if (key !== "answer" && key !== "choices") return;
  const value = key === "choices" ? linesOf(target.value).map((line) => line.trim()).join("\n") : target.value.trim();
  if (value === target.value) return;
  target.value = value;
  edited(target);
}
