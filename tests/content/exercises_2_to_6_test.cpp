/*
 * Checks the course data of exercises 2 to 6 and how ExerciseState answers on it. The
 * parameterised suites fetch an exercise by number and compare its rows, boxes, lists and texts
 * with tables of expected values. The single tests build a state on one exercise, choose phrases
 * by their place in a box's list, and read back verdicts, titles, icons and message lines. A state
 * keeps its choices and lines between calls, so the order of steps inside a test matters.
 */
#include "content/course.h"
#include "engine/exercise_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace drill;

// Turns the parameter 2 into "Exercise2". GoogleTest requires such names to be unique within a
// suite and to hold only letters, digits and underscores.
std::string numberName(const testing::TestParamInfo<int>& info)
{
    return "Exercise" + std::to_string(info.param);
}

// Compares the whole phrase, so an empty phrase or one with more than the mark itself counts as a
// word.
bool isMark(std::string_view phrase)
{
    return phrase == "." || phrase == "," || phrase == "?" || phrase == "!";
}

// Changes only a leading ASCII letter: "is" becomes "Is", while "I" and an empty phrase come back
// as they were. The result is a copy because a string_view cannot be written through.
std::string capitalised(std::string_view phrase)
{
    std::string text(phrase);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Selects by text where the state wants an index, taking the first match. The function must return
// void for ASSERT_NE to compile, and a failed assertion leaves this helper only, not the test that
// called it.
void choose(ExerciseState& state, const Box& box, std::string_view phrase)
{
    const auto it = std::find(box.candidates.begin(), box.candidates.end(), phrase);
    ASSERT_NE(it, box.candidates.end()) << phrase;
    state.choose(box, static_cast<std::size_t>(it - box.candidates.begin()));
}

// ---- What exercises 2 to 6 share ---------------------------------------------------------------

struct SentenceCase {
    int exercise;
    std::string_view sentence;
};

class ExpectedPhrases : public testing::TestWithParam<SentenceCase> { };

// The expected phrases, row after row, spell the English answer; marks attach to the word before.
TEST_P(ExpectedPhrases, SpellTheAnswerSentence)
{
    const Exercise& e = exerciseByNumber(GetParam().exercise);
    std::string sentence;
    for (const SentenceRow& row : e.rows)
        for (const Box& box : row.boxes) {
            // Comparing the two truth values catches both mismatches: a P box that expects a word
            // and a word box that expects a mark.
            EXPECT_EQ(box.role == BoxRole::P, isMark(box.expected)) << box.buttonName;
            // The space goes before a word, not after it, so none is left at the end or before a
            // mark. In exercise 3 "interesting" and "?" join directly, then "Yes" brings its own
            // space. The string runs on across rows, which puts that space between the rows too.
            if (!sentence.empty() && !isMark(box.expected))
                sentence += ' ';
            sentence += box.expected;
        }
    EXPECT_EQ(sentence, GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(Course, ExpectedPhrases,
    testing::Values(SentenceCase{2, "I am from Japan."}, SentenceCase{3, "Is he interesting? Yes, he is."},
        SentenceCase{4, "Beth is pretty, but she is clever, too."}, SentenceCase{5, "They are good friends."},
        SentenceCase{6, "My cat is not so young."}),
    [](const testing::TestParamInfo<SentenceCase>& p) {
        return "Exercise" + std::to_string(p.param.exercise);
    });

struct ListCase {
    int exercise;
    // Holds one flag per row, telling whether the row's first box opens a sentence.
    std::vector<bool> rowOpensSentence;
    // Phrases that the sentence-initial list has beyond the capitalised copies of the lower-case
    // ones.
    std::vector<std::string_view> onlyInInitialList;
};

class PhraseLists : public testing::TestWithParam<ListCase> { };

// The word boxes share one list, in sentence-initial form for a box that opens a sentence and in
// lower case for the others; every P box offers the four marks in an order of its own.
TEST_P(PhraseLists, WordBoxesShareOneListAndPBoxesOfferTheFourMarks)
{
    const ListCase& c = GetParam();
    const Exercise& e = exerciseByNumber(c.exercise);
    // A fatal check, since the flags are indexed by row number further down.
    ASSERT_EQ(e.rows.size(), c.rowOpensSentence.size());
    // The first two boxes of row one serve as references: box 0 for the sentence-initial list and
    // box 1 for the lower-case list. An exercise added to the table therefore needs a word box
    // that opens no sentence in second place.
    const std::span<const std::string_view> lowerCase = e.rows[0].boxes[1].candidates;
    const std::span<const std::string_view> initial = e.rows[0].boxes[0].candidates;

    std::vector<std::string> expectedInitial;
    for (const std::string_view phrase : lowerCase)
        expectedInitial.push_back(capitalised(phrase));
    // Dropping the extras keeps the order of the rest, so the comparison below tests order as well
    // as content.
    std::vector<std::string> initialWithoutExtras;
    for (const std::string_view phrase : initial)
        if (std::find(c.onlyInInitialList.begin(), c.onlyInInitialList.end(), phrase)
            == c.onlyInInitialList.end())
            initialWithoutExtras.emplace_back(phrase);
    EXPECT_EQ(initialWithoutExtras, expectedInitial);
    // The filter would hide an extra that is absent or listed twice; the sizes reveal it.
    EXPECT_EQ(initial.size(), lowerCase.size() + c.onlyInInitialList.size());

    std::set<std::vector<std::string_view>> markOrders;
    std::size_t pBoxes = 0;
    for (std::size_t r = 0; r < e.rows.size(); ++r)
        for (const Box& box : e.rows[r].boxes) {
            SCOPED_TRACE(std::string(box.buttonName));
            if (box.role == BoxRole::P) {
                std::vector<std::string_view> marks(box.candidates.begin(), box.candidates.end());
                // The order is recorded before the sort below, which would make all the lists look
                // alike.
                markOrders.insert(marks);
                ++pBoxes;
                std::sort(marks.begin(), marks.end());
                // This is the byte order that std::sort produces. The outer parentheses stop the
                // macro from splitting the braces at their commas.
                EXPECT_EQ(marks, (std::vector<std::string_view>{"!", ",", ".", "?"}));
                continue;
            }
            // Comparing addresses works because the loop takes the boxes by reference. With {true,
            // false}, as for exercise 4, the first box of row two is held to the lower-case list,
            // because "she" continues the sentence after "but".
            const bool opens = &box == &e.rows[r].boxes.front() && c.rowOpensSentence[r];
            // Comparing data pointers demands the same array, not merely equal phrases.
            EXPECT_EQ(box.candidates.data(), opens ? initial.data() : lowerCase.data());
        }
    // The set merges equal orders, so the counts agree only when no two P boxes share one.
    EXPECT_EQ(markOrders.size(), pBoxes);
}

INSTANTIATE_TEST_SUITE_P(Course, PhraseLists,
    testing::Values(ListCase{2, {true}, {"a"}}, ListCase{3, {true, true}, {}}, ListCase{4, {true, false}, {}},
        ListCase{5, {true}, {}}, ListCase{6, {true}, {}}),
    [](const testing::TestParamInfo<ListCase>& p) { return "Exercise" + std::to_string(p.param.exercise); });

class HintCaptions : public testing::TestWithParam<int> { };

// Exercise 2 writes the letter of its hint captions full-width ("ヒントＳ"); exercises 3 to 6
// write it in ASCII after the hint button's name ("ヒントV1" for cmdHV1, "ヒントS" for cmdHS).
TEST_P(HintCaptions, WriteTheLetterAsTheirScreenDoes)
{
    const Exercise& e = exerciseByNumber(GetParam());
    for (const SentenceRow& row : e.rows)
        for (const Box& box : row.boxes) {
            std::string suffix;
            // For 'S', 18 letters after 'A', the last byte is 0xA1 + 18 = 0xB3, which gives "Ｓ".
            // Up to 'Z' the byte reaches 0xBA, so it never carries into the one before; the sum
            // holds for upper-case ASCII letters only.
            if (e.number == 2) {
                // U+FF21 "Ａ" onwards: the three UTF-8 bytes EF BC A1 + (letter - 'A').
                for (const char letter : roleCaption(box.role))
                    suffix += std::string{'\xEF', '\xBC', static_cast<char>(0xA1 + (letter - 'A'))};
            } else {
                // Drops the four characters "cmdH", so "cmdHV1" leaves "V1". A name shorter than
                // four characters would make substr throw.
                suffix = box.hintName.substr(4);
            }
            EXPECT_EQ(box.hintCaption, "ヒント" + suffix) << box.hintName;
        }
}

// The end of Range is exclusive, so this runs 2 to 6.
INSTANTIATE_TEST_SUITE_P(Course, HintCaptions, testing::Range(2, 7), numberName);

struct ExactText {
    const char* name;
    int exercise;
    std::string_view hintName; // empty: the prompt
    std::string_view text;
};

class TextsWithLookalikeCharacters : public testing::TestWithParam<ExactText> { };

TEST_P(TextsWithLookalikeCharacters, AreExact)
{
    const ExactText& c = GetParam();
    const Exercise& e = exerciseByNumber(c.exercise);
    if (c.hintName.empty()) {
        EXPECT_EQ(e.prompt.text, c.text);
    } else {
        const Box* box = e.boxByHintName(c.hintName);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->hint, c.text);
    }
}

// U+3000 ideographic space, U+FF0B full-width plus, U+FF5E full-width tilde, U+FF1F full-width "?".
INSTANTIATE_TEST_SUITE_P(Course, TextsWithLookalikeCharacters,
    testing::Values(
        ExactText{"Exercise3Prompt", 3, "", "３．彼は面白いですか\uFF1F\u3000\uFF5Eはい、面白いです。"},
        ExactText{"Exercise6HintC", 6, "cmdHC",
            "not so \uFF0B\u3000形容詞で、「そんなに\uFF5Eではない。」という意味になります。"},
        ExactText{"Exercise6HintS", 6, "cmdHS",
            "「私」の所有格\uFF0B名詞の語順です。定冠詞・不定冠詞等は付きません。"}),
    [](const testing::TestParamInfo<ExactText>& p) { return std::string(p.param.name); });

// ---- Exercise 2 -------------------------------------------------------------------------------

TEST(Exercise2, SListAddsALoneABetweenMeAndAm)
{
    const Exercise& e = exerciseByNumber(2);
    const Box& s = *e.boxByButtonName("cmdS");
    ASSERT_EQ(s.candidates.size(), 14u);
    const auto a = std::find(s.candidates.begin(), s.candidates.end(), "a");
    // These three checks make the reads at a - 1 and a + 1 below valid.
    ASSERT_NE(a, s.candidates.end());
    ASSERT_NE(a, s.candidates.begin());
    ASSERT_NE(a + 1, s.candidates.end());
    EXPECT_EQ(*(a - 1), "Me");
    EXPECT_EQ(*(a + 1), "Am");
    EXPECT_EQ(std::count(s.candidates.begin(), s.candidates.end(), "a"), 1);

    ExerciseState state(e);
    choose(state, s, "a");
    EXPECT_EQ(state.check(s).verdict, CheckVerdict::Wrong);
}

// Only the icon of NothingChosen sets exercise 2 apart: texts, titles and the other icons are
// those of every exercise.
TEST(Exercise2, EveryBoxWarnsWhenNothingIsChosenAndJudgesAsEverywhere)
{
    // Exercise 2 has a single row, so this loop reaches all its boxes.
    const Exercise& e = exerciseByNumber(2);
    for (const Box& box : e.rows[0].boxes) {
        SCOPED_TRACE(std::string(box.buttonName));
        // A new state for each box keeps choices made for one box away from the next.
        ExerciseState state(e);
        const CheckResult nothing = state.check(box);
        EXPECT_EQ(nothing.verdict, CheckVerdict::NothingChosen);
        EXPECT_EQ(nothing.feedback.text, "語句を選択してください");
        EXPECT_EQ(static_cast<unsigned>(nothing.feedback.icon), 0x30u);
        EXPECT_EQ(nothing.feedback.title, roleTitle(box.role));

        // Picks a wrong phrase without naming one: the first entry, or the second when the first
        // is the answer. It relies on a list of at least two entries that do not both hold the
        // answer.
        choose(state, box, box.expected == box.candidates[0] ? box.candidates[1] : box.candidates[0]);
        const CheckResult wrong = state.check(box);
        EXPECT_EQ(wrong.verdict, CheckVerdict::Wrong);
        EXPECT_EQ(wrong.feedback.icon, MessageIcon::Error);
        EXPECT_EQ(wrong.feedback.title, roleTitle(box.role));

        choose(state, box, box.expected);
        EXPECT_EQ(state.check(box).feedback.icon, MessageIcon::Information);
    }
}

// ---- Exercise 3 -------------------------------------------------------------------------------

class Exercise3 : public testing::Test {
protected:
    // Must stay above state, because members are initialised in declaration order and state is
    // built from e. GoogleTest creates a fresh fixture for each test, so no choice carries over.
    const Exercise& e = exerciseByNumber(3);
    ExerciseState state{e};

    // Throws for an unknown name because a function that returns a reference cannot use ASSERT;
    // GoogleTest reports the exception as a failure.
    const Box& box(std::string_view buttonName)
    {
        const Box* found = e.boxByButtonName(buttonName);
        if (found == nullptr)
            throw std::invalid_argument("no box " + std::string(buttonName));
        return *found;
    }
};

// In the question "he" follows the verb, in the reply it follows "Yes" and ",": neither opens
// a sentence, so both S boxes want the lower-case form and do not offer "He".
TEST_F(Exercise3, BothSBoxesExpectLowerCaseHe)
{
    for (const std::string_view name : {"cmdS1", "cmdS2"}) {
        SCOPED_TRACE(std::string(name));
        const Box& s = box(name);
        EXPECT_EQ(s.expected, "he");
        EXPECT_EQ(std::find(s.candidates.begin(), s.candidates.end(), "He"), s.candidates.end());
        // The second choice replaces the first, so one state yields Correct for "he" and then
        // Wrong for "him".
        choose(state, s, "he");
        EXPECT_EQ(state.check(s).verdict, CheckVerdict::Correct);
        choose(state, s, "him");
        EXPECT_EQ(state.check(s).verdict, CheckVerdict::Wrong);
    }
    EXPECT_EQ(e.rowOf(box("cmdS1")), 0u);
    EXPECT_EQ(e.rowOf(box("cmdS2")), 1u);
}

TEST_F(Exercise3, HintsAndModelAnswerFillTheLineOfTheirOwnRow)
{
    state.showHint(box("cmdS1"));
    EXPECT_EQ(state.messageLineText(0), "Ｓボックスには主格の名詞しか入れません。疑問文での主語の位置は？");
    EXPECT_EQ(state.messageLineText(1), "");
    state.showHint(box("cmdS2"));
    EXPECT_EQ(state.messageLineText(0), "Ｓボックスには主格の名詞しか入れません。疑問文での主語の位置は？");
    EXPECT_EQ(state.messageLineText(1), "Ｓボックスには主格の名詞しか入れません。");

    state.showModelAnswer();
    EXPECT_EQ(state.messageLineText(0), e.rows[0].modelAnswer);
    EXPECT_EQ(state.messageLineText(1), e.rows[1].modelAnswer);
    EXPECT_TRUE(state.messageLineText(0).starts_with("     Is "));
    EXPECT_TRUE(state.messageLineText(1).starts_with("     Yes "));

    state.showHint(box("cmdP2"));
    EXPECT_EQ(state.messageLineText(0), e.rows[0].modelAnswer);
    EXPECT_EQ(state.messageLineText(1), "文の途中です。");
}

// ---- Exercise 4 -------------------------------------------------------------------------------

TEST(Exercise4, TheConjunctionBoxEndsRowOne)
{
    const Exercise& e = exerciseByNumber(4);
    const Box* cj = e.boxByButtonName("cmdCJ");
    ASSERT_NE(cj, nullptr);
    EXPECT_EQ(cj->role, BoxRole::CJ);
    EXPECT_EQ(roleCaption(cj->role), "CJ");
    EXPECT_EQ(cj->button.rect.width, 495);
    // The pointers are compared, so the lookups by button, list and hint name must all lead to
    // this very box, the last of row one.
    EXPECT_EQ(cj, &e.rows[0].boxes.back());
    EXPECT_EQ(e.boxByListName("cboCJ"), cj);
    EXPECT_EQ(e.boxByHintName("cmdHCJ"), cj);

    ExerciseState state(e);
    // Checked before anything is chosen: the title comes from the box's role, whatever the
    // verdict.
    EXPECT_EQ(state.check(*cj).feedback.title, "ＣＪボックス");
    choose(state, *cj, "and");
    const CheckResult wrong = state.check(*cj);
    EXPECT_EQ(wrong.verdict, CheckVerdict::Wrong);
    EXPECT_EQ(wrong.feedback.title, "ＣＪボックス");
    choose(state, *cj, "but");
    const CheckResult right = state.check(*cj);
    EXPECT_EQ(right.verdict, CheckVerdict::Correct);
    EXPECT_EQ(right.feedback.title, "ＣＪボックス");
}

TEST(Exercise4, ModelAnswerRowOneEndsWithButAndNoSpace)
{
    const Exercise& e = exerciseByNumber(4);
    // The runs of spaces are part of the text and are compared exactly. Row one has no closing
    // mark, so it must stop right at "but"; row two pads before its full stop.
    EXPECT_TRUE(e.rows[0].modelAnswer.ends_with(",             but")) << e.rows[0].modelAnswer;
    EXPECT_TRUE(e.rows[1].modelAnswer.ends_with("too               .")) << e.rows[1].modelAnswer;
}

} // namespace
