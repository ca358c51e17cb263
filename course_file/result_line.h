#pragma once

// The result line: one line of plain text that a learner hands in (a class's stream, an
// assignment's comment, a form) and that the teacher's side reads back. Everything in it is what
// the learner can read; the check at its end tells an edited or mangled line. The README
// documents the format.
//
//   be動詞ドリル結果 1 | 山田 花子 | １．ｂｅ動詞を使った文 | 3f9a0c1b2d4e5f6a7b8c9d0e1f2a3b4c | 2026-12-20 19:30 | 28/36 | 1 S○V○C○P○ | … | 確認 1a2b3c4d

#include "engine/exercise.h"
#include "engine/play_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// A chapter's ID: the first 32 hex digits (128 bits) of the SHA-256 of its file's text, byte for
// byte.
std::string chapterId(std::string_view fileText);
// The built-in chapter has no file: the ID of a fixed text of its own.
std::string builtInChapterId();

// The keys a front end may have kept a chapter's result under, the one it keeps it under now
// first: its ID, then the first 12 of its digits, the ID of earlier versions.
std::vector<std::string> keptIdsOf(std::string_view chapterId);
// The chapter each ID of result lines read together names, in the same order: the ID itself, but
// for an ID of 12 digits that exactly one of the 32-digit IDs among them begins with, that one.
// An earlier version's line whose digits begin two different IDs stays apart from both.
std::vector<std::string> chaptersOf(const std::vector<std::string>& ids);

// Whether a score a front end kept (read back from storage it does not own) can be a play's:
// whole numbers, 0 ≤ right ≤ boxes, and 1 ≤ boxes ≤ the boxes a chapter can hold.
bool isSoundScore(double right, double boxes);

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
