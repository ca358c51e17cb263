// The thin layer over the page's own elements that every screen builds with. Each mapping from
// the designed units (twips, COLORREF, the designed font) to CSS is written here once.

const TWIPS_PER_PIXEL = 15;
// A drop-down list's closed height follows from its font; with the designed font it is 360 twips.
const LIST_HEIGHT = 360;
// Room left around a window that has to be scaled down to fit the desk.
const VIEWPORT_MARGIN = 8;

// Whether the page lays the windows out for a small screen or a finger, as the stylesheet
// decides from the viewport and the pointer; drill.css says which through --layout.
export function layout() {
  return getComputedStyle(document.documentElement).getPropertyValue("--layout").trim() || "design";
}

export function px(twips) {
  return Math.round(twips / TWIPS_PER_PIXEL);
}

// 0x00BBGGRR, blue in the high byte, as the Windows API writes colours.
export function cssColor(colorRef) {
  const hex = (shift) => ((colorRef >> shift) & 0xff).toString(16).padStart(2, "0");
  return `#${hex(0)}${hex(8)}${hex(16)}`;
}

function place(element, { x, y, width, height }) {
  element.style.left = `${px(x)}px`;
  element.style.top = `${px(y)}px`;
  if (width) element.style.width = `${px(width)}px`;
  if (height) element.style.height = `${px(height)}px`;
}

// The designed size stays readable by the stylesheet too: a phone's layout never draws text
// smaller than it can be read.
function fontOf(element, pointSize, italic) {
  if (pointSize) {
    element.style.fontSize = `${pointSize}pt`;
    element.style.setProperty("--point-size", `${pointSize}pt`);
  }
  if (italic) element.style.fontStyle = "italic";
}

let measuring = null;

// The width in twips of one line of text in the designed font at a point size, as this browser
// draws it: what the engine lays a course file's chapter out with, phrase by phrase.
export function measureText(text, pointSize) {
  if (!measuring) {
    const family = getComputedStyle(document.documentElement).getPropertyValue("--designed-font");
    measuring = { context: document.createElement("canvas").getContext("2d"), family, pointSize: null };
  }
  if (measuring.pointSize !== pointSize) {
    measuring.context.font = `bold ${pointSize}pt ${measuring.family}`;
    measuring.pointSize = pointSize;
  }
  return Math.ceil(measuring.context.measureText(text).width * TWIPS_PER_PIXEL);
}

let describedCount = 0;

// What assistive technology says of a control: its name, and a description it refers to.
export function describe(element, name, description) {
  if (name) element.setAttribute("aria-label", name);
  if (!description) return;
  const note = document.createElement("span");
  note.id = `description-${++describedCount}`;
  note.hidden = true;
  note.textContent = description;
  element.after(note);
  element.setAttribute("aria-describedby", note.id);
}

// The underlined mnemonic letter of a caption such as "閉じる(&C)", and the caption without "&".
export function mnemonicOf(caption) {
  const at = caption.indexOf("&");
  if (at < 0 || at + 1 >= caption.length) return { key: null, before: caption, letter: "", after: "" };
  return {
    key: caption[at + 1].toLowerCase(),
    before: caption.slice(0, at),
    letter: caption[at + 1],
    after: caption.slice(at + 2),
  };
}

// A top-level window of one screen: a caption bar with a close box, an optional menu bar, and a
// client area of exactly the designed size in its designed colour.
export class ScreenWindow {
  constructor({ screen, name, caption, closeBoxName, clientWidth, clientHeight, background }) {
    this.screen = screen;
    this.caption = caption;
    this.defaultButton = null;
    this.closesWithEscape = false;
    this.menuKeys = new Map();

    this.element = document.createElement("section");
    this.element.className = "window";
    this.element.id = name;
    this.element.tabIndex = -1;
    this.element.dataset.screen = String(screen);

    const bar = document.createElement("div");
    bar.className = "caption-bar";
    const title = document.createElement("span");
    title.className = "caption";
    title.id = `${name}-caption`;
    title.textContent = caption;
    this.closeBox = document.createElement("button");
    this.closeBox.type = "button";
    this.closeBox.className = "close-box";
    this.closeBox.tabIndex = -1;
    this.closeBox.textContent = "✕";
    // Each says which window it closes: with two windows open, two boxes are heard.
    this.closeBox.setAttribute("aria-label", closeBoxName ?? "閉じる");
    bar.append(title, this.closeBox);
    // A window is a dialog of the page, named by its caption: a reader says it, with its
    // description (describeWith), as the focus enters it, then the control that has the focus.
    this.element.setAttribute("role", "dialog");
    this.element.setAttribute("aria-labelledby", title.id);

    this.client = document.createElement("div");
    this.client.className = "client";
    this.client.style.width = `${px(clientWidth)}px`;
    this.client.style.height = `${px(clientHeight)}px`;
    this.client.style.background = cssColor(background);

    this.element.append(bar, this.client);
    this.element.addEventListener("keydown", (event) => this.keyDown(event));
  }

