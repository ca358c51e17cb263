// The form's view: its fields built from the draft's form, and what she types taken back into it.

import { sayPlainAgain } from "./editor_english.js";
import { editedExercise, onStartScreen } from "./editor_preview.js";
import { formElement, later, state, timers } from "./editor_state.js";
import { markUnknownRoles, sentenceField } from "./sentence_line.js";

const ROLES = ["S", "V", "O", "C", "M", "P", "CJ"];
// Each key of the file as the form shows it: its label and where the form object keeps it.
export const KEYS = {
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
  message: { label: "終わりの画面の文", prop: "closingMessage", lines: true },
  picture: { label: "終わりの画面の絵", prop: "closingPicture" },
};

export const newBox = (role) => ({ role, answer: "", choices: [], hint: "", row: 1, colour: "" });
export const newExercise = () => ({ prompt: "", nextIsDefault: false, boxes: ["S", "V", "C", "P"].map(newBox) });
export const newForm = () => ({ heading: [], title: "", chart: [], exercises: [newExercise()], closingMessage: [], closingPicture: "" });

export function fieldId(exercise, box, key) {
  if (box >= 0) return `f-e${exercise}-b${box}-${key}`;
  if (exercise >= 0) return key ? `f-e${exercise}-${key}` : `f-e${exercise}`;
  return `f-${key || "title"}`;
}

export function labelOf(key) {
  return `${KEYS[key].label}（${key}）`;
}

