// Exercise 7: 「７．彼は家にいますか。　～いいえ。学校にいます。」 — Is he home? No. He is at school.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "The house", "Is", "Her", "No", "She", "School", "Him", "At house", "Does", "Yes", "Home", "A house",
    "Am", "He", "In school", "House", "Are", "His", "At school", "A home", "Do",
};
// Repeats the 21 entries of kListA in lower case and in the same order. "home" stands without a
// preposition, while "at school" and "at house" include theirs, so a place is always picked as one
// entry.
constexpr std::string_view kListB[] = {
    "the house", "is", "her", "no", "she", "school", "him", "at house", "does", "yes", "home", "a house",
    "am", "he", "in school", "house", "are", "his", "at school", "a home", "do",
};
// The same four marks in three orders, one order for each punctuation box of the screen.
constexpr std::string_view kListC[] = {".", ",", "?", "!"};
constexpr std::string_view kListD[] = {"!", ",", ".", "?"};
constexpr std::string_view kListE[] = {"?", ".", ",", "!"};

// A question, so the verb comes first and takes the capitalised list. The last role is M and not C
// because the word tells a place, and the numbering of the M controls that starts here runs on
// into kRow2.
constexpr Box kRow1[] = {
    {BoxRole::V, "cmdV1", "cboV1", kListA, "cmdHV1", "ヒントV1", "Is",
     "Ｓ（主語）とＭ（場所を表す副詞）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{240, 600, 375, 375}, 0x00FF80FF}, {600, 600, 1575}, {{600, 960, 1335, 255}, 0x00FFC0C0}},
    {BoxRole::S, "cmdS1", "cboS1", kListB, "cmdHS1", "ヒントS1", "he",
     "Ｓボックスには主格の名詞しか入れません。",
     {{2160, 600, 375, 375}, 0x00FFFF80}, {2520, 600, 1575}, {{2520, 960, 1335, 255}, 0x0080FFFF}},
    {BoxRole::M, "cmdM1", "cboM1", kListB, "cmdHM1", "ヒントM1", "home",
     "「家に」と、場所を表す副詞が入ります。",
     {{4080, 600, 375, 375}, 0x0080C0FF}, {4440, 600, 1575}, {{4440, 960, 1335, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", "?",
     "疑問文です。",
     {{6000, 600, 375, 375}, 0x0080FF80}, {6360, 600, 735}, {{6000, 960, 1095, 255}, 0x00FFFF80}},
};

// This row holds two sentences, "No." and "He is at school.", so two of its boxes take the
// capitalised list: the first and the subject after the full stop. The break shows in the layout
// too: the first mark's list ends at 2520 + 735 = 3255 and the subject's button starts only at
// 3600, where other neighbours overlap by 15.
constexpr Box kRow2[] = {
    {BoxRole::M, "cmdM2", "cboM2", kListA, "cmdHM2", "ヒントM2", "No",
     "「はい」か「いいえ」か選びましょう。",
     {{240, 1680, 375, 375}, 0x0080C0FF}, {600, 1680, 1575}, {{600, 2040, 1335, 255}, 0x0080FFFF}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ".",
     "文末です。",
     {{2160, 1680, 375, 375}, 0x0080FF80}, {2520, 1680, 735}, {{2160, 2040, 1095, 255}, 0x00FF80FF}},
    {BoxRole::S, "cmdS2", "cboS2", kListA, "cmdHS2", "ヒントS2", "He",
     "Ｓボックスには主格の名詞しか入れません。",
     {{3600, 1680, 375, 375}, 0x00FFC0C0}, {3960, 1680, 1575}, {{3960, 2040, 1335, 255}, 0x00FFFF80}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "is",
     "Ｓ（主語）とＭ（場所を表す副詞）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{5520, 1680, 375, 375}, 0x0080FFFF}, {5880, 1680, 1575}, {{5880, 2040, 1335, 255}, 0x0080C0FF}},
    {BoxRole::M, "cmdM3", "cboM3", kListB, "cmdHM3", "ヒントM3", "at school",
     "「学校に・で」という意味の、場所を表す副詞句が入ります。",
     {{7440, 1680, 375, 375}, 0x00FF80FF}, {7800, 1680, 1575}, {{7800, 2040, 1335, 255}, 0x0080FF80}},
    {BoxRole::P, "cmdP3", "cboP3", kListE, "cmdHP3", "ヒントP3", ".",
     "肯定文です。",
     {{9360, 1680, 375, 375}, 0x00FFFF80}, {9720, 1680, 855}, {{9480, 2040, 1095, 255}, 0x00FFC0C0}},
};

// The question line in box order, with one filler character after the mark.
constexpr auto kAnswer1 = sp<5> + "Is" + sp<19> + "he" + sp<19> + "home" + sp<17> + "?" + sp<1>;
// 9 characters of words and mark, 61 of filler.
static_assert(characterCount(kAnswer1.view()) == 70);

// Both sentences of the row share one line; "He" keeps its capital to match the right word of its
// box.
constexpr auto kAnswer2 = sp<5> + "No" + sp<18> + "." + sp<12> + "He" + sp<18> + "is" + sp<20> + "at school"
                        + sp<11> + ".";
// The words and two full stops come to 17 characters, with "at school" counting 9, and the gaps to
// 84.
static_assert(characterCount(kAnswer2.view()) == 101);

// One entry for each row of boxes, not for each sentence, so the two sentences of kRow2 share one
// message label and one answer line.
constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {240, 1320, 0x0080FF80}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {240, 2400, 0x00FFFF00}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// The second row sets the width: its last list ends at 9720 + 855 = 10575, within 10905. The
// buttons start at 2760, below the second message at 2400.
constexpr Exercise form8 = {
    .number = 7,
    .caption = "Exercise1-7",
    .clientWidth = 10905,
    .clientHeight = 3615,
    .background = 0x000000FF,
    .prompt = {"７．彼は家にいますか。　～いいえ。学校にいます。", {360, 240, 0x00FF8080}},
    .rows = kRows,
    .back = {{5880, 2760, 1215, 495}, 0x0000FF00},
    .answer = {{7320, 2760, 1215, 495}, 0x0000FFFF},
    .next = {{8760, 2760, 1215, 495}, 0x00C0C000},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
