// Every text the page hands either WebAssembly module, made well-formed first.

// The modules read text as UTF-8, and a half of a surrogate pair on its own (an input method can
// leave one, a paste can carry one) would be taken with the letter after it as one character:
// each becomes U+FFFD, the replacement character, before it goes in. Every text for either module
// passes here.
const HALF_PAIRS = /([\uD800-\uDBFF][\uDC00-\uDFFF])|[\uD800-\uDFFF]/g;
export const wellFormed = (value) =>
  typeof value === "string"
    ? value.replace(HALF_PAIRS, (pair, whole) => whole ?? "\uFFFD")
    : Array.isArray(value)
      ? value.map(wellFormed)
      : value && typeof value === "object" && !ArrayBuffer.isView(value)
        ? Object.fromEntries(Object.entries(value).map(([key, part]) => [key, wellFormed(part)]))
        : value;
