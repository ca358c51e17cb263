// Exercise 10: 「１０．この若い歌手は日本で人気がある。」 — This young singer is popular in Japan.

#include "answer_text.h"
#include "course.h"
#include "engine/text.h"

namespace drill::content {

namespace {

// clang-format off
constexpr std::string_view kListA[] = {
    "Young this singer", "Does", "This singer", "Do", "To Japan", "Singer this young", "Notorious",
    "Young singer", "Popular", "In the Japan", "A young singer", "Unknown", "This young singer", "Japan",
    "At Japan", "Are", "Is not", "Am", "Famous", "Is", "In Japan",
};
// Lowering the first letter spares the proper noun: "Japan" keeps its capital alone and inside
// phrases such as "in Japan", the answer of the M box.
constexpr std::string_view kListB[] = {
    "young this singer", "does", "this singer", "do", "to Japan", "singer this young", "notorious",
    "young singer", "popular", "in the Japan", "a young singer", "unknown", "this young singer", "Japan",
    "at Japan", "are", "is not", "am", "famous", "is", "in Japan",
};
constexpr std::string_view kListC[] = {"?", ",", ".", "!"};

// Five boxes in a single row, the widest layout here: the last list ends at 11640 + 735 = 12375,
// inside the client width of 13725. The S box takes the capitalised list because it opens the
// sentence, and V, C and M share kListB.
constexpr Box kRow1[] = {
    {BoxRole::S, "cmdS", "cboS", kListA, "cmdHS", "ヒントS", "This young singer",
     "「この」＋「若い」という形容詞＋「歌手」という名詞　の順になります｡ ",
     {{240, 720, 375, 375}, 0x00FF80FF}, {600, 720, 2415}, {{600, 1080, 2175, 255}, 0x0080FFFF}},
    {BoxRole::V, "cmdV", "cboV", kListB, "cmdHV", "ヒントV", "is",
     "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。",
     {{3000, 720, 375, 345}, 0x00FFFF80}, {3360, 720, 2415}, {{3360, 1080, 2175, 255}, 0x00FF80FF}},
    {BoxRole::C, "cmdC", "cboC", kListB, "cmdHC", "ヒントC", "popular",
     "「人気がある」という意味の形容詞が入ります。",
     {{5760, 720, 375, 375}, 0x0080C0FF}, {6120, 720, 2415}, {{6120, 1080, 2175, 255}, 0x00FFFF80}},
    {BoxRole::M, "cmdM", "cboM", kListB, "cmdHM", "ヒントM", "in Japan",
     "国名だけでは副詞になれません。また、国名に定冠詞 the はつきません。",
     {{8520, 720, 375, 375}, 0x0080FFFF}, {8880, 720, 2415}, {{8880, 1080, 2175, 255}, 0x0080C0FF}},
    {BoxRole::P, "cmdP", "cboP", kListC, "cmdHP", "ヒントP", ".",
     "肯定文です。",
     {{11280, 720, 375, 375}, 0x00FFC0C0}, {11640, 720, 735}, {{11280, 1080, 975, 255}, 0x0080FFFF}},
};

constexpr auto kAnswer1 = sp<4> + "This young singer" + sp<11> + "is" + sp<27> + "popular" + sp<24>
                        + "in Japan" + sp<19> + "." + sp<1>;
// 4 + 17 + 11 + 2 + 27 + 7 + 24 + 8 + 19 + 1 + 1 = 121. The gaps are plain ASCII spaces, so the
// byte length is also 121. A phrase of another length needs its gap or this number adjusted.
static_assert(characterCount(kAnswer1.view()) == 121);

constexpr SentenceRow kRows[] = {
    {kRow1, {"lblMessage", {240, 1440, 0x00FFFF80}}, kAnswer1.view()},
};

// clang-format on

} // namespace

// Designated initializers have to follow the order in which Exercise declares its members. The
// three buttons stand 225 units apart: 7800 + 1215 = 9015, and the next begins at 9240.
constexpr Exercise form11 = {
    .number = 10,
    .caption = "Exercise1-10",
    .clientWidth = 13725,
    .clientHeight = 2625,
    .background = 0x0000FF00,
    .prompt = {"１０．この若い歌手は日本で人気がある。", {360, 360, 0x0080C0FF}},
    .rows = kRows,
    .back = {{7800, 1800, 1215, 495}, 0x0000FFFF},
    .answer = {{9240, 1800, 1215, 495}, 0x008080FF},
    .next = {{10680, 1800, 1215, 495}, 0x00FF8080},
    .nextIsDefault = false,
    .nothingChosenIcon = MessageIcon::Question,
};

} // namespace drill::content
