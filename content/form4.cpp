// Exercise 3: 「３．彼は面白いですか？　～はい、面白いです。」 — Is he interesting? Yes, he is.
// Row 1 asks the question, row 2 gives the reply.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Does", "Interested", "She", "No", "Him", "Interest", "Is", "Are", "Yes", "Her", "Interesting", "He",
    "Do", "Not", "Am", "His", "Boring",
};
// Matches kListA entry for entry, 17 in each. Both rows use both lists: the capitalised one for
// the word that opens the sentence, this one for the words after it.
constexpr std::string_view kListB[] = {
    "does", "interested", "she", "no", "him", "interest", "is", "are", "yes", "her", "interesting", "he",
    "do", "not", "am", "his", "boring",
};
// Three orders of the same four marks, one for each punctuation box. The boxes hold their right
// mark as text, so reordering a list does not change which mark is right.
constexpr std::string_view kListC[] = {".", "?", "!", ","};
constexpr std::string_view kListD[] = {"!", ",", ".", "?"};
constexpr std::string_view kListE[] = {"?", ".", ",", "!"};

// The boxes stand in question order, verb before subject, and kAnswer1 follows that order: "Is",
// "he", "interesting", "?". That is why the verb box, and not the subject box, takes the
// capitalised list.
constexpr Box kRow1[] = {
    {BoxRole::V, "cmdV1", "cboV1", kListA, "cmdHV1", "ヒントV1", "Is",
     "ＳとＣをつなぐ動詞は be動詞です。主語の人称・疑問文での位置に注意しましょう。",
     {{360, 720, 375, 375}, 0x00FFFF80}, {720, 720, 1815}, {{720, 1080, 1575, 255}, 0x0080FFFF}},
    {BoxRole::S, "cmdS1", "cboS1", kListB, "cmdHS1", "ヒントS1", "he",
     "Ｓボックスには主格の名詞しか入れません。疑問文での主語の位置は？",
     {{2520, 720, 375, 375}, 0x0080C0FF}, {2880, 720, 1815}, {{2880, 1080, 1575, 255}, 0x00FFC0C0}},
    {BoxRole::C, "cmdC1", "cboC1", kListB, "cmdHC1", "ヒントC1", "interesting",
     "「面白い」という意味の形容詞が入ります。",
     {{4680, 720, 375, 375}, 0x0080FF80}, {5040, 720, 1815}, {{5040, 1080, 1575, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP1", "cboP1", kListC, "cmdHP1", "ヒントP1", "?",
     "疑問文です。",
     {{6840, 720, 375, 375}, 0x00FFC0C0}, {7200, 720, 735}, {{6840, 1080, 1095, 255}, 0x00FFFF80}},
};

// The comma's role button is shorter and its hint button taller than the others.
constexpr Box kRow2[] = {
    {BoxRole::M, "cmdM", "cboM", kListA, "cmdHM", "ヒントM", "Yes",
     "「はい」か「いいえ」か選びましょう。",
     {{360, 1800, 375, 375}, 0x00FF80FF}, {720, 1800, 1815}, {{720, 2160, 1575, 255}, 0x0080C0FF}},
    {BoxRole::P, "cmdP2", "cboP2", kListD, "cmdHP2", "ヒントP2", ",",
     "文の途中です。",
     {{2520, 1800, 375, 345}, 0x00FFFF80}, {2880, 1800, 855}, {{2640, 2160, 1095, 300}, 0x0080FF80}},
    {BoxRole::S, "cmdS2", "cboS2", kListB, "cmdHS2", "ヒントS2", "he",
     "Ｓボックスには主格の名詞しか入れません。",
     {{3720, 1800, 375, 375}, 0x0080C0FF}, {4080, 1800, 1815}, {{4080, 2160, 1575, 255}, 0x00FFC0C0}},
    {BoxRole::V, "cmdV2", "cboV2", kListB, "cmdHV2", "ヒントV2", "is",
     "返事には、質問文と同じ動詞を使います。",
     {{5880, 1800, 375, 375}, 0x0080FF80}, {6240, 1800, 1815}, {{6240, 2160, 1575, 255}, 0x00FF80FF}},
    {BoxRole::P, "cmdP3", "cboP3", kListE, "cmdHP3", "ヒントP3", ".",
     "肯定文です。",
     {{8040, 1800, 375, 375}, 0x00FFC0C0}, {8400, 1800, 855}, {{8160, 2160, 1095, 255}, 0x00FFFF80}},
};

// Row 1 as one line, its words in the order of the boxes in kRow1 and a single filler character
// after the question mark.
constexpr auto kAnswer1 = sp<5> + "Is" + sp<23> + "he" + sp<22> + "interesting" + sp<11> + "?" + sp<1>;
// 16 characters of words and mark plus 62 of filler; a changed gap or word needs a new number
// here.
static_assert(characterCount(kAnswer1.view()) == 78);

// The reply has five boxes, and its comma is a part of its own between "Yes" and "he", just as it
// has its own box in kRow2.
constexpr auto kAnswer2 = sp<5> + "Yes" + sp<20> + "," + sp<15> + "he" + sp<21> + "is" + sp<20> + ".";
// The words and two marks make 9 characters and the gaps 81.
static_assert(characterCount(kAnswer2.view()) == 90);

// Each entry ties a row of boxes to its own message label and its own answer line, so the three
// must come from the same row. The second label at 2520 clears the tall comma hint, which ends at
// 2160 + 300 = 2460.
constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage1", {360, 1440, 0x00C0E0FF}}, kAnswer1.view()},
    {kRow2, {"lblMessage2", {360, 2520, 0x0080FFFF}}, kAnswer2.view()},
};

// clang-format on

} // namespace

// Two rows make this screen taller than those with one: the buttons start at 2880 and end at 3375,
// inside the height of 3690. A lower second row would have to push both along.
constexpr Exercise form4 = {
    .number = 3,
    .caption = "Exercise1-3",
    .clientWidth = 10140,
    .clientHeight = 3690,
    .background = 0x0000FF00,
    .prompt = {"３．彼は面白いですか？　～はい、面白いです。", {480, 360, 0x00FF00FF}},
    .rows = kRows,
    .back = {{4680, 2880, 1335, 495}, 0x008080FF},
    .answer = {{6240, 2880, 1335, 495}, 0x00FF8080},
    .next = {{7800, 2880, 1335, 495}, 0x000080FF},
    .nextIsDefault = true,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
