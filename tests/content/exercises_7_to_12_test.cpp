/*
 * Checks the course data of exercises 7 to 12 and the verdicts and hints that ExerciseState
 * derives from it. Parameterised suites cover what the exercises have in common: their shape, how
 * the capitalised and lower-case lists relate, and phrases that a list holds twice. Single tests
 * cover what is peculiar to exercises 7, 9 and 12. Most choices go from a phrase through
 * positionsOf to an index, since the state is told an index and not a text. Where two boxes should
 * share a list, the tests compare the addresses of the arrays rather than their contents.
 */
#include "content/course.h"
#include "engine/exercise_state.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace drill;

// Returns a reference that callers can use without a null check. An unknown name throws, which
// GoogleTest reports as a failure of the running test, with the exercise and the button in the
// message.
const Box& boxOf(const Exercise& e, std::string_view buttonName)
{
    const Box* box = e.boxByButtonName(buttonName);
    if (box == nullptr)
        throw std::invalid_argument(
            "exercise " + std::to_string(e.number) + " has no box " + std::string(buttonName));
    return *box;
}

// Every position at which the box's list offers the phrase.
std::vector<std::size_t> positionsOf(const Box& box, std::string_view phrase)
{
    // Fills in ascending order and stays empty when the phrase is not offered. Callers that need a
    // match use .at(0), which then throws instead of reading past the end.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < box.candidates.size(); ++i)
        if (box.candidates[i] == phrase)
            positions.push_back(i);
    return positions;
}

bool offers(const Box& box, std::string_view phrase)
{
    return !positionsOf(box, phrase).empty();
}

// ---- Which screens these are --------------------------------------------------------------------

struct Shape {
    int number;
    std::string_view caption;
    std::array<std::size_t, 2> boxesPerRow; // 0 for a row the exercise does not have
};

class ExerciseShape : public testing::TestWithParam<Shape> { };

TEST_P(ExerciseShape, NumberCaptionRowsAndBoxes)
{
    const Shape& c = GetParam();
    const Exercise& e = exerciseByNumber(c.number);
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.caption, c.caption);
    // A zero in the second place means a single row, so {4, 0} wants one row and {4, 6} wants two.
    // The check is fatal because the loop below indexes an array of just two counts.
    ASSERT_EQ(e.rows.size(), c.boxesPerRow[1] == 0 ? 1u : 2u);
    for (std::size_t r = 0; r < e.rows.size(); ++r)
        EXPECT_EQ(e.rows[r].boxes.size(), c.boxesPerRow[r]) << "row " << r + 1;
}

INSTANTIATE_TEST_SUITE_P(Exercises7To12, ExerciseShape,
    testing::Values(Shape{7, "Exercise1-7", {4, 6}}, Shape{8, "Exercise1-8", {4, 0}},
        Shape{9, "Exercise1-9", {4, 4}}, Shape{10, "Exercise1-10", {5, 0}}, Shape{11, "Exercise1-11", {4, 5}},
        Shape{12, "Exercise1-12", {4, 5}}),
    [](const testing::TestParamInfo<Shape>& p) { return "Exercise" + std::to_string(p.param.number); });

// ---- How the lists are built ----------------------------------------------------------------------

class ListsOf : public testing::TestWithParam<int> { };

