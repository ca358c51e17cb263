// The sharing panel of a chapter: the link of this site that carries the course file (in its
// compact form where it has one, chapter_link.js), a button that copies it, its QR code drawn as
// SVG in the page and 「大きく表示」, the code alone with the chapter's title over the whole
// screen for a projector. It says when the link is too long for a code that a tablet can read
// from the back of a classroom, and when the page runs at an address of this computer only.
//
//   const { link } = await showShare(document.getElementById("share"), fileText, { compact, title });

import { chapterLink, siteFolder } from "../shared/chapter_link.js";
import qrcode from "./qrcode.js";

// Error correction M: a code still reads with about 15 % of it lost to glare or a smudge.
const CORRECTION = "M";
// Version 25 (117 modules and the margin, at most 997 characters): shown as big as a projector's
// screen, about 1.5 m, a module is about 12 mm, two to three pixels of a tablet camera's 1080p
// picture from 9 m away, which is as little as a reader can work from. Above it students would
// have to walk up to the screen.
export const MAX_QR_VERSION = 25;
// The quiet zone that the standard asks around a code, in modules.
const MARGIN = 4;
const LOCAL_HOSTS = new Set(["localhost", "127.0.0.1", "[::1]"]);

function element(tag, attributes = {}, text = "") {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  if (text) made.textContent = text;
  return made;
}

// The code of the text at error correction M in the smallest version that holds it, or null when
// even the largest cannot.
function qrOf(text) {
  const code = qrcode(0, CORRECTION);
  code.addData(text, "Byte");
  try {
    code.make();
  } catch {
    return null;
  }
  return code;
}

const versionOf = (code) => (code.getModuleCount() - 17) / 4;

