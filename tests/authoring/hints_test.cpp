// The hint each box of a sentence gets: by its role and the kind of its phrase, fitting what the
// learner is likely to get wrong there.

#include "authoring/hints.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace drill::authoring;
using drill::bank::HintKind;
using enum drill::bank::HintKind;

// Checks which hint a box of an English line gets. A line is cut into phrases by phrasesOf,
// readingsOf turns these into one reading a box, and hintKindOf names the kind for each reading.
// The table test compares those kinds with the expected ones by position, so a line that splits
// differently fails before any kind is looked at. The last test goes one step further, to the
// Japanese text hintOf makes. Each test builds its own readings, so the order of running does not
// matter.
struct HintCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* line;
    std::vector<HintKind> kinds; // box by box
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of HintCase;
// without it a failure would show the struct's raw bytes.
void PrintTo(const HintCase& c, std::ostream* out)
{
    *out << c.line;
}

class Hints : public testing::TestWithParam<HintCase> { };

TEST_P(Hints, FitEachBox)
{
    // The same path serves lines with and without slashes: "I / play / tennis / ." and "This is
    // Yumi." both give four readings.
    const std::vector<Reading> readings = readingsOf(phrasesOf(GetParam().line));
    // ASSERT, not EXPECT: the loop indexes kinds by the readings' count and would run past its end
    // if the line gave more boxes than the row lists.
    ASSERT_EQ(readings.size(), GetParam().kinds.size());
    for (std::size_t i = 0; i < readings.size(); ++i)
        EXPECT_EQ(hintKindOf(readings[i]), GetParam().kinds[i]) << readings[i].text;
}

// clang-format off
const HintCase kHints[] = {
    {"Degree",          "I am very tired.",              {SubjectPronoun, Verb, ComplementDegree, Affirmative}},
    {"NotSo",           "My cat is not so young.",       {SubjectPossessive, VerbNegative, ComplementNotSo, Negative}},
    {"BeforeAPlace",    "We are in the park.",           {SubjectPronoun, VerbBeforePlace, PlacePhrase, Affirmative}},
    {"Home",            "She is home.",                  {SubjectPronoun, VerbBeforePlace, PlaceWord, Affirmative}},
    {"But",             "He is tall but she is short.",
                        {SubjectPronoun, Verb, ComplementAdjective, ConjunctionBut, SubjectPronoun, Verb, ComplementAdjective, Affirmative}},
    {"PluralNoun",      "They aren't students.",         {SubjectPronoun, VerbNegative, ComplementPlural, Negative}},
    {"ThisAndAName",    "This is Yumi.",                 {SubjectThis, Verb, ComplementName, Affirmative}},
    {"TheseAndMine",    "These are my books.",           {SubjectThis, Verb, ComplementPossessive, Affirmative}},
    {"Question",        "Is he a teacher?",              {VerbInQuestion, SubjectPronounInQuestion, ComplementCountable, Question}},
    {"Reply",           "Is he a teacher? // Yes, he is.",
                        {VerbInQuestion, SubjectPronounInQuestion, ComplementCountable, Question, Reply, MidSentence, SubjectPronoun, VerbInReply, Affirmative}},
    {"Origin",          "Are you from Japan?",           {VerbInQuestion, SubjectPronounInQuestion, ComplementOrigin, Question}},
    {"Country",         "Tom is in Japan.",              {SubjectName, VerbBeforePlace, PlaceCountry, Affirmative}},
    {"TheNoun",         "The cats are under the table.", {SubjectNoun, VerbBeforePlace, PlacePhrase, Affirmative}},
    {"Time",            "It is not cold today.",         {SubjectPronoun, VerbNegative, ComplementAdjective, TimeWord, Negative}},
    {"Past",            "We were happy yesterday.",      {SubjectPronoun, VerbPast, ComplementAdjective, TimeWord, Affirmative}},
    {"Also",            "Ken is my friend, too.",        {SubjectName, Verb, ComplementPossessive, MidSentence, Also, Affirmative}},
    {"Quoted",          "\"Yes, I am.\"",                {Quote, Reply, MidSentence, SubjectPronoun, Verb, Affirmative, Quote}},
    {"GeneralVerb",     "I / play / tennis / .",         {SubjectPronoun, VerbGeneral, Object, Affirmative}},
    {"NoVerb",          "No.",                           {Reply, SentenceEnd}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Hints, testing::ValuesIn(kHints),
    [](const testing::TestParamInfo<HintCase>& param) { return std::string(param.param.name); });

// The countable noun's hint names the noun; a box without a role has no hint at all.
TEST(HintText, NamesTheNounAndIsEmptyWithoutARole)
{
    // The slashes keep "Tom" and "Beth" apart as two boxes before the verb, so that "Beth", at
    // index 1, is left without a role; "a nurse" is at index 3.
    const std::vector<Reading> readings = readingsOf(phrasesOf("Tom / Beth / is / a nurse / ."));
    EXPECT_EQ(hintOf(readings[1]), "");
    // The article is dropped from the box's text: "a nurse" puts only "nurse" into the sentence.
    EXPECT_EQ(hintOf(readings[3]), "nurse は数えられる名詞なので、冠詞が必要です。");
}

} // namespace
