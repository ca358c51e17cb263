// The course file reader, loaded when a chapter is to be read. Today it is the engine module
// itself, so the chapter it reads plays with the same instance as the page.

let loading = null;

export function loadReader() {
  loading ??= import("./drill.mjs")
    .then(({ default: createDrill }) => createDrill())
    .catch((error) => {
      loading = null;
      console.error(error);
      throw new Error("教材を読む部分を読み込めなかったので、ネットワークを確かめてからページを読み込み直してください。");
    });
  return loading;
}
