/*
 * Holds the course to its rules, first as data and then through ExerciseState. A parameterized
 * suite runs for each exercise pointer that course() gives and checks lookup, boxes, geometry,
 * control names and the make-up of the model answers; a second compares the length of listed
 * answer rows with fixed numbers. The fixture for exercise 1 then chooses phrases, checks boxes
 * and shows hint and answer, comparing the Japanese texts exactly.
 */
#include "content/course.h"
#include "engine/exercise_state.h"
#include "engine/text.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace drill;

// ---- Invariants every exercise of the course keeps ------------------------------------------

class EveryExercise : public testing::TestWithParam<const Exercise*> { };

std::string exerciseName(const testing::TestParamInfo<const Exercise*>& info)
{
    return "Exercise" + std::to_string(info.param->number);
}

TEST_P(EveryExercise, NumberCaptionAndLookupAgree)
{
    const Exercise& e = *GetParam();
    EXPECT_EQ(e.caption, "Exercise1-" + std::to_string(e.number));
    EXPECT_EQ(&exerciseByNumber(e.number), &e);
    EXPECT_TRUE(e.rows.size() == 1 || e.rows.size() == 2);
    EXPECT_EQ(e.nothingChosenIcon, e.number == 2 ? MessageIcon::Warning : MessageIcon::Question);
    EXPECT_EQ(e.nextIsDefault, e.number == 2 || e.number == 3);
}

TEST_P(EveryExercise, EveryBoxOffersItsExpectedPhrase)
{
    for (const SentenceRow& row : GetParam()->rows)
        for (const Box& box : row.boxes) {
            SCOPED_TRACE(std::string(box.buttonName));
            EXPECT_GE(box.candidates.size(), 4u);
            EXPECT_LE(box.candidates.size(), 36u);
            EXPECT_NE(
                std::find(box.candidates.begin(), box.candidates.end(), box.expected), box.candidates.end());
            EXPECT_FALSE(box.hint.empty());
            // Both sides are truth values: a P box has exactly four candidates, and a box of
            // another role must not have four, which with the lower bound above means five or
            // more.
            EXPECT_EQ(box.role == BoxRole::P, box.candidates.size() == 4u);
        }
}

TEST_P(EveryExercise, RowsHoldFourToSixBoxesOrderedByXWithoutOverlap)
{
    // The end is the first position past the control, so neighbours may touch: a button at 10 of
    // width 20 ends at 30, and the next may start at 30. With the chain of pairs below this also
    // proves the order by x.
    const auto end = [](int x, int width) { return x + width; };
    for (const SentenceRow& row : GetParam()->rows) {
        SCOPED_TRACE(std::string(row.messageLine.name));
        EXPECT_GE(row.boxes.size(), 4u);
        EXPECT_LE(row.boxes.size(), 6u);
        for (std::size_t i = 1; i < row.boxes.size(); ++i) {
            const Box& left = row.boxes[i - 1];
            const Box& right = row.boxes[i];
            SCOPED_TRACE(std::string(left.buttonName) + " | " + std::string(right.buttonName));
            // A list reaches one pixel into the next role button in the design; lists and
            // buttons of one kind never overlap each other.
            EXPECT_LE(end(left.button.rect.x, left.button.rect.width), right.button.rect.x);
            EXPECT_LE(end(left.list.x, left.list.width), right.list.x);
            EXPECT_LE(end(left.hintButton.rect.x, left.hintButton.rect.width), right.hintButton.rect.x);
        }
        EXPECT_EQ(row.messageLine.placement.x, row.boxes.front().button.rect.x);
    }
}

TEST_P(EveryExercise, ControlNamesAreUniqueAndFollowTheirRole)
{
    const Exercise& e = *GetParam();
    // Four names belong to the exercise itself, outside its rows. A set drops duplicates silently
    // while expectedCount counts each insertion, so the two differ at the end if a name occurs
    // twice; one row of four boxes must give 4 + 1 + 12 = 17.
    std::set<std::string_view> names = {"Label1", "Command1", "cmdGo", "cmdNext"};
    std::size_t expectedCount = names.size();
    for (const SentenceRow& row : e.rows) {
        names.insert(row.messageLine.name);
        ++expectedCount;
        for (const Box& box : row.boxes) {
            names.insert({box.buttonName, box.listName, box.hintName});
            expectedCount += 3;
            const std::string role(roleCaption(box.role));
            // Only the front of the name is compared, so a suffix may follow the role; for S the
            // first four characters must be cmdS. The list name below must repeat that suffix, as
            // it takes everything after cmd.
            EXPECT_EQ(box.buttonName.substr(0, 3 + role.size()), "cmd" + role);
            EXPECT_EQ(box.listName, "cbo" + std::string(box.buttonName.substr(3)));
            EXPECT_EQ(box.hintName.substr(0, 4 + role.size()), "cmdH" + role);
            EXPECT_EQ(e.boxByButtonName(box.buttonName), &box);
            EXPECT_EQ(e.boxByListName(box.listName), &box);
            EXPECT_EQ(e.boxByHintName(box.hintName), &box);
        }
    }
    EXPECT_EQ(names.size(), expectedCount);
    const std::set<std::string_view> lineNames = e.rows.size() == 1
        ? std::set<std::string_view>{"lblMessage"}
        : std::set<std::string_view>{"lblMessage1", "lblMessage2"};
    for (const SentenceRow& row : e.rows)
        EXPECT_TRUE(lineNames.contains(row.messageLine.name)) << row.messageLine.name;
}

