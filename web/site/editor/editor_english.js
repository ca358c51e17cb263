// The English fields (the sentence line, an answer, the choices): what the input method left
// full-width and the curly quotes of a word processor made plain by the reader's module as she
// leaves the field, and said so at the field until she types in it again.

export const ENGLISH_KEYS = new Set(["sentence", "answer", "choices"]);

// The field's text made plain; true when it was changed.
export function plainEnglish(field, reader) {
  const { text, note } = reader.normaliseEnglish(field.value);
  if (!note) return false;
  field.value = text;
  sayPlain(field, note);
  return true;
}

// What was said, by field, and the text it was said of: the form drawn afresh (the boxes a line
// makes) says it again where the field still holds that text.
const said = new Map();

export function sayPlainAgain() {
  for (const [fieldId, { note, text }] of said) {
    const field = document.getElementById(fieldId);
    if (field?.value !== text) said.delete(fieldId);
    else if (!document.getElementById(`${fieldId}-plain`)) sayPlain(field, note);
  }
}

// The note's id among those that describe the field, with the others it has.
export function describedWithPlain(field, ids) {
  const plain = document.getElementById(`${field.id}-plain`);
  return plain ? [...ids, plain.id] : ids;
}

function sayPlain(field, note) {
  const id = `${field.id}-plain`;
  document.getElementById(id)?.remove();
  said.set(field.id, { note, text: field.value });
  const message = Object.assign(document.createElement("p"), { className: "note-message plain-message", id, textContent: note });
  message.setAttribute("role", "status");
  field.after(message);
  const described = (field.getAttribute("aria-describedby") ?? "").split(" ").filter((other) => other && other !== id);
  field.setAttribute("aria-describedby", [...described, id].join(" "));
  field.addEventListener("input", () => {
    message.remove();
    said.delete(field.id);
    field.setAttribute("aria-describedby", described.join(" "));
  }, { once: true });
}
