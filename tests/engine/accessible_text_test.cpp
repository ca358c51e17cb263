/*
 * Checks the language tag picked for a text, the one string a screen's labels are joined into,
 * whether Escape closes a screen and the name of its close box. The language cases run as one test
 * each; the screen test builds a design by hand and changes only its menu between its two Escape
 * checks.
 */
#include "engine/accessible_text.h"

#include <gtest/gtest.h>

namespace {

using namespace drill;

struct LanguageCase {
    const char* name;
    std::string_view text;
    std::string_view language;
};

class TextLanguage : public testing::TestWithParam<LanguageCase> { };

// Full-width letters alone stay en, while kana or kanji make a text ja even with English in it.
// Empty text is ja, but a lone ? is en.
TEST_P(TextLanguage, FollowsTheScript)
{
    EXPECT_EQ(textLanguage(GetParam().text), GetParam().language) << GetParam().text;
}

// The words a reader meets: phrases and model answers with their ideographic spaces, the chart's
// subjects with full-width letters and slashes, and Japanese with English words inside it.
INSTANTIATE_TEST_SUITE_P(Texts, TextLanguage,
    testing::Values(LanguageCase{"phrase", "a student", "en"},
        LanguageCase{"modelAnswer", "      I           \u3000\u3000am   \u3000. ", "en"},
        LanguageCase{"fullWidthSubject", "( Ｉ ）", "en"}, LanguageCase{"chartSubject", "／( he/she/it )", "en"},
        LanguageCase{"punctuationMark", "?", "en"}, LanguageCase{"empty", "", "ja"},
        LanguageCase{"hintWithEnglish", "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。", "ja"},
        LanguageCase{"katakana", "ヒントＳ", "ja"}, LanguageCase{"result", "正解です", "ja"}),
    [](const testing::TestParamInfo<LanguageCase>& row) { return row.param.name; });

TEST(ScreenText, SaysTheLabelsInOrderWithoutTheCaption)
{
    const auto label = [](std::string_view text) { return DesignedLabel{.name = "Label", .text = text, .rect = {}, .background = {}}; };
    // The first label repeats the caption and is left out; the empty one must add no second space.
    const DesignedLabel labels[] = {label("ごあいさつ"), label("一行目"), label(""), label("二行目")};
    constexpr DesignedMenuItem menu[] = {{"mnuClose", "閉じる(&C)", Trigger::CloseMenu}};
    ScreenDesign design{.caption = "ごあいさつ", .menu = {}, .labels = labels, .buttons = {}, .pictures = {}};
    EXPECT_EQ(screenText(design), "一行目 二行目");
    EXPECT_TRUE(closesWithEscape(design));
    design.menu = menu;
    EXPECT_FALSE(closesWithEscape(design));
    EXPECT_EQ(closeBoxName("バージョン情報"), "バージョン情報を閉じる");
}

} // namespace
