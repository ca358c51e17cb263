#pragma once

// A chapter carried by a link of the web edition, read without any network:
//
//   http(s)://SITE#c1.DATA    DATA: the course file's UTF-8 bytes as a zlib stream (RFC 1950)
//                             in base64url without padding; "c1." marks this format
//   http(s)://SITE?chapter=PATH   names a file on the site, which must be downloaded first
//
// The page reads the same links by the same rule (web/site/chapter_link.js).

#include <optional>
#include <ostream>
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
};

// Whether a command-line argument is a link rather than a file's name.
bool isLink(std::string_view argument);

LinkContents readChapterLink(std::string_view link);

// `be-verb-drill --check LINK`: as checkCommand for a file, the link reported under its short name.
int checkLinkCommand(std::string_view link, std::ostream& out, std::ostream& faults);

// The short name a link's chapter is reported under: the link up to its mark, "…" for the rest.
std::string linkName(std::string_view link);

} // namespace drill
