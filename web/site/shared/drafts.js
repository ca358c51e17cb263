// The chapter editor's drafts, in this browser's IndexedDB: each write is a transaction of its own
// with strict durability, on disk when it completes, so that a crash or a flat battery a moment
// later loses nothing. A draft is { id, format, time, form, text, focus }.
//
// A browser whose IndexedDB cannot be opened (refused, broken, or silent for good) keeps the
// drafts in localStorage instead, and failing that in the page's memory: the editor says so and
// goes on (draftsKeptIn). A record is read as stored, never trusted: draftFault says what is
// wrong with one that an older or newer editor, or a damaged disk, has left.

const DATABASE = "drill-editor";
const STORE = "drafts";
// The records this editor writes; a later editor that changes their shape writes a higher one.
export const DRAFT_FORMAT = 1;
// A database that has not opened by then is taken as one that never will.
const OPEN_LIMIT_MS = 3000;
const SPARE_KEY = "drill-editor-drafts";

let opening = null;
let spare = null; // the store that stands in for IndexedDB, once it has failed

function database() {
  opening ??= new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("IndexedDB did not open")), OPEN_LIMIT_MS);
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: "id" });
    request.onsuccess = () => {
      clearTimeout(timer);
      resolve(request.result);
    };
    request.onerror = () => {
      clearTimeout(timer);
      reject(request.error);
    };
  });
  return opening;
}

// A page the browser keeps in its back-forward cache keeps no connection open: WebKit holds the
// next page's transactions behind a cached page's, and an editor opened next in the same tab would
// never start. The copy kept in localStorage as the page was hidden stands in meanwhile, and a page
// shown again opens a connection afresh.
addEventListener("pagehide", (event) => {
  if (!event.persisted || !opening) return;
  const closing = opening;
  opening = null;
  closing.then((db) => db.close(), () => {});
});

// The drafts in localStorage, as one object by id; where that is refused too, in memory only.
function spareStore() {
  const memory = new Map();
  let storage = null;
  try {
    storage = window.localStorage;
    storage.setItem(SPARE_KEY, storage.getItem(SPARE_KEY) ?? "{}");
  } catch {
    storage = null;
  }
  const read = () => {
    if (!storage) return Object.fromEntries(memory);
    try {
      const all = JSON.parse(storage.getItem(SPARE_KEY) ?? "{}");
      return all && typeof all === "object" ? all : {};
    } catch {
      return {};
    }
  };
  const write = (all) => {
    if (storage) storage.setItem(SPARE_KEY, JSON.stringify(all));
    else {
      memory.clear();
      for (const [id, record] of Object.entries(all)) memory.set(id, record);
    }
  };
  return {
    kind: storage ? "localStorage" : "memory",
    put(draft) {
      write({ ...read(), [draft.id]: draft });
    },
    get: (id) => read()[id],
    delete(id) {
      const all = read();
      delete all[id];
      write(all);
    },
    all: () => Object.values(read()),
  };
}

// The store to use: IndexedDB while it works, else the spare one from the first failure on.
async function store() {
  if (spare) return null;
  try {
    // indexedDB.open itself may throw (a browser that refuses storage to the page).
    return await database();
  } catch (error) {
    console.warn("The drafts are kept outside IndexedDB:", error);
    spare ??= spareStore();
    return null;
  }
}

async function transact(mode, work, spareWork) {
  const db = await store();
  if (!db) return spareWork(spare);
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(STORE, mode, { durability: "strict" });
    const request = work(transaction.objectStore(STORE));
    transaction.oncomplete = () => resolve(request.result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

export const putDraft = (draft) => transact("readwrite", (s) => s.put({ format: DRAFT_FORMAT, ...draft }), (s) => s.put({ format: DRAFT_FORMAT, ...draft }));
export const getDraft = (id) => transact("readonly", (s) => s.get(id), (s) => s.get(id));
export const deleteDraft = (id) => transact("readwrite", (s) => s.delete(id), (s) => s.delete(id));

// Every draft, the most recently changed first; one without a time of its own last.
export async function allDrafts() {
  const drafts = await transact("readonly", (s) => s.getAll(), (s) => s.all());
  const time = (record) => (Number.isFinite(record?.time) ? record.time : -Infinity);
  return drafts.sort((a, b) => time(b) - time(a));
}

// Where the drafts are kept now: "IndexedDB", "localStorage" or "memory". Asked after a first
// use, it says where that one went.
export function draftsKeptIn() {
  return spare ? spare.kind : "IndexedDB";
}

const isText = (value) => typeof value === "string";
const isTextList = (value) => Array.isArray(value) && value.every(isText);
const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

function boxFault(box) {
  if (!isObject(box)) return "ボックスがありません";
  for (const key of ["role", "answer", "hint", "colour"]) if (!isText(box[key])) return `ボックスの ${key} が文字ではありません`;
  if (!isTextList(box.choices)) return "ボックスの choices が文字の並びではありません";
  if (box.row !== 1 && box.row !== 2) return "ボックスの row が 1 でも 2 でもありません";
  return null;
}

function exerciseFault(exercise) {
  if (!isObject(exercise)) return "練習問題がありません";
  if (!isText(exercise.prompt)) return "練習問題の prompt が文字ではありません";
  if (typeof exercise.nextIsDefault !== "boolean") return "練習問題の next_is_default がありません";
  if (!Array.isArray(exercise.boxes)) return "練習問題のボックスの並びがありません";
  for (const box of exercise.boxes) {
    const fault = boxFault(box);
    if (fault) return fault;
  }
  return null;
}

// Why a stored record cannot be opened as a draft, in a teacher's words, or null for a sound one.
// What a record holds beyond the fields read here is kept as it is.
export function draftFault(record) {
  if (!isObject(record) || !isText(record.id)) return "下書きの形をしていません";
  if (record.format !== undefined && !(Number.isInteger(record.format) && record.format >= 1)) return "下書きの形式がわかりません";
  if (record.format > DRAFT_FORMAT) return "このエディターより新しい版で保存された下書きです";
  const { form } = record;
  if (!isObject(form)) return "中身（form）がありません";
  if (!isText(form.title)) return "タイトル（title）が文字ではありません";
  if (!isTextList(form.heading ?? [])) return "先頭の注釈が文字の並びではありません";
  if (!isTextList(form.chart)) return "表（chart）が文字の並びではありません";
  if (!Array.isArray(form.exercises)) return "練習問題の並びがありません";
  for (const exercise of form.exercises) {
    const fault = exerciseFault(exercise);
    if (fault) return fault;
  }
  if (record.focus !== undefined && record.focus !== null && !isText(record.focus)) return "カーソルの場所が読めません";
  return null;
}
