// The messages: the reader's verdict on the form at its fields, the error summary and the count.

import { KEYS, button, element, fieldId, labelOf, renderRest, showOutline } from "./editor_form.js";
import { describedWithPlain } from "./editor_english.js";
import { showPreview } from "./editor_preview.js";
import { formElement, later, left, state, timers, worker } from "./editor_state.js";
import { oneAtATime } from "./reader_worker.js";
import { faultWords } from "./fault_words.js";

let lastFaultCount = -1;
let checks = 0;
// Where the page shows the checked text: the file's text in view (editor_history.js).
let showText = null;

export function setUpFaults(calls) {
  showText = calls.showText;
}

// The worker's verdict on the form as it stands, shown when the form has not changed meanwhile.
export const check = oneAtATime(async () => {
  const asked = state.version;
  const verdict = await worker.checkForm(state.draft.form).catch(console.error);
  if (asked === state.version && verdict) showVerdict(verdict);
}, () => state.version);

function showVerdict(verdict) {
  state.checked = verdict;
  // A field mended while she types in it shows no new fault until she leaves it again.
  const focused = document.activeElement;
  if (left.has(focused?.id) && !state.checked.faults.some((fault) => targetOf(fault) === focused)) left.delete(focused.id);
  document.documentElement.dataset.checks = String(++checks);
  showText(state.checked.text);
  showChecked();
  state.reveal = null;
  // Laying out a long chapter again takes a while: a task of its own, once there is a preview.
  if (state.preview) later("preview", 0, showPreview);
  else showPreview();
  if (!document.getElementById("outline").matches(":focus")) showOutline();
}

function targetOf({ exercise, box, key }) {
  if (exercise >= 0 && !key) return document.getElementById(fieldId(exercise, -1, ""));
  return document.getElementById(fieldId(exercise, box, key)) ?? document.getElementById(fieldId(exercise, -1, ""));
}

// Messages come and go above and below the fields; the field being typed in stays where it is on
// the screen, so that nothing jumps under her fingers.
export function showChecked() {
  const focused = formElement.contains(document.activeElement) ? document.activeElement : null;
  const before = focused?.getBoundingClientRect().top;
  showMessages();
  // An exercise just made stays in view from its top, its faults and all.
  const reveal = state.reveal && document.getElementById(state.reveal);
  if (reveal) reveal.scrollIntoView({ block: "start" });
  else if (focused) window.scrollBy(0, focused.getBoundingClientRect().top - before);
}

// A fault shows at a field she has left, at a block in which she has left a field, or everywhere
// once she has asked for the whole chapter.
function shown(target) {
  if (state.showAll || left.has(target.id)) return true;
  if (target.tagName !== "FIELDSET") return false;
  for (const id of left) if (id.startsWith(`${target.id}-`)) return true;
  return false;
}

// Every fault shown, and the summary given the focus: what she meets when she asks to save, play
// or make a link of a chapter with faults.
export async function showEveryFault() {
  clearTimeout(timers.check);
  renderRest();
  await check();
  state.showAll = true;
  showChecked();
  if (!state.checked.faults.length) return false;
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
  const plain = describedWithPlain(target, []);
  if (plain.length) target.setAttribute("aria-describedby", plain.join(" "));
  else target.removeAttribute("aria-describedby");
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
  for (const [kind, list] of [["errors", state.checked.faults], ["notes", state.checked.notes]]) {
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
    if (!block) target.setAttribute("aria-describedby", describedWithPlain(target, described).join(" "));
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
