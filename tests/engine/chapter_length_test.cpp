/*
 * Walks chapters of several lengths through ScreenFlow and checks which screens and form names
 * come out, and what is refused. The flow counts the open windows from what it is told, so the
 * walk reports each one with opened() and closed() between its navigate() calls.
 */
#include "engine/screen_flow.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

using namespace drill;

class ChapterOfAnyLength : public testing::TestWithParam<int> { };

// Walks the whole chapter forward and back again, as the screen layer would.
TEST_P(ChapterOfAnyLength, WalksFromStartThroughEveryExerciseToClosing)
{
    const int count = GetParam();
    ScreenFlow flow(count);
    ScreenId here = ScreenId::Start;
    flow.opened(here);
    std::set<ScreenId> visited;
    for (Trigger trigger = Trigger::Start; here != ScreenId::Closing; trigger = Trigger::Next) {
        const ScreenActions actions = flow.navigate(here, trigger);
        ASSERT_EQ(actions.size(), 2u);
        // The new screen is reported open before the old one is closed, so the count never falls
        // to zero on the way.
        flow.opened(actions[0].screen);
        flow.closed(here);
        here = actions[0].screen;
        if (here != ScreenId::Closing) {
            // visited does not hold this screen yet: with one exercise behind it, this must be
            // number 2.
            EXPECT_EQ(exerciseNumber(here), static_cast<int>(visited.size()) + 1);
            EXPECT_EQ(here, exerciseScreen(exerciseNumber(here), count));
            visited.insert(here);
        }
    }
    EXPECT_EQ(static_cast<int>(visited.size()), count);
    EXPECT_FALSE(visited.contains(ScreenId::Closing) || visited.contains(ScreenId::Version));
    EXPECT_EQ(flow.openCount(), 1);

    // Back from the last exercise to the one before it, or to Start.
    const ScreenId last = exerciseScreen(count, count);
    flow.opened(last);
    EXPECT_EQ(flow.navigate(last, Trigger::Back).front().screen,
        count == 1 ? ScreenId::Start : exerciseScreen(count - 1, count));
}

TEST_P(ChapterOfAnyLength, RefusesTheScreensOfExercisesItDoesNotHave)
{
    const int count = GetParam();
    ScreenFlow flow(count);
    EXPECT_THROW((void)exerciseScreen(count + 1, count), std::out_of_range);
    // At 50, the most a chapter may have, no further screen exists to ask for; a chapter of 13 is
    // given the screen of exercise 14.
    if (count < kMaxExerciseCount) {
        const ScreenId beyond = exerciseScreen(count + 1, kMaxExerciseCount);
        flow.opened(beyond);
        EXPECT_THROW((void)flow.navigate(beyond, Trigger::Next), std::invalid_argument);
    }
}

// 1 and 50 are the limits; 12 and 13 lie on either side of the jump in form numbers checked below.
INSTANTIATE_TEST_SUITE_P(ScreenFlow, ChapterOfAnyLength, testing::Values(1, 6, 12, 13, 50));

TEST(ScreenFlow, LongChaptersNameTheirLaterFormsAfterTheVersionScreen)
{
    // Exercise 12 has form number 12 + 1, but 13 and 50 have theirs plus 3, as 14 and 15 are
    // passed over.
    EXPECT_EQ(formName(exerciseScreen(12, 50)), "Form13");
    EXPECT_EQ(formName(exerciseScreen(13, 50)), "Form16");
    EXPECT_EQ(formName(exerciseScreen(50, 50)), "Form53");
    EXPECT_EQ(exerciseNumber(ScreenId::Closing), 0);
    EXPECT_EQ(exerciseNumber(ScreenId::Version), 0);
}

TEST(ScreenFlow, AChapterHasOneToFiftyExercises)
{
    EXPECT_THROW(ScreenFlow(0), std::out_of_range);
    EXPECT_THROW(ScreenFlow(51), std::out_of_range);
    EXPECT_THROW((void)exerciseScreen(1, 51), std::out_of_range);
}

} // namespace