// The code as one SVG path, a run of dark modules of a row at a time, on a white ground.
function qrSvg(code) {
  const svgNs = "http://www.w3.org/2000/svg";
  const count = code.getModuleCount();
  const size = count + 2 * MARGIN;
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${size} ${size}`);
  svg.setAttribute("shape-rendering", "crispEdges");
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", "リンクの QR コード");
  const ground = document.createElementNS(svgNs, "rect");
  ground.setAttribute("width", String(size));
  ground.setAttribute("height", String(size));
  ground.setAttribute("fill", "#fff");
  let d = "";
  for (let row = 0; row < count; ++row) {
    for (let column = 0; column < count; ) {
      if (!code.isDark(row, column)) {
        ++column;
        continue;
      }
      let run = 1;
      while (column + run < count && code.isDark(row, column + run)) ++run;
      d += `M${column + MARGIN} ${row + MARGIN}h${run}v1h-${run}z`;
      column += run;
    }
  }
  const modules = document.createElementNS(svgNs, "path");
  modules.setAttribute("d", d);
  modules.setAttribute("fill", "#000");
  svg.append(ground, modules);
  return svg;
}

function isThisComputer(address) {
  const { hostname } = new URL(address);
  return LOCAL_HOSTS.has(hostname) || hostname.startsWith("127.") || hostname.endsWith(".localhost");
}

async function copyLink(field, status) {
  try {
    await navigator.clipboard.writeText(field.value);
    status.textContent = "リンクをコピーしました。";
  } catch {
    field.select();
    status.textContent = "自動ではコピーできなかったので、選んであるリンクをご自分でコピーしてください。";
  }
}

// The panel's own styles, once per page, whichever page shows it.
function useStyles() {
  const href = new URL("share.css", import.meta.url).href;
  if ([...document.styleSheets].some((sheet) => sheet.href === href)) return Promise.resolve();
  const sheet = element("link", { rel: "stylesheet", href });
  const loaded = new Promise((resolve) => {
    sheet.addEventListener("load", resolve, { once: true });
    sheet.addEventListener("error", resolve, { once: true });
  });
  document.head.append(sheet);
  return loaded;
}

// Fills the container with the panel for the course file's text; `address` is an address of the
// drill's folder, which the link opens: the folder above this module's, the editor's, unless given.
// `compact` is the file's compact form (the reader's compactChapter), `title` the chapter's.
export async function showShare(container, fileText, { address = new URL("../", import.meta.url).href, compact = null, title = "" } = {}) {
  const [link] = await Promise.all([chapterLink(fileText, siteFolder(address), compact), useStyles()]);
  const code = qrOf(link);
  const fits = code !== null && versionOf(code) <= MAX_QR_VERSION;
  container.replaceChildren();
  container.classList.add("share");

  container.append(element("h2", { class: "share-title" }, "リンクで配る"));
  container.append(element("p", { class: "share-lead" },
    "このリンクか QR コードを配ると、生徒はファイルを開かずにこの教材で練習できます。教材はリンクの中に入っていて、どこにも送られません。"));
  if (isThisComputer(address)) {
    container.append(element("p", { class: "share-warning", id: "share-local" },
      `このページはこのコンピューターの中だけのアドレス（${new URL(address).host}）で開かれているので、このリンクはこのコンピューターでしか開けません（生徒に配るリンクは、学校のサイトに置いたドリルで作ってください）。`));
  }

  const row = element("div", { class: "share-row" });
  const field = element("input", { id: "share-link", class: "share-link", type: "text", readonly: "", "aria-label": "教材のリンク" });
  field.value = link;
  const copy = element("button", { type: "button", id: "share-copy" }, "リンクをコピー");
  const status = element("span", { id: "share-status", class: "share-status", role: "status" });
  copy.addEventListener("click", () => copyLink(field, status));
  row.append(field, copy, status);
  container.append(row, element("p", { class: "share-length" }, `リンクの長さ：${link.length} 文字`));

  if (fits) {
    const figure = element("figure", { id: "share-qr", class: "share-qr" });
    // Three whole pixels a module, so that every module of the code is drawn alike.
    const drawn = qrSvg(code);
    drawn.style.width = drawn.style.height = `${3 * (code.getModuleCount() + 2 * MARGIN)}px`;
    figure.append(drawn);
    const show = element("button", { type: "button", id: "share-full" }, "大きく表示");
    const view = element("dialog", { id: "share-full-view", class: "share-full-view", "aria-label": `QR コード（大きく表示）${title ? `：${title}` : ""}` });
    const close = element("button", { type: "button", id: "share-full-close", class: "share-full-close" }, "閉じる");
    const heading = element("p", { id: "share-full-title", class: "share-full-title" }, title);
    heading.hidden = !title;
    // Escape closes a modal dialog by itself; the button is for the mouse and the projector's remote.
    view.append(heading, qrSvg(code), close);
    // A browser that takes the Escape key to leave full screen (Firefox) keeps the dialog open:
    // leaving full screen closes it too, so that one Escape closes the view everywhere. Only the
    // full screen this opening entered: the last opening's leaving may be told after this one began.
    let fullScreen = false;
    const followFullScreen = () => {
      if (document.fullscreenElement) fullScreen = true;
      else if (fullScreen) view.close();
    };
    show.addEventListener("click", () => {
      view.showModal();
      fullScreen = false;
      document.addEventListener("fullscreenchange", followFullScreen);
      document.documentElement.requestFullscreen?.().catch(() => {});
    });
    close.addEventListener("click", () => view.close());
    view.addEventListener("close", () => {
      document.removeEventListener("fullscreenchange", followFullScreen);
      fullScreen = false;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    });
    container.append(figure, show, view);
  } else {
    const example = new URL("?chapter=chapters/2.drill.toml", siteFolder(address)).href;
    container.append(element("p", { class: "share-warning", id: "share-too-long" },
      `このリンクは長すぎて（${link.length} 文字）、プロジェクターに映した QR コードを教室の後ろからタブレットで読み取れないので、QR コードは出しません。リンクはそのまま配れます。QR コードで配るには、問題を減らした短い教材にするか、教材ファイルを学校のサイトのドリルのフォルダーに置いて、${example} のような ?chapter= のリンクを配ってください。`));
  }
  container.hidden = false;
  return { link, qrVersion: code ? versionOf(code) : null };
}
