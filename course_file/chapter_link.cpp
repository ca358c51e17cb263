/*
 * Decodes a chapter carried in the part of a link after "#", and sorts a command-line argument
 * into web link, file URL or plain path. Pasted text is first trimmed and joined by linkText, then
 * the mark is checked, the base64url text turned into bytes and the zlib stream inflated up to a
 * size limit. A step that fails returns empty bytes with a two-language fault, so callers must
 * look at the fault before using the bytes.
 */
#include "chapter_link.h"

#include "course_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <ostream>

namespace drill {
namespace {

// Also sets how much of the fragment linkName shows, through its length.
constexpr std::string_view kMark = "c1.";

LinkFault damaged()
{
    return {"このリンクは壊れているので、教材を開けません（途中で切れていないか確かめてください）。",
        "this link is damaged, so its chapter cannot be opened (check that it was not cut off)."};
}

LinkFault unknownFormat()
{
    return {"このリンクはこのドリルの知らない形式で作られているので、開けません（リンクを作り直してください）。",
        "this link was made in a format this drill does not know, so it cannot be opened (make the link again)."};
}

LinkFault tooLarge()
{
    return {"このリンクの教材は 1 MiB（1048576 バイト）を超えるので、開けません。",
        "the chapter in this link is over 1 MiB (1048576 bytes), so it cannot be opened."};
}

LinkFault siteFile()
{
    return {"このリンクはサイトに置かれた教材ファイルを指しているので、そのファイルをダウンロードしてから開いてください。",
        "this link names a chapter file on a web site; download the file first, then open it."};
}

LinkFault noChapter()
{
    return {"このリンクには教材が入っていません。", "this link carries no chapter."};
}

// The value of a base64url character, or -1.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

// Canonical base64url without padding: the bits a last character leaves over must be zero, so a
// changed character never decodes to the same bytes.
std::optional<std::string> fromBase64url(std::string_view text)
{
    // One character left over after groups of four holds 6 bits, too few for a byte, so no encoder
    // ends that way.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = sextet(c);
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        // At most 12 bits are pending here, so older bits shifted off the top of the 32-bit value
        // have already been written out.
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // "QQ" gives 16 and 16, so bits is 1040: the byte is 1040 >> 4 = 65 and the 4 bits left are
    // zero. "QR" gives 1041, the same byte with a 1 left over, and is refused.
    if ((bits & ((1U << count) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

// The zlib stream inflated a piece at a time, stopped as soon as it passes the limit; a stream
// that is cut off, fails its checksum or has anything after its end is damaged.
LinkContents inflated(const std::string& zlib)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {{}, damaged()};
    // zlib's input pointer is not const, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlib.data()));
    stream.avail_in = static_cast<uInt>(zlib.size());
    std::string bytes;
    std::array<char, 16384> piece{};
    int status = Z_OK;
    // A cut-off or empty stream cannot loop forever: once input runs out and no progress is
    // possible, inflate returns Z_BUF_ERROR, which ends the loop.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.append(piece.data(), piece.size() - stream.avail_out);
        // Checked after each piece, so a small link that inflates enormously holds at most 16384
        // bytes beyond the limit.
        if (bytes.size() > kMaxCourseFileBytes) {
            inflateEnd(&stream);
            return {{}, tooLarge()};
        }
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole)
        return {{}, damaged()};
    return {std::move(bytes), std::nullopt};
}

bool startsWithLetters(std::string_view text, std::string_view lowerCase)
{
    // The size test comes first because std::equal would read past the end of a shorter text. Only
    // `text` is folded, so the prefix must be given in lower case.
    return text.size() >= lowerCase.size()
        && std::equal(lowerCase.begin(), lowerCase.end(), text.begin(),
            [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

int hexDigit(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isdigit(byte) ? c - '0' : std::isxdigit(byte) ? std::tolower(byte) - 'a' + 10 : -1;
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An incomplete or non-hex escape stays as typed: "%20" becomes a space, while "%2" at the
        // end and "%zz" are kept.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string linkText(std::string_view pasted)
{
    // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative and be
    // trimmed as control characters.
    const auto spaceOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!pasted.empty() && spaceOrControl(pasted.front()))
        pasted.remove_prefix(1);
    while (!pasted.empty() && spaceOrControl(pasted.back()))
        pasted.remove_suffix(1);
    std::string link;
    // Joins a link that was broken over several lines. Spaces inside are kept, and one within the
    // encoded part makes it damaged.
    for (const char c : pasted)
        if (c != '\t' && c != '\n' && c != '\r')
            link += c;
    return link;
}

bool isLink(std::string_view argument)
{
    const std::string link = linkText(argument);
    return startsWithLetters(link, "http://") || startsWithLetters(link, "https://");
}

ChapterSource chapterSource(std::string_view argument)
{
    if (isLink(argument))
        return {true, linkText(argument)};
    if (!startsWithLetters(argument, "file:"))
        return {false, std::string(argument)};
    std::string_view path = argument.substr(5);
    if (path.starts_with("//")) {
        const std::size_t slash = path.find('/', 2);
        const std::string_view host = path.substr(2, slash == std::string_view::npos ? path.npos : slash - 2);
        if (!host.empty() && !(host.size() == 9 && startsWithLetters(host, "localhost")))
            return {false, std::string(argument)}; // a file on another computer: not readable here
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    // The query and fragment are cut before decoding, so an escaped "%23" or "%3F" remains part of
    // the file name.
    return {false, percentDecoded(path.substr(0, path.find_first_of("?#")))};
}

LinkContents readChapterLink(std::string_view pasted)
{
    // The views below all point into this string, so it must outlive them.
    const std::string text = linkText(pasted);
    const std::string_view link = text;
    const std::size_t hash = link.find('#');
    const std::string_view address = link.substr(0, hash);
    const std::size_t question = address.find('?');
    const std::string_view query = question == std::string_view::npos ? std::string_view() : address.substr(question);
    if (hash == std::string_view::npos || hash + 1 == link.size()) {
        // Looks for a whole parameter name, so "?mychapter=" does not count as naming a file.
        const bool names = query.starts_with("?chapter=") || query.find("&chapter=") != std::string_view::npos;
        return {{}, names ? siteFile() : noChapter()};
    }
    const std::string_view fragment = link.substr(hash + 1);
    // Starts at 1 to step over the letter, which is tested below. For "c12.x" it stops at 3, on
    // the dot.
    std::size_t digits = 1;
    while (digits < fragment.size() && fragment[digits] >= '0' && fragment[digits] <= '9')
        ++digits;
    // A well-formed mark with another number, such as "c7.", passes here and is reported as an
    // unknown format; "c1" cut off before its dot is damaged.
    if (!fragment.starts_with('c') || digits == 1 || digits == fragment.size() || fragment[digits] != '.')
        return {{}, damaged()};
    if (!fragment.starts_with(kMark))
        return {{}, unknownFormat()};
    const std::optional<std::string> zlib = fromBase64url(fragment.substr(kMark.size()));
    if (!zlib)
        return {{}, damaged()};
    return inflated(*zlib);
}

int checkLinkCommand(std::string_view link, std::ostream& out, std::ostream& faults)
{
    const std::string name = visibleText(linkName(link));
    const LinkContents contents = readChapterLink(link);
    if (contents.fault) {
        faults << name << ": " << contents.fault->text() << "\n";
        return 1;
    }
    const CheckedCourse checked = checkCourse(contents.bytes, {PictureSource::Kind::Refused, {}});
    if (!checked.ok()) {
        faults << errorReport(name, checked.errors);
        return 1;
    }
    out << fineReport(name, checked.text);
    return 0;
}

std::string linkName(std::string_view pasted)
{
    const std::string text = linkText(pasted);
    const std::string_view link = text;
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos)
        return std::string(link);
    // Keeps the address and the mark but drops the long encoded chapter, so reports stay readable.
    // The min covers a fragment shorter than the mark.
    return std::string(link.substr(0, std::min(link.size(), hash + 1 + kMark.size()))) + "…";
}

} // namespace drill
