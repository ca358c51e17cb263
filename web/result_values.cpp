/*
 * Turns the record of a play, and the text of a result line, into plain JavaScript objects, and a
 * JavaScript time back into a LocalTime. Both conversions work from the outside in: the totals are
 * set on the outer object, then arrayOf runs a converter over the exercises, which runs another
 * over each exercise's boxes, so the arrays keep the order of the C++ lists. No state is kept
 * between calls.
 */
#include "result_values.h"
#include "values.h"

#include <array>
#include <string_view>

namespace drill::web {

using emscripten::val;

namespace {

// The test is on the optional, not on its value, so a time of 0 comes out as the number 0 and only
// an absent one as null.
val optionalTime(const std::optional<Milliseconds>& time)
{
    return time ? val(static_cast<double>(*time)) : val::null();
}

val boxValue(const BoxRecord& box)
{
    // Indexed by the verdict's enum number, so the names must stay in the enum's order: number 2
    // gives "NothingChosen". at() refuses a number past the end instead of reading beyond the
    // array.
    static constexpr std::array<std::string_view, 3> kVerdicts = {"Correct", "Wrong", "NothingChosen"};
    val object = val::object();
    object.set("role", str(roleCaption(box.role)));
    object.set("rightFirstTime", box.rightFirstTime);
    // The same rule holds here for the numbers outcome() returns: a new outcome needs its name
    // added at the matching place.
    static constexpr std::array<std::string_view, 4> kOutcomes = {"RightFirstTime", "Wrong", "Helped", "Unanswered"};
    object.set("outcome", str(kOutcomes.at(static_cast<std::size_t>(box.outcome()))));
    object.set("firstVerdict",
        box.firstVerdict ? str(kVerdicts.at(static_cast<std::size_t>(*box.firstVerdict))) : val::null());
    object.set("checks", box.checks);
    object.set("hintShown", box.hintShown);
    object.set("answerShownBeforeRight", box.answerShownBeforeRight);
    object.set("firstAnswer", str(box.firstAnswer));
    object.set("firstAnswerLatency", optionalTime(box.firstAnswerLatency));
    return object;
}

// Pads 0 to 9 with a zero: 7 gives "07", 12 stays "12".
std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

val recordValue(const PlayRecord& record)
{
    val object = val::object();
    object.set("right", record.right());
    object.set("boxCount", record.boxCount());
    object.set("finished", record.finished());
    object.set("start", optionalTime(record.start()));
    object.set("end", optionalTime(record.end()));
    object.set("timeTaken", static_cast<double>(record.timeTaken()));
    object.set("exercises", arrayOf(record.exercises(), [](const ExerciseRecord& exercise) {
        val item = val::object();
        item.set("number", exercise.number());
        item.set("caption", str(exercise.exercise().caption));
        item.set("right", exercise.right());
        item.set("boxCount", exercise.boxCount());
        item.set("time", static_cast<double>(exercise.time()));
        item.set("reachedNext", exercise.reachedNext());
        item.set("modelAnswerShown", exercise.modelAnswerShown());
        item.set("hintsShown", exercise.hintsShown());
        item.set("boxes", arrayOf(exercise.boxes(), boxValue));
        return item;
    }));
    return object;
}

LocalTime localTimeOf(const val& time)
{
    return {time["year"].as<int>(), time["month"].as<int>(), time["day"].as<int>(), time["hour"].as<int>(),
        time["minute"].as<int>()};
}

val readResultLineValue(const std::string& text)
{
    const ReadResult read = readResultLine(text);
    val result = val::object();
    // On failure the object holds "error" and no "line", so the page can tell the two cases apart
    // by the key.
    if (!read.line) {
        result.set("error", read.error);
        return result;
    }
    // A reference into read, which therefore has to live until the last field is set.
    const ResultLine& line = *read.line;
    val object = val::object();
    object.set("name", line.name);
    object.set("title", line.title);
    object.set("chapterId", line.chapterId);
    val time = val::object();
    time.set("year", line.time.year);
    time.set("month", line.time.month);
    time.set("day", line.time.day);
    time.set("hour", line.time.hour);
    time.set("minute", line.time.minute);
    object.set("time", time);
    // The year is written unpadded, the rest in two digits: 2031, 3, 7, 9, 5 gives "2031-03-07
    // 09:05".
    object.set("dateTime", std::to_string(line.time.year) + "-" + twoDigits(line.time.month) + "-"
            + twoDigits(line.time.day) + " " + twoDigits(line.time.hour) + ":" + twoDigits(line.time.minute));
    object.set("right", line.right());
    object.set("boxCount", line.boxes());
    object.set("exercises", arrayOf(line.exercises, [](const ExerciseMarks& marks) {
        val item = val::object();
        item.set("number", marks.number);
        item.set("right", marks.right());
        item.set("boxCount", static_cast<int>(marks.boxes.size()));
        item.set("boxes", arrayOf(marks.boxes, [](const BoxMark& box) {
            val mark = val::object();
            mark.set("role", str(roleCaption(box.role)));
            mark.set("right", box.right);
            return mark;
        }));
        return item;
    }));
    result.set("line", object);
    return result;
}

} // namespace drill::web
