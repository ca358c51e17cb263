// The sharing panel's wiring: the chapter's link and QR code, taken away once the chapter changes.

import { showEveryFault } from "./editor_faults.js";
import { WARNING_ICON, fileText, shareSection, state, statusLine } from "./editor_state.js";
import { showMessage } from "../shared/toolkit.js";

// The link of the chapter as it is now, with its QR code, in the sharing panel. A chapter with
// errors would give a link that plays nothing: it is mended first.
export async function makeLink() {
  if (await showEveryFault()) {
    statusLine.textContent = "エラーをすべて直してから、リンクをつくってください。";
    return;
  }
  // A link holds the file's text alone: a picture beside the file cannot go with it.
  if (state.draft.form.closingPicture) {
    await showMessage({
      text: "終わりの画面に絵のある教材は、リンクにできません（リンクには絵のファイルが入りません）。絵のファイルといっしょに教材ファイルで配るか、「終わりの画面の絵」を空にしてからリンクをつくってください。",
      title: "リンクをつくる",
      icon: WARNING_ICON,
    });
    document.getElementById("f-picture")?.focus();
    return;
  }
  const text = state.checked.text;
  const { showShare } = await import("./share.js");
  // Kept as proposed, a chapter's compact form is a fifth of its file: a QR code even for twelve.
  const compact = state.reader?.compactChapter(text) ?? null;
  await showShare(shareSection, text, { compact, title: state.draft?.form?.title ?? "" });
  // Changed while the link was being made: it would carry the chapter as it was.
  if (fileText.textContent !== text) {
    hideShare();
    return;
  }
  shareSection.dataset.text = text;
  shareSection.querySelector("#share-link")?.focus();
}

export function hideShare() {
  shareSection.hidden = true;
  shareSection.replaceChildren();
  delete shareSection.dataset.text;
}
