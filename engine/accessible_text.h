#pragma once

// What a screen reader says of the controls of an exercise screen. Both front ends give their
// controls these names and descriptions, so a learner hears the same words in either.

#include "exercise.h"
#include "screen_design.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace drill {

struct AccessibleText {
    std::string name;
    std::string description;
};

// Where a box is, for a learner who cannot see the colours: "Ｓボックス（1/4）", or
// "2行目のＳボックス（3/5）" in an exercise of two rows.
std::string boxPlace(const Exercise& exercise, const Box& box);

AccessibleText describeList(const Exercise& exercise, const Box& box);
AccessibleText describeRoleButton(const Exercise& exercise, const Box& box);
AccessibleText describeHintButton(const Exercise& exercise, const Box& box);
// "メッセージ欄", or "2行目のメッセージ欄" in an exercise of two rows.
std::string messageLineDescription(const Exercise& exercise, std::size_t row);

// What a screen without an exercise says as it opens: the texts of its labels in their order, the
// one that repeats its caption left out.
std::string screenText(const ScreenDesign& design);
// A screen of text alone (no buttons, no menu) closes with Escape, as a dialog does.
bool closesWithEscape(const ScreenDesign& design);
// The name of a window's close box: "バージョン情報を閉じる".
std::string closeBoxName(std::string_view caption);

// The language of a text the program shows, for a reader to speak it in its voice: "en" for a text
// without Japanese script (a phrase, a punctuation mark of the P box, a model answer, "( Ｉ ）"),
// otherwise "ja".
std::string_view textLanguage(std::string_view utf8);

inline constexpr std::string_view kPromptDescription = "英語に直す日本文";

// The three navigation buttons every exercise has, with what they do.
struct ExerciseButtonText {
    std::string_view name;
    std::string_view caption;
    std::string_view description;
};
inline constexpr ExerciseButtonText kBackButton = {"Command1", "もどる", "前の画面へもどります。"};
inline constexpr ExerciseButtonText kAnswerButton
    = {"cmdGo", "正解", "正解の英文をメッセージ欄に表示します。"};
inline constexpr ExerciseButtonText kNextButton = {"cmdNext", "次へ", "次の画面へ進みます。"};

} // namespace drill
