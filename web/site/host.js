// The one place that carries out the screen flow's actions: it builds, raises and removes the
// windows, reports every window that opened or closed (to the screen flow and, with the time, to
// the play's record), and ends the drill when the last is gone.

import { buildScreen } from "./screens.js";
import { layout, quiet, whenMovedOn } from "./shared/toolkit.js";

// The controls outside the windows that act on the one in front hear of every change.
function windowsChanged() {
  document.dispatchEvent(new Event("drill-windows"));
}

export class ScreenHost {
  // onNavigate(from, trigger) hears of every move the learner makes, before it is carried out. A
  // round of exercises played again starts at its first and never leaves for the start screen.
  constructor(drill, chapter, desk, onLastWindowClosed, record = null, onNavigate = () => {}, { round = false } = {}) {
    this.drill = drill;
    this.chapter = chapter;
    this.record = record;
    this.desk = desk;
    this.onLastWindowClosed = onLastWindowClosed;
    this.onNavigate = onNavigate;
    this.flow = new drill.ScreenFlow(chapter.exerciseCount(), round);
    this.windows = new Map();
    this.topmost = 0;
    this.refit = () => this.windows.forEach(({ screen }) => screen.fit());
    window.addEventListener("resize", this.refit);
    // A menu's keys work wherever the focus is, as on the desktop, for the window in front.
    this.menuKeys = (event) => {
      if (!document.getElementById("message")?.open) this.frontWindow()?.menuKey(event);
    };
    document.addEventListener("keydown", this.menuKeys);
  }

  // From the flow's first screen, or straight from another screen of the chapter.
  start(screen = null) {
    this.carryOut(screen === null ? this.flow.start() : [{ kind: "Open", screen }]);
  }

  // Opens exercise `number` as the learner reaches it, by the moves that take her there from the
  // start screen, reporting none of them.
  resume(number) {
    this.start();
    if (number < 1 || number > this.chapter.exerciseCount()) return;
    this.carryOut(this.flow.navigate(0, "Start"));
    for (let n = 1; n < number; ++n) this.carryOut(this.flow.navigate(this.drill.exerciseScreen(n, this.chapter.exerciseCount()), "Next"));
  }

  navigate(from, trigger) {
    this.onNavigate(from, trigger);
    this.carryOut(this.flow.navigate(from, trigger));
  }

  carryOut(actions) {
    for (const { kind, screen } of actions) {
      if (kind === "Open") this.open(screen);
      else if (kind === "BringToFront") this.bringToFront(screen);
      else this.close(screen);
    }
    // On a phone the windows stand one above the other in the page: the one in front is shown
    // from its caption, where she was at the bottom of the last.
    if (layout() === "phone" && actions.some(({ kind }) => kind !== "Close")) this.frontWindow()?.element.scrollIntoView({ block: "start" });
  }

  open(id) {
    const built = buildScreen(this.drill, this.chapter, id, (trigger) => this.navigate(id, trigger), this.record,
      (trigger) => this.flow.moves(id, trigger));
    const { screen } = built;
    screen.closeBox.addEventListener("click", () => this.close(id));
    screen.element.addEventListener("pointerdown", () => this.bringToFront(id));
    this.windows.set(id, built);
    // In front of the others in the desk's order too. The window this one replaces closes in the
    // same task, and a browser may tell a reader of that removal before the new focus: the reader
    // then follows the page's caret, left where the old window was, which must be past this one,
    // so that the focus arriving in it is said with this window's name and description.
    this.desk.prepend(screen.element);
    screen.fit();
    this.flow.opened(id);
    this.record?.opened(id, Date.now());
    this.bringToFront(id);
    screen.focusFirst();
  }

  bringToFront(id) {
    const { screen } = this.windows.get(id);
    screen.element.style.zIndex = String(++this.topmost);
    document.title = screen.caption;
    windowsChanged();
  }

  // What the page's voice reads of the window in front: its exercise's texts, or null.
  frontSpoken() {
    return this.front()?.spoken ?? null;
  }

  close(id) {
    const built = this.windows.get(id);
    if (!built) return;
    this.windows.delete(id);
    this.setAside(built.screen.element);
    built.dispose();
    if (built.spoken) quiet();
    windowsChanged();
    this.flow.closed(id);
    this.record?.closed(id, Date.now());
    if (this.flow.shouldQuit()) {
      this.end();
      return;
    }
    // The title follows the window now in front wherever the focus is; the focus moves only when
    // it went with the closed window.
    const front = this.frontWindow();
    if (!front) return;
    document.title = front.caption;
    if (!front.element.contains(document.activeElement)) front.focusFirst();
  }

  // A closed window leaves the page only once the learner moves on: her next key, press or
  // reading cursor's move, or the next window's closing. Chromium tells a reader of a window's
  // removal before the focus that went on into the next one, and Orca, its focus in the removed
  // window, takes the desk's first text, the next window's, for its place without a word; the
  // focus arriving there then enters no new dialog, and the window's caption and sentence go
  // unsaid. Meanwhile it is no window (its class "closed-window", drill.css, and no id of one),
  // unseen and out of the pointer's reach.
  setAside(element) {
    this.leave?.();
    element.classList.replace("window", "closed-window");
    element.removeAttribute("id");
    this.leave = whenMovedOn(() => element.remove());
  }

  frontWindow() {
    return this.front()?.screen ?? null;
  }

  front() {
    let front = null;
    for (const built of this.windows.values())
      if (!front || Number(built.screen.element.style.zIndex) > Number(front.screen.element.style.zIndex)) front = built;
    return front;
  }

  end() {
    this.stop();
    this.onLastWindowClosed();
  }

  // Takes every window down at once, as when another chapter is opened; reports nothing.
  stop() {
    this.leave?.();
    for (const { screen, dispose } of this.windows.values()) {
      screen.element.remove();
      dispose();
    }
    this.windows.clear();
    quiet();
    windowsChanged();
    window.removeEventListener("resize", this.refit);
    document.removeEventListener("keydown", this.menuKeys);
    this.flow.delete();
  }
}
