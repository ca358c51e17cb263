/*
 * Lays out a chapter written as plain text and checks the screens that come out: positions in
 * twips, control names, colours, the start screen and ownership. The tests share fixture(), a
 * chapter of a one-row and a two-row exercise, and pass the layout a function that measures text.
 * The fixed numbers hold under fakeMeasure; the general rules, such as controls keeping apart, are
 * checked by layout_checks under several measures.
 */
#include "engine/chapter_layout.h"
#include "engine/text.h"
#include "layout_checks.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace drill;

// A fixed measure: 120 twips a character at 12 points.
int fakeMeasure(std::string_view text, double pointSize)
{
    return static_cast<int>(static_cast<double>(characterCount(text)) * pointSize * 10);
}

BoxText box(BoxRole role, std::string answer, std::vector<std::string> choices, int row = 1)
{
    return {role, std::move(answer), std::move(choices), "ヒントです。", row, std::nullopt};
}

// The same phrases, capitalised for the start of a sentence here and in lower case below, except
// I, which is the same in both.
const std::vector<std::string> kOpening = {"The student", "Are", "My", "A student", "I", "You", "Is"};
const std::vector<std::string> kInner = {"the student", "are", "am", "a student", "I", "you", "is"};
const std::vector<std::string> kMarks = {"?", "!", ".", ","};

// Exercise 1 of the built-in chapter as a teacher would write it, then an exercise of two rows
// with repeated roles, an object and a conjunction.
ChapterText fixture()
{
    ChapterText chapter;
    // The number before the full stop goes into the captions: Exercise2-1 is exercise 1 under this
    // title's 2.
    chapter.title = "２．一般動詞を使った文";
    chapter.chart = {"I play / You play / He plays", "Do you play?"};
    chapter.exercises.push_back({"１．私は学生です。", false,
        {box(BoxRole::S, "I", kOpening), box(BoxRole::V, "am", kInner), box(BoxRole::C, "a student", kInner),
            box(BoxRole::P, ".", kMarks)}});
    // The true makes Next the default button. The rows have 5 and 7 boxes, where V and P come
    // three times, S and O twice, and M and CJ once, so both numbered and plain names occur.
    chapter.exercises.push_back({"２．あなたはテニスをしますか。　～いいえ、でも野球はします。", true,
        {box(BoxRole::V, "Do", {"Do", "Does"}), box(BoxRole::S, "you", {"you", "your"}),
            box(BoxRole::V, "play", {"play", "plays"}), box(BoxRole::O, "tennis", {"tennis", "a tennis"}),
            box(BoxRole::P, "?", kMarks), box(BoxRole::M, "No", {"No", "Yes"}, 2),
            box(BoxRole::P, ",", kMarks, 2), box(BoxRole::CJ, "but", {"but", "and"}, 2),
            box(BoxRole::S, "I", {"I", "me"}, 2), box(BoxRole::V, "play", {"play", "plays"}, 2),
            box(BoxRole::O, "baseball", {"baseball"}, 2), box(BoxRole::P, ".", kMarks, 2)}});
    return chapter;
}

