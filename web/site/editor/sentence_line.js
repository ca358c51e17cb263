// The sentence line of an exercise: one line of English with a slash between the boxes
// ("I / am / a student / .", "//" before the second row), from which the reader's module proposes
// the boxes, their roles, choices and hints. What it proposes is ordinary content of the form; the
// exercise keeps a copy of it (`proposed`) so that a box she has changed since is known, and is
// replaced only when she says so. Neither the line nor the copy is written to the file.

const BOX_KEYS = ["role", "answer", "choices", "hint", "row", "colour"];

const sameBox = (a, b) => BOX_KEYS.every((key) => JSON.stringify(a[key]) === JSON.stringify(b[key]));
const isBlank = (box) => box.answer === "" && box.choices.length === 0 && box.hint === "";

// The line an exercise shows: the one she typed, or for an exercise made otherwise (a file opened)
// its answers with slashes between them.
export function lineOf(exercise) {
  if (exercise.sentence !== undefined) return exercise.sentence;
  const rows = [1, 2].map((row) => exercise.boxes.filter((box) => box.row === row && box.answer !== "").map((box) => box.answer));
  return rows.filter((answers) => answers.length).map((answers) => answers.join(" / ")).join(" // ");
}

// The field, with the button that adds the next exercise after it on the last one: the way on
// from a finished exercise is one step, by keyboard or by touch.
export function sentenceField(exercise, e, { element, fieldId }, addNext = null) {
  const input = element("input", { type: "text", value: lineOf(exercise), spellcheck: false, enterKeyHint: "done" });
  input.id = fieldId(e, -1, "sentence");
  input.dataset.key = "sentence";
  input.dataset.e = String(e);
  input.setAttribute("aria-describedby", `${input.id}-help`);
  // Enter makes the boxes at once, as leaving the field does.
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || event.isComposing) return;
    event.preventDefault();
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  return element(
    "div",
    { className: "field field-sentence" },
    element("label", { htmlFor: input.id, textContent: "英文" }),
    input,
    element("span", {
      className: "field-help",
      id: `${input.id}-help`,
      textContent: "ボックスごとに / で区切ります。2 行目は // のあとに。例：Is / he / home / ? // No / . / He / is / at school / .　Enter でボックスができます。",
    }),
    ...(addNext ? [addNext] : []),
  );
}

// The boxes she has changed since they were proposed (by number from 1), which a new line would
// replace. A blank box is nobody's work.
function editedBoxes(exercise) {
  return exercise.boxes
    .map((box, b) => (!isBlank(box) && !(exercise.proposed?.[b] && sameBox(box, exercise.proposed[b])) ? b + 1 : 0))
    .filter(Boolean);
}

let applying = false;

// The line of the field `target` made into its exercise's boxes, as one step that 元に戻す takes
// back; a box she has changed is replaced only once she has said yes.
export async function applySentenceLine(target, { form, reader, ask, restructure, fieldId }) {
  const e = Number(target.dataset.e);
  const exercise = form().exercises[e];
  const line = target.value;
  if (applying || line.trim() === "" || line === exercise.proposedFrom) return;
  applying = true;
  const proposed = reader.proposeBoxes(line);
  if (proposed.length === 0) return void (applying = false);
  // Left with Tab or a tap elsewhere, the field reports its change before the focus moves: once it
  // has, the focus stays where she went (nowhere, for a tap on no control).
  try {
    await new Promise((done) => setTimeout(done));
    const away = document.activeElement === target ? null : document.activeElement?.id || "";
    const edited = editedBoxes(exercise);
    if (edited.length) {
      const answer = await ask(`練習問題 ${e + 1} のボックス ${edited.join("、")} は書きかえてあります。英文からボックスを作り直すと、書きかえた内容は消えます（「元に戻す」で戻せます）。作り直しますか？`);
      if (!answer) return;
    }
    const unknown = proposed.findIndex((box) => !box.roleKnown);
    restructure(() => {
      const now = form().exercises[e];
      now.sentence = line;
      now.proposedFrom = line;
      now.proposed = proposed.map((box) => ({ ...box }));
      now.boxes = proposed.map(({ roleKnown, ...box }) => box);
      return away ?? (unknown >= 0 ? fieldId(e, unknown, "role") : fieldId(e, -1, "sentence"));
    }, `練習問題 ${e + 1} に英文からボックスを ${proposed.length} 個つくりました。` +
      (unknown >= 0 ? "役割がわからないボックスは、役割を選んでください。" : ""), target.id);
  } finally {
    applying = false;
  }
}

// A box of the exercise's `block` whose role the line did not tell, and which she has not picked
// yet, asks for it at its role list.
export function markUnknownRoles(block, exercise, e, fieldId) {
  exercise.boxes.forEach((box, b) => {
    if (box.role !== "" || exercise.proposed?.[b]?.roleKnown !== false) return;
    const id = fieldId(e, b, "role");
    const question = Object.assign(document.createElement("span"), {
      className: "role-question",
      textContent: "：英文からは決められませんでした。選んでください",
    });
    block.querySelector(`label[for="${id}"]`)?.append(question);
    block.querySelector(`#${id}`)?.addEventListener("change", () => question.remove(), { once: true });
  });
}

// A role picked for a box the line did not tell: the rule gives the box that role's hint and
// choices, where she has not written her own.
export function rolePicked(target, { form, reader, fieldId, changed }) {
  const [e, b] = [Number(target.dataset.e), Number(target.dataset.b)];
  const exercise = form().exercises[e];
  const box = exercise.boxes[b];
  const before = exercise.proposed?.[b];
  if (before?.roleKnown !== false || exercise.proposedFrom === undefined || box.role === "") return;
  const made = reader.proposeBoxes(exercise.proposedFrom, exercise.boxes.map((other, i) => (i === b ? box.role : "")))[b];
  if (!made || made.answer !== box.answer) return;
  if (box.hint === before.hint) {
    box.hint = made.hint;
    document.getElementById(fieldId(e, b, "hint")).value = made.hint;
  }
  if (JSON.stringify(box.choices) === JSON.stringify(before.choices)) {
    box.choices = made.choices;
    document.getElementById(fieldId(e, b, "choices")).value = made.choices.join("\n");
  }
  exercise.proposed[b] = { ...made, roleKnown: false };
  changed();
}
