// A chapter carried by a link, and the link that names a chapter file of the same site.
//
//   SITE#c1.DATA          DATA: the course file's UTF-8 bytes as a zlib stream (RFC 1950), in
//                          base64url without padding; "c1." marks this format
//   SITE#c2.DATA          the same of the chapter's compact form (compact_link/compact_chapter.h):
//                          what the teacher typed and changed, the rest proposed again by the
//                          sentence line's rule of the version it names; a fifth of the length
//   SITE?chapter=PATH      the course file at PATH, relative to the site's folder
//
// The part after "#" never reaches a server. Whatever goes wrong says so in one sentence; the
// desktop's course_file/chapter_link.cpp reads the same links by the same rule.

export const LINK_MARK = "c1.";
export const COMPACT_MARK = "c2.";

export const LINK_TITLE = "リンクの教材を開けません";
export const LINK_NAME = "リンクの教材";

const DAMAGED = "このリンクは壊れているので、教材を開けません（途中で切れていないか確かめてください）。";
const UNKNOWN_FORMAT = "このリンクはこのドリルの知らない形式で作られているので、開けません（リンクを作り直してください）。";
const TOO_LARGE = "このリンクの教材は 1 MiB（1048576 バイト）を超えるので、開けません。";
const OTHER_SITE = "?chapter= で開けるのはこのサイトの中の教材ファイルだけなので、ほかのサイトのアドレスは開きません。";
const OUTSIDE = "?chapter= の場所がこのドリルのフォルダーの外を指しているので、開きません。";
const NO_FILE = "?chapter= のあとに教材ファイルの名前がないので、開くものがありません（?chapter=chapters/2.drill.toml のように、フォルダーの中のファイルを書いてください）。";
const tooSlow = (path) =>
  `教材ファイル ${path} が ${FETCH_LIMIT_MS / 1000} 秒たってもサーバーから届かないので、開けません（ネットワークとサーバーを確かめてから、もう一度開いてください）。`;
const redirectedElsewhere = (path) =>
  `教材ファイル ${path} はほかのサイトへ転送されるので、開きません（?chapter= で開けるのはこのサイトの中の教材ファイルだけです）。`;
const redirectedOutside = (path) => `教材ファイル ${path} はこのドリルのフォルダーの外へ転送されるので、開きません。`;
const unreachable = (path, why) => `教材ファイル ${path} を読み込めなかったので（${why}）、ネットワークとファイルの場所を確かめてください。`;

// A server that has not sent the whole file within this time is given up on: the learner is told
// and plays the built-in chapter rather than look at an empty desk.
export const FETCH_LIMIT_MS = 15_000;

// The inflated text is checked against the limit after each piece of this many compressed bytes,
// so a link that inflates far beyond it is stopped within about a megabyte more.
const FEED_BYTES = 512;

const BASE64URL = /^[A-Za-z0-9_-]*$/;

