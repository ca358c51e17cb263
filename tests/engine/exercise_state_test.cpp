/*
 * Checks how one exercise behaves as its boxes are chosen, checked, hinted and answered, using the
 * fixture's two rows of two boxes. The model tests find boxes by name and index. The state tests
 * each make a fresh ExerciseState with no record attached, call choose, check, showHint or
 * showModelAnswer on it, and read back the chosen text, the verdict or the message lines. Choices
 * belong to a box and message lines to a row, and the tests watch that a change to one leaves the
 * others alone. The spoken-text tests turn the same data into a sentence to be read aloud.
 */
#include "engine/exercise_state.h"
#include "fixture_exercise.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace drill;
using fixture::kExercise;

// References to the fixture's own boxes, not copies, because the lookups hand back pointers and
// the tests compare addresses. In reading order they are boxes 0 to 3.
const Box& questionV = fixture::kQuestion[0];
const Box& questionS = fixture::kQuestion[1];
const Box& replyS = fixture::kReply[0];
const Box& replyP = fixture::kReply[1];

TEST(ExerciseModel, LookupsFindBoxesByEachOfTheirNamesAndTheirRow)
{
    EXPECT_EQ(kExercise.boxByButtonName("cmdS2"), &replyS);
    EXPECT_EQ(kExercise.boxByListName("cboV1"), &questionV);
    // A hint button's name need not follow its role button's.
    EXPECT_EQ(kExercise.boxByHintName("cmdHC1"), &replyP);
    // cboS2 is a list's name, not a button's: a lookup searches its own kind of name and gives
    // nullptr when nothing matches.
    EXPECT_EQ(kExercise.boxByButtonName("cboS2"), nullptr);
    EXPECT_EQ(kExercise.boxByHintName("cmdHS3"), nullptr);

    EXPECT_EQ(kExercise.rowOf(questionS), 0u);
    EXPECT_EQ(kExercise.rowOf(replyP), 1u);
    // Indexes run on across the rows: row 0 has two boxes, so the first of row 1 has index 2.
    EXPECT_EQ(kExercise.indexOf(replyS), 2u);
    EXPECT_EQ(kExercise.boxCount(), 4u);
    EXPECT_THROW((void)kExercise.rowOf(fixture::kOtherBoxes[0]), std::invalid_argument);

    // boxAt is indexOf turned round, across the rows.
    for (std::size_t index = 0; index < kExercise.boxCount(); ++index)
        EXPECT_EQ(kExercise.indexOf(kExercise.boxAt(index)), index);
    EXPECT_EQ(&kExercise.boxAt(2), &replyS);
    EXPECT_THROW((void)kExercise.boxAt(4), std::out_of_range);
}

TEST(ExerciseModel, RoleTable)
{
    const struct {
        BoxRole role;
        std::string_view caption, title;
    } table[] = {
        {BoxRole::S, "S", "Ｓボックス"},
        {BoxRole::V, "V", "Ｖボックス"},
        {BoxRole::C, "C", "Ｃボックス"},
        {BoxRole::M, "M", "Ｍボックス"},
        {BoxRole::P, "P", "Ｐボックス"},
        {BoxRole::CJ, "CJ", "ＣＪボックス"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(roleCaption(row.role), row.caption);
        EXPECT_EQ(roleTitle(row.role), row.title);
    }
}

TEST(ExerciseState, StartsWithNoChoicesAndEmptyLines)
{
    const ExerciseState state(kExercise);
    for (const Box* box : {&questionV, &questionS, &replyS, &replyP})
        EXPECT_EQ(state.chosenText(*box), "");
    // There is one line for each row, so with two rows index 2 is past the end.
    EXPECT_EQ(state.messageLineText(0), "");
    EXPECT_EQ(state.messageLineText(1), "");
    EXPECT_THROW((void)state.messageLineText(2), std::out_of_range);
}

TEST(ExerciseState, ChoiceCanBeChangedAndKeepsEachBoxApart)
{
    ExerciseState state(kExercise);
    state.choose(questionS, 2);
    // Both S boxes offer the same list, so a choice has to be stored for the box, not for the
    // list.
    state.choose(replyS, 0);
    EXPECT_EQ(state.chosenText(questionS), "Him");
    state.choose(questionS, 1);
    EXPECT_EQ(state.chosenText(questionS), "he");
    EXPECT_EQ(state.chosenText(replyS), "He");
    EXPECT_EQ(state.chosenText(questionV), "");
}

TEST(ExerciseState, ChoiceOutsideTheListIsRefusedAndLeavesTheStateAsItWas)
{
    ExerciseState state(kExercise);
    state.choose(replyP, 1);
    // The list has positions 0 to 3. A refused choice must not clear or replace the earlier one,
    // the full stop at position 1.
    EXPECT_THROW(state.choose(replyP, 4), std::out_of_range);
    EXPECT_THROW(state.choose(fixture::kOtherBoxes[0], 0), std::invalid_argument);
    EXPECT_EQ(state.chosenText(replyP), ".");
    EXPECT_EQ(state.check(replyP).verdict, CheckVerdict::Correct);
}

struct VerdictCase {
    const char* name;
    const Box* box;
    int position; // -1: nothing chosen
    CheckVerdict verdict;
    std::string_view text;
    MessageIcon icon;
    std::string_view title;
};

class CheckVerdicts : public testing::TestWithParam<VerdictCase> { };

TEST_P(CheckVerdicts, FeedbackFollowsTheVerdictTable)
{
    const VerdictCase& c = GetParam();
    ExerciseState state(kExercise);
    if (c.position >= 0)
        state.choose(*c.box, static_cast<std::size_t>(c.position));
    const CheckResult result = state.check(*c.box);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.feedback.text, c.text);
    EXPECT_EQ(result.feedback.icon, c.icon);
    EXPECT_EQ(result.feedback.title, c.title);
}

