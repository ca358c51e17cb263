// The course file reader, loaded the first time a page asks for it. Resolves to the reader's
// functions (readChapter(bytes, name, measure) → {chapter} or {errors}, maxCourseFileBytes(), …);
// a reader that cannot be loaded rejects with one sentence the page can show.

let loading = null;

export function loadReader() {
  loading ??= import("./drill.mjs")
    .then(({ default: createDrill }) => createDrill())
    .catch((error) => {
      loading = null;
      console.error(error);
      throw new Error("教材ファイルを読むしくみを読み込めなかったので、ネットワークを確かめてからもう一度試してください。");
    });
  return loading;
}
