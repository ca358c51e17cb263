// A learning platform for the tests: scorm-again's SCORM 1.2 run-time as window.API, every call
// recorded in window.calls, the SCO in the frame. The address's "#" is a JSON object:
//   src      the SCO's address, relative to this page
//   data     the run-time's data before the SCO starts (scorm-again's loadFromJSON), e.g. a
//            suspended attempt
//   refuse   "interactions": every call about cmi.interactions answers error 401; "set": every
//            LMSSetValue answers 351, as a platform that keeps nothing
const config = JSON.parse(decodeURIComponent(location.hash.slice(1)));
const runtime = new Scorm12API({ logLevel: 5, autocommit: false });
if (config.data) runtime.loadFromJSON(config.data);
window.runtime = runtime;
window.calls = [];

let refusal = null;
const refused = (name, element = "") =>
  (config.refuse === "set" && name === "LMSSetValue") ||
  (config.refuse === "interactions" && String(element).startsWith("cmi.interactions"));
const api = {};
for (const name of ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit"]) {
  api[name] = (...args) => {
    window.calls.push([name, ...args]);
    if (refused(name, args[0])) {
      refusal = name === "LMSSetValue" && config.refuse === "set" ? "351" : "401";
      return name === "LMSGetValue" ? "" : "false";
    }
    refusal = null;
    return runtime[name](...args);
  };
}
api.LMSGetLastError = () => refusal ?? runtime.LMSGetLastError();
api.LMSGetErrorString = (code) => runtime.LMSGetErrorString(code);
api.LMSGetDiagnostic = (code) => runtime.LMSGetDiagnostic(code);
window.API = api;

addEventListener("DOMContentLoaded", () => {
  document.getElementById("sco").src = config.src;
});
