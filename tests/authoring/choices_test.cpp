// The choices proposed for ordinary be-verb sentences, the kind a teacher types to try the editor:
// what each box must offer (the near misses that teach: the wrong form of be, the wrong number,
// the wrong case) and must not (a second right answer, a word that is not English, an adjective
// from nowhere).

#include "authoring/sentence_line.h"
#include "proposal_checks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace drill;

// Cuts a list of the table at each "|". An empty list gives no items, so an expectation written as
// "" checks nothing. Spaces are kept, since a choice may be several words: "a tall|the bag" gives
// two items.
std::vector<std::string> split(std::string_view list)
{
    std::vector<std::string> out;
    for (std::size_t start = 0; start < list.size();) {
        // find returns npos after the last "|", and min turns that into the end of the list. For
        // "is|are" the ends are 2 and 6, and start then becomes 7, which stops the loop; npos + 1
        // would wrap to 0 and start again.
        const std::size_t end = std::min(list.find('|', start), list.size());
        out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// What one box is held to. Choices are compared whole and with their case, so forbidding "tired"
// does not forbid "very tired", and "Isn't" is not "isn't".
struct BoxExpectation {
    const char* answer;
    const char* must; // choices it offers, "|" between them
    const char* mustNot; // choices it never offers
};

struct KeptSentence {
    const char* name;
    const char* line;
    std::vector<BoxExpectation> boxes;
};

// Makes GoogleTest show the sentence in a failure; it has to share the namespace of KeptSentence
// to be found.
void PrintTo(const KeptSentence& c, std::ostream* out)
{
    *out << c.line;
}

// clang-format off
const KeptSentence kKept[] = {
    {"VeryTired", "I am very tired.", {
        {"I", "Me|My|Mine", ""},
        {"am", "is|are|am not", "'m"},
        {"very tired", "such tired|tired very|very tiring", "so tired|really tired|too tired|tired|such young|very happy"},
    }},
    {"InThePark", "We are in the park.", {
        {"We", "Us|Our", ""},
        {"in the park", "the park|in park|on the park", "at the park"},
    }},
    {"AtHome", "She is at home.", {
        {"She", "Her|Hers|He", ""},
        {"at home", "to home|a home|at the home", "home"},
    }},
    {"TallButShort", "He is tall but she is short.", {
        {"tall", "short|taller|a tall", "happy|cool|clever|new|dull|unknown"},
        {"but", "and|or", "yet|though"},
        {"short", "tall|shorter", "happy|cool|famous|young|beautiful"},
    }},
    {"ArentStudents", "They aren't students.", {
        {"They", "Them|Their", ""},
        {"aren't", "isn't|are", "are not"},
        {"students", "student|a student", "studentses"},
    }},
    {"ThisIsYumi", "This is Yumi.", {
        {"This", "That|These", "Thises|A this|The this"},
        {"Yumi", "a Yumi|the Yumi", "Yumis|tired|good|sad|popular"},
    }},
    {"MyBooks", "These are my books.", {
        {"These", "This|Those", "Theses|The these"},
        {"are", "is|am", ""},
        {"my books", "my book|books my|I books|a my books|your books", "mine"},
    }},
    {"IsHeATeacher", "Is he a teacher?", {
        {"Is", "Are|Am|Does", "Isn't"},
        {"he", "him|his|she", ""},
        {"a teacher", "an teacher|teacher|teachers", ""},
    }},
    {"YesHeIs", "Yes, he is.", {
        {"Yes", "No", ""},
        {"is", "are|am", ""},
    }},
    {"FromJapan", "Are you from Japan?", {
        {"you", "your|yours", ""},
        {"from Japan", "Japan|from the Japan|in Japan", "Japanese|Japans"},
    }},
    {"UnderTheTable", "The cats are under the table.", {
        {"The cats", "The cat|A cat", ""},
        {"under the table", "under table|on the table|the table", ""},
    }},
    {"NotColdToday", "It is not cold today.", {
        {"It", "Its", ""},
        {"is not", "not is|are not|was not", "isn't"},
        {"cold", "hot|colder|a cold", "free|beautiful|young|famous|tall|angry"},
        {"today", "yesterday|tomorrow", ""},
    }},
    {"ShortFormOfBe", "I'm from Osaka.", {
        {"'m", "'s|'re", "am"},
        {"from Osaka", "Osaka|in Osaka", "Osakas"},
    }},
    {"OldPictures", "Those are old pictures.", {
        {"Those", "That|These", "Thoses"},
        {"old pictures", "old picture|an old picture", "old pictureses"},
    }},
    {"NotSoYoung", "My cat is not so young.", {
        {"My cat", "My cats|My the cat|Cat my|I cat", ""},
        {"so young", "so old|such young", "very young|really young|young"},
    }},
    {"FriendToo", "Ken is my friend, too.", {
        {"too", "either", "also"},
    }},
    {"Children", "These children are happy.", {
        {"These children", "These child|This children", "These childs|These childrens"},
        {"happy", "sad|happier", "tired|cute|cool"},
    }},
    {"YourPencils", "Are these your pencils?", {
        {"these", "this|those", "theses"},
        {"your pencils", "your pencil|my pencils", ""},
    }},
    {"NotMyBag", "That is not my bag.", {
        {"That", "This|Those", "Thats"},
        {"my bag", "my bags|the bag", ""},
    }},
    {"Tennis", "I / play / tennis / .", {
        {"play", "plays|played", "am not"},
        {"tennis", "the tennis|a tennis", "tennises"},
    }},
    {"Quoted", "\"Are you a student?\" \"Yes, I am.\"", {
        {"Are", "Is|Am", ""},
        {"\"", "'", ""},
    }},
};
// clang-format on

class KeptSentences : public testing::TestWithParam<KeptSentence> { };

// Proposes the boxes of the sentence once, puts them all through the shared checks, then looks up
// each expected box by its answer. The answer must therefore match the cut exactly: if the cutting
// rule changes and "so young" becomes two boxes, this test fails at the lookup and not at the
// choices.
TEST_P(KeptSentences, OfferNearMissesAndNoSecondRightAnswer)
{
    const std::vector<ProposedBox> boxes = proposeBoxes(GetParam().line);
    expectSoundChoices(boxes);
    for (const BoxExpectation& expected : GetParam().boxes) {
        SCOPED_TRACE(expected.answer);
        // Takes the first box with this answer. The quoted sentence has four boxes that hold a
        // quotation mark, and its expectation is checked against the first of them.
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const ProposedBox& b) { return b.answer == expected.answer; });
        // ASSERT and not EXPECT, because the lines below dereference the iterator; a missing box
        // ends the test for this sentence.
        ASSERT_NE(box, boxes.end());
        // Gathered for the failure messages alone, so that a missing or unwanted choice is shown
        // beside everything the box offered.
        std::string offered;
        for (const std::string& choice : box->choices)
            offered += choice + " | ";
        // These checks go on after a failure, so one run reports every missing and every unwanted
        // choice of the box. Any count above zero passes as offered.
        for (const std::string& choice : split(expected.must))
            EXPECT_TRUE(std::count(box->choices.begin(), box->choices.end(), choice)) << choice << " missing from " << offered;
        for (const std::string& choice : split(expected.mustNot))
            EXPECT_FALSE(std::count(box->choices.begin(), box->choices.end(), choice)) << choice << " among " << offered;
    }
}

