// The start screen: the chapter title, the present-tense chart of the be-verb and the button that
// leads into the exercises.

#include "course.h"

namespace drill::content {

namespace {

constexpr ColorRef kYellow = 0x0000FFFF;
constexpr ColorRef kLavender = 0x00FF8080;
constexpr ColorRef kRed = 0x000000FF;
constexpr int kChartY = 2040;
constexpr double kLarge = 14.25;
constexpr bool kItalic = true;

// clang-format off
constexpr DesignedLabel kLabels[] = {
    {"Label1", "１．ｂｅ動詞を使った文", {3000, 240}, 20.25, false, kBlack, kLavender},
    {"Label3", "これだけはおぼえようね！！", {3120, 960}, kLarge, kItalic, kRed, kYellow},
    {"Label2", "＊be動詞の現在人称変化（（）内は主語）＊", {480, 1560}, kDefaultPointSize, false, kBlack, kYellow},
    // The chart, left to right: each subject in black, followed by its verb form in red.
    {"Label5",  "( Ｉ ）",          {360, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label4",  "am",               {840, kChartY}, kDefaultPointSize, false, kRed, kYellow},
    {"Label7",  "／( you )",        {1320, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label6",  "are",              {2400, kChartY}, kDefaultPointSize, false, kRed, kTransparent},
    {"Label8",  "／( he/she/it )",  {2880, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label9",  "is",               {4680, kChartY}, kDefaultPointSize, false, kRed, kTransparent},
    {"Label10", "／( we )",         {4920, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label11", "are",              {5880, kChartY}, kDefaultPointSize, false, kRed, kTransparent},
    {"Label12", "／( you )",        {6360, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label13", "are",              {7440, kChartY}, kDefaultPointSize, false, kRed, kTransparent},
    {"Label14", "／( they )",       {7920, kChartY}, kDefaultPointSize, false, kBlack, kTransparent},
    {"Label15", "are",              {9120, kChartY}, kDefaultPointSize, false, kRed, kTransparent},
    // The sentence runs on into the button beside it.
    {"lblInstruction", "まずこの章のヘルプメモを読み直してから、", {720, 2880}, kLarge, kItalic, kRed, kTransparent},
};

constexpr DesignedButton kButtons[] = {
    {"Command1", "Start!!", {{6720, 2760, 2415, 615}, kLavender}, 15.75, Trigger::Start, true, "練習問題を始めます。"},
};
// clang-format on

} // namespace

constexpr ScreenDesign form1 = {
    .screen = ScreenId::Start,
    .caption = "１．ｂｅ動詞を使った文",
    .clientWidth = 10065,
    .clientHeight = 3945,
    .background = kYellow,
    .menu = {},
    .labels = kLabels,
    .buttons = kButtons,
    .pictures = {},
};

} // namespace drill::content
