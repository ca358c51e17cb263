// Exercise 8: 「８．私たちの新しい英語の先生は真面目だ。」 — Our new English teacher is serious.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "New our English teacher", "Crazy", "Does", "Our English new teacher", "Angry", "Is not",
    "Our new English teacher", "Cute", "Are", "Serious", "Am", "English our new teacher", "Funny", "Is", "Do",
};
// The 15 entries of kListA in the same order, lower-cased except for "English", which always has a
// capital; "English our new teacher" is thus the same in both lists.
constexpr std::string_view kListB[] = {
    "new our English teacher", "crazy", "does", "our English new teacher", "angry", "is not",
    "our new English teacher", "cute", "are", "serious", "am", "English our new teacher", "funny", "is", "do",
};
constexpr std::string_view kListC[] = {"!", ",", ".", "?"};

// The lists are 3255 wide so that the longest entries fit, and all three word boxes share that
// width though only the subject needs it. The last list ends at 11400 + 735 = 12135.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントS", "Our new English teacher",
     "所有形容詞「私たちの」＋性質を表す形容詞「新しい」＋「英語の先生」の語順になります。",
     {{240, 720, 375, 375}, 0x00FF80FF}, {600, 720, 3255}, {{600, 1080, 3015, 255}, 0x00FFC0C0}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントV", "is",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞Ｖは be動詞です。主語の人称に注意しましょう。",
     {{3840, 720, 375, 375}, 0x00FFFF80}, {4200, 720, 3255}, {{4200, 1080, 3015, 255}, 0x0080FFFF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントC", "serious",
     "「真面目な」という意味の形容詞が入ります。",
     {{7440, 720, 375, 375}, 0x0080C0FF}, {7800, 720, 3255}, {{7800, 1080, 3015, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントP", ".",
     "肯定文です。",
     {{11040, 720, 375, 375}, 0x0080FF80}, {11400, 720, 735}, {{11160, 1080, 975, 255}, 0x00FFFF80}},
};

// The whole subject is one part of 23 characters. The gap after it is 11 and the one after "is"
// 38, as a short word leaves more of its box to fill.
constexpr auto kAnswer1 = sp<6> + "Our new English teacher" + sp<11> + "is" + sp<38> + "serious" + sp<29>
                        + "." + sp<1>;
// 33 characters of words and full stop plus 85 of filler.
static_assert(characterCount(kAnswer1.view()) == 118);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {240, 1440, 0x0080FF80}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// The wide lists make this screen 12615 across, while its single row keeps it as low as the other
// one-row screens. The members must stay in the order Exercise declares them.
constexpr Exercise form9 = {
    .number = 8,
    .caption = "Exercise1-8",
    .clientWidth = 12615,
    .clientHeight = 2565,
    .background = 0x00FF8080,
    .prompt = {"８．私たちの新しい英語の先生は真面目だ。", {360, 360, 0x0080FFFF}},
    .rows = kRows,
    .back = {{6840, 1800, 1335, 495}, 0x00FFFF00},
    .answer = {{8400, 1800, 1335, 495}, 0x000080FF},
    .next = {{9960, 1800, 1335, 495}, 0x0080FFFF},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
