// The class's results: the learners' result lines, read by the course file reader, gathered into
// one table per chapter. A learner's row is her latest result for the chapter, with how many
// tries she handed in; the class's totals say which exercise and which box it found hardest.

// The same result is one try, however often it was pasted (a message quoted, a form exported
// again, with other text around it each time).
function distinct(results) {
  const seen = new Set();
  return results.filter(({ line }) => {
    const key = JSON.stringify(line);
    return !seen.has(key) && seen.add(key);
  });
}

// The tables of the read lines ([{line}], as the reader gives them), one per chapter in the order
// the chapters first appear: { chapterId, title, exercises: [number…], rows: [the line of each
// learner's latest try, with its number of tries], totals: [{number, right, boxes, boxRight:
// [{role, right, of}]}], hardest, hardestBox }.
export function classTables(read) {
  const chapters = new Map();
  for (const { line } of distinct(read)) {
    const chapter = chapters.get(line.chapterId) ?? { chapterId: line.chapterId, learners: new Map() };
    chapters.set(line.chapterId, chapter);
    chapter.learners.set(line.name, [...(chapter.learners.get(line.name) ?? []), line]);
  }
  return [...chapters.values()].map(({ chapterId, learners }) => {
    const rows = [...learners.values()].map((tries) => {
      // The latest by her clock; of two at the same minute, the one pasted last.
      const latest = tries.reduce((a, b) => (b.dateTime >= a.dateTime ? b : a));
      return { ...latest, tries: tries.length };
    });
    const latest = rows.reduce((a, b) => (b.dateTime >= a.dateTime ? b : a));
    const count = Math.max(...rows.map((row) => row.exercises.length));
    const totals = Array.from({ length: count }, (_, i) => {
      const done = rows.map((row) => row.exercises[i]).filter(Boolean);
      const boxRight = [];
      for (const exercise of done)
        exercise.boxes.forEach((box, b) => {
          boxRight[b] ??= { role: box.role, right: 0, of: 0 };
          boxRight[b].right += box.right ? 1 : 0;
          boxRight[b].of += 1;
        });
      return {
        number: i + 1,
        right: done.reduce((sum, e) => sum + e.right, 0),
        boxes: done.reduce((sum, e) => sum + e.boxes.length, 0),
        boxRight,
      };
    });
    const share = (right, of) => (of ? right / of : 1);
    // The first of the lowest share right the first time, exercise by exercise and box by box.
    const hardest = totals.reduce((a, b) => (share(b.right, b.boxes) < share(a.right, a.boxes) ? b : a));
    let hardestBox = null;
    for (const total of totals)
      total.boxRight.forEach((box, b) => {
        if (!hardestBox || share(box.right, box.of) < share(hardestBox.right, hardestBox.of))
          hardestBox = { number: total.number, box: b + 1, ...box };
      });
    return { chapterId, title: latest.title, exercises: totals.map((t) => t.number), rows, totals, hardest, hardestBox };
  });
}

// An exercise's cell: its score and each box's role with ○ or ×, as the line has it.
export const marksText = (exercise) => (exercise ? exercise.boxes.map((box) => `${box.role}${box.right ? "○" : "×"}`).join("") : "");
export const scoreText = (right, boxes) => `${right}/${boxes}`;

// The table as the rows of a spreadsheet: a header, a row per learner, the class's totals.
export function tableCells(table) {
  const header = ["名前", "日時", "回数", "合計", ...table.exercises.map(String)];
  const rows = table.rows.map((row) => [
    row.name, row.dateTime, String(row.tries), scoreText(row.right, row.boxCount),
    ...table.exercises.map((_, i) => (row.exercises[i] ? `${scoreText(row.exercises[i].right, row.exercises[i].boxes.length)} ${marksText(row.exercises[i])}` : "")),
  ]);
  const right = table.totals.reduce((sum, t) => sum + t.right, 0);
  const boxes = table.totals.reduce((sum, t) => sum + t.boxes, 0);
  const totals = ["クラス全体", "", String(table.rows.reduce((sum, row) => sum + row.tries, 0)), scoreText(right, boxes),
    ...table.totals.map((t) => scoreText(t.right, t.boxes))];
  return [header, ...rows, totals];
}

// RFC 4180: every cell quoted, a quote doubled, lines ended by CRLF; a byte-order mark first, by
// which the usual spreadsheet program reads the file as UTF-8. A cell that a spreadsheet would
// take for a formula (=, +, -, @ first) gets a "'" before it.
export function csvText(cells) {
  const cell = (text) => `"${(/^[=+\-@\t\r]/.test(text) ? `'${text}` : text).replaceAll('"', '""')}"`;
  return "\uFEFF" + cells.map((row) => row.map(cell).join(",")).join("\r\n") + "\r\n";
}
