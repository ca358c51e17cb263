/*
 * Turns a pasted link into course file text and checks that text as a course. readChapterLink
 * decodes the link, expandChapter rebuilds the text when the bytes are a compact form, and the
 * check command reports on the result.
 */
#include "compact_link/linked_chapter.h"

#include "compact_link/compact_chapter.h"
#include "course_file/course_file.h"

namespace drill {

LinkContents readLinkedChapter(std::string_view link)
{
    LinkContents contents = readChapterLink(link);
    if (!contents.compact)
        return contents;
    ExpandedChapter expanded = expandChapter(contents.bytes);
    // Tested before the general fault below, which would otherwise report an unknown rule as
    // damage.
    if (expanded.fault == ExpandedChapter::Fault::UnknownRule)
        return {{}, unknownLinkFormat()};
    if (expanded.fault != ExpandedChapter::Fault::None)
        return {{}, damagedLink()};
    // The limit applied while inflating covers only the compact bytes, which can expand past it,
    // so the rebuilt text is measured too.
    if (expanded.text.size() > kMaxCourseFileBytes)
        return {{}, LinkFault{"このリンクの教材は 1 MiB（1048576 バイト）を超えるので、開けません。",
                        "the chapter in this link is over 1 MiB (1048576 bytes), so it cannot be opened."}};
    return {std::move(expanded.text), std::nullopt};
}

int checkLinkCommand(std::string_view link, std::ostream& out, std::ostream& faults)
{
    const std::string name = visibleText(linkName(link));
    const LinkContents contents = readLinkedChapter(link);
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

} // namespace drill
