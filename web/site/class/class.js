// The class table: result lines pasted all at once, read and gathered into one table per chapter
// by the course file reader (course_file/class_table.h decides the rows, the conflicts, the lines
// that do not fit and the totals); each table sorted by any column and saved as CSV. The text is
// read a part at a time, so that a long paste shows its progress and the page goes on answering.
// What was pasted stays in this browser only when the teacher keeps it.

import { loadReader, showLoadFailure } from "../shared/reader.js";
import { askFirst } from "../shared/toolkit.js";

const KEPT = "be-verb-drill class results";
// Characters read at a time, up to the end of a line: a few milliseconds' work.
const PART = 256 * 1024;
// Lines listed by name in each list of left-out lines; the rest are counted.
const LISTED = 100;

const pasted = document.getElementById("pasted");
const statusLine = document.getElementById("status");
const progress = document.getElementById("progress");
const tablesElement = document.getElementById("tables");

let reader = null;
// Each reading's number: a reading whose number is no longer the latest stops.
let readings = 0;

function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// Lines left out of the tables (`id` "unread" or "unfitting"), each with its number and reason.
function showLeftOut(id, title, lines, reasonOf) {
  const box = document.getElementById(id);
  box.hidden = lines.length === 0;
  box.querySelector("h2").textContent = title;
  const items = lines.slice(0, LISTED).map((line) =>
    element("li", {}, `${line.at} 行目：${reasonOf(line)}`, element("br"), element("code", { textContent: line.text })));
  if (lines.length > LISTED) items.push(element("li", { textContent: `ほか ${lines.length - LISTED} 行` }));
  box.querySelector("ul").replaceChildren(...items);
}

const share = (right, of) => right / (of || 1);
const collator = new Intl.Collator("ja");
const compare = (a, b) => (typeof a === "string" ? collator.compare(a, b) : a - b);

function saveCsv(table, cells) {
  // The module's text comes through a UTF-8 decoder that drops a byte-order mark at its start.
  const csv = reader.classCsv(cells);
  const blob = new Blob([csv.startsWith("\uFEFF") ? csv : `\uFEFF${csv}`], { type: "text/csv;charset=utf-8" });
  const name = `クラスの結果_${table.title.replace(/[\\/:*?"<>|\s]+/g, "_")}.csv`;
  const link = element("a", { href: URL.createObjectURL(blob), download: name });
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
  statusLine.textContent = `「${name}」としてダウンロードしました。`;
}

function hardestText({ hardest, hardestBox }) {
  if (!hardest) return "合計に入る結果がまだないので、いちばん難しかった問題は出せません。";
  return `いちばん難しかった問題：${hardest.number}（最初のチェックで正解 ${hardest.right}/${hardest.boxCount} ボックス）` +
    (hardestBox ? `　いちばん難しかったボックス：問題 ${hardestBox.number} の ${hardestBox.box} 番目（${hardestBox.role}、正解 ${hardestBox.right} / ${hardestBox.of} 人）` : "");
}

function tableSection(table, index) {
  const { cells, rows } = table;
  // Each column's sort key of a row: the exercises' and the total's by the share right.
  const keys = [
    (row) => row.name,
    (row) => row.dateTime,
    (row) => row.sameName,
    (row) => share(row.right, row.boxCount),
    ...cells[0].slice(4).map((_, i) => (row) => share(row.exercises[i].right, row.exercises[i].boxCount)),
  ];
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
  let order = rows.map((row, i) => i);
  const fill = () => {
    order = rows.map((row, i) => i);
    if (sort.column >= 0) {
      const key = keys[sort.column];
      order.sort((a, b) => compare(key(rows[a]), key(rows[b])) * (sort.ascending ? 1 : -1) || a - b);
    }
    body.replaceChildren(...order.map((i) => element("tr", { className: rows[i].sameName > 1 ? "conflict" : "" },
      element("th", { scope: "row", textContent: cells[i + 1][0] }),
      ...cells[i + 1].slice(1).map((text) => element("td", { textContent: text })))));
  };
  fill();
  const totals = cells.at(-1);
  const captionId = `table-${index}`;
  const save = element("button", { type: "button", className: "save-csv", textContent: "CSV で保存" });
  save.addEventListener("click", () => saveCsv(table, [cells[0], ...order.map((i) => cells[i + 1]), totals]));
  const conflicts = table.learners - table.counted;
  return element("section", { className: "class-table" },
    element("h2", { id: captionId, textContent: `${table.title}（ID ${table.chapterId}）：${table.learners} 人` }),
    element("p", { className: "hardest", textContent: hardestText(table) }),
    ...(conflicts ? [element("p", { className: "conflict-note", textContent:
      `同じ名前で違う結果が ${conflicts} 人分あります（「同じ名前」の列）。どれを使うかは先生が決めてください。使わない行を貼り付けた結果から消して「表にする」を押すと、表と合計に入ります。それまで、その人の結果は合計に入れていません。` })] : []),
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

const nextTurn = () => new Promise((resolve) => setTimeout(resolve));

// Reads the pasted text a part of whole lines at a time, showing how far it is, then shows the
// tables; a newer reading, or the text cleared, stops it.
async function show() {
  const reading = ++readings;
  const text = pasted.value;
  const classReading = reader.classReading();
  progress.max = Math.max(text.length, 1);
  progress.value = 0;
  progress.hidden = text.length < PART;
  try {
    for (let start = 0; start < text.length;) {
      const cut = start + PART < text.length ? text.indexOf("\n", start + PART) : -1;
      const end = cut < 0 ? text.length : cut + 1;
      classReading.add(text.slice(start, end));
      start = end;
      progress.value = start;
      if (start < text.length) {
        statusLine.textContent = `読んでいます…（${Math.floor((start / text.length) * 100)}%）`;
        await nextTurn();
        if (reading !== readings) return;
      }
    }
    const { tables, notFitting, unread } = classReading.results();
    showLeftOut("unread", `読めなかった結果の行が ${unread.length} 行あります`, unread, (line) => line.error);
    showLeftOut("unfitting", `教材に合わないので表に入れなかった行が ${notFitting.length} 行あります`, notFitting, (line) => line.reason);
    tablesElement.replaceChildren(...tables.map(tableSection));
    const rows = tables.reduce((sum, table) => sum + table.rows.length, 0);
    statusLine.textContent = rows + unread.length + notFitting.length
      ? `結果を ${rows} 件表にしました（${tables.length} 章）。`
      : text.trim() ? "結果の行が見つかりません。" : "";
    document.documentElement.dataset.shown = String(Number(document.documentElement.dataset.shown ?? 0) + 1);
  } catch (error) {
    statusLine.textContent = error.message;
  } finally {
    classReading.delete();
    if (reading === readings) progress.hidden = true;
  }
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
  await show();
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
  document.documentElement.dataset.ready = "true";
  if (kept) {
    pasted.value = kept;
    show();
  }
}
