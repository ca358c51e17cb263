// A play's record and a result line as plain JavaScript values, for both modules' bindings.
#pragma once

#include "course_file/result_line.h"
#include "engine/play_record.h"

#include <emscripten/val.h>
#include <string>

namespace drill::web {

// {right, boxCount, finished, start, end, timeTaken, exercises: [{number, caption, right, boxCount,
// time, reachedNext, modelAnswerShown, hintsShown, boxes: [{role, rightFirstTime, outcome,
// firstVerdict, checks, hintShown, answerShownBeforeRight, firstAnswer, firstAnswerLatency}]}]};
// times in milliseconds, start and end null before the play has them, firstAnswerLatency null
// without a timed first answer, outcome "RightFirstTime", "Wrong", "Helped" or "Unanswered"
// (BoxOutcome), firstVerdict "Correct", "Wrong", "NothingChosen" or null.
emscripten::val recordValue(const PlayRecord& record);

// {year, month, day, hour, minute} → LocalTime.
LocalTime localTimeOf(const emscripten::val& time);

// {line: {name, title, chapterId, time: {year, month, day, hour, minute}, dateTime, right,
// boxCount, exercises: [{number, right, boxCount, boxes: [{role, right}]}]}} or {error}.
emscripten::val readResultLineValue(const std::string& text);

} // namespace drill::web
