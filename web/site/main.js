// Loads the engine and the course, then plays the drill from its start screen. A page cannot
// close its own tab: when the last window closes, an end panel offers to start again.

import { ScreenHost } from "./host.js";
import { keepOffline } from "./offline.js";

const desk = document.getElementById("desk");
const endPanel = document.getElementById("end-panel");
const endTitle = document.title;

function play(drill) {
  endPanel.hidden = true;
  const host = new ScreenHost(drill, desk, () => {
    document.title = endTitle;
    endPanel.hidden = false;
    document.getElementById("restart").focus();
  });
  host.start();
  return host;
}

async function load() {
  try {
    const { default: createDrill } = await import("./drill.mjs");
    return await createDrill();
  } catch (error) {
    console.error(error);
    return null;
  }
}

keepOffline();
const drill = await load();
if (drill) {
  document.getElementById("restart").addEventListener("click", () => play(drill));
  play(drill);
  document.documentElement.dataset.ready = "true";
} else {
  document.getElementById("load-error").hidden = false;
  document.documentElement.dataset.ready = "failed";
}
