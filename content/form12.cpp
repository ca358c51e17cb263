// Exercise 11: 「１１．あの女の人はあなたの妹さんですか。　～いいえ、ちがいます。」
//   — Is that woman your sister? No, she is not.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Are", "A woman", "Does", "His sister", "Is not", "You", "This woman", "Her", "They", "The sister",
    "Are not", "Your sister", "Is", "That man", "Yes", "Sister your", "Am", "His", "She", "My sister", "It",
    "Is not", "That woman", "We", "The your sister", "Does not", "I", "Our sister", "No", "He", "Do", "Him",
    "A your sister", "Man", "Am not", "He",
};
// "I" stays a capital because it is one in mid-sentence too. "is not" and "he" are listed twice,
// as in kListA, and "is not" is the answer of V2, so that answer matches two positions in the
// list; the box names it by its text, not by an index.
constexpr std::string_view kListB[] = {
    "are", "a woman", "does", "his sister", "is not", "you", "this woman", "her", "they", "the sister",
    "are not", "your sister", "is", "that man", "yes", "sister your", "am", "his", "she", "my sister", "it",
    "is not", "that woman", "we", "the your sister", "does not", "I", "our sister", "no", "he", "do", "him",
    "a your sister", "man", "am not", "he",
};
// The three lists of marks hold the same four entries in different orders, so the right mark
// moves: "?" is second here, "," is fourth in kListD and "." is fourth in kListE.
constexpr std::string_view kListC[] = {".", "?", "!", ","};
constexpr std::string_view kListD[] = {"!", "?", ".", ","};
constexpr std::string_view kListE[] = {"!", ",", "?", "."};

// A question opens with its verb, so here V draws on the capitalised kListA and S on kListB.
constexpr Box kRow1[] = {
    {BoxRole::V, "cmdV1", "cboV1", kListA, "cmdHV1", "ヒントV1", "Is",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{360, 720, 375, 375}, 0x00FF80FF}, {720, 720, 2295}, {{720, 1080, 2055, 255}, 0x00FFC0C0}},
    {BoxRole::S, "cmdS1", "cboS1", kListB, "cmdHS1", "ヒントS1", "that woman",
     "「あの」＋「女の人」という名詞　という語順になります。",
     {{3000, 720, 375, 375}, 0x00FFFF80}, {3360, 720, 2295}, {{3360, 1080, 2055, 255}, 0x0080FFFF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントＣ", "your sister",
     "「あなた」の所有格＋「妹」という名詞　の語順です。所有格には（不）定冠詞はつきません。",
     {{5640, 720, 375, 375}, 0x0080C0FF}, {6000, 720, 2295}, {{6000, 1080, 2055, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", "?",
     "疑問文です。",
     {{8280, 720, 375, 375}, 0x0080FF80}, {8640, 720, 735}, {{8280, 1080, 1095, 255}, 0x00FFFF80}},
};

// Lists of marks are only 735 wide, so their hint button starts under the box's button instead of
// under the list: 3000 + 1095 = 4095, the same right edge as 3360 + 735. For the word boxes it
// starts at the left edge of the list.
constexpr Box kRow2[] = {
    {BoxRole::M, "cmdM", "cboM", kListA, "cmdHM", "ヒントM", "No",
     "「はい」か「いいえ」か選びましょう。",
     {{360, 1800, 375, 375}, 0x00FFC0C0}, {720, 1800, 2295}, {{720, 2160, 2055, 255}, 0x0080FF80}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ",",
     "文の途中です。",
     {{3000, 1800, 375, 375}, 0x0080FFFF}, {3360, 1800, 735}, {{3000, 2160, 1095, 255}, 0x00FFC0C0}},
    {BoxRole::S, "cmdS2", "cboS2", kListB, "cmdHS2", "ヒントS2", "she",
     "質問文の主語を代名詞で受けます。３人称単数の女性です。",
     {{4080, 1800, 375, 375}, 0x00FF80FF}, {4440, 1800, 2295}, {{4440, 2160, 2055, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "is not",
     "質問文と同じ動詞を使います。否定の答えです。",
     {{6720, 1800, 375, 375}, 0x00FFFF80}, {7080, 1800, 2295}, {{7080, 2160, 2055, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP3", "cboP3", kListE, "cmdHP3", "ヒントP3", ".",
     "否定文です。",
     {{9360, 1800, 375, 375}, 0x0080C0FF}, {9720, 1800, 735}, {{9360, 2160, 1095, 255}, 0x00FFFF80}},
};

constexpr auto kAnswer1 = sp<5> + "Is" + sp<26> + "that woman" + sp<16> + "your sister" + sp<17> + "?" + sp<1>;
// 5 + 2 + 26 + 10 + 16 + 11 + 17 + 1 + 1 = 89.
static_assert(characterCount(kAnswer1.view()) == 89);

constexpr auto kAnswer2 = sp<5> + "No" + sp<27> + "," + sp<13> + "she" + sp<25> + "is not" + sp<20> + "."
                        + sp<1>;
// The reply has five phrases, the comma among them, since that mark has a box of its own: 5 + 2 +
// 27 + 1 + 13 + 3 + 25 + 6 + 20 + 1 + 1 = 104.
static_assert(characterCount(kAnswer2.view()) == 104);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {360, 1440, 0x0080FFFF}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {360, 2520, 0x00FFFF00}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// The number is one less than that in the constant's name. exerciseByNumber() compares this field
// and returns the first match, so a number used twice would hide the exercise that comes later in
// the table.
constexpr Exercise form12 = {
    .number = 11,
    .caption = "Exercise1-11",
    .clientWidth = 10875,
    .clientHeight = 3645,
    .background = 0x00FF00FF,
    .prompt = {"１１．あの女の人はあなたの妹さんですか。　～いいえ、ちがいます。", {480, 360, 0x0080FF80}},
    .rows = kRows,
    .back = {{5640, 2880, 1335, 495}, 0x0080C0FF},
    .answer = {{7200, 2880, 1335, 495}, 0x0080FFFF},
    .next = {{8760, 2880, 1335, 495}, 0x00FF8080},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
