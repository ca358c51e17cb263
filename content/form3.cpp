// Exercise 2: 「２．私は日本から来ました。（私の出身地は日本です。）」 — I am from Japan.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
// The sentence-initial list also offers a lone "a", which its lower-case list lacks.
constexpr std::string_view kListA[] = {
    "Japan", "Is", "From Japan", "I", "From a Japan", "My", "A Japan", "Are", "You", "From the Japan", "Me",
    "a", "Am", "The Japan",
};
// Without the lone "a" this list has 13 entries against 14, so positions agree only up to "me":
// "Am" is at index 12 above and "am" at index 11 here. A position in one list can't be used in the
// other.
constexpr std::string_view kListB[] = {
    "Japan", "is", "from Japan", "I", "from a Japan", "my", "a Japan", "are", "you", "from the Japan", "me",
    "am", "the Japan",
};
constexpr std::string_view kListC[] = {"!", ".", "?", ","};

// Each box starts 15 units before the one to its left ends: the first list spans 600 to 600 + 2295
// = 2895 and the next button starts at 2880. A new width therefore moves everything to its right.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントＳ", "I",
     "Ｓボックスには主格の名詞しか入れません。",
     {{240, 720, 375, 375}, 0x00FF80FF}, {600, 720, 2295}, {{600, 1080, 2055, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントＶ", "am",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{2880, 720, 375, 375}, 0x00FFFF80}, {3240, 720, 2295}, {{3240, 1080, 2055, 255}, 0x00FF80FF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントＣ", "from Japan",
     "出身地を表す形容詞句が入ります。国名には a や the はつきません。",
     {{5520, 720, 375, 375}, 0x00C0E0FF}, {5880, 720, 2295}, {{5880, 1080, 2055, 255}, 0x00FFFF80}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントＰ", ".",
     "肯定文です。",
     {{8160, 720, 375, 375}, 0x0080FF80}, {8520, 720, 735}, {{8160, 1080, 975, 255}, 0x0080C0FF}},
};

// Plain sp runs alone make the gaps here, and the text ends at the full stop with no filler after
// it.
constexpr auto kAnswer1 = sp<7> + "I" + sp<28> + "am" + sp<25> + "from Japan" + sp<15> + ".";
// The words and full stop come to 14 characters, with "from Japan" counting 10 for its inner
// space, and the gaps to 75.
static_assert(characterCount(kAnswer1.view()) == 89);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {240, 1440, 0x00FFC0C0}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// Unlike form2, this screen sets nextIsDefault and uses the Warning icon. Designated initialisers
// must follow the order in which Exercise declares its members, so a new one can't go just
// anywhere.
constexpr Exercise form3 = {
    .number = 2,
    .caption = "Exercise1-2",
    .clientWidth = 9555,
    .clientHeight = 2640,
    .background = 0x000080FF,
    .prompt = {"２．私は日本から来ました。（私の出身地は日本です。）", {360, 360, 0x0000FF00}},
    .rows = kRows,
    .back = {{4560, 1800, 1215, 495}, 0x00FFFF00},
    .answer = {{6000, 1800, 1215, 495}, 0x00FF00FF},
    .next = {{7440, 1800, 1215, 495}, 0x0000FFFF},
    .nextIsDefault = true,
    .nothingChosenIcon = MessageIcon::Warning,
};

} // namespace drill::content
