// Exercise 9: 「９．彼女のお兄さんは医者です。あそこにいますよ。」 — Her brother is a doctor. He is there.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Doctor", "They", "She", "She brother", "At there", "We", "A her brother", "You", "Does", "He",
    "The her brother", "In there", "The doctor", "It", "Her brother", "To there", "Him", "A brother", "There",
    "Is not", "Do", "Are", "Here", "Am", "Her doctor", "Is", "The brother", "She's brother", "A doctor",
    "Her",
};
// The 30 entries of kListA in the same order with a small first letter, for boxes that do not open
// the sentence. An answer is spelled exactly as in the list of its own box: "Her brother" in
// kListA, "is" here.
constexpr std::string_view kListB[] = {
    "doctor", "they", "she", "she brother", "at there", "we", "a her brother", "you", "does", "he",
    "the her brother", "in there", "the doctor", "it", "her brother", "to there", "him", "a brother", "there",
    "is not", "do", "are", "here", "am", "her doctor", "is", "the brother", "she's brother", "a doctor",
    "her",
};
constexpr std::string_view kListC[] = {"!", ",", ".", "?"};
// The same four marks as kListC in another order; the full stop is third in both.
constexpr std::string_view kListD[] = {",", "!", ".", "?"};

// Boxes stand in word order, and neighbours overlap by 15 units: the S list ends at 720 + 2415 =
// 3135 and the V button begins at 3120. Widening a list means moving the boxes to its right.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS1", "cboS1", kListA, "cmdHS1", "ヒントS1", "Her brother",
     "「彼女」の所有格＋名詞の語順です。定冠詞・不定冠詞等は付きません。",
     {{360, 600, 375, 375}, 0x00FF80FF}, {720, 600, 2415}, {{720, 960, 2175, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV1", "cboV1", kListB, "cmdHV1", "ヒントV1", "is",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{3120, 600, 375, 375}, 0x00FFFF80}, {3480, 600, 2415}, {{3360, 960, 2295, 255}, 0x00FFC0C0}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC1", "ヒントC", "a doctor",
     "doctor は数えられる名詞なので、冠詞が必要です。",
     {{5880, 600, 375, 375}, 0x0080C0FF}, {6240, 600, 2415}, {{6240, 960, 2175, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", ".",
     "肯定文です。",
     {{8640, 600, 375, 375}, 0x0080FF80}, {9000, 600, 735}, {{8640, 960, 1095, 255}, 0x00FFFF80}},
};

// The first row moved down by 1080: 600 becomes 1680, 960 becomes 2040, and the message position
// goes from 1320 to 2400.
constexpr Box kRow2[] = {
    {BoxRole::S, "cmdS2", "cboS2", kListA, "cmdHS2", "ヒントS2", "He",
     "上の文の主語を代名詞で受けます。Ｓボックスには主格の名詞しか入れません。",
     {{360, 1680, 375, 375}, 0x00FFC0C0}, {720, 1680, 2415}, {{720, 2040, 2175, 255}, 0x0080C0FF}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "is",
     "Ｓ（主語）とＭ（場所を表す副詞）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{3120, 1680, 375, 375}, 0x00FF80FF}, {3480, 1680, 2415}, {{3480, 2040, 2175, 255}, 0x0080FF80}},
    {BoxRole::M, "cmdM", "cboM", kListB, "cmdHM", "ヒントM", "there",
     "「あそこに」という意味の副詞が入ります。",
     {{5880, 1680, 375, 375}, 0x00FFFF80}, {6240, 1680, 2415}, {{6240, 2040, 2175, 255}, 0x00FFC0C0}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ".",
     "肯定文です。",
     {{8640, 1680, 375, 375}, 0x0080C0FF}, {9000, 1680, 735}, {{8640, 2040, 1095, 255}, 0x00FF80FF}},
};

constexpr auto kAnswer1 = sp<5> + "Her brother" + sp<9> + ids<1> + sp<6> + "is" + sp<29> + "a doctor" + sp<18>
                        + "." + sp<1>;
// 5 + 11 + 9 + 1 + 6 + 2 + 29 + 8 + 18 + 1 + 1 = 91. The ideographic space counts as one character
// but takes three bytes, so the view is 93 bytes long.
static_assert(characterCount(kAnswer1.view()) == 91);

constexpr auto kAnswer2 = sp<5> + "He" + sp<29> + "is" + sp<29> + "there" + sp<21> + "." + sp<1>;
static_assert(characterCount(kAnswer2.view()) == 95);

// The phrases of an answer text repeat the answers of the boxes in its row, in the same order, so
// the two have to be edited together.
constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {360, 1320, 0x0080FF80}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {360, 2400, 0x00FFFF80}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// The extern declaration in course.h gives this constant external linkage. Without that include,
// constexpr would keep it local to this source file and the table in course.cpp could not link to
// it.
constexpr Exercise form10 = {
    .number = 9,
    .caption = "Exercise1-9",
    .clientWidth = 11295,
    .clientHeight = 3555,
    .background = 0x000080FF,
    .prompt = {"９．彼女のお兄さんは医者です。あそこにいますよ。", {480, 240, 0x00FFC0C0}},
    .rows = kRows,
    .back = {{5640, 2760, 1455, 495}, 0x00C0C0FF},
    .answer = {{7320, 2760, 1455, 495}, 0x0080FFFF},
    .next = {{9000, 2760, 1455, 495}, 0x0080FF80},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