function toBase64url(bytes) {
  let binary = "";
  for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

// The bytes of canonical base64url without padding, or null: a cut or changed character never
// decodes to the same bytes by chance in the bits that a last character leaves over.
function fromBase64url(text) {
  if (!BASE64URL.test(text) || text.length % 4 === 1) return null;
  const spare = { 0: 0, 2: 0b1111, 3: 0b11 }[text.length % 4];
  const last = text.length ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_".indexOf(text.at(-1)) : 0;
  if (last & spare) return null;
  const binary = atob(text.replaceAll("-", "+").replaceAll("_", "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function deflated(bytes) {
  return new Uint8Array(
    await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer(),
  );
}

// The shortest link of this site that carries the course file's text: of its compact form (the
// reader's compactChapter, null for a file that has none) or of the file itself.
export async function chapterLink(fileText, site, compact = null) {
  const address = new URL(site);
  address.search = "";
  address.hash = LINK_MARK + toBase64url(await deflated(new TextEncoder().encode(fileText)));
  const whole = address.href;
  if (!compact) return whole;
  address.hash = COMPACT_MARK + toBase64url(await deflated(compact));
  return address.href.length < whole.length ? address.href : whole;
}

// The first `length` bytes of the pieces, in one array.
function joined(pieces, length) {
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) {
    if (at === length) break;
    const part = piece.subarray(0, length - at);
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// A stream read until it ends or passes maxBytes: its bytes, at most maxBytes + 1 of them, and
// whether it went past; the rest of it is never read.
async function readAtMost(reader, maxBytes) {
  const pieces = [];
  let total = 0;
  while (total <= maxBytes) {
    const { done, value } = await reader.read();
    if (done) return { bytes: joined(pieces, total), over: false };
    pieces.push(value);
    total += value.length;
  }
  await reader.cancel();
  return { bytes: joined(pieces, maxBytes + 1), over: true };
}

// The stream inflated piece by piece, stopped as soon as it passes maxBytes; a stream that is cut
// off, fails its checksum or has anything after its end is damaged.
async function inflate(zlib, maxBytes) {
  const { readable, writable } = new DecompressionStream("deflate");
  const writer = writable.getWriter();
  const feeding = (async () => {
    for (let at = 0; at < zlib.length; at += FEED_BYTES) await writer.write(zlib.subarray(at, at + FEED_BYTES));
    await writer.close();
  })();
  feeding.catch(() => {});
  try {
    const { bytes, over } = await readAtMost(readable.getReader(), maxBytes);
    if (over) return { fault: TOO_LARGE };
    await feeding;
    return { bytes };
  } catch {
    return { fault: DAMAGED };
  }
}

// The site's folder: the page's address up to its last "/".
export function siteFolder(address) {
  const folder = new URL(".", address);
  folder.search = folder.hash = "";
  return folder;
}

// Whether a relative path goes above the folder it starts from at any step: a server root cuts a
// climb short where a folder below it would not, so the steps are counted, not only the end.
function climbsOut(path) {
  let depth = 0;
  for (const segment of path.split(/[?#]/)[0].split("/")) {
    const step = segment.replace(/%2e/gi, ".");
    if (step === "..") --depth;
    else if (step !== ".") ++depth;
    if (depth < 0) return true;
  }
  return false;
}

// The address of a file of the site's own folder, or a sentence why PATH names none.
export function siteFileAddress(written, address) {
  const folder = siteFolder(address);
  // What the browser's own parser leaves of the path: no tab or line break, nothing blank around.
  const path = written.replace(/[\t\n\r]/g, "").replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, "");
  // Only a relative path: no scheme, no "//host", no backslash that a browser reads as a slash.
  if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(path) || /^[/\\]{2}/.test(path)) return { fault: OTHER_SITE };
  // Nor a path from the server's root, one that climbs out, or a slash or backslash written in
  // %-code, which the server would decode after the browser has judged the path.
  if (path.startsWith("/") || /\\|%2f|%5c/i.test(path) || climbsOut(path)) return { fault: OUTSIDE };
  const file = new URL(path, folder);
  if (file.origin !== folder.origin) return { fault: OTHER_SITE };
  if (!file.pathname.startsWith(folder.pathname)) return { fault: OUTSIDE };
  // Nothing, ".", or a folder: no file is named.
  if (file.pathname.endsWith("/")) return { fault: NO_FILE };
  file.hash = "";
  return { file };
}

// Whether a response's final address, after any redirect, is still a file of the site's folder.
function insideFolder(address, folder) {
  const url = new URL(address);
  return url.origin === folder.origin && url.pathname.startsWith(folder.pathname) && !url.pathname.endsWith("/");
}

// At most maxBytes + 1 bytes of a file of the site: one more than the reader takes is enough for
// it to say that the file is too long.
async function fetchSiteFile(file, path, maxBytes, folder) {
  // "no-cache": a file corrected on the server is seen at once, whatever a heuristic cache would
  // keep; without a network the service worker still answers with the copy it kept.
  const stop = new AbortController();
  const limit = setTimeout(() => stop.abort(), FETCH_LIMIT_MS);
  const late = () => ({ fault: tooSlow(path) });
  try {
    let response;
    try {
      response = await fetch(file, { mode: "same-origin", credentials: "same-origin", cache: "no-cache", signal: stop.signal });
    } catch {
      if (stop.signal.aborted) return late();
      if (await redirectedAway(file, stop.signal)) return { fault: redirectedElsewhere(path) };
      return stop.signal.aborted ? late() : { fault: unreachable(path, "ネットワークにつながりません") };
    }
    // A redirect may lead anywhere on the site: only the folder's own files are played.
    if (response.redirected && !insideFolder(response.url, folder)) {
      stop.abort();
      return { fault: redirectedOutside(path) };
    }
    if (!response.ok) return { fault: unreachable(path, `サーバーの答え ${response.status}`) };
    try {
      return { bytes: (await readAtMost(response.body.getReader(), maxBytes)).bytes };
    } catch {
      return stop.signal.aborted ? late() : { fault: unreachable(path, "途中で切れました") };
    }
  } finally {
    clearTimeout(limit);
  }
}

// Whether the server answers the file with a redirect, which a same-origin fetch refuses only
// when it leads to another site.
async function redirectedAway(file, signal) {
  try {
    const response = await fetch(file, { mode: "same-origin", credentials: "same-origin", cache: "no-cache", redirect: "manual", signal });
    return response.type === "opaqueredirect";
  } catch {
    return false;
  }
}

// Whether the page's address asks for a chapter of its own: a link's "#" part or ?chapter=.
export function asksForChapter(address) {
  const url = new URL(address);
  return url.hash.length > 1 || url.searchParams.has("chapter");
}

// What the page's address asks to play: null for the built-in chapter, else the course file's
// bytes with the name its faults are reported under (and, for a file of the site, its address),
// or the one sentence why the link cannot be played. `expand` is the reader's expandChapter.
export async function linkedChapter(address, maxBytes, expand) {
  if (!asksForChapter(address)) return null;
  const url = new URL(address);
  const hash = url.hash.slice(1);
  if (hash) {
    const mark = /^c(\d+)\./.exec(hash);
    if (!mark) return { fault: DAMAGED };
    if (mark[0] !== LINK_MARK && mark[0] !== COMPACT_MARK) return { fault: UNKNOWN_FORMAT };
    const zlib = fromBase64url(hash.slice(mark[0].length));
    if (!zlib) return { fault: DAMAGED };
    const inflated = await inflate(zlib, maxBytes);
    if (inflated.fault) return inflated;
    if (mark[0] === LINK_MARK) return { bytes: inflated.bytes, name: LINK_NAME };
    const expanded = expand(inflated.bytes);
    if (expanded.fault) return { fault: expanded.fault === "unknown-rule" ? UNKNOWN_FORMAT : DAMAGED };
    if (expanded.bytes.length > maxBytes) return { fault: TOO_LARGE };
    return { bytes: expanded.bytes, name: LINK_NAME };
  }
  const path = url.searchParams.get("chapter");
  const { file, fault } = siteFileAddress(path, url);
  if (fault) return { fault };
  const fetched = await fetchSiteFile(file, path, maxBytes, siteFolder(url));
  return fetched.fault ? fetched : { bytes: fetched.bytes, name: path, file: file.href };
}
