#pragma once

// The result line: one line of plain text that a learner hands in (a class's stream, an
// assignment's comment, a form) and that the teacher's side reads back. Everything in it is what
// the learner can read; the check at its end tells an edited or mangled line. The README
// documents the format.
//
//   be動詞ドリル結果 1 | 山田 花子 | １．ｂｅ動詞を使った文 | 3f9a0c1b2d4e | 2026-12-20 19:30 | 28/36 | 1 S○V○C○P○ | … | 確認 1a2b3c4d

#include "engine/exercise.h"
#include "engine/play_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// A chapter's ID: the first 12 hex digits of the SHA-256 of its file's text, byte for byte.
std::string chapterId(std::string_view fileText);
// The built-in chapter has no file: the ID of a fixed text of its own.
std::string builtInChapterId();

struct BoxMark {
    BoxRole role = BoxRole::S;
    bool right = false; // right the first time

    bool operator==(const BoxMark&) const = default;
};

struct ExerciseMarks {
    int number = 0;
    std::vector<BoxMark> boxes; // in reading order

    int right() const;
    bool operator==(const ExerciseMarks&) const = default;
};

// The learner's local date and time, as her clock shows it.
struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;

    bool operator==(const LocalTime&) const = default;
};

struct ResultLine {
    std::string name;
    std::string title;
    std::string chapterId;
    LocalTime time;
    std::vector<ExerciseMarks> exercises;

    int right() const;
    int boxes() const;
    bool operator==(const ResultLine&) const = default;
};

// Each exercise's boxes of a play's record, right the first time or not.
std::vector<ExerciseMarks> marksOf(const PlayRecord& record);

// The line, without a line break. A "|" of the name or the title is written "｜", and a line break,
// a tab or another control character as a space; both are trimmed.
std::string writeResultLine(const ResultLine& result);

struct ReadResult {
    std::optional<ResultLine> line;
    std::string error; // in the teacher's words, when there is no line
};

// Reads the line from the marker on, wherever the marker stands in the text; what comes before it
// and after the check is ignored. Refuses, with the reason, a line that is cut off, whose check
// does not match, or whose fields do not add up.
ReadResult readResultLine(std::string_view text);

} // namespace drill
