/*
 * Drives a ScreenFlow with no window on show, so the rules for moving between screens can be
 * tested alone. A flow is told which screens are open through opened and closed, is asked through
 * navigate what a trigger leads to, and answers with a list of actions. Asking changes nothing:
 * the open screens change when the actions are reported back, which carryOut does here. The tests
 * compare the lists themselves, or carry them out step by step and look at openCount, isOpen and
 * shouldQuit.
 */
#include "engine/screen_flow.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace drill;
using Kind = ScreenAction::Kind;

ScreenAction open(ScreenId s)
{
    return {Kind::Open, s};
}
ScreenAction close(ScreenId s)
{
    return {Kind::Close, s};
}

// Plays the screen layer: carries the actions out and reports them back.
void carryOut(ScreenFlow& flow, const ScreenActions& actions)
{
    // The order of the list is kept: a move opens its target first, so the count of open screens
    // goes 1, 2, 1 and does not touch zero on the way.
    for (const ScreenAction& action : actions) {
        // BringToFront takes the else branch too and is reported as opened, so opened has to
        // accept a screen that is already open without counting it twice.
        if (action.kind == Kind::Close)
            flow.closed(action.screen);
        else
            flow.opened(action.screen);
    }
}

struct MoveCase {
    // Becomes the suffix of the test's name, where GoogleTest takes letters, digits and
    // underscores and wants each name once.
    const char* name;
    ScreenId from;
    Trigger trigger;
    ScreenActions expected;
};

class NavigationTable : public testing::TestWithParam<MoveCase> { };

TEST_P(NavigationTable, OpensTheTargetBeforeClosingTheScreen)
{
    const MoveCase& c = GetParam();
    ScreenFlow flow;
    // The screen must be open before it is asked to navigate; from a closed one the answer is an
    // empty list.
    flow.opened(c.from);
    EXPECT_EQ(flow.navigate(c.from, c.trigger), c.expected);
}