// A box takes the sentence-initial list exactly when it opens a sentence: it starts its row or
// follows a P box that ends a sentence. Every other S, V, C or M box takes the lower-case list.
TEST_P(ListsOf, SentenceOpenersTakeTheCapitalisedList)
{
    const Exercise& e = exerciseByNumber(GetParam());
    // The first box of row one opens a sentence by definition, so its list is the reference for
    // the capitalised one.
    const auto upper = e.rows[0].boxes[0].candidates;
    // Collects array addresses, so two separate arrays count as two lists even if their phrases
    // are equal.
    std::set<const std::string_view*> lowerLists;
    for (const SentenceRow& row : e.rows)
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            const Box& box = row.boxes[i];
            if (box.role == BoxRole::P)
                continue;
            SCOPED_TRACE(std::string(box.buttonName));
            const bool opens
                = i == 0 || (row.boxes[i - 1].role == BoxRole::P && row.boxes[i - 1].expected != ",");
            // The test for i == 0 comes first and keeps boxes[i - 1] in range. In the reply of
            // exercise 7, "He" follows a P box that expects ".", so it opens a sentence; after a P
            // box that expects "," the result would be false. The equality works both ways: an
            // opener must use the reference list and any other word box must not.
            EXPECT_EQ(box.candidates.data() == upper.data(), opens);
            if (!opens)
                lowerLists.insert(box.candidates.data());
        }
    // A count of zero would mean that no box inside a sentence was found, and more than one that
    // the boxes use separate arrays.
    ASSERT_EQ(lowerLists.size(), 1u) << "the words of one exercise share one lower-case list";
}

// The two lists hold the same phrases in the same order and differ only in the first letter,
// which stays upper-case for "I" and for the proper nouns.
TEST_P(ListsOf, LowerCaseListMirrorsTheCapitalisedOne)
{
    const Exercise& e = exerciseByNumber(GetParam());
    const auto upper = e.rows[0].boxes[0].candidates;
    // Finds the lower-case list through the first word box of row one that does not use the
    // capitalised array. P boxes are left out because their lists hold marks.
    const auto lowerBox = std::find_if(e.rows[0].boxes.begin(), e.rows[0].boxes.end(),
        [&](const Box& b) { return b.role != BoxRole::P && b.candidates.data() != upper.data(); });
    ASSERT_NE(lowerBox, e.rows[0].boxes.end());
    const auto lower = lowerBox->candidates;
    // Fatal, because the loop reads both lists with the same index.
    ASSERT_EQ(lower.size(), upper.size());
    // Holds first words only, so an entry of several words is matched by the word it begins with.
    const std::set<std::string_view> alwaysCapital = {"I", "English", "Japan"};
    for (std::size_t i = 0; i < upper.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + std::string(upper[i]));
        // An empty entry would leave no first letter to read below.
        ASSERT_FALSE(lower[i].empty());
        // For "is not" this gives "is". Without a space find returns npos, and substr then takes
        // the whole entry.
        const std::string_view firstWord = lower[i].substr(0, lower[i].find(' '));
        if (alwaysCapital.contains(firstWord)) {
            EXPECT_EQ(lower[i], upper[i]);
        } else {
            // The cast matters because the character functions are undefined for negative values,
            // which a plain char can hold.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(lower[i][0])));
            std::string capitalised(lower[i]);
            capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
            EXPECT_EQ(capitalised, upper[i]);
        }
    }
}

TEST_P(ListsOf, EveryPBoxOrdersTheFourMarks)
{
    // A multiset keeps repeats, so a list with one mark twice and another left out fails, as does
    // one with a fifth entry. The order is not compared.
    const std::multiset<std::string_view> marks = {".", ",", "?", "!"};
    for (const SentenceRow& row : exerciseByNumber(GetParam()).rows)
        for (const Box& box : row.boxes) {
            if (box.role != BoxRole::P)
                continue;
            EXPECT_EQ(std::multiset<std::string_view>(box.candidates.begin(), box.candidates.end()), marks)
                << box.buttonName;
        }
}

// Runs 7 to 12, as the end of Range is exclusive.
INSTANTIATE_TEST_SUITE_P(Exercises7To12, ListsOf, testing::Range(7, 13),
    [](const testing::TestParamInfo<int>& p) { return "Exercise" + std::to_string(p.param); });

// ---- Entries a list offers twice ------------------------------------------------------------------

struct Duplicate {
    int exercise;
    std::string_view buttonName;
    std::string_view phrase;
    // The verdict that both positions must give.
    CheckVerdict verdict;
};

class DuplicateEntry : public testing::TestWithParam<Duplicate> { };

