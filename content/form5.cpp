// Exercise 4: 「４．べスは可愛いけれど、頭も良い。」 — Beth is pretty, but she is clever, too.
// One sentence over two rows: row 1 ends with the conjunction, row 2 goes on after it.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Beautiful", "Are", "Her", "Though", "Stupid", "Neither", "Does", "Pretty", "Or", "She", "Never", "Ugly",
    "Clever", "His", "And", "Either", "Angry", "Yet", "Beth", "But", "Is", "Do", "Am", "Cool", "So", "He",
    "Him", "It", "Dull", "Too",
};
// The same 30 entries as kListA in the same order, lower-cased except for "Beth", which is a name
// and keeps its capital. Lowering the whole list by rule would spoil that entry.
constexpr std::string_view kListB[] = {
    "beautiful", "are", "her", "though", "stupid", "neither", "does", "pretty", "or", "she", "never", "ugly",
    "clever", "his", "and", "either", "angry", "yet", "Beth", "but", "is", "do", "am", "cool", "so", "he",
    "him", "it", "dull", "too",
};
// The same four marks in three orders: the right one is third in kListC and fourth in kListD and
// kListE.
constexpr std::string_view kListC[] = {"?", ".", ",", "!"};
constexpr std::string_view kListD[] = {"!", ".", "?", ","};
constexpr std::string_view kListE[] = {"?", ",", "!", "."};

// The conjunction's role button is 495 wide where the others are 375, so its list starts at 7800
// and not at 7680; the usual overlap of 15 units is kept (7320 + 495 = 7815).
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS1", "cboS1", kListA, "cmdHS1", "ヒントS1", "Beth",
     "肯定文なので、「～は」と主語Ｓから始まります。",
     {{360, 600, 375, 375}, 0x00FF80FF}, {720, 600, 1575}, {{720, 960, 1335, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV1", "cboV1", kListB, "cmdHV1", "ヒントV1", "is",
     "主語Ｓと形容詞Ｃをつなぐ動詞はbe動詞です。主語の人称に注意しましょう。",
     {{2280, 600, 375, 375}, 0x00FFFF80}, {2640, 600, 1575}, {{2640, 960, 1335, 255}, 0x00FF80FF}},
    {BoxRole::C, "cmdC1", "cboC1", kListB, "cmdHC1", "ヒントC1", "pretty",
     "「可愛い」という意味の形容詞が入ります。",
     {{4200, 600, 375, 375}, 0x0080C0FF}, {4560, 600, 1575}, {{4560, 960, 1335, 255}, 0x00FFFF80}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", ",",
     "文の途中です。",
     {{6120, 600, 375, 375}, 0x0080FF80}, {6480, 600, 855}, {{6240, 960, 1095, 255}, 0x0080C0FF}},
    {BoxRole::CJ, "cmdCJ", "cboCJ", kListB, "cmdHCJ", "ヒントCJ", "but",
     "逆接の接続詞が入ります。",
     {{7320, 600, 495, 375}, 0x00FFC0C0}, {7800, 600, 1575}, {{7800, 960, 1335, 255}, 0x0080FF80}},
};

// The sentence goes on from row 1, so even the first box takes the lower-case kListB and its right
// word is "she", not "She". Control names carry on too: the marks here are P2 and P3 because row 1
// has P1.
constexpr Box kRow2[] = {
    {BoxRole::S, "cmdS2", "cboS2", kListB, "cmdHS2", "ヒントS2", "she",
     "初めの主語を代名詞で受けます。数・人称・性別に気をつけましょう。",
     {{360, 1680, 375, 375}, 0x00FFC0C0}, {720, 1680, 1575}, {{720, 2040, 1335, 255}, 0x00FF80FF}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "is",
     "主語Ｓと形容詞Ｃをつなぐ動詞はbe動詞です。主語の人称に注意しましょう。",
     {{2280, 1680, 375, 375}, 0x0080FFFF}, {2640, 1680, 1575}, {{2640, 2040, 1335, 255}, 0x00FFFF80}},
    {BoxRole::C, "cmdC2", "cboC2", kListB, "cmdHC2", "ヒントC2", "clever",
     "「賢い」という意味の形容詞が入ります。",
     {{4200, 1680, 375, 375}, 0x00FF80FF}, {4560, 1680, 1575}, {{4560, 2040, 1335, 255}, 0x0080C0FF}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ",",
     "文の途中です。",
     {{6120, 1680, 375, 375}, 0x00FFFF80}, {6480, 1680, 735}, {{6120, 2040, 1095, 255}, 0x0080FF80}},
    {BoxRole::M, "cmdM", "cboM", kListB, "cmdHM", "ヒントM", "too",
     "「～も」という意味を表す副詞が入ります。",
     {{7200, 1680, 375, 375}, 0x0080C0FF}, {7560, 1680, 1575}, {{7560, 2040, 1335, 255}, 0x00FFC0C0}},
    {BoxRole::P, "cmdP3", "cboP3", kListE, "cmdHP3", "ヒントP3", ".",
     "肯定文です。",
     {{9120, 1680, 375, 375}, 0x0080FF80}, {9480, 1680, 615}, {{9120, 2040, 1095, 255}, 0x0080FFFF}},
};

// Stops at "but" with no mark and no filler, since the sentence is finished by kAnswer2.
constexpr auto kAnswer1 = sp<5> + "Beth" + sp<17> + "is" + sp<18> + "pretty" + sp<15> + "," + sp<13> + "but";
// The words and comma make 16 characters and the gaps 68.
static_assert(characterCount(kAnswer1.view()) == 84);

// Up to "too" this line has the same length as kAnswer1, 84 characters; the last gap of 15 and the
// full stop bring it to 100.
constexpr auto kAnswer2 = sp<5> + "she" + sp<18> + "is" + sp<18> + "clever" + sp<15> + "," + sp<13> + "too"
                        + sp<15> + ".";
// Counts the joined text, so moving a space from one gap to another passes, while adding or
// dropping one stops the build.
static_assert(characterCount(kAnswer2.view()) == 100);

// The rows are listed in reading order, which matters here because the two answer lines make one
// sentence. Row 1's message at 1320 fits between its hints, which end at 1215, and row 2, which
// starts at 1680.
constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {360, 1320, 0x0080FF80}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {360, 2400, 0x00FFC0C0}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// The width has to hold the longer second row: its last list ends at 9480 + 615 = 10095 and the
// hint below it at 9120 + 1095 = 10215, both within 10485.
constexpr Exercise form5 = {
    .number = 4,
    .caption = "Exercise1-4",
    .clientWidth = 10485,
    .clientHeight = 3555,
    .background = 0x00FF00FF,
    .prompt = {"４．べスは可愛いけれど、頭も良い。", {480, 240, 0x0080FFFF}},
    .rows = kRows,
    .back = {{5640, 2760, 1335, 495}, 0x00FFFF80},
    .answer = {{7200, 2760, 1335, 495}, 0x000080FF},
    .next = {{8760, 2760, 1335, 495}, 0x0080FF80},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
