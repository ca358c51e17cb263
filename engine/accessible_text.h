#pragma once

// What a screen reader says of the controls of an exercise screen. Both front ends give their
// controls these names and descriptions, so a learner hears the same words in either.

#include "exercise.h"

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
