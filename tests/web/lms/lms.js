// A learning platform for the tests: scorm-again's SCORM 1.2 run-time as window.API, every call
// recorded in window.calls, the SCO in the frame. The address's "#" is a JSON object:
//   src      the SCO's address, relative to this page
//   data     the run-time's data before the SCO starts (scorm-again's loadFromJSON), e.g. a
//            suspended attempt
//   refuse   "interactions": every call about cmi.interactions answers error 401; "set": every
//            LMSSetValue answers 351, as a platform that keeps nothing
//   delay    a slow run-time: every call busy-waits this many milliseconds (window.delay, which
//            a test may change)
//   odd      every LMSGetValue answers this instead of a string: "number" 42, "null" null,
//            "bare" an object without toString, "throwing" an object whose toString throws
// window.firstCallSaw: the ids of the frame's windows when the SCO first called the API.
const config = JSON.parse(decodeURIComponent(location.hash.slice(1)));
const runtime = new Scorm12API({ logLevel: 5, autocommit: false });
if (config.data) runtime.loadFromJSON(config.data);
window.runtime = runtime;
window.calls = [];

window.delay = config.delay ?? 0;
const odd = {
  number: () => 42,
  null: () => null,
  bare: () => Object.create(null),
  throwing: () => ({ toString() { throw new Error("odd"); } }),
}[config.odd];
const busy = () => {
  for (const until = performance.now() + window.delay; performance.now() < until;);
};

let refusal = null;
const refused = (name, element = "") =>
  (config.refuse === "set" && name === "LMSSetValue") ||
  (config.refuse === "interactions" && String(element).startsWith("cmi.interactions"));
const api = {};
for (const name of ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit"]) {
  api[name] = (...args) => {
    window.firstCallSaw ??= [...document.getElementById("sco").contentDocument.querySelectorAll(".window")].map((w) => w.id);
    window.calls.push([name, ...args]);
    busy();
    if (refused(name, args[0])) {
      refusal = name === "LMSSetValue" && config.refuse === "set" ? "351" : "401";
      return name === "LMSGetValue" ? "" : "false";
    }
    refusal = null;
    const answer = runtime[name](...args);
    return odd && name === "LMSGetValue" ? odd() : answer;
  };
}
api.LMSGetLastError = () => {
  window.calls.push(["LMSGetLastError"]);
  busy();
  return refusal ?? runtime.LMSGetLastError();
};
api.LMSGetErrorString = (code) => runtime.LMSGetErrorString(code);
api.LMSGetDiagnostic = (code) => runtime.LMSGetDiagnostic(code);
window.API = api;

addEventListener("DOMContentLoaded", () => {
  document.getElementById("sco").src = config.src;
});