TEST_P(EveryExercise, ModelAnswerIsSpacesAndTheExpectedPhrasesInOrder)
{
    for (const SentenceRow& row : GetParam()->rows) {
        SCOPED_TRACE(std::string(row.messageLine.name));
        std::string rebuilt;
        for (const Box& box : row.boxes)
            rebuilt += std::string(box.expected) + '|';
        // Reduce the answer to its phrases: every run of ASCII or ideographic spaces is a separator,
        // except the single spaces inside a phrase such as "a student".
        std::string reduced;
        // pos stands just behind the last phrase found, so a phrase that occurs twice in a row is
        // matched at its second place for the second box.
        std::size_t pos = 0;
        const std::string_view text = row.modelAnswer;
        for (const Box& box : row.boxes) {
            const std::size_t found = text.find(box.expected, pos);
            // Must stop the test: with npos as the end, the loop below would run past the text.
            ASSERT_NE(found, std::string_view::npos) << box.expected;
            for (std::size_t i = pos; i < found;) {
                if (text[i] == ' ') {
                    ++i;
                } else {
                    // An ideographic space takes three bytes in UTF-8, so it is compared and
                    // stepped over as three, an ASCII space as one.
                    ASSERT_EQ(text.substr(i, 3), "\u3000") << "unexpected text before " << box.expected;
                    i += 3;
                }
            }
            reduced += std::string(box.expected) + '|';
            pos = found + box.expected.size();
        }
        for (std::size_t i = pos; i < text.size(); ++i)
            EXPECT_EQ(text[i], ' ');
        EXPECT_EQ(reduced, rebuilt);
    }
}

// With the answer shown, each box's phrase of it is its expected phrase, taken from the answer's text.
TEST_P(EveryExercise, ModelAnswerGivesEachBoxItsExpectedPhrase)
{
    ExerciseState state(*GetParam());
    state.showModelAnswer();
    for (const SentenceRow& row : GetParam()->rows)
        for (const Box& box : row.boxes) {
            const std::string_view phrase = state.modelAnswerPhrase(box);
            EXPECT_EQ(phrase, box.expected) << box.buttonName;
            // Compares pointers, not text: a view of an equal text stored elsewhere would pass the
            // line above and fail here.
            EXPECT_TRUE(phrase.data() >= row.modelAnswer.data()
                && phrase.data() + phrase.size() <= row.modelAnswer.data() + row.modelAnswer.size())
                << box.buttonName;
        }
}

// The parameters are pointers, so the exercises must live through the whole run. An exercise added
// to course() is tested without a change here, but the count of 12 below has to follow.
INSTANTIATE_TEST_SUITE_P(
    Course, EveryExercise, testing::ValuesIn(course().begin(), course().end()), exerciseName);

TEST(Course, ExercisesComeInOrderAndNumbersOutsideTheCourseAreRefused)
{
    ASSERT_EQ(course().size(), 12u);
    for (std::size_t i = 0; i < course().size(); ++i)
        EXPECT_EQ(course()[i]->number, static_cast<int>(i) + 1);
    EXPECT_THROW((void)exerciseByNumber(0), std::out_of_range);
    EXPECT_THROW((void)exerciseByNumber(-1), std::out_of_range);
    EXPECT_THROW((void)exerciseByNumber(13), std::out_of_range);
}

// ---- Model answers: their lengths as designed --------------------------------------------------

struct AnswerLength {
    int exercise;
    // Counted from 0, while exercise counts from 1.
    std::size_t row;
    // In characters, not bytes: the answer of exercise 1 has 50 ASCII characters and 13
    // ideographic spaces, so 63 characters in 89 bytes.
    std::size_t characters;
};

class ModelAnswerLength : public testing::TestWithParam<AnswerLength> { };

TEST_P(ModelAnswerLength, MatchesTheDesign)
{
    const AnswerLength& c = GetParam();
    const Exercise& e = exerciseByNumber(c.exercise);
    ASSERT_LT(c.row, e.rows.size());
    EXPECT_EQ(characterCount(e.rows[c.row].modelAnswer), c.characters);
}

