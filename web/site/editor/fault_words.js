// The course file reader's faults in a teacher's words: the reader says what is wrong and where
// (its kind, the field, the figures), the editor says it without the file's keys or units. One
// entry for every kind the reader reports (reader.faultKinds()).

// What each field is to her.
const FIELDS = {
  title: "タイトル",
  chart: "表",
  prompt: "問題文",
  next_is_default: "「Enter で次へ」",
  role: "役割",
  answer: "正解",
  choices: "選択肢",
  hint: "ヒント",
  row: "行",
  colour: "色",
  message: "終わりの画面の文",
  picture: "終わりの画面の絵",
};

const fieldName = (key) => FIELDS[key] ?? "ここ";

// What to write where a field is empty or missing.
function toWrite(key) {
  if (key === "role") return "役割を選んでください。";
  if (key === "choices") return "選択肢を一行に一つ書いてください。";
  if (key === "chart") return "表の行を書くか、空の行を消してください。";
  if (key === "message") return "終わりの画面の文を書いてください（絵だけの画面はつくれません）。";
  return `${fieldName(key)}を書いてください。`;
}

// How far a text goes past the window: 「約 4 割」, or 「少し」.
function over({ measure, limit }) {
  const tenths = Math.round(((measure - limit) * 10) / limit);
  return tenths >= 1 ? `約 ${tenths} 割` : "少し";
}

export const FAULT_WORDS = {
  "file-unreadable": () => "ファイルを読めません。ファイルの名前と場所を確かめてください。",
  "file-too-large": () => "ファイルが大きすぎます（1 MB まで）。教材ファイルかどうか確かめてください。",
  "file-empty": () => "ファイルが空です。教材ファイルかどうか確かめてください。",
  "not-utf8": () => "文字の形式（UTF-8）でない文字があります。ファイルを UTF-8 で保存し直してください。",
  "reserved-character": () => "このドリルでは使えない文字があります。その文字を消してください。",
  "two-byte-order-marks": () => "ファイルの先頭に見えない印（BOM）が二つあります。一つにして保存し直してください。",
  "nested-too-deeply": () => "かっこの入れ子が深すぎるところがあります。この行を直してください。",
  "not-toml": () => "教材ファイルの書き方になっていないところがあります。この行を直してください。",
  "unknown-key": () => "このドリルの知らない書き込みがあります。この行を消してください。",
  "wrong-type": ({ key }) => `${fieldName(key)}の書き方がちがいます。書き直してください。`,
  "missing-key": ({ key }) => toWrite(key),
  "empty-text": ({ key }) => toWrite(key),
  "empty-list": ({ key }) => toWrite(key),
  "not-one-line": ({ key }) => `${fieldName(key)}は改行を入れずに一行で書いてください。`,
  "too-wide": (fault) => `ウィンドウの幅を${over(fault)}こえています。${fieldName(fault.key)}を短くしてください。`,
  "too-many-chart-lines": ({ limit }) => `表は ${limit} 行までです。行を減らしてください。`,
  "no-exercise": () => "練習問題を一つ以上つくってください。",
  "too-many-exercises": () => "練習問題は 50 問までです。残りは別の章にしてください。",
  "no-box": () => "ボックスを一つ以上加えてください。",
  "no-box-in-first-row": () => "1 行目にボックスがありません。最初のボックスを 1 行目にしてください。",
  "too-many-boxes-in-row": ({ row, limit }) =>
    `${row} 行目のボックスが多すぎます。一行に ${limit} 個までです。${row === 1 ? "いくつかを 2 行目に移してください。" : "ボックスを減らしてください。"}`,
  "row-too-wide": (fault) =>
    `ウィンドウの幅を${over(fault)}こえています。${fault.row === 1 ? "語句を短くするか、ボックスを 2 行目に移してください。" : "語句を短くしてください。"}`,
  "unknown-role": () => "役割を S、V、O、C、M、P、CJ から選んでください。",
  "too-many-choices": ({ limit }) => `選択肢は ${limit} 個までです。減らしてください。`,
  "answer-not-among-choices": () => "この正解が選択肢にありません。",
  "row-not-one-or-two": () => "行は 1 か 2 にしてください。",
  "not-a-colour": () => "色として読めません。色を選び直してください。",
  "too-many-message-lines": ({ limit }) => `終わりの画面の文は ${limit} 行までです。行を減らしてください。`,
  "not-a-picture-name": () =>
    "絵のファイルの名前として使えません。教材ファイルと同じフォルダーに置く PNG か JPEG のファイルの名前だけを、フォルダーの名前をつけずに書いてください。",
  "picture-not-found": () => "この名前の絵のファイルが、教材ファイルと同じフォルダーにありません。名前と置き場所を確かめてください。",
  "picture-in-link": () => "リンクの教材には絵を入れられません。絵のある教材は、絵のファイルといっしょにファイルで配ってください。",
};

// A fault of the reader ({kind, key, measure, limit, row, text}) in her words; a kind this table
// does not know keeps the reader's own.
export function faultWords(fault) {
  return FAULT_WORDS[fault.kind]?.(fault) ?? fault.text;
}
