#pragma once

// The record of one play of a chapter: what the learner did in each box and exercise, kept from
// the first window of the play to the last. Every screen still opens fresh; the record is not the
// screen, so going back with もどる and coming again keeps what was recorded. The exercise states
// report their checks, hints and model answers to it; the screen layer reports every window that
// opened or closed, with the time, which the engine never reads itself.

#include "chapter.h"
#include "exercise_state.h"
#include "screen_flow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// What became of a box in a play, as its mark says it: right the first time; wrong at its first
// check with a choice; right at that check, but only after its hint or the model answer was
// shown; or never checked with a choice (left alone, or only looked at), which is no mistake.
enum class BoxOutcome { RightFirstTime, Wrong, Helped, Unanswered };

struct BoxRecord {
    BoxRole role = BoxRole::S;
    // The verdict of the box's first check, whatever it was; none while it was never checked.
    std::optional<CheckVerdict> firstVerdict;
    // The checks it took to be right, the right one counted; all its checks while it has not been.
    int checks = 0;
    bool right = false; // right at some check
    bool hintShown = false;
    bool answerShownBeforeRight = false;
    // Right the first time: its first check with a choice was right, and neither its hint nor its
    // exercise's model answer had been shown before that check. Decided at that check, for good.
    bool rightFirstTime = false;
    bool judged = false; // a check with a choice has happened
    bool helped = false; // that check was right, after the hint or the model answer
    // The phrase chosen at that check, and the time from the opening of the exercise's window
    // (on that visit) to it; none when the check came without the time.
    std::string firstAnswer;
    std::optional<Milliseconds> firstAnswerLatency;

    BoxOutcome outcome() const;
};

// What a play keeps of itself for the learner's return to the same attempt in another session
// (a learning platform's suspended attempt): where she is, whether she finished, the time she
// took, and what each exercise recorded so far: each box judged right the first time, judged
// not, or not yet judged, and its hint; whether she left the exercise by 次へ and saw its model
// answer. What the checks were, her answers and the times of each exercise are not kept.
struct KeptBox {
    enum class Mark { Unjudged, Right, NotRight };
    Mark mark = Mark::Unjudged;
    bool hintShown = false;

    bool operator==(const KeptBox&) const = default;
};

struct KeptExercise {
    int number = 0;
    std::vector<KeptBox> boxes; // in reading order, every box of the exercise
    bool reachedNext = false;
    bool modelAnswerShown = false;

    bool operator==(const KeptExercise&) const = default;
};

struct KeptPlay {
    int at = 0; // the exercise she is in, 0 on the start screen or when she has finished
    bool finished = false;
    Milliseconds time = 0;
    std::vector<KeptExercise> exercises; // those with anything recorded, by number

    bool operator==(const KeptPlay&) const = default;
};

// The mark of an outcome in the record's summary: ○, ×, △ or －.
std::string_view outcomeMark(BoxOutcome outcome);

class ExerciseRecord {
public:
    explicit ExerciseRecord(const Exercise& exercise);

    const Exercise& exercise() const { return *m_exercise; }
    int number() const { return m_exercise->number; }
    const std::vector<BoxRecord>& boxes() const { return m_boxes; }
    bool modelAnswerShown() const { return m_modelAnswerShown; }
    bool reachedNext() const { return m_reachedNext; }
    Milliseconds time() const { return m_time; }

    // Boxes right the first time, out of boxCount().
    int right() const;
    int boxCount() const { return static_cast<int>(m_boxes.size()); }
    int hintsShown() const;

    // What an exercise state reports; boxes by their index in reading order.
    void checked(std::size_t box, CheckVerdict verdict, std::string_view chosen = {},
        std::optional<Milliseconds> now = std::nullopt);
    void hintShown(std::size_t box);
    void modelAnswerShown();

private:
    friend class PlayRecord;

    void restore(const KeptExercise& kept);

    const Exercise* m_exercise;
    std::vector<BoxRecord> m_boxes;
    bool m_modelAnswerShown = false;
    bool m_reachedNext = false;
    Milliseconds m_time = 0;
    std::optional<Milliseconds> m_openedAt; // the visit under way
};

class PlayRecord {
public:
    explicit PlayRecord(const Chapter& chapter);

    int exerciseCount() const { return static_cast<int>(m_exercises.size()); }
    // Exercise n of the chapter, 1 to exerciseCount(); throws std::out_of_range otherwise.
    ExerciseRecord& exercise(int number);
    const ExerciseRecord& exercise(int number) const;
    const std::vector<ExerciseRecord>& exercises() const { return m_exercises; }

    // What the screen layer reports, as it tells the screen flow, with the time. An exercise's
    // time runs while its window is open; it reached 次へ when the window that follows it opened
    // while it was still open (a move opens before it closes). The play starts when its first
    // exercise opens and ends when the closing screen opens after the last, or, when the learner
    // leaves before that, when the last exercise window closed.
    void opened(ScreenId screen, Milliseconds now);
    void closed(ScreenId screen, Milliseconds now);

    std::optional<Milliseconds> start() const { return m_start; }
    std::optional<Milliseconds> end() const { return m_end; }
    bool finished() const { return m_finished; }
    Milliseconds timeTaken() const;

    // Boxes right the first time in the whole chapter, out of boxCount().
    int right() const;
    int boxCount() const;
    // The exercises, by number from 1, with a box that was not right the first time.
    std::vector<int> toPlayAgain() const;

    // What to keep of the play for her return, with the exercise she is in (0 on the start screen).
    KeptPlay kept(int at) const;
    // Whether a kept play fits the chapter: no place or exercise that it does not have, no
    // exercise twice or out of order, as many boxes as each exercise's, no negative time.
    bool fits(const KeptPlay& kept) const;
    // Takes on what an earlier session of the same attempt kept, before anything is played: its
    // exercises as they were recorded (a box judged then stays judged), its time added to this
    // play's. Refuses, changing nothing, a play that does not fit or that had finished (a play
    // after the end of an attempt is a play of its own).
    bool restore(const KeptPlay& kept);

    // The record without its times, one line per exercise: what both front ends must agree on
    // for the same play.
    std::string summary() const;

private:
    ExerciseRecord* recordOf(ScreenId screen);

    std::vector<ExerciseRecord> m_exercises;
    std::optional<ScreenId> m_openExercise;
    std::optional<Milliseconds> m_start;
    std::optional<Milliseconds> m_end;
    bool m_finished = false;
    Milliseconds m_keptTime = 0; // of the attempt's earlier sessions
};

} // namespace drill