TEST(ChapterLayout, PlacesAnExerciseLikeExerciseOneOfTheBuiltInChapter)
{
    const LaidOutChapter laidOut = layOutChapter(fixture(), &fakeMeasure);
    const Exercise& e = laidOut.chapter().exercise(1);
    EXPECT_EQ(e.caption, "Exercise2-1");
    // The buttons' top at 1680 and their height of 495 leave 255 below them.
    EXPECT_EQ(e.clientHeight, 2430);
    EXPECT_EQ(e.prompt.placement.x, 360);
    ASSERT_EQ(e.rows.size(), 1u);
    // x is where the next role button must start: its list joins its right edge at x + 375, and
    // the following box comes 150 after the list ends.
    int x = 240;
    for (const Box& b : e.rows[0].boxes) {
        EXPECT_EQ(b.button.rect.x, x) << b.buttonName;
        EXPECT_EQ(b.button.rect.y, 600);
        EXPECT_EQ(b.button.rect.width, 375);
        EXPECT_EQ(b.button.rect.height, 375);
        EXPECT_EQ(b.list.x, x + 375);
        EXPECT_EQ(b.list.y, 600);
        EXPECT_EQ(b.hintButton.rect.y, 1005);
        x = b.list.x + b.list.width + 150;
    }
    // The marks' list is narrow, so its hint button lies under the role button and the list.
    EXPECT_EQ(e.rows[0].boxes[3].hintButton.rect.x, e.rows[0].boxes[3].button.rect.x);
    EXPECT_EQ(e.rows[0].messageLine.placement.x, 240);
    EXPECT_EQ(e.rows[0].messageLine.placement.y, 1320);
    EXPECT_EQ(e.rows[0].messageLine.name, "lblMessage");
    for (const Button* b : {&e.back, &e.answer, &e.next}) {
        EXPECT_EQ(b->rect.y, 1680);
        EXPECT_EQ(b->rect.width, 1215);
        EXPECT_EQ(b->rect.height, 495);
    }
    // A button width of 1215 and a gap of 225.
    EXPECT_EQ(e.answer.rect.x - e.back.rect.x, 1440);
    EXPECT_EQ(e.next.rect.x - e.answer.rect.x, 1440);
    EXPECT_EQ(e.next.rect.x + 1215 + 780, e.clientWidth);
    EXPECT_FALSE(e.nextIsDefault);
}

TEST(ChapterLayout, NamesEachControlAsTheBuiltInExercisesDo)
{
    const LaidOutChapter laidOut = layOutChapter(fixture(), &fakeMeasure);
    const Exercise& one = laidOut.chapter().exercise(1);
    EXPECT_EQ(one.rows[0].boxes[0].buttonName, "cmdS");
    EXPECT_EQ(one.rows[0].boxes[0].listName, "cboS");
    EXPECT_EQ(one.rows[0].boxes[0].hintName, "cmdHS");
    // A hint caption without a number has the role in full-width letters; with one, as in ヒントV3
    // below, in ordinary letters.
    EXPECT_EQ(one.rows[0].boxes[0].hintCaption, "ヒントＳ");

    // A role that comes more than once is numbered in reading order across both rows.
    const Exercise& two = laidOut.chapter().exercise(2);
    ASSERT_EQ(two.rows.size(), 2u);
    EXPECT_EQ(two.rows[0].messageLine.name, "lblMessage1");
    EXPECT_EQ(two.rows[1].messageLine.name, "lblMessage2");
    // The first row already has two V boxes, so the count goes on into the second row instead of
    // starting again.
    EXPECT_NE(two.boxByButtonName("cmdV3"), nullptr);
    EXPECT_EQ(two.boxByHintName("cmdHV3")->hintCaption, "ヒントV3");
    // CJ comes once and so gets no number, even in an exercise where other roles do.
    EXPECT_EQ(two.rows[1].boxes[2].buttonName, "cmdCJ");
    EXPECT_EQ(two.rows[1].boxes[2].hintCaption, "ヒントＣＪ");
    EXPECT_EQ(two.rows[1].boxes[2].button.rect.width, 495);
    EXPECT_EQ(two.boxByButtonName("cmdO2")->expected, "baseball");
    // The second row stands 1080 below the first.
    EXPECT_EQ(two.rows[1].boxes[0].button.rect.y, 600 + 1080);
    EXPECT_TRUE(two.nextIsDefault);
    EXPECT_EQ(two.caption, "Exercise2-2");
}

TEST(ChapterLayout, GivesEachRoleItsColourUnlessTheFileGivesOne)
{
    ChapterText text = fixture();
    text.exercises[0].boxes[1].colour = 0x000000FF;
    const LaidOutChapter laidOut = layOutChapter(std::move(text), &fakeMeasure);
    const auto& boxes = laidOut.chapter().exercise(1).rows[0].boxes;
    EXPECT_EQ(boxes[0].button.background, 0x00FF80FFu); // S, as most built-in S boxes have it
    EXPECT_EQ(boxes[1].button.background, 0x000000FFu);
    EXPECT_EQ(boxes[3].button.background, 0x0080FF80u); // P
}

// The measures of different front ends: the rule holds under each.
class LayoutUnderAnyMeasure : public testing::TestWithParam<int (*)(std::string_view, double)> { };

