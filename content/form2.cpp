// Exercise 1: 「１．私は学生です。」 — I am a student.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "The student", "Are", "My", "Does", "A student", "Me", "Student", "Am", "I", "You", "Do", "Is",
};
// The same twelve entries as kListA in the same order, with the first letter lowered; "I" keeps
// its capital because it has one in mid-sentence too.
constexpr std::string_view kListB[] = {
    "the student", "are", "my", "does", "a student", "me", "student", "am", "I", "you", "do", "is",
};
constexpr std::string_view kListC[] = {"?", "!", ".", ","};

// The seventh value of each box is its right word, held as text and not as a position, so it must
// be spelt exactly like an entry of the list named in that box. Only the first box takes the
// capitalised list.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントＳ", "I",
     "Ｓボックスには主格の名詞しか入れません。",
     {{240, 600, 375, 375}, 0x00FF00FF}, {600, 600, 1815}, {{600, 960, 1575, 255}, 0x00FFC0C0}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントＶ", "am",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{2400, 600, 375, 375}, 0x00FFFF00}, {2760, 600, 1815}, {{2760, 960, 1575, 255}, 0x00FFC0FF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントＣ", "a student",
     "student は数えられる名詞なので、冠詞が必要です。",
     {{4560, 600, 375, 375}, 0x0080C0FF}, {4920, 600, 1815}, {{4920, 960, 1575, 255}, 0x00FFFF80}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントＰ", ".",
     "肯定文です。",
     {{6720, 600, 375, 375}, 0x0000FF00}, {7080, 600, 615}, {{6720, 960, 975, 255}, 0x0080C0FF}},
};

// The right words of kRow1 in box order, spread out by filler; a word changed in one place has to
// be changed in the other.
constexpr auto kAnswer1 = sp<6> + "I" + sp<11> + ids<5> + sp<2> + "am" + sp<3> + ids<4> + sp<1> + ids<1> + sp<6>
                        + "a student" + sp<4> + ids<3> + sp<3> + "." + sp<1>;
// Words and full stop give 13, the sp runs 37 and the ids runs 13, which makes 63, so ids<n>
// counts as n characters. An edit that alters the total stops the build.
static_assert(characterCount(kAnswer1.view()) == 63);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {240, 1320, 0x0080FF80}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// The number is the exercise's, one less than the form's, and agrees with the caption's last digit
// and the prompt's first.
constexpr Exercise form2 = {
    .number = 1,
    .caption = "Exercise1-1",
    .clientWidth = 9315,
    .clientHeight = 2430,
    .background = 0x00FF8080,
    .prompt = {"１．私は学生です。", {360, 240, 0x0080C0FF}},
    .rows = kRows,
    .back = {{4440, 1680, 1215, 495}, 0x00FF80FF},
    .answer = {{5880, 1680, 1215, 495}, 0x0080FFFF},
    .next = {{7320, 1680, 1215, 495}, 0x0000FF00},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
