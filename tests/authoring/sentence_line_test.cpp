#include "authoring/sentence_line.h"
#include "content/course.h"
#include "proposal_checks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace drill;

// A built-in exercise typed as its model answer: the expected phrases with slashes between them,
// the second row after "//".
std::string sentenceLineOf(const Exercise& exercise)
{
    std::string line;
    for (const SentenceRow& row : exercise.rows) {
        if (!line.empty())
            line += " // ";
        for (std::size_t i = 0; i < row.boxes.size(); ++i)
            line += (i ? " / " : "") + std::string(row.boxes[i].expected);
    }
    return line;
}

// Boxes written as the test table reads them: "S[I] V[am] C[a student] P[.]", "//" before row 2,
// "?[Tom]" for a box whose role the rule cannot tell.
std::string shapeOf(const std::vector<ProposedBox>& boxes)
{
    std::string shape;
    int row = 1;
    for (const ProposedBox& box : boxes) {
        if (!shape.empty())
            shape += box.row != row ? " // " : " ";
        row = box.row;
        shape += (box.role ? std::string(roleCaption(*box.role)) : "?") + "[" + box.answer + "]";
    }
    return shape;
}

// ---- The built-in chapter is the measure

class BuiltInExercise : public testing::TestWithParam<const Exercise*> { };

TEST_P(BuiltInExercise, ItsModelAnswerWithSlashesGivesItsBoxesAndRoles)
{
    const Exercise& exercise = *GetParam();
    const std::string line = sentenceLineOf(exercise);
    SCOPED_TRACE(line);
    const std::vector<ProposedBox> boxes = proposeBoxes(line);
    ASSERT_EQ(boxes.size(), exercise.boxCount());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& builtIn = exercise.boxAt(i);
        SCOPED_TRACE(std::string(builtIn.buttonName));
        EXPECT_EQ(boxes[i].answer, builtIn.expected);
        ASSERT_TRUE(boxes[i].role.has_value());
        EXPECT_EQ(*boxes[i].role, builtIn.role);
        EXPECT_EQ(boxes[i].row, static_cast<int>(exercise.rowOf(builtIn)) + 1);
    }
    expectSoundChoices(boxes);
    EXPECT_EQ(proposeBoxes(line).front().choices, boxes.front().choices) << "the same line, the same order";
}

INSTANTIATE_TEST_SUITE_P(Chapter, BuiltInExercise, testing::ValuesIn(course()),
    [](const testing::TestParamInfo<const Exercise*>& param) { return "Exercise" + std::to_string(param.param->number); });

// Exercise 1 gets the chapter's own hints, word for word.
TEST(BuiltInExercise1, GetsTheChaptersOwnHints)
{
    const Exercise& exercise = exerciseByNumber(1);
    const std::vector<ProposedBox> boxes = proposeBoxes(sentenceLineOf(exercise));
    ASSERT_EQ(boxes.size(), exercise.boxCount());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].hint, exercise.boxAt(i).hint);
}

// A role she picks for a box the rule could not tell gives that box its role's hint; a pick for a
// box the rule could tell changes nothing.
TEST(SentenceLineChosenRole, GivesTheBoxItsRolesHint)
{
    const std::vector<ProposedBox> boxes = proposeBoxes("Tom / and / Beth / are / kind / .", {BoxRole::S, BoxRole::M});
    ASSERT_EQ(shapeOf(boxes), "S[Tom] CJ[and] S[Beth] V[are] C[kind] P[.]");
    EXPECT_EQ(boxes[0].hint, "肯定文なので、「～は」と主語Ｓから始まります。");
    expectSoundChoices(boxes);
}

// Whatever is typed, and whatever role is picked for a box the rule could not tell, the line gives
// sound boxes: no crash, no empty phrase, every answer among its choices.
TEST(SentenceLineInput, AnyLineGivesSoundBoxes)
{
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += i % 7 == 6 ? " . " : " the big red dog /";
    const std::string lines[] = {"/", "//", "//// / //", "... ??? !!!", "'", "'s / 's", "not", "a / the / an",
        "the the the", "私 / は / 学生です。", "\xff\xfe / \xc3", "I / am / ", "/ / / a", "?I?am?", "Is / ?", "and / but",
        "Yes / No / too / so", many};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        const std::vector<ProposedBox> boxes = proposeBoxes(line);
        for (const ProposedBox& box : boxes)
            EXPECT_FALSE(box.answer.empty());
        expectSoundChoices(boxes);
        for (const BoxRole role : {BoxRole::S, BoxRole::V, BoxRole::C, BoxRole::M, BoxRole::P, BoxRole::CJ, BoxRole::O}) {
            const std::vector<ProposedBox> picked = proposeBoxes(line, std::vector<std::optional<BoxRole>>(boxes.size(), role));
            ASSERT_EQ(picked.size(), boxes.size());
            for (std::size_t i = 0; i < picked.size(); ++i) {
                ASSERT_TRUE(picked[i].role.has_value());
                EXPECT_FALSE(picked[i].hint.empty());
                EXPECT_EQ(picked[i].role, boxes[i].role ? boxes[i].role : role) << "a role the rule told stays";
            }
            expectSoundChoices(picked);
        }
    }
}

