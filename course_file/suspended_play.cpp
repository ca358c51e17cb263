/*
 * Turns a kept play into one line of text and reads such a line back. Writing joins the header
 * fields and one field per exercise with "|"; reading splits on "|" first, then splits each
 * exercise field on ":". The reader is strict: a single field it cannot parse makes the whole text
 * yield no play, so a change to what is written needs the same change in the reading.
 */
#include "suspended_play.h"

#include "decimal.h"

#include <vector>

namespace drill {

namespace {

constexpr std::string_view kVersion = "v1";
constexpr std::string_view kEnd = "end";
// A box's mark without its hint, then with it, by KeptBox::Mark.
constexpr std::string_view kMarks = "-ox";
// Both strings must keep the same order, since a character's position in either one is the numeric
// value of its mark.
constexpr std::string_view kHintedMarks = "+OX";

// Empty parts are kept, so "7:o--:" gives three parts, the last one empty. The parts are views
// into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t to = text.find(separator, from);
        parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        if (to == std::string_view::npos)
            return parts;
        from = to + 1;
    }
}

// What this program writes has no leading zero: a number that has one was written by another hand.
template <typename Number>
std::optional<Number> numberOf(std::string_view text, std::size_t width)
{
    // A lone "0" passes, as the start screen's position needs it.
    if (text.size() > 1 && text[0] == '0')
        return std::nullopt;
    return decimalOf<Number>(text, width);
}

std::optional<KeptExercise> exerciseOf(std::string_view text)
{
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() != 3 || parts[1].empty())
        return std::nullopt;
    const std::optional<int> number = numberOf<int>(parts[0], 4);
    if (!number || *number < 1)
        return std::nullopt;
    KeptExercise exercise{.number = *number, .boxes = {}, .reachedNext = false, .modelAnswerShown = false};
    for (const char c : parts[1]) {
        const bool hinted = kHintedMarks.find(c) != std::string_view::npos;
        // "O" is found at 1 in the hinted marks, as "o" is in the plain ones: the same mark,
        // differing only in the hint flag.
        const std::size_t mark = hinted ? kHintedMarks.find(c) : kMarks.find(c);
        if (mark == std::string_view::npos)
            return std::nullopt;
        exercise.boxes.push_back({static_cast<KeptBox::Mark>(mark), hinted});
    }
    const std::string_view flags = parts[2];
    // The flags have one spelling each, in the order the writer appends them; "an" is refused.
    if (flags != "" && flags != "n" && flags != "a" && flags != "na")
        return std::nullopt;
    exercise.reachedNext = flags.find('n') != std::string_view::npos;
    exercise.modelAnswerShown = flags.find('a') != std::string_view::npos;
    return exercise;
}

} // namespace

std::string writeSuspendedPlay(std::string_view chapterId, const KeptPlay& play)
{
    std::string text = std::string(kVersion) + "|" + std::string(chapterId) + "|"
        + (play.finished ? std::string(kEnd) : std::to_string(play.at)) + "|" + std::to_string(play.time);
    for (const KeptExercise& exercise : play.exercises) {
        text += "|" + std::to_string(exercise.number) + ":";
        for (const KeptBox& box : exercise.boxes)
            text += (box.hintShown ? kHintedMarks : kMarks)[static_cast<std::size_t>(box.mark)];
        text += ":";
        if (exercise.reachedNext)
            text += "n";
        if (exercise.modelAnswerShown)
            text += "a";
    }
    return text;
}

std::optional<KeptPlay> readSuspendedPlay(std::string_view text, std::string_view chapterId)
{
    const std::vector<std::string_view> parts = split(text, '|');
    // The count comes first because the header fields are indexed below. An empty ID is refused,
    // or it would match a text whose ID field is empty.
    if (parts.size() < 4 || parts[0] != kVersion || chapterId.empty() || parts[1] != chapterId)
        return std::nullopt;
    KeptPlay play;
    if (parts[2] == kEnd) {
        play.finished = true;
    } else {
        const std::optional<int> at = numberOf<int>(parts[2], 4);
        if (!at)
            return std::nullopt;
        play.at = *at;
    }
    // Milliseconds of up to about three years.
    const std::optional<Milliseconds> time = numberOf<Milliseconds>(parts[3], 11);
    if (!time)
        return std::nullopt;
    play.time = *time;
    for (std::size_t i = 4; i < parts.size(); ++i) {
        std::optional<KeptExercise> exercise = exerciseOf(parts[i]);
        if (!exercise)
            return std::nullopt;
        play.exercises.push_back(std::move(*exercise));
    }
    return play;
}

} // namespace drill
