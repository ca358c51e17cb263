/*
 * Holds what the learner has chosen on one exercise screen and turns it into verdicts, message
 * lines and text for a voice. A chosen position is stored by the box's reading order and read back
 * as text, which judging and speech both use. Hints and the model answer share one message line
 * per row, so the later one replaces the earlier. When a record is attached, checks, hints and
 * model answers are also reported to it.
 */
#include "exercise_state.h"
#include "play_record.h"

#include <stdexcept>
#include <string>

namespace drill {

namespace {

constexpr std::string_view kCorrectText = "正解です";
constexpr std::string_view kWrongText = "ちがいます";
constexpr std::string_view kNothingChosenText = "語句を選択してください";

constexpr std::string_view kIdeographicSpace = "\u3000";

// True only when the whole word is made of marks: "." and "?!" pass, "student." does not, and an
// empty word does not.
bool isPunctuation(std::string_view word)
{
    return !word.empty() && word.find_first_not_of(".,?!") == std::string_view::npos;
}

// Appends the words of `text` to `spoken`, one space between words, none before a punctuation mark.
void appendWords(std::string& spoken, std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // The ideographic space takes several bytes, so it is compared and skipped whole; substr
        // shortens itself near the end of the text, so this never reads past it.
        if (text.substr(at, kIdeographicSpace.size()) == kIdeographicSpace) {
            at += kIdeographicSpace.size();
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text.substr(end, kIdeographicSpace.size()) != kIdeographicSpace)
            ++end;
        const std::string_view word = text.substr(at, end - at);
        // With "a  student ." and an empty `spoken`, "a" goes in bare, "student" gets one space
        // before it and "." none, giving "a student.".
        if (!spoken.empty() && !isPunctuation(word))
            spoken += ' ';
        spoken += word;
        at = end;
    }
}

} // namespace

// Every box starts without a choice and every message line empty. Only the exercise's address is
// kept, so the exercise must outlive the state.
ExerciseState::ExerciseState(const Exercise& exercise)
    : m_exercise(&exercise)
    , m_choices(exercise.boxCount())
    , m_messageLines(exercise.rows.size())
{ }

ExerciseState::ExerciseState(const Exercise& exercise, ExerciseRecord& record)
    : ExerciseState(exercise)
{
    // Records are matched by the exercise's address, so a record made for an equal copy is refused
    // too.
    if (&record.exercise() != &exercise)
        throw std::invalid_argument("the record is of another exercise");
    m_record = &record;
}

void ExerciseState::choose(const Box& box, std::size_t position)
{
    // Both checks come before the assignment: indexOf throws for a foreign box and the range test
    // for a bad position, so a failed call keeps the earlier choice.
    const std::size_t index = m_exercise->indexOf(box);
    if (position >= box.candidates.size())
        throw std::out_of_range(
            "the list of " + std::string(box.listName) + " has no entry " + std::to_string(position));
    m_choices[index] = position;
}

std::string_view ExerciseState::chosenText(const Box& box) const
{
    const auto& choice = m_choices[m_exercise->indexOf(box)];
    return choice ? box.candidates[*choice] : std::string_view{};
}

CheckResult ExerciseState::check(const Box& box, std::optional<Milliseconds> now) const
{
    const CheckResult result = judge(box);
    // The method is const for the screen state, yet it still changes the record, which is reached
    // through a pointer. Each call is reported, repeated checks of the same choice included.
    if (m_record)
        m_record->checked(m_exercise->indexOf(box), result.verdict, chosenText(box), now);
    return result;
}

CheckResult ExerciseState::judge(const Box& box) const
{
    const std::string_view chosen = chosenText(box);
    const std::string_view title = roleTitle(box.role);
    // The match is tested before emptiness, so a box whose expected phrase is empty counts as
    // correct while nothing is chosen.
    if (chosen == box.expected)
        return {CheckVerdict::Correct, {kCorrectText, MessageIcon::Information, title}};
    if (chosen.empty())
        return {CheckVerdict::NothingChosen, {kNothingChosenText, m_exercise->nothingChosenIcon, title}};
    return {CheckVerdict::Wrong, {kWrongText, MessageIcon::Error, title}};
}

void ExerciseState::showHint(const Box& box)
{
    const std::size_t row = m_exercise->rowOf(box);
    m_messageLines[row] = box.hint;
    if (m_record)
        m_record->hintShown(m_exercise->indexOf(box));
}

void ExerciseState::showModelAnswer()
{
    for (std::size_t r = 0; r < m_messageLines.size(); ++r)
        m_messageLines[r] = m_exercise->rows[r].modelAnswer;
    if (m_record)
        m_record->modelAnswerShown();
}

std::string_view ExerciseState::messageLineText(std::size_t row) const
{
    return m_messageLines.at(row);
}

std::string_view ExerciseState::modelAnswerPhrase(const Box& box) const
{
    const std::size_t rowIndex = m_exercise->rowOf(box);
    const SentenceRow& row = m_exercise->rows[rowIndex];
    const std::string_view answer = row.modelAnswer;
    // The line is compared by its text, so once a hint has replaced the model answer in this row,
    // its boxes get no phrase until the answer is shown again.
    if (answer.empty() || m_messageLines[rowIndex] != answer)
        return {};
    // The answer is the row's expected phrases in order, each after a run of spaces, so each is
    // the first match after the one before it: a short phrase ("a", "is") can stand inside an
    // earlier one too ("a student", "This").
    std::size_t from = 0;
    for (const Box& each : row.boxes) {
        const std::size_t at = answer.find(each.expected, from);
        if (at == std::string_view::npos)
            return {};
        // The box is recognised by address, not by phrase, so two boxes expecting the same word
        // each get their own place in the answer.
        if (&each == &box)
            return answer.substr(at, each.expected.size());
        // Searching on from the end of the last match keeps the order: in "This is", "This" ends
        // at 4, so "is" is found at 5 and not at 2.
        from = at + each.expected.size();
    }
    return {};
}

std::string ExerciseState::spokenSentence() const
{
    std::string spoken;
    for (std::size_t index = 0; index < m_choices.size(); ++index)
        appendWords(spoken, chosenText(m_exercise->boxAt(index)));
    return spoken;
}

std::string spokenModelAnswer(const Exercise& exercise)
{
    std::string spoken;
    for (const SentenceRow& row : exercise.rows)
        appendWords(spoken, row.modelAnswer);
    return spoken;
}

} // namespace drill
