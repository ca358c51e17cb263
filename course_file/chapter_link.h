#pragma once

// A chapter carried by a link of the web edition, read without any network:
//
//   http(s)://SITE#c1.DATA    DATA: the course file's UTF-8 bytes as a zlib stream (RFC 1950)
//                             in base64url without padding; "c1." marks this format
//   http(s)://SITE#c2.DATA    the same of the chapter's compact form (compact_link/
//                             compact_chapter.h), which a layer above this one expands
//   http(s)://SITE?chapter=PATH   names a file on the site, which must be downloaded first
//
// The page reads the same links by the same rule (web/site/shared/chapter_link.js).

#include <optional>
#include <string>
#include <string_view>

namespace drill {

struct LinkFault {
    std::string japanese;
    std::string english;

    std::string text() const { return japanese + " / " + english; }
};

// The bytes of the course file a link carries (at most kMaxCourseFileBytes), or why there are none.
struct LinkContents {
    std::string bytes;
    std::optional<LinkFault> fault;
    bool compact = false; // "c2.": the bytes are the chapter's compact form, not its file
};

// Whether a command-line argument is a link rather than a file's name: http: or https: in any
// letter case, with white space around it, as a browser takes it.
bool isLink(std::string_view argument);

// A link as a browser reads it from what was pasted: without the spaces and control characters
// around it, and without the tabs and line breaks inside it (a link copied out of a mail or a
// document often has them).
std::string linkText(std::string_view pasted);

// What a command-line argument names: a link, or a course file, given by its name or by a file:
// URL (as a desktop hands one over; file:///a%20b.drill.toml is the file "/a b.drill.toml").
struct ChapterSource {
    bool link = false;
    std::string text; // the link as linkText gives it, or the file's name
};
ChapterSource chapterSource(std::string_view argument);

LinkContents readChapterLink(std::string_view link);

LinkFault damagedLink();
LinkFault unknownLinkFormat();

// The short name a link's chapter is reported under: the link up to its mark, "…" for the rest.
std::string linkName(std::string_view link);

} // namespace drill