  // What a reader says of the window after its caption as the focus enters it.
  describeWith(element) {
    this.element.setAttribute("aria-describedby", element.id);
  }

  // A top-level menu item without sub-items; Alt and its mnemonic letter choose it.
  addMenuItem({ name, caption }, onChoose) {
    if (!this.menuBar) {
      this.menuBar = document.createElement("div");
      this.menuBar.className = "menu-bar";
      this.menuBar.setAttribute("role", "menubar");
      this.client.before(this.menuBar);
    }
    const item = document.createElement("button");
    item.type = "button";
    item.className = "menu-item";
    item.id = name;
    // The bar is one Tab stop, at its first item.
    item.tabIndex = this.menuKeys.size === 0 && !this.menuBar.querySelector("[tabindex='0']") ? 0 : -1;
    item.setAttribute("role", "menuitem");
    const { key, before, letter, after } = mnemonicOf(caption);
    const underlined = document.createElement("u");
    underlined.textContent = letter;
    item.append(before, underlined, after);
    item.setAttribute("aria-label", before + letter + after);
    if (key) {
      item.setAttribute("aria-keyshortcuts", `Alt+${letter.toUpperCase()}`);
      this.menuKeys.set(key, item);
    }
    item.addEventListener("click", onChoose);
    this.menuBar.append(item);
    return item;
  }

  addLabel({ name, text, x, y, width, height, pointSize, italic, textColor, background, language }) {
    const label = document.createElement("div");
    if (language) label.lang = language;
    label.className = width && height ? "label fixed" : "label";
    label.id = name;
    place(label, { x, y, width, height });
    fontOf(label, pointSize, italic);
    label.style.color = cssColor(textColor ?? 0);
    if (background !== null && background !== undefined) label.style.background = cssColor(background);
    this.setLabelText(label, text ?? "");
    this.client.append(label);
    return label;
  }

  // A label created without text is a 105 × 240 block of its colour until it gets one; then its
  // size follows its one-line text.
  setLabelText(label, text, language) {
    if (language) {
      // A node of its own: Firefox keeps telling the language that a text had when it came.
      const part = document.createElement("span");
      part.lang = language;
      part.textContent = text;
      label.replaceChildren(part);
    } else label.textContent = text;
    const empty = text === "";
    label.style.width = empty ? `${px(105)}px` : label.classList.contains("fixed") ? label.style.width : "";
    label.style.height = empty ? `${px(240)}px` : label.classList.contains("fixed") ? label.style.height : "";
  }

  // A text that only the phone's layout draws, on a line of its own after the controls before it;
  // hidden while it has none. The design draws it nowhere, so no reader meets it there either.
  addPhoneText({ name, background }) {
    const text = document.createElement("div");
    text.className = "phone-text";
    text.id = name;
    text.hidden = true;
    text.style.background = cssColor(background);
    this.client.append(text);
    return text;
  }

  setPhoneText(element, text, language) {
    element.textContent = text;
    element.lang = language;
    element.hidden = text === "";
  }

  // A live region of its own, out of sight: what announce() puts there a reader says at once.
  addAnnouncer() {
    const announcer = document.createElement("div");
    announcer.className = "visually-hidden";
    announcer.setAttribute("aria-live", "polite");
    this.element.append(announcer);
    return announcer;
  }

  // The texts in their order, each in its language, in one announcement: one paragraph, a line a
  // text. A reader may say only the last of several elements put into one region together (Orca
  // skips an event when a newer one of its kind from the same object is waiting).
  announce(announcer, texts) {
    const announcement = document.createElement("p");
    texts.forEach(({ text, language }, index) => {
      const part = document.createElement("span");
      part.lang = language;
      part.textContent = text;
      announcement.append(...(index ? [document.createElement("br")] : []), part);
    });
    announcer.replaceChildren(...(texts.length ? [announcement] : []));
  }

