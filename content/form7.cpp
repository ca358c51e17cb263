// Exercise 6: 「６．私の猫は、そんなに若くない。」 — My cat is not so young.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "So old", "Is", "The my cat", "Does not", "A cat", "Are", "Cat my", "Old", "The cat", "So young",
    "A my cat", "Not is", "Are not", "My the cat", "Such young", "Am", "Very old", "Does", "My cat", "Is not",
};
// Holds the same 20 entries as kListA in the same order. Word order is part of what is asked, so
// "my cat" stands beside "cat my", and "is not" beside "not is".
constexpr std::string_view kListB[] = {
    "so old", "is", "the my cat", "does not", "a cat", "are", "cat my", "old", "the cat", "so young",
    "a my cat", "not is", "are not", "my the cat", "such young", "am", "very old", "does", "my cat", "is not",
};
constexpr std::string_view kListC[] = {"?", ",", ".", "!"};

// The negative is one choice: "is not" is a single entry of the verb box, so the sentence has four
// boxes and no separate one for "not". Its inner space has to match the list entry exactly.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントS", "My cat",
     "「私」の所有格＋名詞の語順です。定冠詞・不定冠詞等は付きません。",
     {{240, 600, 375, 375}, 0x00FF80FF}, {600, 600, 1815}, {{600, 960, 1575, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントV", "is not",
     "ＳとＣをつなぐ動詞はbe動詞です。主語の人称に注意。否定文です。",
     {{2400, 600, 375, 375}, 0x00FFFF80}, {2760, 600, 1815}, {{2760, 960, 1575, 255}, 0x00FF80FF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントC", "so young",
     "not so ＋　形容詞で、「そんなに～ではない。」という意味になります。",
     {{4560, 600, 375, 375}, 0x0080C0FF}, {4920, 600, 1815}, {{4920, 960, 1575, 255}, 0x00FFFF80}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントP", ".",
     "否定文です。",
     {{6720, 600, 375, 375}, 0x0080FF80}, {7080, 600, 855}, {{6720, 960, 1095, 255}, 0x0080C0FF}},
};

// The right words of the four boxes in order, with "is not" and "so young" kept whole; their inner
// spaces are part of the words and not of the gaps.
constexpr auto kAnswer1 = sp<4> + "My cat" + sp<13> + ids<1> + sp<1> + "is not" + sp<6> + ids<3> + sp<4>
                        + "so young" + sp<7> + ids<2> + sp<4> + "." + sp<1>;
// The words and full stop make 21 characters, the sp runs 40 and the ids runs 6.
static_assert(characterCount(kAnswer1.view()) == 67);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {240, 1320, 0x0080FF80}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// The lowest edge is that of the three buttons, 1680 + 495 = 2175, and the list furthest right
// ends at 7080 + 855 = 7935, so both client sizes leave a margin.
constexpr Exercise form7 = {
    .number = 6,
    .caption = "Exercise1-6",
    .clientWidth = 9255,
    .clientHeight = 2505,
    .background = 0x0000FFFF,
    .prompt = {"６．私の猫は、そんなに若くない。", {360, 240, 0x00FFC0C0}},
    .rows = kRows,
    .back = {{4440, 1680, 1335, 495}, 0x00FF8080},
    .answer = {{6000, 1680, 1335, 495}, 0x0080C0FF},
    .next = {{7560, 1680, 1335, 495}, 0x008080FF},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
