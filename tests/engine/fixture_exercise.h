#pragma once

// A small two-row exercise, independent of the course content, that holds what the engine must
// cope with: a duplicate entry, phrases that differ only in case, and boxes in two rows.

#include "engine/exercise.h"

namespace fixture {

using namespace drill;

inline constexpr std::string_view kSubjects[] = {"He", "he", "Him", "She"};
inline constexpr std::string_view kVerbs[] = {"is not", "is", "are", "is not"};
inline constexpr std::string_view kMarks[] = {"?", ".", ",", "!"};

inline constexpr Box kQuestion[] = {
    {BoxRole::V, "cmdV1", "cboV1", kVerbs, "cmdHV1", "ヒントV1", "is not", "否定文です。", {}, {}, {}},
    {BoxRole::S, "cmdS1", "cboS1", kSubjects, "cmdHS1", "ヒントS1", "he", "主格です。", {}, {}, {}},
};
inline constexpr Box kReply[] = {
    {BoxRole::S, "cmdS2", "cboS2", kSubjects, "cmdHS2", "ヒントS2", "He", "文頭です。", {}, {}, {}},
    {BoxRole::P, "cmdP2", "cboP2", kMarks, "cmdHC1", "ヒントＰ", ".", "文末です。", {}, {}, {}},
};
inline constexpr SentenceRow kRows[] = {
    {kQuestion, {"lblMessage1", {}}, "  is not   he"},
    {kReply, {"lblMessage2", {}}, "  He　　."},
};
inline constexpr Exercise kExercise = {
    .number = 1,
    .caption = "Fixture",
    .prompt = {},
    .rows = kRows,
    .back = {},
    .answer = {},
    .next = {},
    .nothingChosenIcon = MessageIcon::Warning,
};

inline constexpr Box kOtherBoxes[] = {
    {BoxRole::S, "cmdS", "cboS", kSubjects, "cmdHS", "ヒントS", "He", "別の練習です。", {}, {}, {}},
};
inline constexpr SentenceRow kOtherRows[] = {{kOtherBoxes, {"lblMessage", {}}, "x"}};
inline constexpr Exercise kOtherExercise = {
    .number = 2, .caption = "Other", .prompt = {}, .rows = kOtherRows, .back = {}, .answer = {}, .next = {}};

} // namespace fixture