// Names each case after its table entry, as in
// Table/KeptSentences.OfferNearMissesAndNoSecondRightAnswer/VeryTired, so a single sentence can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Table, KeptSentences, testing::ValuesIn(kKept),
    [](const testing::TestParamInfo<KeptSentence>& param) { return std::string(param.param.name); });

// Words the rules of -s and -es would make and English does not have, in any box of any of the
// sentences: a plural of "this" or of a name, of a word with no plural, a regular form of an
// irregular noun or verb.
TEST(KeptSentencesWords, AreRealForms)
{
    // Kept in lower case, because the choices are lowered before the search; an entry with a
    // capital would match nothing.
    const std::vector<std::string> nonWords = {"thises", "theses", "thoses", "thats", "yumis", "kens", "osakas", "japans",
        "tennises", "childs", "childrens", "mans", "womans", "persons", "gos", "goed", "runned", "tiing", "bor"};
    // Goes through every box the sentences produce, also those without an expectation, so a
    // sentence added to the table is covered here without further work.
    for (const KeptSentence& kept : kKept)
        for (const ProposedBox& box : proposeBoxes(kept.line))
            for (const std::string& choice : box.choices) {
                // The spaces at both ends let the first and last words match as whole words. "bor"
                // is then found in "a bor" but not in "bored", and "mans" not in "humans".
                std::string words = " " + choice + " ";
                // Catches a form at the start of a sentence, such as "Thises". The parameter is
                // unsigned char because tolower is undefined for negative values, which the bytes
                // of non-ASCII text can be where char is signed.
                std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
                for (const std::string& nonWord : nonWords)
                    EXPECT_EQ(words.find(" " + nonWord + " "), std::string::npos) << choice << " in " << kept.line;
            }
}

} // namespace
