// The editor's shared mutable state (the reader, the draft, its history), its elements and timers.

import { readerWorker } from "./reader_worker.js";

export const ERROR_ICON = 0x10;
export const WARNING_ICON = 0x30;

export const formElement = document.getElementById("chapter-form");
export const fileText = document.getElementById("file-text");
export const statusLine = document.getElementById("status");
export const draftState = document.getElementById("draft-state");
export const undoButton = document.getElementById("undo");
export const redoButton = document.getElementById("redo");
export const shareSection = document.getElementById("share");

// Reads, writes and checks a whole chapter off the page's main thread.
export const worker = readerWorker();

export const state = {
  reader: null,
  // Every change of the form counts up: a text or verdict the worker gives for an earlier count
  // is not shown.
  version: 0,
  engine: null, // the drill's engine, which plays the preview
  draft: null, // { id, form, focus, caret }
  // The steps she can take back and bring back again: each the form before (in past) or after (in
  // future) one change, with the field the change was made in before and after it. One run of
  // typing in one field is one step: `run` is that field while it lasts.
  past: [],
  future: [],
  run: null,
  // Where the caret was before the text about to come in: where an undo of the run puts it back.
  caretBefore: null,
  // Whether the faults of every field are shown, once she asks to save, play or make a link.
  showAll: false,
  checked: { faults: [], notes: [] },
  preview: null, // { chapter, built, exercise }
  // The block of an exercise just made, kept in view from its top until its faults are shown.
  reveal: null,
};
// The fields whose faults are shown: those she has left, or all once she asks to save, play or
// make a link.
export const left = new Set();

export const timers = {};

export function later(name, delay, work) {
  clearTimeout(timers[name]);
  timers[name] = setTimeout(work, delay);
}

export function now(name, work) {
  clearTimeout(timers[name]);
  work();
}
