#pragma once

// The class's results: the result lines a teacher pastes all at once (a stream, a chat, a
// spreadsheet's column, with any other text around them), gathered into one table per chapter.
// A result line is the learner's own report: its check tells a slip, a cut or a mistyped line,
// not a line she made up herself. So the table shows what it was given and decides nothing that
// the teacher should: a line that does not fit its chapter's shape is listed apart, and two
// different results under one name are both shown and left out of the totals until she chooses.

#include "course_file/result_line.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// A line of the pasted text that bears the marker, as readResultLine reads it.
struct FoundLine {
    int at = 0; // its number, from 1
    std::string text;
    ReadResult read;
};

// The pasted text read part by part, each part of whole lines, its lines numbered on from the
// part before: a long paste is read a part at a time while the page goes on answering.
class PastedLines {
public:
    void add(std::string_view part);
    const std::vector<FoundLine>& found() const { return m_found; }

private:
    std::vector<FoundLine> m_found;
    int m_next = 1;
};

struct ClassRow {
    ResultLine line;
    int at = 0;       // the line where this result first stands
    int pasted = 0;   // how often this very result was pasted
    int sameName = 0; // the chapter's different results under this name: more than one is a conflict
};

struct BoxTotal {
    BoxRole role = BoxRole::S;
    int right = 0; // learners right the first time
    int of = 0;

    bool operator==(const BoxTotal&) const = default;
};

struct ExerciseTotal {
    int number = 0;
    int right = 0;
    int boxes = 0;
    std::vector<BoxTotal> boxTotals; // by box, in reading order

    bool operator==(const ExerciseTotal&) const = default;
};

struct HardestBox {
    int exercise = 0; // index into totals
    int box = 0;      // index into its boxTotals

    bool operator==(const HardestBox&) const = default;
};

struct ClassTable {
    std::string chapterId;
    std::string title;
    std::vector<ClassRow> rows; // by name in the order first pasted, a name's results by time
    int learners = 0;           // names
    int counted = 0;            // learners in the totals: those with one result
    std::vector<ExerciseTotal> totals;
    std::optional<int> hardest; // the first of the lowest share right the first time
    std::optional<HardestBox> hardestBox;
};

// A line read well whose shape is not its chapter's: another number of exercises or of boxes, other
// roles, another title. A chapter's shape is the one most of its different results have (of equals,
// the first pasted).
struct NotFitting {
    int at = 0;
    std::string text;
    std::string reason; // in the teacher's words
};

struct ClassResults {
    std::vector<ClassTable> tables; // in the order their chapters are first pasted
    std::vector<NotFitting> notFitting;
};

ClassResults classResults(const std::vector<FoundLine>& found);

// A name as the teacher should see it: a character that shows nothing or turns the text around
// (bidi controls, zero-width characters, a byte-order mark, NUL and other controls, spaces other
// than the plain one and those at either end) as a mark ⟨U+202E⟩, a byte that is not UTF-8 as
// ⟨0xFF⟩, and a ⟨ of the name's own as ⟨U+27E8⟩, so that two names that differ never look alike
// for it.
std::string shownText(std::string_view text);

// At most `length` characters of a text, with "…" where it was cut.
std::string shortened(std::string_view text, std::size_t length);

// The table as the page shows it and the CSV holds it: a header, a row per result, the class's totals.
std::vector<std::vector<std::string>> tableCells(const ClassTable& table);

// RFC 4180 as a spreadsheet program opens it as she sees it: a byte-order mark, every cell
// quoted, CRLF. Calc opens a quoted cell as text only when told to; by itself it turns "3/4" into
// a date, "0012" into 12, "TRUE" into a truth value and "=1+1" into a formula. A cell that it could
// take for anything but text begins with U+2060 WORD JOINER, which shows nothing and keeps it
// text.
std::string csvText(const std::vector<std::vector<std::string>>& cells);

} // namespace drill
