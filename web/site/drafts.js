// The chapter editor's drafts, in this browser's IndexedDB: each write is a transaction of its own
// with strict durability, on disk when it completes, so that a crash or a flat battery a moment
// later loses nothing. A draft is { id, time, form, text, focus }.

const DATABASE = "drill-editor";
const STORE = "drafts";

let opening = null;

function database() {
  opening ??= new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: "id" });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  return opening;
}

async function transact(mode, work) {
  const db = await database();
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(STORE, mode, { durability: "strict" });
    const request = work(transaction.objectStore(STORE));
    transaction.oncomplete = () => resolve(request.result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

export const putDraft = (draft) => transact("readwrite", (store) => store.put(draft));
export const getDraft = (id) => transact("readonly", (store) => store.get(id));
export const deleteDraft = (id) => transact("readwrite", (store) => store.delete(id));

// Every draft, the most recently changed first.
export async function allDrafts() {
  const drafts = await transact("readonly", (store) => store.getAll());
  return drafts.sort((a, b) => b.time - a.time);
}
