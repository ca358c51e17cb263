// The course file reader as the page sees it: a module of its own, loaded only when a file is
// opened, so that the start screen needs nothing of it. It checks a file and gives the chapter's
// words; the engine's module lays them out (bindings.cpp), so the chapter is played there.

#include "course_file/course_file.h"
#include "embind_values.h"

#include <emscripten/bind.h>
#include <string>

namespace {

using emscripten::val;

// Gives {text}, the chapter's words (embind_values.h), or for a faulty file {errors}: every
// fault, one a line.
val checkChapter(const std::string& bytes, const std::string& fileName)
{
    drill::CheckedCourse checked = drill::checkCourse(bytes);
    val result = val::object();
    if (checked.ok())
        result.set("text", drill::web::chapterTextValue(checked.text));
    else
        result.set("errors", drill::errorReport(fileName, checked.errors));
    return result;
}

// The most of a course file the reader takes; a longer one is a fault.
int maxCourseFileBytes()
{
    return static_cast<int>(drill::kMaxCourseFileBytes);
}

} // namespace

EMSCRIPTEN_BINDINGS(drill_reader)
{
    emscripten::function("checkChapter", &checkChapter);
    emscripten::function("maxCourseFileBytes", &maxCourseFileBytes);
}