// Right means the exact text, case included: he is right for the first row's S, and He for the
// second's. The verb list has "is not" at 0 and 3 and both pass, so the text is judged and not the
// position. The warning icon comes from the fixture exercise's nothingChosenIcon.
INSTANTIATE_TEST_SUITE_P(ExerciseState, CheckVerdicts,
    testing::Values(VerdictCase{"Correct", &questionS, 1, CheckVerdict::Correct, "正解です",
                        MessageIcon::Information, "Ｓボックス"},
        VerdictCase{
            "WrongCase", &questionS, 0, CheckVerdict::Wrong, "ちがいます", MessageIcon::Error, "Ｓボックス"},
        VerdictCase{"UpperCaseExpected", &replyS, 0, CheckVerdict::Correct, "正解です",
            MessageIcon::Information, "Ｓボックス"},
        VerdictCase{"LowerCaseWrongThere", &replyS, 1, CheckVerdict::Wrong, "ちがいます", MessageIcon::Error,
            "Ｓボックス"},
        VerdictCase{"FirstOfDuplicates", &questionV, 0, CheckVerdict::Correct, "正解です",
            MessageIcon::Information, "Ｖボックス"},
        VerdictCase{"SecondOfDuplicates", &questionV, 3, CheckVerdict::Correct, "正解です",
            MessageIcon::Information, "Ｖボックス"},
        VerdictCase{"NothingChosenUsesTheExercisesIcon", &replyP, -1, CheckVerdict::NothingChosen,
            "語句を選択してください", MessageIcon::Warning, "Ｐボックス"}),
    [](const testing::TestParamInfo<VerdictCase>& p) { return std::string(p.param.name); });

TEST(ExerciseState, CheckChangesNothingAndRepeats)
{
    ExerciseState state(kExercise);
    state.choose(questionS, 0);
    state.showHint(replyS);
    const CheckResult first = state.check(questionS);
    const CheckResult second = state.check(questionS);
    EXPECT_EQ(first.verdict, CheckVerdict::Wrong);
    EXPECT_EQ(second.verdict, first.verdict);
    EXPECT_EQ(second.feedback.text, first.feedback.text);
    EXPECT_EQ(state.chosenText(questionS), "He");
    // The verdict goes back to the caller in the result and is not put on the row's line; the hint
    // in the other row stays too.
    EXPECT_EQ(state.messageLineText(0), "");
    EXPECT_EQ(state.messageLineText(1), "文頭です。");
}

TEST(ExerciseState, HintReplacesOnlyItsOwnRow)
{
    ExerciseState state(kExercise);
    state.showHint(questionS);
    EXPECT_EQ(state.messageLineText(0), "主格です。");
    state.showHint(questionV); // another hint of the same row
    EXPECT_EQ(state.messageLineText(0), "否定文です。");
    EXPECT_EQ(state.messageLineText(1), "");
}

