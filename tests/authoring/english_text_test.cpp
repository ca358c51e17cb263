// English typed in full-width or pasted with curly quotes, made the plain text the drill compares,
// and the same proposals as the sentence typed plain.

#include "authoring/english_text.h"
#include "authoring/sentence_line.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace drill;

struct TextCase {
    const char* name;
    const char* typed;
    const char* plain;
    bool width;
    bool quotes;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.typed;
}

class EnglishText : public testing::TestWithParam<TextCase> { };

TEST_P(EnglishText, IsMadePlain)
{
    const NormalisedEnglish made = normaliseEnglish(GetParam().typed);
    EXPECT_EQ(made.text, GetParam().plain);
    EXPECT_EQ(made.widthChanged, GetParam().width);
    EXPECT_EQ(made.quotesChanged, GetParam().quotes);
    EXPECT_EQ(made.note.find("全角の英字・記号を半角に直しました。") != std::string::npos, GetParam().width);
    EXPECT_EQ(made.note.find("引用符") != std::string::npos, GetParam().quotes);
    EXPECT_EQ(normaliseEnglish(made.text).text, made.text) << "plain text stays as it is";
}

// clang-format off
const TextCase kTexts[] = {
    {"Plain",            "I am a student.",                "I am a student.",               false, false},
    {"FullWidth",        "Ｉ　ａｍ　ａ　ｓｔｕｄｅｎｔ．",    "I am a student.",               true,  false},
    {"DigitsAndSigns",   "Ｒｏｏｍ　１０１！＃＄％＆（）［］｛｝～", "Room 101!#$%&()[]{}~",         true,  false},
    {"JapaneseMarks",    "Yes、I am。",                    "Yes,I am.",                     true,  false},
    {"SlashesFullWidth", "Ｉ／ａｍ／／Ｙｅｓ",               "I/am//Yes",                     true,  false},
    {"CurlyQuotes",      "“Are you a student?” “Yes.”",    "\"Are you a student?\" \"Yes.\"", false, true},
    {"CurlyApostrophe",  "She isn’t here. ‘Hi’",           "She isn't here. 'Hi'",          false, true},
    {"Both",             "“Ｉ’ｍ　ｈｅｒｅ．”",               "\"I'm here.\"",                 true,  true},
    {"JapaneseKept",     "私は学生です。Tom",                "私は学生です.Tom",               true,  false},
    {"OtherTextKept",    "café ½ ｶﾀｶﾅ \xff",                "café ½ ｶﾀｶﾅ \xff",              false, false},
    {"Empty",            "",                               "",                              false, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, EnglishText, testing::ValuesIn(kTexts),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

// A line typed in full-width, or pasted with curly quotes, proposes what the plain line does,
// choices in the same order included.
TEST(EnglishTextProposals, AreThoseOfThePlainLine)
{
    const std::pair<const char*, const char*> lines[] = {
        {"Ｉ　ａｍ　ａ　ｓｔｕｄｅｎｔ．", "I am a student."},
        {"Ａｒｅ　ｙｏｕ　ｆｒｏｍ　Ｊａｐａｎ？／／Ｙｅｓ，　Ｉ　ａｍ．", "Are you from Japan? // Yes, I am."},
        {"“Are you a student?” “Yes, I am.”", "\"Are you a student?\" \"Yes, I am.\""},
        {"They aren’t students.", "They aren't students."},
    };
    for (const auto& [typed, plain] : lines) {
        SCOPED_TRACE(typed);
        const std::vector<ProposedBox> made = proposeBoxes(typed);
        const std::vector<ProposedBox> expected = proposeBoxes(plain);
        ASSERT_EQ(made.size(), expected.size());
        ASSERT_GT(made.size(), 3u);
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].answer, expected[i].answer);
            EXPECT_EQ(made[i].role, expected[i].role);
            EXPECT_EQ(made[i].choices, expected[i].choices);
            EXPECT_EQ(made[i].hint, expected[i].hint);
        }
    }
    // One box a word, not one box of it all: the full-width spaces are spaces.
    EXPECT_EQ(proposeBoxes("Ｉ　ａｍ　ａ　ｓｔｕｄｅｎｔ．").size(), 4u);
}

} // namespace
