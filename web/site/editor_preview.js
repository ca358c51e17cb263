// The preview: the exercise being edited, built by the drill's own screens.

import { state } from "./editor_state.js";
import { buildScreen } from "./screens.js";
import { measureText } from "./toolkit.js";

let previewText = null;

export function editedExercise() {
  const e = Number(document.getElementById(state.draft.focus ?? "")?.dataset.e ?? state.draft.focus?.match(/^f-e(\d+)/)?.[1] ?? 0);
  return Math.min(e, state.draft.form.exercises.length - 1) + 1;
}

export function showPreview() {
  const note = document.getElementById("preview-note");
  const number = editedExercise();
  if (state.checked.faults.length === 0 && state.checked.text !== previewText) {
    const reading = state.reader.readChapter(state.checked.text, "", measureText);
    if (reading.chapter) {
      dropPreview();
      previewText = state.checked.text;
      state.preview = { chapter: reading.chapter, built: null, exercise: 0 };
    }
  }
  note.textContent = !state.preview
    ? "エラーをすべて直すと、ここに学習者の画面が出ます。"
    : state.checked.faults.length
      ? "エラーを直すと、この画面も新しくなります（いまは直す前の画面です）。"
      : "";
  if (!state.preview) return;
  const count = state.preview.chapter.exerciseCount();
  const shown = Math.min(number, count);
  if (state.preview.built && state.preview.exercise === shown) return;
  state.preview.built?.screen.element.remove();
  state.preview.built?.dispose();
  const id = state.engine.exerciseScreen(shown, count);
  state.preview.built = buildScreen(state.engine, state.preview.chapter, id, () => {});
  state.preview.exercise = shown;
  const desk = document.getElementById("preview-desk");
  desk.replaceChildren(state.preview.built.screen.element);
  state.preview.built.screen.fit();
  desk.dataset.exercise = String(shown);
}

function dropPreview() {
  if (!state.preview) return;
  state.preview.built?.screen.element.remove();
  state.preview.built?.dispose();
  state.preview.chapter.delete();
  state.preview = null;
}