TEST(ExerciseState, ModelAnswerFillsEveryRowAndAHintAfterItReplacesOnlyItsRow)
{
    ExerciseState state(kExercise);
    state.showHint(replyS);
    state.showModelAnswer();
    // The line shows the row's text with its layout spaces kept, unlike the spoken form tested
    // further down.
    EXPECT_EQ(state.messageLineText(0), "  is not   he");
    EXPECT_EQ(state.messageLineText(1), "  He　　.");
    state.showModelAnswer();
    EXPECT_EQ(state.messageLineText(1), "  He　　.");

    state.showHint(replyP);
    EXPECT_EQ(state.messageLineText(0), "  is not   he");
    EXPECT_EQ(state.messageLineText(1), "文末です。");
}

// Each box's phrase is the model answer's own text, only while its row's line shows the answer.
TEST(ExerciseState, ModelAnswerPhrasesFollowTheirRowsLine)
{
    ExerciseState state(kExercise);
    // Joins the four phrases in reading order, each followed by a bar, so an empty phrase still
    // shows: once row 1 turns to a hint, the result is "is not|he|||".
    const auto phrases = [&state] {
        std::string all;
        for (std::size_t i = 0; i < kExercise.boxCount(); ++i)
            all += std::string(state.modelAnswerPhrase(kExercise.boxAt(i))) + '|';
        return all;
    };
    EXPECT_EQ(phrases(), "||||");
    state.showHint(questionS);
    EXPECT_EQ(phrases(), "||||");
    state.showModelAnswer();
    EXPECT_EQ(phrases(), "is not|he|He|.|");
    const std::string_view answer = fixture::kRows[0].modelAnswer;
    // Compares addresses: the phrase is a view into the row's answer, at offset 11 here, and not
    // the equal text held by the box.
    EXPECT_EQ(state.modelAnswerPhrase(questionS).data(), answer.data() + answer.find("he"));
    state.showHint(replyP);
    EXPECT_EQ(phrases(), "is not|he|||");
}

TEST(ExerciseState, ModelAnswerDoesNotChangeWhatTheCheckJudges)
{
    ExerciseState state(kExercise);
    state.showModelAnswer();
    // The answer on show is not a choice, so the box still counts as unchosen. Position 3 below is
    // She, which is wrong with or without the answer.
    EXPECT_EQ(state.check(questionS).verdict, CheckVerdict::NothingChosen);
    state.choose(questionS, 3);
    EXPECT_EQ(state.check(questionS).verdict, CheckVerdict::Wrong);
}

TEST(SpokenText, ModelAnswerIsEveryRowWithItsDesignedSpacesFolded)
{
    // Runs of ASCII and ideographic spaces, and the space before a full stop, are not read.
    EXPECT_EQ(spokenModelAnswer(kExercise), "is not he He.");
    EXPECT_EQ(spokenModelAnswer(fixture::kOtherExercise), "x");
}

TEST(SpokenText, SentenceIsTheChosenPhrasesBoxByBoxAnEmptyBoxSkipped)
{
    // Phrases are spoken as chosen, right or wrong. A space goes between two of them, but not
    // before a closing mark, here a full stop, a question mark or an exclamation mark.
    const struct {
        std::vector<std::pair<const Box*, std::size_t>> choices;
        std::string_view spoken;
    } table[] = {
        {{}, ""},
        {{{&questionS, 1}}, "he"},
        // Reading order, not the order of choosing: V before S in the first row.
        {{{&questionS, 1}, {&questionV, 1}}, "is he"},
        // The empty boxes of the first row are skipped, not spelled.
        {{{&replyS, 0}, {&replyP, 1}}, "He."},
        {{{&questionV, 0}, {&replyP, 0}}, "is not?"},
        {{{&questionV, 2}, {&questionS, 3}, {&replyS, 2}, {&replyP, 3}}, "are She Him!"},
    };
    for (const auto& row : table) {
        ExerciseState state(kExercise);
        for (const auto& [box, position] : row.choices)
            state.choose(*box, position);
        EXPECT_EQ(state.spokenSentence(), row.spoken) << row.spoken;
    }
}

} // namespace