  addButton({ name, caption, x, y, width, height, background, pointSize }, onClick) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "push-button";
    button.id = name;
    button.textContent = caption;
    place(button, { x, y, width, height });
    fontOf(button, pointSize);
    button.style.background = cssColor(background);
    button.addEventListener("click", onClick);
    this.client.append(button);
    return button;
  }

  // The button that Enter presses when the focus is on no other button.
  setDefaultButton(button) {
    this.defaultButton?.classList.remove("default");
    this.defaultButton = button;
    button.classList.add("default");
  }

  // A drop-down list of fixed entries that starts with nothing chosen and an empty face.
  addList({ name, x, y, width }, entries, onChoose) {
    const list = document.createElement("select");
    list.className = "list";
    list.id = name;
    place(list, { x, y, width, height: LIST_HEIGHT });
    for (const entry of entries) list.add(new Option(entry, entry));
    list.selectedIndex = -1;
    list.addEventListener("change", () => onChoose(list.selectedIndex));
    this.client.append(list);
    return list;
  }

  addPicture({ name, x, y, width, height, file, own = false }) {
    const picture = document.createElement("img");
    picture.className = own ? "picture own-picture" : "picture";
    picture.id = name;
    picture.src = file;
    picture.alt = "";
    place(picture, { x, y, width, height });
    this.client.append(picture);
    return picture;
  }

  // The controls in their tab order: the page's order is the designed order. A window without
  // controls takes the focus itself, so that a reader says it with its text as it opens (a menu
  // item would be said alone); its menu bar is the next Tab stop.
  focusFirst() {
    (this.client.querySelector("select, button") ?? this.element).focus();
  }

  // Alt and a mnemonic letter choose the item, wherever the focus is on the page while this window
  // is in front (the host asks); true when the key was one.
  menuKey(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) return false;
    // An iPad's or a Mac's keyboard gives Option+C as "ç": the key's place names the letter.
    const item = this.menuKeys.get(event.key.toLowerCase()) ?? this.menuKeys.get(/^Key(.)$/.exec(event.code)?.[1].toLowerCase());
    if (!item) return false;
    event.preventDefault();
    item.click();
    return true;
  }

  keyDown(event) {
    if (this.menuKey(event)) return;
    // As on Windows: Enter presses the button that has the focus (the page's handler below), otherwise
    // the default button. Enter never opens a list, as on the desktop, and a held Enter presses
    // the default once.
    // A window of text alone closes with Escape, as a dialog does: the page has no other key for
    // its close box, which is no Tab stop.
    if (event.key === "Escape" && this.closesWithEscape && !(event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)) {
      event.preventDefault();
      this.closeBox.click();
      return;
    }
    if (event.key === "Enter") {
      if (event.target instanceof HTMLButtonElement) return;
      event.preventDefault();
      if (this.defaultButton && !event.repeat) this.defaultButton.click();
    }
  }

  // Scales the whole window down, never reflowing it, where the desk it stands on is smaller.
  fit() {
    const width = this.element.offsetWidth;
    const height = this.element.offsetHeight;
    const desk = this.element.parentElement;
    const scale = Math.min(
      1,
      (desk.clientWidth - 2 * VIEWPORT_MARGIN) / width,
      (desk.clientHeight - 2 * VIEWPORT_MARGIN) / height,
    );
    this.element.style.setProperty("--scale", String(Math.max(scale, 0.1)));
  }
}

// Enter presses the focused button, anywhere on the page, once however long it is held. The page
// presses it itself: engines differ in whether, and on which of the key's events, they do (Firefox,
// once the focus has been in its own controls and come back by a click, lets it pass).
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || !(event.target instanceof HTMLButtonElement)) return;
  event.preventDefault();
  if (!event.repeat) event.target.click();
});

// The icons of the four kinds of message, with the values of the Windows message-box styles. A
// reader never meets them: each message's title and words say what it is.
const ICONS = {
  0x10: new URL("icon-error.svg", import.meta.url).href,
  0x20: new URL("icon-question.svg", import.meta.url).href,
  0x30: new URL("icon-warning.svg", import.meta.url).href,
  0x40: new URL("icon-information.svg", import.meta.url).href,
};

// The message dialog, its buttons and the message being shown: whom to give the focus back to
// and whom to tell which button closed it.
let box = null;
let shown = null;

// Its close is announced by an event that comes a moment later, perhaps after the learner has
// pressed another control or opened the next message; each message is settled once, when the
// dialog is closed, and gives the focus back only if it has gone nowhere since.
function settle() {
  if (!shown || box.dialog.open) return;
  const { opener, resolve } = shown;
  shown = null;
  const lost = !document.activeElement || document.activeElement === document.body;
  if (lost && opener instanceof HTMLElement && opener.isConnected) opener.focus();
  box.leave = whenMovedOn(() => box.dialog.classList.remove("leaving"));
  resolve(box.dialog.returnValue);
}

