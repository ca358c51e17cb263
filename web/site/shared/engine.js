// The engine and the course: one module per page, loaded once, whoever asks first.

let loading = null;

export function loadEngine() {
  loading ??= import("./drill.js").then(({ default: createDrill }) => createDrill());
  return loading;
}

// Why a module of the page did not load, once it has failed, from its files (beside this one):
// "network" when they cannot be fetched at all (no network, the server gone), else "refused":
// they come, or the server answers that it lacks them, and the browser still cannot run them here
// (a server that gives a script another type than a script's, WebAssembly that may not be
// compiled, a package missing a file). Trying again helps only the first.
export async function loadFault(files = ["drill.js", "drill.wasm"]) {
  try {
    await Promise.all(files.map((file) => fetch(new URL(file, import.meta.url), { cache: "no-store" })));
    return "refused";
  } catch {
    return "network";
  }
}