INSTANTIATE_TEST_SUITE_P(Course, ModelAnswerLength,
    testing::Values(AnswerLength{1, 0, 63}, AnswerLength{2, 0, 89}, AnswerLength{3, 0, 78},
        AnswerLength{3, 1, 90}, AnswerLength{4, 0, 84}, AnswerLength{4, 1, 100}, AnswerLength{5, 0, 66},
        AnswerLength{6, 0, 67}, AnswerLength{7, 0, 70}, AnswerLength{7, 1, 101}, AnswerLength{8, 0, 118},
        AnswerLength{9, 0, 91}, AnswerLength{9, 1, 95}, AnswerLength{10, 0, 121}, AnswerLength{11, 0, 89},
        AnswerLength{11, 1, 104}, AnswerLength{12, 0, 73}, AnswerLength{12, 1, 89}),
    [](const testing::TestParamInfo<AnswerLength>& p) {
        // The row is shown counted from 1: {3, 1, 90} runs as Exercise3Row2.
        return "Exercise" + std::to_string(p.param.exercise) + "Row" + std::to_string(p.param.row + 1);
    });

// ---- Exercise 1 -------------------------------------------------------------------------------

class Exercise1 : public testing::Test {
protected:
    // Members are initialised in the order written: the exercise first, then the boxes and the
    // state that come from it. The box lookups are dereferenced at once, so exercise 1 must have
    // controls named cmdS and cmdV.
    const Exercise& e = exerciseByNumber(1);
    const Box& s = *e.boxByButtonName("cmdS");
    const Box& v = *e.boxByButtonName("cmdV");
    // googletest builds the fixture anew for each test, so no choice carries over from one test to
    // the next.
    ExerciseState state{e};

    // Finds the phrase's index, since the state takes a candidate by index. A failed assertion
    // leaves only this helper; the calling test goes on with the state unchanged.
    void choose(const Box& box, std::string_view phrase)
    {
        const auto it = std::find(box.candidates.begin(), box.candidates.end(), phrase);
        ASSERT_NE(it, box.candidates.end()) << phrase;
        state.choose(box, static_cast<std::size_t>(it - box.candidates.begin()));
    }
};

// The message box's text, its icon as the Windows value and its title.
void expectFeedback(const CheckResult& result, CheckVerdict verdict, std::string_view text, unsigned icon,
    std::string_view title)
{
    EXPECT_EQ(result.verdict, verdict);
    EXPECT_EQ(result.feedback.text, text);
    EXPECT_EQ(static_cast<unsigned>(result.feedback.icon), icon);
    EXPECT_EQ(result.feedback.title, title);
}

TEST_F(Exercise1, VerdictDependsOnTheBoxNotThePhrase)
{
    choose(s, "I");
    choose(v, "I");
    expectFeedback(state.check(s), CheckVerdict::Correct, "正解です", 0x40, "Ｓボックス");
    expectFeedback(state.check(v), CheckVerdict::Wrong, "ちがいます", 0x10, "Ｖボックス");
}

TEST_F(Exercise1, NothingChosenAsksWithTheQuestionIcon)
{
    expectFeedback(state.check(s), CheckVerdict::NothingChosen, "語句を選択してください", 0x20, "Ｓボックス");
}

TEST_F(Exercise1, SBoxAcceptsOnlyI)
{
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
        state.choose(s, i);
        EXPECT_EQ(state.check(s).verdict == CheckVerdict::Correct, s.candidates[i] == "I") << s.candidates[i];
    }
}

TEST_F(Exercise1, WorkedThroughEveryBoxIsCorrect)
{
    for (const Box& box : e.rows[0].boxes) {
        choose(box, box.expected);
        EXPECT_EQ(state.check(box).verdict, CheckVerdict::Correct) << box.buttonName;
    }
    state.showHint(*e.boxByHintName("cmdHC"));
    EXPECT_EQ(state.messageLineText(0), "student は数えられる名詞なので、冠詞が必要です。");
}

TEST_F(Exercise1, ModelAnswerMixesAsciiAndIdeographicSpaces)
{
    const std::string_view answer = e.rows[0].modelAnswer;
    EXPECT_EQ(characterCount(answer), 63u);
    EXPECT_EQ(answer,
        "      I           \u3000\u3000\u3000\u3000\u3000  am   \u3000\u3000\u3000\u3000 \u3000"
        "      a student    \u3000\u3000\u3000   . ");
    state.showModelAnswer();
    // The answer is expected byte for byte, with its leading and trailing spaces untrimmed.
    EXPECT_EQ(state.messageLineText(0), answer);
}

} // namespace
