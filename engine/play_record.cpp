/*
 * Keeps the history of a play: what was checked, hinted and revealed in each box, and how long the
 * screens were open. Opening a screen stamps its record, the checks time their first answers
 * against that stamp, and closing adds the elapsed time and clears it. The next screen must be
 * reported as opened before the current one is reported as closed, because that overlap is how
 * moving on and finishing are recognised. A play can be reduced to a kept form and put back later,
 * after its shape has been compared with the chapter.
 */
#include "play_record.h"

#include <algorithm>
#include <stdexcept>

namespace drill {

// The first real answer settles the outcome: a box answered wrong and then corrected stays Wrong.
// Helped means that the first answer was correct but came after a hint or the model answer.
BoxOutcome BoxRecord::outcome() const
{
    if (!judged)
        return BoxOutcome::Unanswered;
    if (rightFirstTime)
        return BoxOutcome::RightFirstTime;
    return helped ? BoxOutcome::Helped : BoxOutcome::Wrong;
}

std::string_view outcomeMark(BoxOutcome outcome)
{
    static constexpr std::string_view kMarks[] = {"○", "×", "△", "－"};
    // The enumerator's value is the index, so the marks must stay in the order in which BoxOutcome
    // declares its values.
    return kMarks[static_cast<std::size_t>(outcome)];
}

ExerciseRecord::ExerciseRecord(const Exercise& exercise)
    : m_exercise(&exercise)
{
    for (std::size_t i = 0; i < exercise.boxCount(); ++i) {
        BoxRecord box;
        box.role = exercise.boxAt(i).role;
        m_boxes.push_back(box);
    }
}

int ExerciseRecord::right() const
{
    // Counts first answers that were right without help, not boxes that were put right later.
    return static_cast<int>(std::count_if(m_boxes.begin(), m_boxes.end(), [](const BoxRecord& box) { return box.rightFirstTime; }));
}

int ExerciseRecord::hintsShown() const
{
    // Counts boxes, so a hint shown twice in one box counts once.
    return static_cast<int>(std::count_if(m_boxes.begin(), m_boxes.end(), [](const BoxRecord& box) { return box.hintShown; }));
}

void ExerciseRecord::checked(std::size_t index, CheckVerdict verdict, std::string_view chosen,
    std::optional<Milliseconds> now)
{
    BoxRecord& box = m_boxes.at(index);
    if (!box.firstVerdict)
        box.firstVerdict = verdict;
    // This runs before `right` is set, so the check that first succeeds is counted and later ones
    // are not: wrong, wrong, correct, correct gives 3.
    if (!box.right)
        ++box.checks;
    if (verdict == CheckVerdict::Correct)
        box.right = true;
    // A check with nothing chosen sets the first verdict and adds to the count but does not judge
    // the box, so a learner who then answers correctly can still be right first time.
    if (!box.judged && verdict != CheckVerdict::NothingChosen) {
        box.judged = true;
        box.rightFirstTime = verdict == CheckVerdict::Correct && !box.hintShown && !m_modelAnswerShown;
        box.helped = verdict == CheckVerdict::Correct && !box.rightFirstTime;
        box.firstAnswer = chosen;
        // The latency needs both a time from the caller and an open screen: opened at 1000 and
        // answered at 4500 gives 3500. A clock set back gives 0.
        if (now && m_openedAt)
            box.firstAnswerLatency = std::max<Milliseconds>(0, *now - *m_openedAt);
    }
}

void ExerciseRecord::hintShown(std::size_t index)
{
    m_boxes.at(index).hintShown = true;
}

void ExerciseRecord::modelAnswerShown()
{
    // The flag stays set, so a box first answered correctly after this counts as helped. Boxes
    // already right keep their standing.
    m_modelAnswerShown = true;
    for (BoxRecord& box : m_boxes)
        if (!box.right)
            box.answerShownBeforeRight = true;
}

void ExerciseRecord::restore(const KeptExercise& kept)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        BoxRecord& box = m_boxes[i];
        // The kept boxes are indexed without a check of their number, so the caller must have made
        // sure that it equals this exercise's; PlayRecord::restore does so through fits.
        const KeptBox& from = kept.boxes[i];
        box.judged = from.mark != KeptBox::Mark::Unjudged;
        box.right = box.rightFirstTime = from.mark == KeptBox::Mark::Right;
        // The kept form has no count of checks or exact first verdict, so a judged box comes back
        // with one check, correct or wrong. A box kept as NotRight returns with 1 check, and a
        // correct check then makes it 2.
        box.firstVerdict = box.judged ? std::optional(box.right ? CheckVerdict::Correct : CheckVerdict::Wrong) : std::nullopt;
        box.checks = box.judged ? 1 : 0;
        box.hintShown = from.hintShown;
        box.answerShownBeforeRight = kept.modelAnswerShown && !box.right;
    }
    m_reachedNext = kept.reachedNext;
    m_modelAnswerShown = kept.modelAnswerShown;
}

