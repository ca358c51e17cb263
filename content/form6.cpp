// Exercise 5: 「５．彼らは良い友達です。」 — They are good friends.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "The friend", "Them", "We", "A friend", "Our", "Is", "Good friend", "They", "Are", "Good friends",
    "Their", "Do", "Friends", "Am", "Does", "Us", "Friend",
};
// Lower-case twin of kListA with the same 17 entries in the same order. Singular and plural forms
// are separate entries, so "good friend" is a wrong choice next to "good friends".
constexpr std::string_view kListB[] = {
    "the friend", "them", "we", "a friend", "our", "is", "good friend", "they", "are", "good friends",
    "their", "do", "friends", "am", "does", "us", "friend",
};
constexpr std::string_view kListC[] = {".", "?", ",", "!"};

// The adjective and noun fill one box as a single entry, "good friends", so the right text
// includes the space between them. The last hint starts 120 units after its role button, so that
// it ends level with its list: 7320 + 975 = 7560 + 735 = 8295.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントS", "They",
     "肯定文なので、主語から始まります。Ｓボックスには主格の名詞しか入れません。",
     {{360, 720, 375, 375}, 0x00FFC0C0}, {720, 720, 1935}, {{720, 1080, 1695, 255}, 0x0080C0FF}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントV", "are",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞Ｖは be動詞です。主語の人称に注意しましょう。",
     {{2640, 720, 375, 375}, 0x0080FFFF}, {3000, 720, 1935}, {{3000, 1080, 1695, 255}, 0x0080FF80}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントC", "good friends",
     "主語が複数なので、複数名詞にします。形容詞「良い」をその前につけます。",
     {{4920, 720, 375, 375}, 0x00FF80FF}, {5280, 720, 1935}, {{5280, 1080, 1695, 255}, 0x00FFC0C0}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントP", ".",
     "肯定文です。",
     {{7200, 720, 375, 375}, 0x00FFFF80}, {7560, 720, 735}, {{7320, 1080, 975, 255}, 0x00FF80FF}},
};

// sp and ids runs alternate in the gaps, and both count towards the length; swapping one kind for
// the other keeps the total but changes the text.
constexpr auto kAnswer1 = sp<5> + "They" + sp<10> + ids<5> + sp<1> + "are" + sp<3> + ids<5> + sp<6>
                        + "good friends" + sp<3> + ids<1> + sp<6> + "." + sp<1>;
// 20 characters of words and full stop, 35 from sp and 11 from ids.
static_assert(characterCount(kAnswer1.view()) == 66);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {360, 1440, 0x00FFC0FF}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// Number, caption and prompt each state that this is exercise 5 and are typed separately, so
// renumbering means changing all three.
constexpr Exercise form6 = {
    .number = 5,
    .caption = "Exercise1-5",
    .clientWidth = 9495,
    .clientHeight = 2535,
    .background = 0x00FF0000,
    .prompt = {"５．彼らは良い友達です。", {480, 360, 0x00C0FFC0}},
    .rows = kRows,
    .back = {{4200, 1800, 1335, 495}, 0x0080FFFF},
    .answer = {{5760, 1800, 1335, 495}, 0x00FF80FF},
    .next = {{7320, 1800, 1335, 495}, 0x000080FF},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
