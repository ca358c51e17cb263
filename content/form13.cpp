// Exercise 12: 「１２．あなたがその画家なのですか。　～はい、そうです。」 — Are you the painter? Yes, I am.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Your", "A painter", "He", "Our", "Painter", "I", "Does", "Me", "Are", "The writer", "She", "Is", "Do",
    "Us", "The painter", "Is", "Him", "The author", "You", "My", "He", "Am", "We", "Yes", "No", "Am not",
};
// As in kListA, "is" and "he" occur twice among the 26 entries; neither is an answer on this
// screen. "I" keeps its capital because it is the answer of S2, which stands in mid-sentence.
constexpr std::string_view kListB[] = {
    "your", "a painter", "he", "our", "painter", "I", "does", "me", "are", "the writer", "she", "is", "do",
    "us", "the painter", "is", "him", "the author", "you", "my", "he", "am", "we", "yes", "no", "am not",
};
constexpr std::string_view kListC[] = {"!", ",", ".", "?"};
constexpr std::string_view kListD[] = {".", "!", ",", "?"};
constexpr std::string_view kListE[] = {"?", "!", ",", "."};

// The word lists are 1815 wide, and the boxes still meet with an overlap of 15: 720 + 1815 = 2535
// against 2520 for the S button.
constexpr Box kRow1[] = {
    {BoxRole::V, "cmdV1", "cboV1", kListA, "cmdHV1", "ヒントV1", "Are",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{360, 840, 375, 375}, 0x00FFFF80}, {720, 840, 1815}, {{720, 1200, 1575, 255}, 0x0080FFFF}},
    {BoxRole::S, "cmdS1", "cboS1", kListB, "cmdHS1", "ヒントS1", "you",
     "Ｓボックスには主格の名詞しか入れません。",
     {{2520, 840, 375, 375}, 0x0080C0FF}, {2880, 840, 1815}, {{2880, 1200, 1575, 255}, 0x00FF80FF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントC", "the painter",
     "「その」または「例の」には、定冠詞 the を使います。",
     {{4680, 840, 375, 375}, 0x0080FF80}, {5040, 840, 1815}, {{5040, 1200, 1575, 255}, 0x00FFFF80}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", "?",
     "疑問文です。",
     {{6840, 840, 375, 375}, 0x00FFC0C0}, {7200, 840, 735}, {{6840, 1200, 1095, 255}, 0x0080C0FF}},
};

// The list for the comma is 855 wide, not 735 like the other lists of marks, and its hint button
// is shifted to 2640 to end level with it: 2640 + 1095 = 2880 + 855 = 3735.
constexpr Box kRow2[] = {
    {BoxRole::M, "cmdM", "cboM", kListA, "cmdHM", "ヒントM", "Yes",
     "「はい」か「いいえ」か選びましょう。",
     {{360, 1920, 375, 375}, 0x00FFC0C0}, {720, 1920, 1815}, {{720, 2280, 1575, 255}, 0x0080FF80}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ",",
     "文の途中です。",
     {{2520, 1920, 375, 375}, 0x0080FFFF}, {2880, 1920, 855}, {{2640, 2280, 1095, 255}, 0x00FFC0C0}},
    {BoxRole::S, "cmdS2", "cboS2", kListB, "cmdHS2", "ヒントS2", "I",
     "「あなた」と聞かれたら、何と答えますか？",
     {{3720, 1920, 375, 375}, 0x00FF80FF}, {4080, 1920, 1815}, {{4080, 2280, 1575, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "am",
     "質問文と同じbe動詞を使って答えます。主語の人称に注意しましょう。",
     {{5880, 1920, 375, 375}, 0x00FFFF80}, {6240, 1920, 1815}, {{6240, 2280, 1575, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP3", "cboP3", kListE, "cmdHP3", "ヒントP3", ".",
     "肯定文です。",
     {{8040, 1920, 375, 375}, 0x0080C0FF}, {8400, 1920, 735}, {{8040, 2280, 1095, 255}, 0x00FFFF80}},
};

constexpr auto kAnswer1 = sp<5> + "Are" + sp<20> + "you" + sp<19> + "the painter" + sp<10> + "?" + sp<1>;
// 5 + 3 + 20 + 3 + 19 + 11 + 10 + 1 + 1 = 73.
static_assert(characterCount(kAnswer1.view()) == 73);

constexpr auto kAnswer2 = sp<5> + "Yes" + sp<21> + "," + sp<14> + "I" + sp<19> + ids<2> + sp<1> + "am"
                        + sp<18> + "." + sp<1>;
// The gap before "am" mixes both kinds of space: 19 + 2 + 1 = 22 characters but 19 + 6 + 1 = 26
// bytes. The whole text therefore has 89 characters in 93 bytes, and a check on the byte size
// would need the larger number.
static_assert(characterCount(kAnswer2.view()) == 89);

// The views point into kAnswer1 and kAnswer2 without copying, so those constants have to stay at
// namespace scope for as long as the rows are used.
constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {360, 1560, 0x0080FF80}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {360, 2640, 0x0080C0FF}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// Colours keep red in the lowest byte and blue in the third, so 0x00FF0000 is a blue background,
// not a red one.
constexpr Exercise form13 = {
    .number = 12,
    .caption = "Exercise1-12",
    .clientWidth = 10950,
    .clientHeight = 3810,
    .background = 0x00FF0000,
    .prompt = {"１２．あなたがその画家なのですか。　～はい、そうです。", {480, 480, 0x00FF80FF}},
    .rows = kRows,
    .back = {{5280, 3000, 1455, 495}, 0x008080FF},
    .answer = {{6960, 3000, 1455, 495}, 0x0080FFFF},
    .next = {{8640, 3000, 1455, 495}, 0x0080FF80},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