// The box that opens a sentence offers its phrases capitalised, the others lower-case; "I" and a
// name the bank does not know keep their capitals.
TEST(SentenceLineChoices, AreCapitalisedAsTheBoxStands)
{
    const std::vector<ProposedBox> boxes = proposeBoxes("Is / he / from Japan / ? // No / . / He / is / in Japan / .");
    ASSERT_EQ(boxes.size(), 10u);
    const auto initials = [](const ProposedBox& box) {
        std::string letters;
        for (const std::string& choice : box.choices)
            letters += choice == "I" ? '-' : std::isupper(static_cast<unsigned char>(choice[0])) ? 'A' : 'a';
        return letters;
    };
    for (const std::size_t opening : {0u, 4u, 6u})
        EXPECT_EQ(initials(boxes[opening]).find('a'), std::string::npos) << boxes[opening].answer;
    for (const std::size_t inside : {1u, 7u})
        EXPECT_EQ(initials(boxes[inside]).find('A'), std::string::npos) << boxes[inside].answer;
    for (const std::string& choice : boxes[2].choices)
        EXPECT_NE(choice.find("Japan"), std::string::npos) << "the name keeps its capital: " << choice;
}

// The order is the sentence's: another sentence, another order; the same sentence, however spaced,
// the same.
TEST(SentenceLineChoices, OrderComesFromTheSentence)
{
    EXPECT_EQ(proposeBoxes("I / am / a student / .")[3].choices, proposeBoxes("I/am/a student/.")[3].choices);
    std::set<std::vector<std::string>> orders;
    for (const char* line : {"I / am / a student / .", "You / are / a student / .", "He / is / a student / .",
             "We / are / students / .", "She / is / a nurse / ."})
        orders.insert(proposeBoxes(line).back().choices);
    EXPECT_GT(orders.size(), 1u);
}

// The rule is deterministic, and what it proposes changes only with its version: the digest of
// everything proposed for these lines is the one recorded for the version. A change to the rule
// that changes it comes with the next proposalRuleVersion and its digest here.
TEST(ProposalRule, ProposesWhatItsVersionRecords)
{
    struct Recorded {
        int version;
        std::uint32_t digest;
    };
    constexpr Recorded kRecorded[] = {{1, 0x0d6e72eau}};
    const char* lines[] = {"I am very tired.", "We are in the park.", "She is at home.", "He is tall but she is short.",
        "They aren't students.", "This is Yumi.", "These are my books.", "Is he a teacher? // Yes, he is.",
        "Are you from Japan?", "The cats are under the table.", "It is not cold today.", "I'm from Osaka.",
        "\"Are you a student?\" \"Yes, I am.\"", "Tom / and / Beth / are / kind / .", "I / play / tennis / ."};
    std::uint32_t digest = 2166136261u;
    const auto add = [&](std::string_view text) {
        for (const char c : text)
            digest = (digest ^ static_cast<unsigned char>(c)) * 16777619u;
        digest = (digest ^ 0x1Fu) * 16777619u;
    };
    for (const char* line : lines)
        for (const ProposedBox& box : proposeBoxes(line)) {
            add(box.role ? roleCaption(*box.role) : "?");
            add(box.answer);
            for (const std::string& choice : box.choices)
                add(choice);
            add(box.hint);
            add(std::to_string(box.row));
        }
    const auto recorded = std::find_if(std::begin(kRecorded), std::end(kRecorded),
        [](const Recorded& r) { return r.version == proposalRuleVersion; });
    ASSERT_NE(recorded, std::end(kRecorded)) << "no digest recorded for version " << proposalRuleVersion;
    EXPECT_EQ(digest, recorded->digest) << std::hex << "0x" << digest << ": the rule proposes otherwise than version "
                                        << std::dec << proposalRuleVersion << " did";
}

} // namespace
