#pragma once

#include "exercise.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

class ExerciseRecord;

// Milliseconds on any clock the front end keeps (the desktop's and the page's since 1970).
using Milliseconds = std::int64_t;

enum class CheckVerdict { Correct, Wrong, NothingChosen };

// What a check shows: a message box with this text, icon and title and a single OK button.
struct CheckFeedback {
    std::string_view text;
    MessageIcon icon = MessageIcon::Information;
    std::string_view title;
};

struct CheckResult {
    CheckVerdict verdict = CheckVerdict::NothingChosen;
    CheckFeedback feedback;
};

// The live state of one open exercise screen: the learner's choice in every box and the text
// of every row's message line. It lives exactly as long as its screen.
class ExerciseState {
public:
    explicit ExerciseState(const Exercise& exercise);
    // A state that reports every check, hint and model answer to the play's record of its
    // exercise, which outlives it. Throws std::invalid_argument for a record of another exercise.
    ExerciseState(const Exercise& exercise, ExerciseRecord& record);

    const Exercise& exercise() const { return *m_exercise; }

    // Records the entry at `position` of the box's list. Throws std::out_of_range for a position
    // outside the list and std::invalid_argument for a box of another exercise, leaving the
    // state as it was.
    void choose(const Box& box, std::size_t position);
    // The chosen entry's text, or the empty string while the box has no choice.
    std::string_view chosenText(const Box& box) const;

    // Judges the box's chosen text against its expected phrase; changes nothing on the screen.
    // `now`, on the clock of the record's windows, lets the record time the box's first answer.
    CheckResult check(const Box& box, std::optional<Milliseconds> now = std::nullopt) const;

    void showHint(const Box& box);
    void showModelAnswer();
    std::string_view messageLineText(std::size_t row) const;
    // The box's phrase as it stands in the model answer, while the message line of the box's row
    // shows the model answer; the empty string otherwise. For a layout with no room for the
    // row's padded line, which shows each phrase with its box instead.
    std::string_view modelAnswerPhrase(const Box& box) const;

    // What an English voice reads: the sentence she has built so far, the chosen phrases box by
    // box in reading order, a box without a choice left out; empty while nothing is chosen.
    std::string spokenSentence() const;

private:
    CheckResult judge(const Box& box) const;

    const Exercise* m_exercise;
    ExerciseRecord* m_record = nullptr;
    std::vector<std::optional<std::size_t>> m_choices; // by Exercise::indexOf
    std::vector<std::string_view> m_messageLines; // by row
};

// The model answer of every row as one text for an English voice: the designed runs of spaces
// (ASCII and ideographic) that push each phrase under its box become one space, and a
// punctuation mark follows its word.
std::string spokenModelAnswer(const Exercise& exercise);

} // namespace drill
