// Keeps the drill for use without a network: sw.js stores the whole site on the first visit and
// serves it from then on. A version downloaded since the last start takes over here, before the
// learner has done anything: the page loads once more, all of it from the new version.

export function keepOffline() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register(new URL("../sw.js", import.meta.url)).then(
    (registration) => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      navigator.serviceWorker.addEventListener("controllerchange", () => location.reload(), { once: true });
      registration.waiting.postMessage("take-over");
    },
    (error) => console.warn("The drill cannot be kept for use offline:", error),
  );
}

// Hands the service worker a course file of the site as the page read it, so that the same link
// plays without a network next time.
export function keepChapterFile(address, bytes) {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage({ keep: address, bytes }));
}