TEST_P(LayoutUnderAnyMeasure, KeepsControlsApartListsWideAndAnswersUnderTheirBoxes)
{
    // The same measure lays out and judges; judging by another could find overlaps that the layout
    // had no way to know of.
    const LaidOutChapter laidOut = layOutChapter(fixture(), GetParam());
    for (const Exercise* e : laidOut.chapter().exercises)
        for (const std::string& fault : layout_checks::exerciseFaults(*e, GetParam()))
            ADD_FAILURE() << e->caption << ": " << fault;
}

int wideMeasure(std::string_view text, double pointSize)
{
    // The added 7 makes widths uneven: "I" at 12 points is 2 * 120 + 7 = 247.
    return 2 * fakeMeasure(text, pointSize) + 7;
}

INSTANTIATE_TEST_SUITE_P(
    ChapterLayout, LayoutUnderAnyMeasure, testing::Values(&fakeMeasure, &estimatedWidth, &wideMeasure));

TEST(ChapterLayout, LaysOutTheStartScreenWithTitleChartInstructionAndStart)
{
    const LaidOutChapter laidOut = layOutChapter(fixture(), &fakeMeasure);
    const ScreenDesign& start = laidOut.chapter().start;
    EXPECT_EQ(start.screen, ScreenId::Start);
    EXPECT_EQ(start.caption, "２．一般動詞を使った文");
    ASSERT_EQ(start.labels.size(), 4u);
    const DesignedLabel& title = start.labels[0];
    EXPECT_EQ(title.name, "Label1");
    EXPECT_EQ(title.rect.x * 2 + fakeMeasure(title.text, title.pointSize), start.clientWidth); // centred
    EXPECT_EQ(start.labels[1].text, "I play / You play / He plays");
    EXPECT_EQ(start.labels[2].text, "Do you play?");
    EXPECT_LT(start.labels[1].rect.y, start.labels[2].rect.y);
    ASSERT_EQ(start.buttons.size(), 1u);
    const DesignedButton& button = start.buttons[0];
    EXPECT_EQ(button.caption, "Start!!");
    EXPECT_TRUE(button.isDefault);
    // Each label is taken as wide as its measured text and 360 high, the button by its own
    // rectangle.
    std::vector<layout_checks::Placed> controls{{"Command1", button.design.rect}};
    for (const DesignedLabel& label : start.labels)
        controls.push_back({std::string(label.name),
            {label.rect.x, label.rect.y, fakeMeasure(label.text, label.pointSize), 360}});
    // Compared with an empty list, so that a failure prints what is crowded.
    EXPECT_EQ(
        layout_checks::crowding(controls, start.clientWidth, start.clientHeight), std::vector<std::string>{});
}

TEST(ChapterLayout, OwnsWhatItsChapterViewsWhenMovedCopiedOrLeftAlone)
{
    // An optional, so that reset() can destroy the original while its copy and the moved one are
    // still in use.
    std::optional<LaidOutChapter> first = layOutChapter(fixture(), &fakeMeasure);
    const LaidOutChapter copy = *first;
    LaidOutChapter moved = std::move(*first);
    first.reset();
    // The braces need pointers of one type, and &moved alone would not point to const.
    for (const LaidOutChapter* c : {&copy, const_cast<const LaidOutChapter*>(&moved)}) {
        EXPECT_EQ(c->chapter().start.caption, "２．一般動詞を使った文");
        EXPECT_EQ(c->chapter().exercise(2).rows[1].boxes[2].candidates[1], "and");
        EXPECT_EQ(c->chapter().exercise(1).prompt.text, "１．私は学生です。");
    }
    EXPECT_EQ(&copy.chapter(), &moved.chapter()); // one constant chapter, shared
}

TEST(ChapterLayout, ATitleWithoutANumberGivesCaptionsWithoutOne)
{
    ChapterText text = fixture();
    // With no number at the front of the title, the caption keeps only the exercise's.
    text.title = "一般動詞";
    EXPECT_EQ(layOutChapter(std::move(text), &fakeMeasure).chapter().exercise(2).caption, "Exercise2");
}

} // namespace
