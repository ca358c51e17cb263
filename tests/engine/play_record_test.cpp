#include "engine/play_record.h"
#include "fixture_exercise.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

using namespace drill;

// A chapter of the fixture's two-row exercise (V S / S P) and a one-box exercise (S).
const Exercise* const kExercises[] = {&fixture::kExercise, &fixture::kOtherExercise};
const Chapter kChapter = {.start = {}, .exercises = kExercises};

// Plays a script as a front end does: every move through the screen flow, every window reported
// to the flow and the record, each exercise window with a fresh state that reports to the record.
// A step takes a second on the play's clock.
class Play {
public:
    explicit Play(std::string_view script)
    {
        carryOut(m_flow.start());
        std::istringstream steps{std::string(script)};
        for (std::string step; steps >> step;) {
            m_now += 1000;
            if (step == "start")
                carryOut(m_flow.navigate(ScreenId::Start, Trigger::Start));
            else if (step == "next")
                carryOut(m_flow.navigate(m_current, Trigger::Next));
            else if (step == "back")
                carryOut(m_flow.navigate(m_current, Trigger::Back));
            else if (step == "answer")
                m_state.value().showModelAnswer();
            else if (step == "quit")
                carryOut({{ScreenAction::Kind::Close, m_current}});
            else {
                // "<box><action>", box 1 to 4 in reading order: "2?" checks, "2h" shows the hint,
                // "2=1" chooses the entry at position 1.
                const Box& box = m_state.value().exercise().boxAt(static_cast<std::size_t>(step[0] - '1'));
                if (step[1] == '?')
                    (void)m_state.value().check(box, m_now);
                else if (step[1] == 'h')
                    m_state.value().showHint(box);
                else
                    m_state.value().choose(box, static_cast<std::size_t>(step[2] - '0'));
            }
        }
    }

    const PlayRecord& record() const { return m_record; }

private:
    void carryOut(const ScreenActions& actions)
    {
        for (const ScreenAction& action : actions) {
            if (action.kind == ScreenAction::Kind::Open) {
                m_record.opened(action.screen, m_now);
                m_flow.opened(action.screen);
                m_current = action.screen;
                if (const int n = exerciseNumber(action.screen); n > 0)
                    m_state.emplace(kChapter.exercise(n), m_record.exercise(n));
            } else if (action.kind == ScreenAction::Kind::Close) {
                m_flow.closed(action.screen);
                m_record.closed(action.screen, m_now);
            }
        }
    }

    ScreenFlow m_flow{2};
    PlayRecord m_record{kChapter};
    std::optional<ExerciseState> m_state;
    ScreenId m_current = ScreenId::Start;
    Milliseconds m_now = 0;
};

// Positions in the fixture's lists: box 1 (V, "is not") right at 0 and 3, wrong at 1; box 2 (S,
// "he") right at 1, wrong at 0; box 3 (S, "He") right at 0; box 4 (P, ".") right at 1, wrong at 0.
// Exercise 2's one box (S, "He") right at 0, wrong at 1.
const char* const kAllRight = "start 1=0 1? 2=1 2? 3=0 3? 4=1 4? next 1=0 1? next";

struct PlayCase {
    const char* name;
    const char* script;
    int right;
    const char* summary;
    // Each box's first answer and its time from its window's opening ("V=is@2000"), or "V=-";
    // an exercise a line. Not given for every row.
    const char* firstAnswers = nullptr;
};

std::string firstAnswersOf(const PlayRecord& record)
{
    std::string text;
    for (const ExerciseRecord& exercise : record.exercises()) {
        for (const BoxRecord& box : exercise.boxes()) {
            text += (text.empty() || text.back() == '\n' ? "" : " ") + std::string(roleCaption(box.role)) + "=";
            text += box.judged ? box.firstAnswer : "-";
            if (box.firstAnswerLatency)
                text += "@" + std::to_string(*box.firstAnswerLatency);
        }
        text += "\n";
    }
    return text;
}

class Plays : public testing::TestWithParam<PlayCase> { };