export function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export function button(caption, action, spoken, place = {}) {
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

const MAX_CLOSING_LINES = 12;
const choiceRows = (box) => Math.min(Math.max(box.choices.length + 1, 3), 8);
// Boxes beyond which those out of view are left unrendered (editor.css), and the exercises after
// the one she is in are added a few at a time in later tasks: the browser's first rendering of
// hundreds of boxes would hold back the faults and the preview meanwhile.
const LONG_CHAPTER = 100;
const EXERCISES_AT_ONCE = 5;
let rest = null; // { next, before }: the next exercise still to add, and the element it goes before

// What the page has done once fields are drawn: the faults shown at them (editor_faults.js).
let drawn = null;

export function setUpForm(calls) {
  drawn = calls.drawn;
}

function boxBlock(box, e, b, count) {
  const where = `練習問題 ${e + 1} のボックス ${b + 1}`;
  const colourOn = element("input", { type: "checkbox", checked: box.colour !== "" });
  colourOn.id = fieldId(e, b, "colour-on");
  colourOn.dataset.key = "colour-on";
  colourOn.dataset.e = String(e);
  colourOn.dataset.b = String(b);
  const colourChoice = element("label", { className: "colour-on" }, colourOn, "色をつける");
  const colour = element("input", { type: "color", value: box.colour || state.engine.roleColour(box.role) || "#ffffff" });
  const block = element(
    "fieldset",
    { className: "box" },
    element("legend", { textContent: `ボックス ${b + 1}` }),
    field("role", select([["（なし）", ""], ...ROLES.map((role) => [role, role])], box.role), e, b),
    field("answer", textInput(box.answer), e, b),
    field("choices", linesInput(box.choices, choiceRows(box)), e, b,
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
  // Its height before it is laid out (editor.css).
  block.style.setProperty("--choice-rows", String(choiceRows(box)));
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

export function render() {
  const { form } = state.draft;
  const chapter = element(
    "fieldset",
    { className: "chapter" },
    element("legend", { textContent: "章" }),
    field("title", textInput(form.title)),
    field("chart", linesInput(form.chart, 4), -1, -1,
      element("span", { className: "field-help", textContent: "スタート画面のタイトルの下に出る行です（8 行まで、なくてもかまいません）。" })),
  );
  const count = form.exercises.length;
  const long = form.exercises.reduce((sum, { boxes }) => sum + boxes.length, 0) > LONG_CHAPTER;
  formElement.classList.toggle("long-chapter", long);
  // At once: up to the exercise she is in and the next (where a move or a delete takes her).
  const first = long ? Math.min(count, Math.max(2, editedExercise() + 1)) : count;
  const end = element("div", { className: "block-buttons" }, button("練習問題を加える", "exercise-add", null));
  const closing = element(
    "fieldset",
    { className: "closing" },
    element("legend", { textContent: "終わりの画面" }),
    field("message", linesInput(form.closingMessage, 4), -1, -1,
      element("span", { className: "field-help", textContent: `最後の練習問題のあとに出る画面の文です（${MAX_CLOSING_LINES} 行まで）。空にすると、このドリルのいつもの終わりの画面が出ます。` })),
    field("picture", textInput(form.closingPicture), -1, -1,
      element("span", { className: "field-help", textContent: "文の下に出る絵：教材ファイルと同じフォルダーに置く PNG か JPEG のファイルの名前です（例：well-done.png）。なくてもかまいません。リンクには入れられないので、絵のある教材はファイルで配ります。" })),
  );
  formElement.replaceChildren(
    chapter,
    ...form.exercises.slice(0, first).map((exercise, e) => exerciseBlock(exercise, e, count)),
    end,
    closing,
  );
  clearTimeout(timers.render);
  rest = first < count ? { next: first, before: end } : null;
  if (rest) later("render", 0, () => addExercises());
  showOutline();
  drawn();
  sayPlainAgain();
}

// The next few exercises of a long chapter, from the form as it stands; with the last, the
// faults of those added meanwhile.
function addExercises(all = false) {
  // A draft deleted meanwhile: the next one's render starts afresh.
  if (!state.draft) return;
  const { exercises } = state.draft.form;
  const upTo = all ? exercises.length : Math.min(exercises.length, rest.next + EXERCISES_AT_ONCE);
  rest.before.before(...exercises.slice(rest.next, upTo).map((exercise, e) => exerciseBlock(exercise, rest.next + e, exercises.length)));
  rest.next = upTo;
  if (upTo < exercises.length) return later("render", 0, () => addExercises());
  rest = null;
  drawn();
  sayPlainAgain();
}

// The whole form at once, for what needs a field that may not be added yet.
export function renderRest() {
  if (!rest) return;
  clearTimeout(timers.render);
  addExercises(true);
}

// The outline in the toolbar: every exercise by its number and prompt, to jump to.
export function showOutline() {
  const outline = document.getElementById("outline");
  outline.replaceChildren(
    new Option("章（タイトルと表）", "f-title"),
    ...state.draft.form.exercises.map((exercise, e) => new Option(`${e + 1}. ${exercise.prompt || "（問題文なし）"}`, fieldId(e, -1, "prompt"))),
  );
  outline.value = outlineEntry();
}

// The outline's entry of what the preview shows: the chapter (its title and chart) or an exercise.
export function outlineEntry() {
  return onStartScreen() ? fieldId(-1, -1, "title") : fieldId(editedExercise() - 1, -1, "prompt");
}

function holderOf(target) {
  const { e, b } = target.dataset;
  if (b !== undefined) return state.draft.form.exercises[Number(e)].boxes[Number(b)];
  if (e !== undefined) return state.draft.form.exercises[Number(e)];
  return state.draft.form;
}

// A list's lines; blank lines among them are none of its entries.
export function linesOf(text) {
  return text.split("\n").filter((line) => line.trim() !== "");
}

// A field's new value into the state. A box whose choices are still just its answer keeps them so.
export function take(target) {
  const key = target.dataset.key;
  const holder = holderOf(target);
  if (key === "sentence") return void (holder.sentence = target.value);
  if (key === "colour-on") {
    const colour = target.closest(".field").querySelector('input[type="color"]');
    if (target.checked && holder.colour === "") colour.value = state.engine.roleColour(holder.role) || colour.value;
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

export function isTextField(target) {
  return target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && target.type === "text");
}