// Chromium takes a closed dialog out of its accessibility tree before it tells of the focus given
// back, and Orca, finding the button it had the focus on gone, takes the new focus in without a
// word. So a closed message stays in the page, unseen and out of reach of the pointer (the class
// "leaving", drill.css), until the learner moves on.
//
// What leaves the page that way goes (`gone`) at the learner's next key, press or reading cursor's
// move, by then the reader has the focus where it went; or sooner, by the function returned.
export function whenMovedOn(gone) {
  let pending = true;
  const end = () => {
    if (!pending) return;
    pending = false;
    for (const type of MOVING_ON) document.removeEventListener(type, end, true);
    gone();
  };
  for (const type of MOVING_ON) document.addEventListener(type, end, true);
  return end;
}

const MOVING_ON = ["keydown", "pointerdown", "selectionchange"];

function messageBox() {
  if (box) return box;
  const ok = document.getElementById("message-ok");
  box = { dialog: document.getElementById("message"), ok, row: ok.parentElement, buttons: [ok] };
  box.dialog.addEventListener("close", settle);
  // A button closes it with its value: the buttons are plain buttons, not a form's, which a
  // screen reader would announce as one.
  box.row.addEventListener("click", (event) => {
    const pressed = event.target.closest("button");
    if (pressed) box.dialog.close(pressed.value);
  });
  // Its buttons are the only controls: Tab goes round them, and a press on the message or beside
  // them leaves the focus where it is, as on the desktop. Enter presses the button that has the
  // focus, or the first wherever the focus went meanwhile: a screen reader's cursor that read the
  // message takes the focus off the button.
  document.addEventListener(
    "keydown",
    (event) => {
      if (!box.dialog.open || (event.key !== "Tab" && event.key !== "Enter")) return;
      event.preventDefault();
      event.stopPropagation();
      const at = box.buttons.indexOf(document.activeElement);
      if (event.key === "Tab") {
        const step = event.shiftKey ? -1 : 1;
        box.buttons[(Math.max(at, 0) + step + box.buttons.length) % box.buttons.length].focus();
      } else if (!event.repeat) (box.buttons[at] ?? box.buttons[0]).click();
    },
    true,
  );
  document.addEventListener(
    "mousedown",
    (event) => {
      if (box.dialog.open && !box.buttons.includes(event.target)) event.preventDefault();
    },
    true,
  );
  return box;
}

// Every message of the page goes through here: a modal dialog with its title, text and icon and
// one OK button, or the `buttons` given ([value, caption] pairs, the focus on the one at `focus`),
// named by its title and described by its text, which a reader says once as the focus enters it.
// Nothing else on the page can be used while it is open; a button, Enter or Escape closes it, and
// the focus goes back to the control that opened it. It settles on the value of the button that
// closed it ("" for Escape).
export function showMessage({ text, title, icon, buttons = null, focus = 0 }) {
  // A message has the learner's attention: the voice stops for it.
  quiet();
  const { dialog, ok, row } = messageBox();
  settle();
  box.leave?.();
  const opener = document.activeElement;
  document.getElementById("message-title").textContent = title;
  document.getElementById("message-text").textContent = text;
  document.getElementById("message-icon").src = ICONS[icon] ?? ICONS[0x40];
  dialog.dataset.icon = String(icon);
  box.buttons = buttons
    ? buttons.map(([value, caption], index) => {
        const made = index === 0 ? ok : ok.cloneNode();
        made.removeAttribute("id");
        if (index === 0) made.id = "message-ok";
        made.value = value;
        made.textContent = caption;
        return made;
      })
    : [Object.assign(ok, { value: "ok", textContent: "OK" })];
  row.replaceChildren(...box.buttons);
  dialog.returnValue = "";
  return new Promise((resolve) => {
    shown = { opener, resolve };
    dialog.classList.add("leaving");
    dialog.showModal();
    (box.buttons[focus] ?? ok).focus();
  });
}

// Ends whatever the page's voice is saying (main.js listens), as a hint, a message or leaving the
// exercise does.
export function quiet() {
  document.dispatchEvent(new Event("drill-quiet"));
}

// A question before what cannot be had back: `yes` does it, キャンセル (the one with the focus, and
// Escape) leaves everything as it is. Whether she said yes.
export async function askFirst({ text, title, yes }) {
  return (await showMessage({ text, title, icon: 0x20, buttons: [["yes", yes], ["cancel", "キャンセル"]], focus: 1 })) === "yes";
}
