// The preview: the exercise being edited, or the start screen while she writes the chapter's title
// or chart, built by the drill's own screens.

import { state } from "./editor_state.js";
import { buildScreen } from "../screens.js";
import { measureText } from "../shared/toolkit.js";

const STALE_NOTE = "エラーを直すと、この画面も新しくなります（いまは直す前の画面です）。";
let previewText = null;
let onDesk = null; // the window the preview shows

export function editedExercise() {
  const e = Number(document.getElementById(state.draft.focus ?? "")?.dataset.e ?? state.draft.focus?.match(/^f-e(\d+)/)?.[1] ?? 0);
  return Math.min(e, state.draft.form.exercises.length - 1) + 1;
}

// Whether the field she is in, or was in last, is the start screen's: the chapter's title or chart.
export function onStartScreen() {
  return Boolean(document.getElementById(state.draft.focus ?? "")?.closest(".chapter"));
}

// Whether it is the closing screen's: its message or picture.
function onClosingScreen() {
  return Boolean(document.getElementById(state.draft.focus ?? "")?.closest(".closing"));
}

// The start screen from a chapter of the title and chart alone: it follows her typing while her
// exercises are unfinished, and a fault in either keeps the last faultless screen.
const start = {
  text: null, // the text last read, faultless or not
  chapter: null,
  built: null,
  stale: false, // whether the title or chart as it is now has a fault

  // Its window, or null until the title and chart have once been faultless.
  screen({ title, chart }) {
    const text = state.reader.startScreenText(title, chart);
    if (text !== this.text) {
      this.text = text;
      const { chapter } = state.reader.readChapter(text, "", measureText);
      this.stale = !chapter;
      if (chapter) {
        this.built?.dispose();
        this.chapter?.delete();
        this.chapter = chapter;
        // 0: the start screen, where the screen flow starts.
        this.built = buildScreen(state.engine, chapter, 0, () => {});
      }
    }
    return this.built?.screen ?? null;
  },
};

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

export function fitPreview() {
  onDesk?.fit();
}

export function showPreview() {
  const note = document.getElementById("preview-note");
  if (onStartScreen()) {
    const screen = start.screen(state.draft.form);
    note.textContent = !screen
      ? "タイトルと表のエラーを直すと、ここに学習者のスタート画面が出ます。"
      : start.stale ? STALE_NOTE : "";
    putOnDesk(screen, 0);
    return;
  }
  const number = editedExercise();
  if (state.checked.words && state.checked.text !== previewText) {
    // Checked in the worker, laid out here with the page's own text measure.
    const chapter = state.engine.layOutChapter(state.checked.words, measureText, state.checked.id);
    dropPreview();
    previewText = state.checked.text;
    state.preview = { chapter, built: null, exercise: 0 };
  }
  note.textContent = !state.preview
    ? "エラーをすべて直すと、ここに学習者の画面が出ます。"
    : state.checked.faults.length
      ? STALE_NOTE
      : "";
  if (!state.preview) return putOnDesk(null);
  const count = state.preview.chapter.exerciseCount();
  // -1: the closing screen, the chapter's own or the program's. Its picture is a file beside the
  // course file, which the editor has not got: the preview goes without it.
  const shown = onClosingScreen() ? -1 : Math.min(number, count);
  if (!state.preview.built || state.preview.exercise !== shown) {
    state.preview.built?.screen.element.remove();
    state.preview.built?.dispose();
    const id = shown < 0 ? state.engine.closingScreen() : state.engine.exerciseScreen(shown, count);
    state.preview.built = buildScreen(state.engine, state.preview.chapter, id, () => {});
    state.preview.exercise = shown;
  }
  putOnDesk(state.preview.built.screen, shown);
}

function dropPreview() {
  if (!state.preview) return;
  state.preview.built?.screen.element.remove();
  state.preview.built?.dispose();
  state.preview.chapter.delete();
  state.preview = null;
}
