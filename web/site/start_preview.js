// The editor's preview of the start screen, built by the drill's own screens from a chapter of the
// title and chart alone: it follows her typing while her exercises are unfinished, and a fault in
// either keeps the last faultless screen.

import { buildScreen } from "./screens.js";
import { measureText } from "./toolkit.js";

export class StartPreview {
  text = null; // the text last read, faultless or not
  chapter = null;
  built = null;
  stale = false; // whether the title or chart as it is now has a fault

  // The start screen's window, or null until the title and chart have once been faultless.
  screen(engine, reader, { title, chart }) {
    const text = reader.startScreenText(title, chart);
    if (text !== this.text) {
      this.text = text;
      const { chapter } = reader.readChapter(text, "", measureText);
      this.stale = !chapter;
      if (chapter) {
        this.built?.dispose();
        this.chapter?.delete();
        this.chapter = chapter;
        // 0: the start screen, where the screen flow starts.
        this.built = buildScreen(engine, chapter, 0, () => {});
      }
    }
    return this.built?.screen ?? null;
  }
}