PlayRecord::PlayRecord(const Chapter& chapter)
{
    for (const Exercise* exercise : chapter.exercises)
        m_exercises.emplace_back(*exercise);
}

ExerciseRecord& PlayRecord::exercise(int number)
{
    // Exercise numbers start at 1 and follow the chapter's order, so number 1 is at index 0.
    if (number < 1 || number > exerciseCount())
        throw std::out_of_range("there is no exercise " + std::to_string(number));
    return m_exercises[static_cast<std::size_t>(number - 1)];
}

const ExerciseRecord& PlayRecord::exercise(int number) const
{
    // The cast only shares the range check: the other overload changes nothing, and the result is
    // const again.
    return const_cast<PlayRecord*>(this)->exercise(number);
}

ExerciseRecord* PlayRecord::recordOf(ScreenId screen)
{
    const int number = exerciseNumber(screen);
    // Screens that are not exercises of this chapter give null, which opened and closed take as
    // nothing to record.
    return number >= 1 && number <= exerciseCount() ? &exercise(number) : nullptr;
}

void PlayRecord::opened(ScreenId screen, Milliseconds now)
{
    // The screen that follows the open exercise opens before that one closes: 次へ.
    if (m_openExercise) {
        const int from = exerciseNumber(*m_openExercise);
        // In a chapter of 10 exercises, 3 is followed by 4 and 10 by the closing screen. Any other
        // screen opened over an exercise does not mark it as passed.
        const bool follows = from == exerciseCount() ? screen == ScreenId::Closing
                                                     : exerciseNumber(screen) == from + 1;
        if (follows)
            exercise(from).m_reachedNext = true;
        // Only the first arrival at the closing screen fixes the end; replaying exercises
        // afterwards no longer moves it.
        if (follows && screen == ScreenId::Closing && !m_finished) {
            m_finished = true;
            m_end = now;
        }
    }
    ExerciseRecord* record = recordOf(screen);
    if (!record)
        return;
    if (!m_start)
        m_start = now;
    record->m_openedAt = now;
    m_openExercise = screen;
}

void PlayRecord::closed(ScreenId screen, Milliseconds now)
{
    ExerciseRecord* record = recordOf(screen);
    // A close without a matching open is ignored, so a second close cannot count the same time
    // twice.
    if (!record || !record->m_openedAt)
        return;
    // A clock set back while the window was open counts nothing rather than less than nothing.
    record->m_time += std::max<Milliseconds>(0, now - *record->m_openedAt);
    record->m_openedAt.reset();
    // When the next exercise has opened already, it is the open one by now and must not be cleared
    // by the close of the earlier screen.
    if (m_openExercise == screen)
        m_openExercise.reset();
    if (!m_finished)
        m_end = now;
}

Milliseconds PlayRecord::timeTaken() const
{
    // This is the span from the first opening to the end, pauses between screens included, not the
    // sum of the exercises' own times. With 60000 kept from before, a start at 1000 and an end at
    // 31000, it gives 90000.
    return m_keptTime + (m_start && m_end ? std::max<Milliseconds>(0, *m_end - *m_start) : 0);
}