TEST_P(DuplicateEntry, IsOfferedTwiceAndJudgedAlikeAtEitherPosition)
{
    const Duplicate& c = GetParam();
    const Exercise& e = exerciseByNumber(c.exercise);
    const Box& box = boxOf(e, c.buttonName);
    const std::vector<std::size_t> positions = positionsOf(box, c.phrase);
    // Exactly two, so a third copy fails as well as a lone one.
    ASSERT_EQ(positions.size(), 2u);
    ExerciseState state{e};
    // Both indexes go through the same state, each choice replacing the one before. Equal verdicts
    // show that the judgement does not depend on which of the two entries was picked.
    for (const std::size_t position : positions) {
        state.choose(box, position);
        EXPECT_EQ(state.check(box).verdict, c.verdict) << "entry " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Exercises11And12, DuplicateEntry,
    testing::Values(Duplicate{11, "cmdV2", "is not", CheckVerdict::Correct},
        Duplicate{11, "cmdS2", "he", CheckVerdict::Wrong},
        Duplicate{11, "cmdV1", "Is not", CheckVerdict::Wrong},
        Duplicate{11, "cmdM", "He", CheckVerdict::Wrong}, Duplicate{12, "cmdV2", "is", CheckVerdict::Wrong},
        Duplicate{12, "cmdS2", "he", CheckVerdict::Wrong}, Duplicate{12, "cmdV1", "Is", CheckVerdict::Wrong},
        Duplicate{12, "cmdM", "He", CheckVerdict::Wrong}),
    [](const testing::TestParamInfo<Duplicate>& p) {
        // Exercise, button and phrase together keep the names distinct. Characters that GoogleTest
        // does not accept become underscores, so the first entry is named
        // "Exercise11_cmdV2_is_not".
        std::string name
            = "Exercise" + std::to_string(p.param.exercise) + "_" + std::string(p.param.buttonName) + "_";
        for (const char ch : p.param.phrase)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// ---- Exercise 7: a reply of two sentences ----------------------------------------------------------

TEST(Exercise7, ReplyOpensTheSecondSentenceWithCapitalHe)
{
    const Exercise& e = exerciseByNumber(7);
    const Box& s1 = boxOf(e, "cmdS1");
    const Box& s2 = boxOf(e, "cmdS2");
    ExerciseState state{e};

    // Inside the question "he" is lower-case; opening "He is at school." it is not, and the
    // reply's S list does not even offer the lower-case form.
    state.choose(s1, positionsOf(s1, "he").at(0));
    // The index came from .at(0), so this also proves that the question's list offers "he".
    EXPECT_EQ(state.check(s1).verdict, CheckVerdict::Correct);
    EXPECT_FALSE(offers(s1, "He"));
    EXPECT_FALSE(offers(s2, "he"));
    // Tries the whole list, so that "He" must be judged Correct and each other entry must not.
    for (std::size_t i = 0; i < s2.candidates.size(); ++i) {
        state.choose(s2, i);
        EXPECT_EQ(state.check(s2).verdict == CheckVerdict::Correct, s2.candidates[i] == "He")
            << s2.candidates[i];
    }
}

TEST(Exercise7, NoIsClosedByAFullStopWithItsOwnHint)
{
    const Exercise& e = exerciseByNumber(7);
    const SentenceRow& reply = e.rows[1];
    // Fatal, because boxes 0 and 1 are read next.
    ASSERT_GE(reply.boxes.size(), 3u);
    EXPECT_EQ(reply.boxes[0].expected, "No");
    const Box& p2 = reply.boxes[1];
    EXPECT_EQ(p2.buttonName, "cmdP2");
    ExerciseState state{e};
    state.choose(p2, positionsOf(p2, ".").at(0));
    EXPECT_EQ(state.check(p2).verdict, CheckVerdict::Correct);
    state.choose(p2, positionsOf(p2, ",").at(0));
    EXPECT_EQ(state.check(p2).verdict, CheckVerdict::Wrong);

    state.showHint(*e.boxByHintName("cmdHP2"));
    EXPECT_EQ(state.messageLineText(1), "文末です。");
    EXPECT_EQ(state.messageLineText(0), "");
}

// ---- Hint buttons and texts that are easy to get wrong ---------------------------------------------

TEST(Exercise9, HintButtonCmdHC1BelongsToTheBoxOfCmdC)
{
    const Exercise& e = exerciseByNumber(9);
    const Box* c = e.boxByButtonName("cmdC");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(e.boxByHintName("cmdHC1"), c);
    EXPECT_EQ(c->hintCaption, "ヒントC");
    EXPECT_EQ(e.boxByListName("cboC"), c);
    // The near misses "cmdHC" and "cmdC1" must find nothing: the box answers to "cmdHC1" as hint
    // button and to "cmdC" as button, and neither name can be derived from the other.
    EXPECT_EQ(e.boxByHintName("cmdHC"), nullptr);
    EXPECT_EQ(e.boxByButtonName("cmdC1"), nullptr);

    ExerciseState state{e};
    state.showHint(*e.boxByHintName("cmdHC1"));
    EXPECT_EQ(state.messageLineText(0), "doctor は数えられる名詞なので、冠詞が必要です。");
    EXPECT_EQ(state.messageLineText(1), "");
}

// One row of the table: the hint button to look up, then the caption on it and the text it shows.
struct HintText {
    int exercise;
    std::string_view hintName;
    std::string_view caption;
    std::string_view hint;
};

class HintButton : public testing::TestWithParam<HintText> { };

TEST_P(HintButton, CaptionAndHintAreExact)
{
    const HintText& c = GetParam();
    const Exercise& e = exerciseByNumber(c.exercise);
    const Box* box = e.boxByHintName(c.hintName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->hintCaption, c.caption);
    ExerciseState state{e};
    state.showHint(*box);
    // Reads the hint back from the message line instead of the box, so the path through showHint
    // is tested too. rowOf supplies the index of the line, which lets the same test serve boxes of
    // either row.
    EXPECT_EQ(state.messageLineText(e.rowOf(*box)), c.hint);
}

// Escapes make visible what the eye misses: U+FF23 is the full-width "Ｃ", U+FF61 the half-width
// full stop "｡", U+3000 the ideographic space.
INSTANTIATE_TEST_SUITE_P(Exercises10And11, HintButton,
    testing::Values(HintText{10, "cmdHS", "ヒントS",
                        "「この」＋「若い」という形容詞＋「歌手」という名詞\u3000の順になります\uFF61 "},
        HintText{11, "cmdHC", "ヒント\uFF23",
            "「あなた」の所有格＋「妹」という名詞\u3000の語順です。所有格には（不）定冠詞はつきません。"}),
    [](const testing::TestParamInfo<HintText>& p) {
        return "Exercise" + std::to_string(p.param.exercise) + "_" + std::string(p.param.hintName);
    });

// ---- Exercise 12: the reply's subject ----------------------------------------------------------------

TEST(Exercise12, ReplySubjectIsCapitalIFromTheLowerCaseList)
{
    const Exercise& e = exerciseByNumber(12);
    const Box& s2 = boxOf(e, "cmdS2");
    // Same array as the subject box of the question, so "I" is offered there in upper case among
    // lower-case phrases. ListsOf allows for this by naming "I" as a word that keeps its capital.
    EXPECT_EQ(s2.candidates.data(), boxOf(e, "cmdS1").candidates.data());
    ExerciseState state{e};
    state.choose(s2, positionsOf(s2, "I").at(0));
    EXPECT_EQ(state.check(s2).verdict, CheckVerdict::Correct);
    // Replaces the correct choice in the same state, so the verdict has to follow the latest
    // choice.
    state.choose(s2, positionsOf(s2, "you").at(0));
    EXPECT_EQ(state.check(s2).verdict, CheckVerdict::Wrong);
}

} // namespace
