#pragma once

// Reads a chapter that a teacher wrote as a course file (UTF-8 TOML) and checks it. A file with
// faults gives every fault it has, each with its line and column and what to write instead, in
// Japanese with the English beside it, and no chapter at all. Plain C++: every front end uses it.

#include "engine/chapter_layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

inline constexpr std::size_t kMaxCourseFileBytes = 1024 * 1024;

// What a fault is, for a front end that says it in its own words: the file's line and key, and the
// figures the fault has, say the rest.
enum class FaultKind {
    FileUnreadable,
    FileTooLarge,
    FileEmpty,
    NotUtf8,
    ReservedCharacter,
    TwoByteOrderMarks,
    NestedTooDeeply,
    NotToml,
    UnknownKey,
    WrongType,
    MissingKey,
    EmptyText,
    NotOneLine,
    EmptyList,
    TooWide,
    TooManyChartLines,
    NoExercise,
    TooManyExercises,
    NoBox,
    NoBoxInFirstRow,
    TooManyBoxesInRow,
    RowTooWide,
    UnknownRole,
    TooManyChoices,
    AnswerNotAmongChoices,
    RowNotOneOrTwo,
    NotAColour,
    TooManyMessageLines,
    NotAPictureName,
    PictureNotFound,
    PictureInLink,
};

// Every kind by the name a front end keys its words by.
inline constexpr std::array<std::pair<FaultKind, std::string_view>, 31> kFaultKindNames = {{
    {FaultKind::FileUnreadable, "file-unreadable"},
    {FaultKind::FileTooLarge, "file-too-large"},
    {FaultKind::FileEmpty, "file-empty"},
    {FaultKind::NotUtf8, "not-utf8"},
    {FaultKind::ReservedCharacter, "reserved-character"},
    {FaultKind::TwoByteOrderMarks, "two-byte-order-marks"},
    {FaultKind::NestedTooDeeply, "nested-too-deeply"},
    {FaultKind::NotToml, "not-toml"},
    {FaultKind::UnknownKey, "unknown-key"},
    {FaultKind::WrongType, "wrong-type"},
    {FaultKind::MissingKey, "missing-key"},
    {FaultKind::EmptyText, "empty-text"},
    {FaultKind::NotOneLine, "not-one-line"},
    {FaultKind::EmptyList, "empty-list"},
    {FaultKind::TooWide, "too-wide"},
    {FaultKind::TooManyChartLines, "too-many-chart-lines"},
    {FaultKind::NoExercise, "no-exercise"},
    {FaultKind::TooManyExercises, "too-many-exercises"},
    {FaultKind::NoBox, "no-box"},
    {FaultKind::NoBoxInFirstRow, "no-box-in-first-row"},
    {FaultKind::TooManyBoxesInRow, "too-many-boxes-in-row"},
    {FaultKind::RowTooWide, "row-too-wide"},
    {FaultKind::UnknownRole, "unknown-role"},
    {FaultKind::TooManyChoices, "too-many-choices"},
    {FaultKind::AnswerNotAmongChoices, "answer-not-among-choices"},
    {FaultKind::RowNotOneOrTwo, "row-not-one-or-two"},
    {FaultKind::NotAColour, "not-a-colour"},
    {FaultKind::TooManyMessageLines, "too-many-message-lines"},
    {FaultKind::NotAPictureName, "not-a-picture-name"},
    {FaultKind::PictureNotFound, "picture-not-found"},
    {FaultKind::PictureInLink, "picture-in-link"},
}};

std::string_view faultKindName(FaultKind kind);

struct CourseError {
    int line = 1;
    int column = 1;
    std::string japanese;
    std::string english;
    // The key a fault is about where its place is not that key's own line: a key left out.
    std::string key = {};
    FaultKind kind = FaultKind::NotToml;
    // What was measured or counted, and its limit: a width in twips, a number of lines or boxes;
    // the row a fault of a row is about. 0 where the kind has none.
    int measure = 0;
    int limit = 0;
    int row = 0;

    // "3:1: 「role」の値 … / role "X" is not allowed; …"
    std::string text() const;
};

// The words of a faultless file, or every fault of a faulty one.
struct CheckedCourse {
    std::vector<CourseError> errors;
    ChapterText text; // empty unless errors is

    bool ok() const { return errors.empty(); }
};

// The chapter of a faultless file, or every fault of a faulty one.
struct CourseReading {
    std::vector<CourseError> errors;
    std::optional<LaidOutChapter> chapter; // only when errors is empty
};

// Where a chapter's own closing picture ([closing] picture, a file name) is to be found. A course
// file on disk has it in its own folder: the picture must be there, and the chapter names it by its
// path. A link carries no picture: one named is a fault. Anything else (a file a browser read, one
// that a server has under ?chapter=) keeps the name, for the front end to look beside the file.
struct PictureSource {
    enum class Kind { Named, Folder, Refused };
    Kind kind = Kind::Named;
    std::string folder; // for Folder
};

// Checks the bytes of a course file; needs no text measurement.
CheckedCourse checkCourse(std::string_view bytes, const PictureSource& pictures = {});
// Checks the bytes of a course file and lays out its chapter with the front end's measure.
CourseReading readCourse(std::string_view bytes, const TextMeasure& measure, const PictureSource& pictures = {});

// The same for a file on disk, its picture in its folder; a file that cannot be read is a fault
// at 1:1.
CheckedCourse checkCourseFile(const std::string& path);
CourseReading readCourseFile(const std::string& path, const TextMeasure& measure);

// A text of a file as a message quotes it: every control character (ESC, a line break, a tab…),
// line or paragraph separator and bidirectional control written as \u{1B}, so that no message
// breaks its line, reorders itself or acts on a terminal.
std::string visibleText(std::string_view utf8);

// Every fault on a line of its own, prefixed by the file's name: what --check prints and a
// message box shows.
std::string errorReport(std::string_view fileName, const std::vector<CourseError>& errors);
// What a message box shows of a file's faults: the first ten as errorReport gives them, each cut
// short, and how many more there are, so that a file of thousands of faults still gives
// a box that fits the screen (--check prints them all).
inline constexpr std::size_t kShownFaults = 10;
std::string errorSummary(std::string_view fileName, const std::vector<CourseError>& errors);
// The one line that says a file is fine.
std::string fineReport(std::string_view fileName, const ChapterText& text);

// `be-verb-drill --check FILE`: the one line that the file is fine on `out` and 0, or every fault
// on `faults` and 1.
int checkCommand(const std::string& path, std::ostream& out, std::ostream& faults);

} // namespace drill