// The rows take both ends of the exercises, where Back from 1 leads to the start screen and Next
// from 12 to the closing one, and the two menu triggers, which give a single action: a close with
// nothing opened, or an open that leaves the closing screen where it is.
INSTANTIATE_TEST_SUITE_P(ScreenFlow, NavigationTable,
    testing::Values(MoveCase{"StartToExercise1", ScreenId::Start, Trigger::Start,
                        {open(ScreenId::Exercise1), close(ScreenId::Start)}},
        MoveCase{"Exercise1BackToStart", ScreenId::Exercise1, Trigger::Back,
            {open(ScreenId::Start), close(ScreenId::Exercise1)}},
        MoveCase{"Exercise2BackTo1", ScreenId::Exercise2, Trigger::Back,
            {open(ScreenId::Exercise1), close(ScreenId::Exercise2)}},
        MoveCase{"Exercise12BackTo11", ScreenId::Exercise12, Trigger::Back,
            {open(ScreenId::Exercise11), close(ScreenId::Exercise12)}},
        MoveCase{"Exercise1NextTo2", ScreenId::Exercise1, Trigger::Next,
            {open(ScreenId::Exercise2), close(ScreenId::Exercise1)}},
        MoveCase{"Exercise11NextTo12", ScreenId::Exercise11, Trigger::Next,
            {open(ScreenId::Exercise12), close(ScreenId::Exercise11)}},
        MoveCase{"Exercise12NextToClosing", ScreenId::Exercise12, Trigger::Next,
            {open(ScreenId::Closing), close(ScreenId::Exercise12)}},
        MoveCase{"CloseMenuClosesOnly", ScreenId::Closing, Trigger::CloseMenu, {close(ScreenId::Closing)}},
        MoveCase{
            "AboutMenuOpensVersionBeside", ScreenId::Closing, Trigger::AboutMenu, {open(ScreenId::Version)}}),
    [](const testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

TEST(ScreenFlow, EveryExerciseMovesToItsNeighbours)
{
    for (int n = 1; n <= kExerciseCount; ++n) {
        ScreenFlow flow;
        const ScreenId here = exerciseScreen(n);
        flow.opened(here);
        // front() is the screen being opened, since the open comes before the close. At the last
        // exercise the conditional also keeps exerciseScreen(n + 1) from being called, which would
        // throw.
        EXPECT_EQ(flow.navigate(here, Trigger::Next).front().screen,
            n == kExerciseCount ? ScreenId::Closing : exerciseScreen(n + 1));
        // The same flow can be asked again because the Next above was not carried out, so the
        // screen still counts as open.
        EXPECT_EQ(flow.navigate(here, Trigger::Back).front().screen,
            n == 1 ? ScreenId::Start : exerciseScreen(n - 1));
    }
}

// A round of three exercises played again starts at its first and stays in the round: もどる there
// is no move, and every other move is the chapter's.
TEST(ScreenFlow, ARoundPlayedAgainIsNeverLeftForTheStartScreen)
{
    ScreenFlow flow = ScreenFlow::round(3);
    EXPECT_EQ(flow.start(), ScreenActions{open(ScreenId::Exercise1)});
    // start() is asked a second time; nothing was reported after the first call, so the answer is
    // the same.
    carryOut(flow, flow.start());
    EXPECT_FALSE(flow.moves(ScreenId::Exercise1, Trigger::Back));
    // An empty list and no exception: the screen has the control, but in a round it leads nowhere.
    EXPECT_TRUE(flow.navigate(ScreenId::Exercise1, Trigger::Back).empty());
    EXPECT_TRUE(flow.isOpen(ScreenId::Exercise1));
    // The moves form one path, 1, 2, 1, 2, 3, closing, so each row starts from the screen the row
    // before it opened and the order matters.
    const struct {
        ScreenId from;
        Trigger trigger;
        ScreenActions expected;
    } moves[] = {
        {ScreenId::Exercise1, Trigger::Next, {open(ScreenId::Exercise2), close(ScreenId::Exercise1)}},
        {ScreenId::Exercise2, Trigger::Back, {open(ScreenId::Exercise1), close(ScreenId::Exercise2)}},
        {ScreenId::Exercise1, Trigger::Next, {open(ScreenId::Exercise2), close(ScreenId::Exercise1)}},
        {ScreenId::Exercise2, Trigger::Next, {open(ScreenId::Exercise3), close(ScreenId::Exercise2)}},
        {ScreenId::Exercise3, Trigger::Next, {open(ScreenId::Closing), close(ScreenId::Exercise3)}},
    };
    for (const auto& move : moves) {
        EXPECT_TRUE(flow.moves(move.from, move.trigger));
        const ScreenActions actions = flow.navigate(move.from, move.trigger);
        EXPECT_EQ(actions, move.expected);
        carryOut(flow, actions);
    }
    // Exercise 4 lies outside a round of three, which is refused with an exception and not
    // answered with false.
    EXPECT_THROW((void)flow.moves(ScreenId::Exercise4, Trigger::Back), std::invalid_argument);
    // The chapter's own flow goes back to its start screen.
    EXPECT_TRUE(ScreenFlow(3).moves(ScreenId::Exercise1, Trigger::Back));
}

TEST(ScreenFlow, ControlsAScreenDoesNotHaveAreRefused)
{
    ScreenFlow flow;
    // With every screen open, a refusal below comes from the trigger and cannot be confused with
    // the empty answer for a closed screen. The cast relies on the ids running from 0 without
    // gaps.
    for (int s = 0; s < kScreenCount; ++s)
        flow.opened(static_cast<ScreenId>(s));
    EXPECT_THROW((void)flow.navigate(ScreenId::Start, Trigger::Back), std::invalid_argument);
    EXPECT_THROW((void)flow.navigate(ScreenId::Exercise3, Trigger::AboutMenu), std::invalid_argument);
    EXPECT_THROW((void)flow.navigate(ScreenId::Closing, Trigger::Next), std::invalid_argument);
    EXPECT_THROW((void)flow.navigate(ScreenId::Version, Trigger::CloseMenu), std::invalid_argument);
}

TEST(ScreenFlow, ClickFromAScreenThatHasClosedDoesNothing)
{
    ScreenFlow flow;
    carryOut(flow, flow.start());
    const ScreenActions first = flow.navigate(ScreenId::Start, Trigger::Start);
    carryOut(flow, first);
    // A second "Start!!" queued before the first was handled.
    EXPECT_TRUE(flow.navigate(ScreenId::Start, Trigger::Start).empty());
    EXPECT_EQ(flow.openCount(), 1);
}

TEST(ScreenFlow, WalksForwardThroughEveryScreenWithOneWindowAtATime)
{
    ScreenFlow flow;
    // Nothing is open yet, but a flow that has not started must not ask to quit.
    EXPECT_FALSE(flow.shouldQuit());
    carryOut(flow, flow.start());
    EXPECT_TRUE(flow.isOpen(ScreenId::Start));

    ScreenId here = ScreenId::Start;
    carryOut(flow, flow.navigate(here, Trigger::Start));
    here = ScreenId::Exercise1;
    for (int n = 1; n <= kExerciseCount; ++n) {
        ASSERT_TRUE(flow.isOpen(here));
        ASSERT_EQ(flow.openCount(), 1);
        const ScreenActions actions = flow.navigate(here, Trigger::Next);
        // The next screen is taken from the flow's own answer, so after the twelfth pass this is
        // the closing screen.
        here = actions.front().screen;
        carryOut(flow, actions);
        EXPECT_FALSE(flow.shouldQuit());
    }
    EXPECT_EQ(here, ScreenId::Closing);
    EXPECT_EQ(flow.openCount(), 1);
}

TEST(ScreenFlow, VersionOpensOnceAndIsBroughtToFrontTheSecondTime)
{
    ScreenFlow flow;
    flow.opened(ScreenId::Closing);
    carryOut(flow, flow.navigate(ScreenId::Closing, Trigger::AboutMenu));
    const ScreenActions again = flow.navigate(ScreenId::Closing, Trigger::AboutMenu);
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ(again, (ScreenActions{{Kind::BringToFront, ScreenId::Version}}));
    carryOut(flow, again);
    // Closing and Version; the second request added no window.
    EXPECT_EQ(flow.openCount(), 2);
}

struct QuitCase {
    const char* name;
    std::vector<ScreenId> open;
    // What happens, in order: a navigation from a screen or a close box.
    std::vector<std::pair<ScreenId, std::optional<Trigger>>> steps;
};

class QuitWhenLastWindowCloses : public testing::TestWithParam<QuitCase> { };

TEST_P(QuitWhenLastWindowCloses, OnlyAfterTheLastStep)
{
    const QuitCase& c = GetParam();
    ScreenFlow flow;
    for (ScreenId s : c.open)
        flow.opened(s);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        // Checked ahead of each step, so a flow that wants to quit while one of two windows is
        // still open fails here and not at the end.
        EXPECT_FALSE(flow.shouldQuit()) << "before step " << i;
        const auto& [screen, trigger] = c.steps[i];
        if (trigger)
            carryOut(flow, flow.navigate(screen, *trigger));
        else
            flow.closed(screen); // the window's close box
    }
    EXPECT_TRUE(flow.shouldQuit());
}

// Two windows are closed in both orders, since either may be the last one left.
INSTANTIATE_TEST_SUITE_P(ScreenFlow, QuitWhenLastWindowCloses,
    testing::Values(QuitCase{"StartCloseBox", {ScreenId::Start}, {{ScreenId::Start, std::nullopt}}},
        QuitCase{"ExerciseCloseBox", {ScreenId::Exercise7}, {{ScreenId::Exercise7, std::nullopt}}},
        QuitCase{"CloseMenu", {ScreenId::Closing}, {{ScreenId::Closing, Trigger::CloseMenu}}},
        QuitCase{"ClosingCloseBox", {ScreenId::Closing}, {{ScreenId::Closing, std::nullopt}}},
        QuitCase{"CloseMenuThenVersion", {ScreenId::Closing, ScreenId::Version},
            {{ScreenId::Closing, Trigger::CloseMenu}, {ScreenId::Version, std::nullopt}}},
        QuitCase{"VersionThenClosing", {ScreenId::Closing, ScreenId::Version},
            {{ScreenId::Version, std::nullopt}, {ScreenId::Closing, std::nullopt}}}),
    [](const testing::TestParamInfo<QuitCase>& p) { return std::string(p.param.name); });

TEST(ScreenFlow, FormNamesAndExerciseNumbers)
{
    EXPECT_EQ(formName(ScreenId::Start), "Form1");
    // The form number is one more than the exercise number: 1 gives Form2 and 12 gives Form13,
    // which leaves 14 and 15 for the last two screens.
    EXPECT_EQ(formName(exerciseScreen(1)), "Form2");
    EXPECT_EQ(formName(exerciseScreen(12)), "Form13");
    EXPECT_EQ(formName(ScreenId::Closing), "Form14");
    EXPECT_EQ(formName(ScreenId::Version), "Form15");
    EXPECT_EQ(exerciseNumber(ScreenId::Exercise9), 9);
    // Zero stands for a screen that is no exercise.
    EXPECT_EQ(exerciseNumber(ScreenId::Closing), 0);
    EXPECT_THROW((void)exerciseScreen(0), std::out_of_range);
    EXPECT_THROW((void)exerciseScreen(13), std::out_of_range);
}

} // namespace
