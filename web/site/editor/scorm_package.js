// A chapter as a SCORM 1.2 package: one .zip that a school's learning platform takes, runs and
// grades. It holds imsmanifest.xml (one organisation, one item, one SCO), the SCORM 1.2 schema
// files beside it as the platform expects them, the learner's page with every file it loads, and
// the chapter's course file, which the page plays through ?chapter=. Made here in the browser,
// from the site's own files (kept by the service worker, so also without a network).

import { zip } from "./zip.js";

// The course file inside the package: a plain name that no platform mangles.
export const PACKAGE_CHAPTER = "chapter.drill.toml";

// The learner's page and everything it loads; the service worker (sw.js) stays out of a package,
// which the platform serves from its own origin and path.
export const LEARNER_FILES = [
  "index.html", "main.js", "host.js", "screens.js", "results.js", "scorm.js", "speech.js",
  "shared/engine.js", "shared/reader.js", "shared/text.js", "shared/toolkit.js", "shared/offline.js", "shared/chapter_link.js", "shared/drafts.js",
  "shared/drill.js", "shared/drill.wasm", "shared/drill_reader.js", "shared/drill_reader.wasm",
  "shared/icon-error.svg", "shared/icon-question.svg", "shared/icon-warning.svg", "shared/icon-information.svg", "author.jpg",
  "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png",
];
// The SCORM 1.2 schemas of the manifest, in the package's root: IMS Content Packaging 1.1.2 (with
// the xml namespace's schema, which it imports) and ADL CP 1.2. The manifest has no IMS metadata,
// so it names no metadata schema.
export const SCHEMA_FILES = ["imscp_rootv1p1p2.xsd", "ims_xml.xsd", "adlcp_rootv1p2.xsd"];

const escapeXml = (text) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

// The manifest of a package whose identifier is `id` (letters, digits, "-" and "."), with its
// title and its mastery score (0 to 100, or null for none: the platform then records it completed).
export function manifest({ id, title, masteryScore }) {
  const name = escapeXml(title);
  const mastery = masteryScore === null ? "" : `\n        <adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>`;
  const files = [PACKAGE_CHAPTER, ...LEARNER_FILES].map((file) => `\n      <file href="${file}"/>`).join("");
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="be-verb-drill-${id}" version="1.0"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="organization">
    <organization identifier="organization">
      <title>${name}</title>
      <item identifier="item" identifierref="sco" isvisible="true">
        <title>${name}</title>${mastery}
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="sco" type="webcontent" adlcp:scormtype="sco" href="index.html?chapter=${PACKAGE_CHAPTER}">${files}
    </resource>
  </resources>
</manifest>
`;
}

// The schemas lie beside this module, the learner's files in the site's folder above it, at the
// paths they have in the package.
const SCHEMA_FOLDER = new URL("./", import.meta.url);
const SITE_FOLDER = new URL("../", import.meta.url);

async function siteFile(name, folder) {
  const response = await fetch(new URL(name, folder));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The package's bytes.
export async function scormPackage({ id, title, masteryScore, chapterText }) {
  const names = [...SCHEMA_FILES, ...LEARNER_FILES];
  const bytes = await Promise.all(names.map((name) => siteFile(name, SCHEMA_FILES.includes(name) ? SCHEMA_FOLDER : SITE_FOLDER)));
  const encode = (text) => new TextEncoder().encode(text);
  const files = { "imsmanifest.xml": encode(manifest({ id, title, masteryScore })), [PACKAGE_CHAPTER]: encode(chapterText) };
  names.forEach((name, i) => (files[name] = bytes[i]));
  return zip(files);
}
