#include "course_file/suspended_play.h"
#include "engine/exercise_state.h"
#include "engine/fixture_exercise.h"

#include <gtest/gtest.h>

namespace {

using namespace drill;

// The fixture's chapter: exercise 1 of four boxes (V S / S P), exercise 2 of one (S).
const Exercise* const kExercises[] = {&fixture::kExercise, &fixture::kOtherExercise};
const Chapter kChapter = {.start = {}, .exercises = kExercises};
constexpr std::string_view kId = "3f9a0c1b2d4e";

struct KeptCase {
    const char* name;
    const char* text;
    // The record restored from it: the summary of PlayRecord, or nullptr when it starts afresh.
    const char* summary;
};

class KeptPlays : public testing::TestWithParam<KeptCase> { };

TEST_P(KeptPlays, AreRestoredOnlyWhenTheyFitTheChapter)
{
    PlayRecord record(kChapter);
    const PlayRecord fresh(kChapter);
    const std::optional<KeptPlay> kept = readSuspendedPlay(GetParam().text, kId);
    const bool restored = kept && record.restore(*kept);
    // A finished play is read, and fits, but is not taken on: the binding tells the two apart.
    if (std::string_view(GetParam().name) == "Finished") {
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->finished && record.fits(*kept));
    }
    if (std::string_view(GetParam().name) == "FinishedWithTooFewMarks") {
        ASSERT_TRUE(kept);
        EXPECT_FALSE(record.fits(*kept));
    }
    if (!GetParam().summary) {
        EXPECT_FALSE(restored);
        EXPECT_EQ(record.summary(), fresh.summary()) << "a refused play leaves the record as it was";
        return;
    }
    ASSERT_TRUE(restored);
    EXPECT_EQ(record.summary(), GetParam().summary);
    EXPECT_EQ(writeSuspendedPlay(kId, record.kept(kept->at)), GetParam().text) << "written back as it was read";
}

INSTANTIATE_TEST_SUITE_P(SuspendedPlay, KeptPlays,
    testing::Values(
        KeptCase {"OnTheStartScreen", "v1|3f9a0c1b2d4e|0|0", "0/5\n1: V=-0－ S=-0－ S=-0－ P=-0－\n2: S=-0－\n"},
        KeptCase {"InExercise2", "v1|3f9a0c1b2d4e|2|83000|1:oxoo:n",
            "3/5\n1 next: V=C1○ S=W1× S=C1○ P=C1○\n2: S=-0－\n"},
        // Back on the start screen after checking two boxes of exercise 1, with a hint shown.
        KeptCase {"BackOnTheStartScreen", "v1|3f9a0c1b2d4e|0|9000|1:oX--:",
            "1/5\n1: V=C1○ S=W1h× S=-0－ P=-0－\n2: S=-0－\n"},
        KeptCase {"WithTheModelAnswer", "v1|3f9a0c1b2d4e|2|1|1:+oxx:na|2:o:",
            "2/5\n1 next answer: V=-0ha－ S=C1○ S=W1a× P=W1a×\n2: S=C1○\n"},
        // Whatever is not this version's for this chapter starts afresh.
        KeptCase {"AnotherChapter", "v1|000000000000|2|83000|1:oooo:n", nullptr},
        KeptCase {"AnotherVersion", "v2|3f9a0c1b2d4e|2|83000|1:oooo:n", nullptr},
        KeptCase {"TheEarlierJson", R"({"v":1,"exercise":2,"done":{"1":"1111"}})", nullptr},
        KeptCase {"Empty", "", nullptr},
        KeptCase {"Finished", "v1|3f9a0c1b2d4e|end|83000|1:oooo:n|2:o:n", nullptr},
        KeptCase {"FinishedWithTooFewMarks", "v1|3f9a0c1b2d4e|end|83000|1:ooo:n|2:o:n", nullptr},
        // Marks that are not marks, or not as many as the boxes.
        KeptCase {"AMarkOfAnotherKind", "v1|3f9a0c1b2d4e|2|83000|1:oo1o:n", nullptr},
        KeptCase {"NoMarks", "v1|3f9a0c1b2d4e|2|83000|1::n", nullptr},
        KeptCase {"TooFewMarks", "v1|3f9a0c1b2d4e|2|83000|1:ooo:n", nullptr},
        KeptCase {"TooManyMarks", "v1|3f9a0c1b2d4e|2|83000|2:oo:n", nullptr},
        KeptCase {"AnUnknownFlag", "v1|3f9a0c1b2d4e|2|83000|1:oooo:x", nullptr},
        // Places, numbers and times the chapter has not, or not written as numbers.
        KeptCase {"AnExerciseItHasNot", "v1|3f9a0c1b2d4e|2|83000|3:o:n", nullptr},
        KeptCase {"ExerciseZero", "v1|3f9a0c1b2d4e|2|83000|0:o:n", nullptr},
        KeptCase {"AnExerciseTwice", "v1|3f9a0c1b2d4e|2|83000|2:o:n|2:o:n", nullptr},
        KeptCase {"OutOfOrder", "v1|3f9a0c1b2d4e|2|83000|2:o:n|1:oooo:n", nullptr},
        KeptCase {"APlaceItHasNot", "v1|3f9a0c1b2d4e|3|0", nullptr},
        KeptCase {"ANegativeTime", "v1|3f9a0c1b2d4e|2|-5", nullptr},
        KeptCase {"ALeadingZero", "v1|3f9a0c1b2d4e|02|0", nullptr},
        KeptCase {"NotANumber", "v1|3f9a0c1b2d4e|1e3|0", nullptr},
        KeptCase {"CutOff", "v1|3f9a0c1b2d4e|2", nullptr},
        KeptCase {"ATrailingSeparator", "v1|3f9a0c1b2d4e|2|0|", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SuspendedPlay, APlayKeptAndRestoredCountsAsItDid)
{
    // Exercise 1: V right at once, S wrong first, left by 次へ; exercise 2: its box hinted.
    PlayRecord record(kChapter);
    record.opened(ScreenId::Exercise1, 1000);
    {
        ExerciseState state(fixture::kExercise, record.exercise(1));
        state.choose(fixture::kExercise.boxAt(0), 0);
        (void)state.check(fixture::kExercise.boxAt(0));
        state.choose(fixture::kExercise.boxAt(1), 0);
        (void)state.check(fixture::kExercise.boxAt(1));
    }
    record.opened(ScreenId::Exercise2, 5000);
    record.closed(ScreenId::Exercise1, 5000);
    ExerciseState(fixture::kOtherExercise, record.exercise(2)).showHint(fixture::kOtherExercise.boxAt(0));
    record.closed(ScreenId::Exercise2, 7000);

    const std::string text = writeSuspendedPlay(kId, record.kept(2));
    EXPECT_EQ(text, "v1|3f9a0c1b2d4e|2|6000|1:ox--:n|2:+:");
    PlayRecord again(kChapter);
    ASSERT_TRUE(again.restore(*readSuspendedPlay(text, kId)));
    EXPECT_EQ(again.right(), record.right());
    EXPECT_EQ(again.timeTaken(), 6000);
    // A box judged in the earlier session stays as it was judged.
    again.opened(ScreenId::Exercise1, 20000);
    ExerciseState state(fixture::kExercise, again.exercise(1));
    state.choose(fixture::kExercise.boxAt(1), 1);
    (void)state.check(fixture::kExercise.boxAt(1));
    EXPECT_EQ(again.right(), 1);
    again.closed(ScreenId::Exercise1, 23000);
    EXPECT_EQ(again.timeTaken(), 6000 + 3000);
}

} // namespace
