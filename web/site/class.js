// The class table: result lines pasted all at once, read by the course file reader, shown as one
// table per chapter (class_results.js); each table sorted by any column and saved as CSV. What was
// pasted stays in this browser only when the teacher keeps it.

import { classTables, csvText, scoreText, tableCells } from "./class_results.js";
import { loadReader, showLoadFailure } from "./reader.js";
import { askFirst } from "./toolkit.js";

const KEPT = "be-verb-drill class results";

const pasted = document.getElementById("pasted");
const statusLine = document.getElementById("status");
const tablesElement = document.getElementById("tables");

let reader = null;

function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// The lines that bear the marker but cannot be read, each with its line number and reason.
function showUnread(unread) {
  const box = document.getElementById("unread");
  box.hidden = unread.length === 0;
  document.getElementById("unread-title").textContent = `読めなかった結果の行が ${unread.length} 行あります`;
  document.getElementById("unread-list").replaceChildren(
    ...unread.map(({ at, text, error }) => element("li", {}, `${at} 行目：${error}`, element("br"), element("code", { textContent: text }))),
  );
}

// Each column's sort key of a row; the exercises' by boxes right.
const sortKeys = [
  (row) => row.name,
  (row) => row.dateTime,
  (row) => row.tries,
  (row) => row.right / (row.boxCount || 1),
];
const collator = new Intl.Collator("ja");
const compare = (a, b) => (typeof a === "string" ? collator.compare(a, b) : a - b);

// The table's cells in the order shown.
function saveCsv(table, cells) {
  const blob = new Blob([csvText(cells)], { type: "text/csv;charset=utf-8" });
  const name = `クラスの結果_${table.title.replace(/[\\/:*?"<>|\s]+/g, "_")}.csv`;
  const link = element("a", { href: URL.createObjectURL(blob), download: name });
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
  statusLine.textContent = `「${name}」としてダウンロードしました。`;
}

function tableSection(table, index) {
  const cells = tableCells(table);
  const keys = [...sortKeys, ...table.exercises.map((_, i) => (row) => row.exercises[i]?.right ?? -1)];
  const sort = { column: -1, ascending: true };
  const body = element("tbody");
  const headers = cells[0].map((caption, column) => {
    const button = element("button", { type: "button", textContent: caption });
    const th = element("th", { scope: "col" }, button);
    button.addEventListener("click", () => {
      sort.ascending = sort.column === column ? !sort.ascending : true;
      sort.column = column;
      headers.forEach((h, c) => (c === column ? h.setAttribute("aria-sort", sort.ascending ? "ascending" : "descending") : h.removeAttribute("aria-sort")));
      fill();
    });
    return th;
  });
  let order = table.rows.map((row, i) => i);
  const fill = () => {
    order = table.rows.map((row, i) => i);
    if (sort.column >= 0) {
      const key = keys[sort.column];
      order.sort((a, b) => compare(key(table.rows[a]), key(table.rows[b])) * (sort.ascending ? 1 : -1) || a - b);
    }
    body.replaceChildren(...order.map((i) => element("tr", {}, element("th", { scope: "row", textContent: cells[i + 1][0] }),
      ...cells[i + 1].slice(1).map((text) => element("td", { textContent: text })))));
  };
  fill();
  const totals = cells.at(-1);
  const { hardest, hardestBox } = table;
  const captionId = `table-${index}`;
  const save = element("button", { type: "button", className: "save-csv", textContent: "CSV で保存" });
  save.addEventListener("click", () => saveCsv(table, [cells[0], ...order.map((i) => cells[i + 1]), cells.at(-1)]));
  return element("section", { className: "class-table" },
    element("h2", { id: captionId, textContent: `${table.title}（ID ${table.chapterId}）：${table.rows.length} 人` }),
    element("p", { className: "hardest", textContent:
      `いちばん難しかった問題：${hardest.number}（最初のチェックで正解 ${scoreText(hardest.right, hardest.boxes)} ボックス）` +
      (hardestBox ? `　いちばん難しかったボックス：問題 ${hardestBox.number} の ${hardestBox.box} 番目（${hardestBox.role}、正解 ${hardestBox.right} / ${hardestBox.of} 人）` : "") }),
    labelled(element("div", { className: "table-scroll", tabIndex: 0 }, labelled(element("table", {},
        element("thead", {}, element("tr", {}, ...headers)),
        body,
        element("tfoot", {}, element("tr", {}, element("th", { scope: "row", textContent: totals[0] }), ...totals.slice(1).map((text) => element("td", { textContent: text }))))), captionId)), captionId, "region"),
    save,
  );
}

// The element named by the heading `id`, as a region (a scrolling table's frame) or as it is.
function labelled(named, id, role = null) {
  named.setAttribute("aria-labelledby", id);
  if (role) named.setAttribute("role", role);
  return named;
}

function show() {
  const found = reader.readResultLines(pasted.value);
  const read = found.filter((entry) => entry.line);
  const unread = found.filter((entry) => !entry.line);
  showUnread(unread);
  const tables = read.length ? classTables(read) : [];
  tablesElement.replaceChildren(...tables.map(tableSection));
  statusLine.textContent = found.length
    ? `結果の行を ${read.length} 行読みました（${tables.length} 章）。`
    : pasted.value.trim() ? "結果の行が見つかりません。" : "";
  document.documentElement.dataset.shown = String(Number(document.documentElement.dataset.shown ?? 0) + 1);
}

function keep() {
  try {
    localStorage.setItem(KEPT, pasted.value);
    statusLine.textContent = "このブラウザに残しました。";
  } catch {
    statusLine.textContent = "このブラウザに残せませんでした。";
  }
}

async function forget() {
  if (pasted.value === "" && !keptText()) return;
  const yes = await askFirst({
    text: "このブラウザに残した結果と、貼り付けた結果を消しますか？ 消した結果は戻せません（学習者の結果の行は、もう一度貼り付ければ表にできます）。",
    title: "残した結果を消す",
    yes: "消す",
  });
  if (!yes) return;
  try {
    localStorage.removeItem(KEPT);
  } catch {
    // nothing was kept
  }
  pasted.value = "";
  show();
  statusLine.textContent = "残した結果を消しました。";
}

function keptText() {
  try {
    return localStorage.getItem(KEPT);
  } catch {
    return null; // storage refused: nothing kept
  }
}

try {
  reader = await loadReader();
} catch (error) {
  showLoadFailure(error);
}
if (reader) {
  document.getElementById("read").addEventListener("click", show);
  document.getElementById("keep").addEventListener("click", keep);
  document.getElementById("forget").addEventListener("click", forget);
  pasted.addEventListener("paste", () => setTimeout(show));
  const kept = keptText();
  if (kept) {
    pasted.value = kept;
    show();
  }
  document.documentElement.dataset.ready = "true";
}