KeptPlay PlayRecord::kept(int at) const
{
    // A finished play has no place to go on from, so its position is kept as 0.
    KeptPlay play{.at = m_finished ? 0 : at, .finished = m_finished, .time = timeTaken(), .exercises = {}};
    for (const ExerciseRecord& record : m_exercises) {
        KeptExercise exercise{.number = record.number(), .boxes = {}, .reachedNext = record.reachedNext(),
            .modelAnswerShown = record.modelAnswerShown()};
        bool any = exercise.reachedNext || exercise.modelAnswerShown;
        for (const BoxRecord& box : record.boxes()) {
            using enum KeptBox::Mark;
            exercise.boxes.push_back({box.judged ? (box.rightFirstTime ? Right : NotRight) : Unjudged, box.hintShown});
            any = any || box.judged || box.hintShown;
        }
        // Untouched exercises are left out, and so is one where checks were made only with nothing
        // chosen, since such checks leave its boxes unjudged.
        if (any)
            play.exercises.push_back(std::move(exercise));
    }
    return play;
}

bool PlayRecord::fits(const KeptPlay& kept) const
{
    if (kept.at < 0 || kept.at > exerciseCount() || kept.time < 0)
        return false;
    int last = 0;
    for (const KeptExercise& exercise : kept.exercises) {
        // Numbers must rise strictly from 1, which refuses zero, negatives and duplicates such as
        // 2, 2, while gaps are allowed. The range is tested before the lookup, which would throw
        // for a number past the end.
        if (exercise.number <= last || exercise.number > exerciseCount()
            || static_cast<int>(exercise.boxes.size()) != this->exercise(exercise.number).boxCount())
            return false;
        last = exercise.number;
    }
    return true;
}

bool PlayRecord::restore(const KeptPlay& kept)
{
    // Everything is checked before the first exercise is changed, so a refused play leaves the
    // record as it was.
    if (kept.finished || !fits(kept))
        return false;
    for (const KeptExercise& exercise : kept.exercises)
        this->exercise(exercise.number).restore(exercise);
    m_keptTime = kept.time;
    return true;
}

int PlayRecord::right() const
{
    int sum = 0;
    for (const ExerciseRecord& record : m_exercises)
        sum += record.right();
    return sum;
}

int PlayRecord::boxCount() const
{
    int sum = 0;
    for (const ExerciseRecord& record : m_exercises)
        sum += record.boxCount();
    return sum;
}

std::vector<int> PlayRecord::toPlayAgain() const
{
    std::vector<int> numbers;
    // An exercise is listed unless all its boxes were right first time, so one solved with hints
    // or after a wrong answer comes up again.
    for (int n = 1; n <= exerciseCount(); ++n)
        if (exercise(n).right() < exercise(n).boxCount())
            numbers.push_back(n);
    return numbers;
}

std::string PlayRecord::summary() const
{
    // Indexed by CheckVerdict's value, so the letters must keep the order Correct, Wrong,
    // NothingChosen.
    static constexpr std::string_view kVerdicts[] = {"C", "W", "N"};
    std::string text = std::to_string(right()) + "/" + std::to_string(boxCount())
        + (m_finished ? " finished\n" : "\n");
    for (const ExerciseRecord& record : m_exercises) {
        text += std::to_string(record.number()) + (record.reachedNext() ? " next" : "")
            + (record.modelAnswerShown() ? " answer" : "") + ":";
        for (const BoxRecord& box : record.boxes()) {
            // A subject box first answered wrong, checked twice and given a hint reads "S=W2h"
            // followed by its outcome mark; a box never checked starts with "-0".
            text += " " + std::string(roleCaption(box.role)) + "=";
            text += box.firstVerdict ? kVerdicts[static_cast<std::size_t>(*box.firstVerdict)] : "-";
            text += std::to_string(box.checks);
            if (box.hintShown)
                text += "h";
            if (box.answerShownBeforeRight)
                text += "a";
            text += outcomeMark(box.outcome());
        }
        text += "\n";
    }
    return text;
}

} // namespace drill