TEST_P(Plays, RecordAndScore)
{
    const Play play(GetParam().script);
    EXPECT_EQ(play.record().summary(), GetParam().summary);
    EXPECT_EQ(play.record().right(), GetParam().right);
    EXPECT_EQ(play.record().boxCount(), 5);
    if (GetParam().firstAnswers) {
        EXPECT_EQ(firstAnswersOf(play.record()), GetParam().firstAnswers);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayRecord, Plays,
    testing::Values(
        PlayCase {"AllRightAtOnce", kAllRight, 5,
            "5/5 finished\n1 next: V=C1○ S=C1○ S=C1○ P=C1○\n2 next: S=C1○\n",
            "V=is not@2000 S=he@4000 S=He@6000 P=.@8000\nS=He@2000\n"},
        // Either entry of a duplicate phrase is right; checking again after right adds no check.
        PlayCase {"WrongThenRight", "start 1=1 1? 1=3 1? 1? 2=0 2? 2? 2=1 2? 4=1 4? next 1=1 1? 1=0 1? next", 0 + 1,
            "1/5 finished\n1 next: V=W2× S=W3× S=-0－ P=C1○\n2 next: S=W2×\n",
            "V=is@2000 S=He@7000 S=- P=.@12000\nS=he@2000\n"},
        PlayCase {"NothingChosenThenRight", "start 1? 1=0 1? 2? 2? 2=0 2? next 1? 1=0 1? next", 2,
            "2/5 finished\n1 next: V=N2○ S=N3× S=-0－ P=-0－\n2 next: S=N2○\n",
            "V=is not@3000 S=He@7000 S=- P=-\nS=He@3000\n"},
        // A hint spoils its own box only (its mark says she was helped, △), and only before the box's first check with a choice.
        PlayCase {"HintFirst", "start 1h 1=0 1? 2=1 2? 2h 3? 3h 3=0 3? next next", 1,
            "1/5 finished\n1 next: V=C1h△ S=C1h○ S=N2h△ P=-0－\n2 next: S=-0－\n"},
        // The model answer spoils every box of its exercise not yet judged, and marks those not yet right;
        // a box never checked with a choice is unanswered (－), not wrong.
        PlayCase {"ModelAnswerFirst", "start 1=1 1? 2=1 2? answer 1=0 1? 3=0 3? 4=1 4? next 1=0 1? next", 2,
            "2/5 finished\n1 next answer: V=W2a× S=C1○ S=C1a△ P=C1a△\n2 next: S=C1○\n"},
        // Coming again to an exercise opens it fresh and keeps what was recorded: a hint shown on
        // an earlier visit still counts; a first answer is timed from the visit's opening.
        PlayCase {"BackAndForth",
            "start 1=1 1? next 1=0 1? back 1=0 1? 2h back start 2=1 2? 3=0 3? 4=1 4? next next", 3,
            "3/5 finished\n1 next: V=W2× S=C1h△ S=C1○ P=C1○\n2 next: S=C1○\n",
            "V=is@2000 S=he@2000 S=He@4000 P=.@6000\nS=He@2000\n"},
        // Leaving with the close box: what was done is kept, and the play did not finish.
        PlayCase {"LeftEarly", "start 1=0 1? next quit", 1,
            "1/5\n1 next: V=C1○ S=-0－ S=-0－ P=-0－\n2: S=-0－\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PlayRecord, ExercisesWithAMistakeArePlayedAgain)
{
    EXPECT_EQ(Play(kAllRight).record().toPlayAgain(), std::vector<int>{});
    EXPECT_EQ(Play("start 1=0 1? 2=1 2? 3=0 3? 4=1 4? next next").record().toPlayAgain(), std::vector<int>{2});
    EXPECT_EQ(Play("start next next").record().toPlayAgain(), (std::vector<int>{1, 2}));
}

TEST(PlayRecord, TimesComeFromTheFrontEnd)
{
    // Exercise 1 open from 1 s to 2 s, from 3 s to 4 s and, after the start screen, from 5 s to
    // 7 s; exercise 2 from 2 s to 3 s and 7 s to 8 s; the closing screen at 8 s.
    const Play play("start next back back start 1h next next");
    const PlayRecord& record = play.record();
    EXPECT_EQ(record.start(), 1000);
    EXPECT_EQ(record.end(), 8000);
    EXPECT_EQ(record.timeTaken(), 7000);
    EXPECT_EQ(record.exercise(1).time(), 1000 + 1000 + 2000);
    EXPECT_EQ(record.exercise(2).time(), 1000 + 1000);
    EXPECT_TRUE(record.finished());

    // Nothing played: no start, no time.
    const Play nothing("");
    EXPECT_EQ(nothing.record().start(), std::nullopt);
    EXPECT_EQ(nothing.record().timeTaken(), 0);
    EXPECT_FALSE(nothing.record().finished());
}

TEST(PlayRecord, AClockSetBackCountsNoTime)
{
    PlayRecord record(kChapter);
    record.opened(ScreenId::Exercise1, 5000);
    record.closed(ScreenId::Exercise1, 2000);
    EXPECT_EQ(record.exercise(1).time(), 0);
    EXPECT_EQ(record.timeTaken(), 0);
}

TEST(PlayRecord, AStateTakesOnlyTheRecordOfItsOwnExercise)
{
    PlayRecord record(kChapter);
    EXPECT_THROW(ExerciseState(fixture::kExercise, record.exercise(2)), std::invalid_argument);
    EXPECT_THROW((void)record.exercise(3), std::out_of_range);
    EXPECT_THROW((void)record.exercise(0), std::out_of_range);
}

} // namespace
