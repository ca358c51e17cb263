#pragma once

// The course file a link of the web edition carries, for the desktop: a "c1." link's file as it
// is, a "c2." link's compact form expanded by the sentence line's rule of the version it names.

#include "course_file/chapter_link.h"

#include <ostream>
#include <string_view>

namespace drill {

LinkContents readLinkedChapter(std::string_view link);

// `be-verb-drill --check LINK`: as checkCommand for a file, the link reported under its short name.
int checkLinkCommand(std::string_view link, std::ostream& out, std::ostream& faults);

} // namespace drill
