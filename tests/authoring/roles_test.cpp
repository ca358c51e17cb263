// The roles the rule gives a line's boxes, and where it cannot tell.

#include "authoring/roles.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace drill;
using namespace drill::authoring;

// "S[I] V[am] C[a student] P[.]", " // " before row 2, "?[Tom]" for a box the rule cannot tell.
std::string shapeOf(std::string_view line)
{
    std::string shape;
    // The start value is not compared with anything: the first box finds shape empty and skips the
    // separator, then sets row itself.
    int row = 1;
    for (const Reading& reading : readingsOf(phrasesOf(line))) {
        // A separator depends on the box before: in "Are you a student ? // Yes , ..." the "?" is
        // in row 1 and "Yes" in row 2, which gives "P[?] // M[Yes]". Two sentences on one row are
        // parted by a plain space.
        if (!shape.empty())
            shape += reading.row != row ? " // " : " ";
        // Must follow the comparison above; set earlier, it would equal the current row and " // "
        // would never appear.
        row = reading.row;
        // The role is optional and is read only when present. The caption is made a std::string so
        // that the "+" after it joins strings.
        shape += (reading.role ? std::string(roleCaption(*reading.role)) : "?") + "[" + reading.text + "]";
    }
    return shape;
}

// One line and the whole shape expected of it, in the notation of shapeOf, where spacing and
// separators count too.
struct RoleCase {
    const char* name;
    const char* line;
    const char* shape;
};

// Lets a failing case be shown by its sentence, and must stay in RoleCase's namespace to be found
// by gtest.
void PrintTo(const RoleCase& c, std::ostream* out)
{
    *out << c.line;
}

class Roles : public testing::TestWithParam<RoleCase> { };

// Rows with an untold box pin down which one loses its role: in "Tom / Beth / is" it is the second
// name, in "Tom / and / Beth / are" the first, and of two complements the later.
TEST_P(Roles, AreTheSentencesOwn)
{
    // One string comparison covers the split into boxes, their text, their roles and the row
    // breaks together.
    EXPECT_EQ(shapeOf(GetParam().line), GetParam().shape);
}

// clang-format off
const RoleCase kRoles[] = {
    {"Statement",          "I / am / a student / .",                     "S[I] V[am] C[a student] P[.]"},
    {"QuestionAndReply",   "Are you a student ? // Yes , / I / am / .",  "V[Are] S[you] C[a student] P[?] // M[Yes] P[,] S[I] V[am] P[.]"},
    {"PlaceIsM",           "This young singer is popular in Japan.",    "S[This young singer] V[is] C[popular] M[in Japan] P[.]"},
    {"HomeIsM",            "She is at home.",                           "S[She] V[is] M[at home] P[.]"},
    {"Negative",           "It is not cold today.",                     "S[It] V[is not] C[cold] M[today] P[.]"},
    {"Contraction",        "She / isn't / a teacher / .",               "S[She] V[isn't] C[a teacher] P[.]"},
    {"ShortForm",          "I'm from Japan.",                           "S[I] V['m] C[from Japan] P[.]"},
    {"PastAndPlace",       "They / were / at home / yesterday / .",     "S[They] V[were] M[at home] M[yesterday] P[.]"},
    {"TwoClauses",         "He is tall but she is short.",              "S[He] V[is] C[tall] CJ[but] S[she] V[is] C[short] P[.]"},
    {"Because",            "I / am / tired / because / it / is / late / .", "S[I] V[am] C[tired] CJ[because] S[it] V[is] C[late] P[.]"},
    {"ThisAlone",          "This is Yumi.",                             "S[This] V[is] C[Yumi] P[.]"},
    {"QuestionOfThese",    "Are these your pencils?",                   "V[Are] S[these] C[your pencils] P[?]"},
    {"Quoted",             "\"Is he a teacher?\" \"Yes, he is.\"",
                           "P[\"] V[Is] S[he] C[a teacher] P[?] P[\"] P[\"] M[Yes] P[,] S[he] V[is] P[.] P[\"]"},
    {"ObjectOfAVerb",      "I / play / tennis / .",                     "S[I] V[play] O[tennis] P[.]"},
    {"TwoSubjects",        "Tom / Beth / is / kind / .",                "S[Tom] ?[Beth] V[is] C[kind] P[.]"},
    {"TwoComplements",     "He / is / a doctor / a teacher / .",        "S[He] V[is] C[a doctor] ?[a teacher] P[.]"},
    {"SubjectsJoined",     "Tom / and / Beth / are / kind / .",         "?[Tom] CJ[and] S[Beth] V[are] C[kind] P[.]"},
    {"NoVerb",             "Tom / !",                                   "?[Tom] P[!]"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Roles, testing::ValuesIn(kRoles),
    [](const testing::TestParamInfo<RoleCase>& param) { return std::string(param.param.name); });

// What the choices and hints are chosen by: the box that opens each sentence (past a quotation
// mark), and the question the reply answers.
TEST(RolesOfSentences, KnowWhichBoxOpensASentenceAndWhatItAnswers)
{
    // Both sentences stand on one row, with quotation marks as boxes of their own, thirteen boxes
    // in all, so neither result below can lean on a "//".
    const std::vector<Reading> readings = readingsOf(phrasesOf("\"Is he a teacher?\" \"Yes, he is.\""));
    // Both strings gather the flagged boxes in line order, each followed by a space, so a missing,
    // extra or misplaced flag changes the text.
    std::string opens;
    std::string answers;
    for (const Reading& reading : readings) {
        opens += reading.opensSentence ? "^" + reading.text + " " : "";
        answers += reading.afterQuestion ? reading.text + " " : "";
    }
    // The opening quotation mark comes first in the line but is not flagged; the word behind it
    // is.
    EXPECT_EQ(opens, "^Is ^Yes ");
    // Of the two quotation marks between "?" and "Yes" just one counts as after the question. The
    // reply's flag then holds through its full stop to the closing mark.
    EXPECT_EQ(answers, "\" Yes , he is . \" ");
}

} // namespace
