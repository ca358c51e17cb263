#pragma once

// A chapter made short enough for a QR code: of each exercise only what the teacher typed (its
// Japanese and its sentence line, the answers joined by "/" and "//") and what she changed
// from what the sentence line's rule proposes; the reader proposes the rest again with the rule of
// the version the compact form names. A chapter kept as proposed costs little more than its
// sentences.
//
// The form is UTF-8 text, a line per item, its first letter saying what it is:
//
//   1                 the first line: the proposal rule's version (authoring/sentence_line.h)
//   #TEXT             a comment line the file starts with
//   TTEXT             the title
//   CTEXT             a line of the chart
//   EPROMPT<tab>LINE  an exercise (D: one whose next_is_default is true); LINE may be empty
//   nCOUNT            its number of boxes, when not the number the line proposes
//   BINDEX            the box (from 0) that the lines after it change:
//   rROLE aANSWER hHINT wROW kCOLOUR   a field of it
//   c<tab>A<tab>B…    its choices
//
// In every text a backslash, a tab, a line feed and a carriage return are written \\ \t \n \r.
// A role given for a box whose role the rule cannot tell is her pick: the box's proposal is made
// again with it, as the editor does.

#include <optional>
#include <string>
#include <string_view>

namespace drill {

// The compact form of a course file's text, or none when the text would not come back from it
// byte for byte (a file not written as the editor writes it, or not readable at all).
std::optional<std::string> compactChapter(std::string_view courseText);

// The course file's text a compact form gives back.
struct ExpandedChapter {
    std::string text;
    enum class Fault { None, Damaged, UnknownRule } fault = Fault::None;
};

ExpandedChapter expandChapter(std::string_view compact);

} // namespace drill
