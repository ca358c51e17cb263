// The engine and the course: one module per page, loaded once, whoever asks first.

let loading = null;

export function loadEngine() {
  loading ??= import("./drill.mjs").then(({ default: createDrill }) => createDrill());
  return loading;
}
