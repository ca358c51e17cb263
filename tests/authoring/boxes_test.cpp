// Cutting a sentence line into boxes: the slashes, the rows, the marks, and the rule's cuts in a
// row written without slashes.

#include "authoring/boxes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace drill::authoring;

// "I | am | a student | ." with " // " before row 2.
std::string cutOf(std::string_view line)
{
    // Writes the phrases back as one string so that a whole cut, rows included, is compared at
    // once. "Yes,I / am." comes out as "Yes | , | I | am | .", and a line that gives no phrases
    // comes out empty.
    std::string cut;
    int row = 1;
    for (const Phrase& phrase : phrasesOf(line)) {
        // Nothing goes before the first phrase, whatever its row, so dropped empty rows at the
        // start leave no separator behind.
        if (!cut.empty())
            cut += phrase.row != row ? " // " : " | ";
        // Updated after the separator is chosen: in "? // No" the phrase "No" is compared with the
        // row of "?", and the phrases after it with its own.
        row = phrase.row;
        cut += phrase.text;
    }
    return cut;
}

// One line and its expected cut, in the notation of cutOf. The name becomes part of the test's
// name, so it must be unique in the table and hold no spaces or punctuation.
struct CutCase {
    const char* name;
    const char* line;
    const char* cut;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CutCase;
// a failure then shows the sentence.
void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.line;
}

class Cutting : public testing::TestWithParam<CutCase> { };

TEST_P(Cutting, GivesTheBoxesOfTheLine)
{
    // cutOf returns a std::string, so the text is compared here and not the pointers.
    EXPECT_EQ(cutOf(GetParam().line), GetParam().cut);
}

// clang-format off
const CutCase kCuts[] = {
    {"Slashes",             "I / am / a student / .",                    "I | am | a student | ."},
    {"MarksNeedNoSlash",    "Yes, / I / am.",                            "Yes | , | I | am | ."},
    {"MarksWithoutSpaces",  "Yes,I / am.",                               "Yes | , | I | am | ."},
    {"SecondRow",           "Is / he / home / ? // No / . / He / is / at school / .",
                            "Is | he | home | ? // No | . | He | is | at school | ."},
    {"RowWithoutSlashes",   "Are you a student ? // Yes , / I / am / .", "Are | you | a student | ? // Yes | , | I | am | ."},
    {"AroundBeAndItsNot",   "My cat is not so young.",                   "My cat | is not | so young | ."},
    {"BeforeAPlace",        "This young singer is popular in Japan.",    "This young singer | is | popular | in Japan | ."},
    {"AfterThisAlone",      "Are these your pencils?",                   "Are | these | your pencils | ?"},
    {"ConjunctionAlone",    "He is tall but she is short.",              "He | is | tall | but | she | is | short | ."},
    {"ShortFormOfBe",       "I'm from Osaka.",                           "I | 'm | from Osaka | ."},
    {"ShortFormSlashed",    "It's / cold / .",                           "It | 's | cold | ."},
    {"NamesKeepTheirS",     "Tom's bag is here.",                        "Tom's bag | is | here | ."},
    {"NegativeContraction", "They aren't students.",                     "They | aren't | students | ."},
    {"QuotesTheirOwnBoxes", "\"Are you a student?\" \"Yes, I am.\"",
                            "\" | Are | you | a student | ? | \" | \" | Yes | , | I | am | . | \""},
    {"SpacesDoNotCount",    "  He/is   not/ so  young /. ",              "He | is not | so young | ."},
    {"EmptyRowsDropped",    "// I / am / here / . //",                   "I | am | here | ."},
    {"Nothing",             " / // ",                                    ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Cutting, testing::ValuesIn(kCuts),
    [](const testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

} // namespace
