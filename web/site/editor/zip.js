// A .zip file (PKWARE's APPNOTE: local headers, the central directory, its end record) of files
// compressed by the browser's own deflate, the CompressionStream that the chapter links use too.
// No zip library is shipped for it: the site stays within what a class fetches at once.

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

async function deflateRaw(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The little-endian fields of a header, each [width in bytes, value].
function fields(...entries) {
  const bytes = new Uint8Array(entries.reduce((sum, [width]) => sum + width, 0));
  const view = new DataView(bytes.buffer);
  let at = 0;
  for (const [width, value] of entries) {
    if (width === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value, true);
    at += width;
  }
  return bytes;
}

// The zip of `files`, { name: bytes }, in their order, dated `date` (local time, as zip keeps it).
// Names are UTF-8 (flag bit 11); each file is deflated, or stored where deflating gains nothing.
export async function zip(files, date = new Date()) {
  const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
  const day = ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
  const parts = [];
  const directory = [];
  let offset = 0;
  for (const [name, bytes] of Object.entries(files)) {
    const encodedName = new TextEncoder().encode(name);
    const deflated = await deflateRaw(bytes);
    const [method, data] = deflated.length < bytes.length ? [8, deflated] : [0, bytes];
    const common = [[2, 20], [2, 0x800], [2, method], [2, time], [2, day], [4, crc32(bytes)], [4, data.length], [4, bytes.length], [2, encodedName.length], [2, 0]];
    parts.push(fields([4, 0x04034b50], ...common), encodedName, data);
    directory.push(fields([4, 0x02014b50], [2, 20], ...common, [2, 0], [2, 0], [2, 0], [4, 0], [4, offset]), encodedName);
    offset += 30 + encodedName.length + data.length;
  }
  const size = directory.reduce((sum, part) => sum + part.length, 0);
  const count = directory.length / 2;
  const end = fields([4, 0x06054b50], [2, 0], [2, 0], [2, count], [2, count], [4, size], [4, offset], [2, 0]);
  return new Uint8Array(await new Blob([...parts, ...directory, end]).arrayBuffer());
}
