// The course file reader as the page sees it: a module of its own, loaded only when a file is
// opened, so that the start screen needs nothing of it. It checks a file and gives the chapter's
// words; the engine's module lays them out (bindings.cpp), so the chapter is played there.

#include "course_file/course_file.h"
#include "chapter_words.h"

#include <emscripten/bind.h>
#include <string>
#include <utility>

namespace {

using emscripten::val;

// Gives {text}, the chapter's words as bytes for the engine's layOutChapter (chapter_words.h),
// or for a faulty file {errors}: every fault, one a line.
val checkChapter(const std::string& bytes, const std::string& fileName)
{
    drill::CheckedCourse checked = drill::checkCourse(bytes);
    val result = val::object();
    if (checked.ok()) {
        const std::string words = drill::web::chapterWords(std::move(checked.text));
        // A copy: the view into this module's memory ends with the string.
        result.set("text", val::global("Uint8Array").new_(emscripten::typed_memory_view(words.size(), words.data())));
    } else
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
