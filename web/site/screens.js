// One window for any exercise and one for the start, closing and version screens, each built
// afresh from the design the module holds. Handlers hand what the learner did to the engine and
// show what it answers.

import { ScreenWindow, describe, layout, quiet, showMessage } from "./shared/toolkit.js";

// A second click of a double click lands wherever the first one's move left the pointer: on the
// next window, perhaps on its own "次へ". Only the first press moves.
function firstPressOnly(handler) {
  return (event) => {
    if (event.detail <= 1) handler();
  };
}

function windowOf(drill, design) {
  return new ScreenWindow({ ...design, name: design.formName ?? drill.formName(design.screen) });
}

// Under a finger, the OK that closes a right check's message also opens the next box's list with
// the phone's own picker, where she would go next: the tap that opens it is saved, and a tap
// beside the picker leaves it closed for a hint or a check instead. Only a list still empty, in a
// window still open, and where the browser lets a page open a picker.
function offerNext(list) {
  if (!list?.isConnected || list.selectedIndex >= 0 || layout() === "design") return;
  list.focus();
  try {
    list.showPicker?.();
  } catch {
    // no picker without the learner's own gesture here: the focus is on the list all the same
  }
}

// moves(trigger) says whether a navigation button makes a move: one that makes none is disabled.
export function exerciseScreen(drill, chapter, number, navigate, record = null, moves = () => true) {
  const exercise = chapter.exercise(number);
  const screen = windowOf(drill, exercise);
  // With the play's record, the state reports every check, hint and model answer to it.
  const state = record ? new drill.ExerciseState(chapter, number, record) : new drill.ExerciseState(chapter, number);

  const prompt = screen.addLabel({ ...exercise.prompt });
  prompt.classList.add("prompt");
  describe(prompt, null, exercise.prompt.description);
  // Said as the window opens, after its caption: its sentence.
  screen.describeWith(prompt);

  // What the message lines show, said in one piece, row by row, each text in its language.
  const announcer = screen.addAnnouncer();
  const lines = [];
  // On a phone, where a row's padded line would wrap, each box shows its own phrase of the model
  // answer under it instead of the line: by row, each box's element with its index.
  const phrases = [];
  const refresh = () => {
    const changed = [];
    lines.forEach((line, row) => {
      const text = state.messageLineText(row);
      if (text !== line.textContent && text !== "") changed.push(text);
      screen.setLabelText(line, text, drill.textLanguage(text));
      let byBox = false;
      for (const { index, element } of phrases[row]) {
        const phrase = state.modelAnswerPhrase(index);
        screen.setPhoneText(element, phrase, drill.textLanguage(phrase));
        byBox ||= phrase !== "";
      }
      line.classList.toggle("by-box", byBox);
    });
    screen.announce(announcer, changed.map((text) => ({ text, language: drill.textLanguage(text) })));
  };
  const lists = [];
  for (const row of exercise.rows) {
    const rowPhrases = [];
    for (const box of row.boxes) {
      const list = screen.addList({ name: box.listName, ...box.list }, box.candidates, (position) =>
        state.choose(box.index, position),
      );
      lists.push(list);
      const role = screen.addButton({ name: box.buttonName, caption: box.role, ...box.button }, async () => {
        const feedback = state.check(box.index, Date.now());
        await showMessage(feedback);
        if (feedback.verdict === "Correct") offerNext(lists[lists.indexOf(list) + 1]);
      });
      role.classList.add("role-button");
      const hint = screen.addButton({ name: box.hintName, caption: box.hintCaption, ...box.hintButton }, () => {
        quiet();
        state.showHint(box.index);
        refresh();
      });
      hint.classList.add("hint-button");
      describe(list, box.spokenList.name, box.spokenList.description);
      for (const option of list.options) option.lang = drill.textLanguage(option.value);
      describe(role, box.spokenButton.name, box.spokenButton.description);
      describe(hint, box.spokenHint.name, box.spokenHint.description);
      rowPhrases.push({ index: box.index, element: screen.addPhoneText({ ...row.messageLine, name: `${box.listName}-answer` }) });
    }
    phrases.push(rowPhrases);
    const line = screen.addLabel({ ...row.messageLine, text: "" });
    line.classList.add("message-line");
    describe(line, null, row.messageLine.description);
    lines.push(line);
  }

  for (const design of exercise.buttons) {
    const press = design.trigger
      ? firstPressOnly(() => navigate(design.trigger))
      : () => {
          state.showModelAnswer();
          refresh();
          document.dispatchEvent(new Event("drill-answer-shown"));
        };
    const button = screen.addButton(design, press);
    button.classList.add("nav-button");
    describe(button, design.caption, design.description);
    if (design.trigger && !moves(design.trigger)) button.disabled = true;
    if (design.isDefault) screen.setDefaultButton(button);
  }
  // What the page's English voice reads of it.
  const spoken = { answer: () => state.spokenModelAnswer(), sentence: () => state.spokenSentence() };
  return { screen, spoken, dispose: () => state.delete() };
}

export function designedScreen(drill, chapter, id, navigate) {
  const design = chapter.screenDesign(id);
  const screen = windowOf(drill, design);
  for (const item of design.menu) screen.addMenuItem(item, () => navigate(item.trigger));
  screen.closesWithEscape = design.closesWithEscape;
  for (const label of design.labels) screen.addLabel(label);
  // Said as the window opens: its text, where it has no control to say it by.
  if (design.buttons.length === 0) {
    const note = document.createElement("span");
    note.id = `${screen.element.id}-text`;
    note.hidden = true;
    note.textContent = design.text;
    screen.element.append(note);
    screen.describeWith(note);
  }
  // A chapter's own picture is a file beside its course file, where the page knows the file's
  // address; elsewhere (a file chosen here, a draft) the screen goes without it.
  for (const picture of design.pictures) {
    if (!picture.own) screen.addPicture(picture);
    else if (chapter.pictureFolder) screen.addPicture({ ...picture, file: new URL(picture.file, chapter.pictureFolder).href });
  }
  for (const control of design.buttons) {
    const button = screen.addButton(control, firstPressOnly(() => navigate(control.trigger)));
    describe(button, control.caption, control.description);
    if (control.isDefault) screen.setDefaultButton(button);
  }
  return { screen, dispose: () => {} };
}

// Builds the window of any screen of the chapter afresh.
export function buildScreen(drill, chapter, id, navigate, record = null, moves = undefined) {
  const number = drill.exerciseNumber(id);
  return number > 0 ? exerciseScreen(drill, chapter, number, navigate, record, moves) : designedScreen(drill, chapter, id, navigate);
}
