// The course file reader as the page sees it: a module of its own, loaded only when a file is
// opened, so that the start screen needs nothing of it. It checks a file and gives the chapter's
// words; the engine's module lays them out (bindings.cpp), so the chapter is played there.

#include "authoring/sentence_line.h"
#include "course_file/course_file.h"
#include "course_file/course_writer.h"
#include "chapter_words.h"
#include "result_values.h"
#include "values.h"
#include "course_file/result_line.h"

#include <emscripten/bind.h>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using drill::web::arrayOf;
using drill::web::str;
using emscripten::val;

// Gives {text, id}, the chapter's words as bytes for the engine's layOutChapter (chapter_words.h)
// and the ID of the file's text, or for a faulty file {errors}: its first faults, one a line, and
// how many more it has. A chapter a link carries may name no picture (checkLinkChapter).
val checkedChapter(const std::string& bytes, const std::string& fileName, const drill::PictureSource& pictures)
{
    drill::CheckedCourse checked = drill::checkCourse(bytes, pictures);
    val result = val::object();
    if (checked.ok()) {
        const std::string words = drill::web::chapterWords(std::move(checked.text));
        // A copy: the view into this module's memory ends with the string.
        result.set("text", val::global("Uint8Array").new_(emscripten::typed_memory_view(words.size(), words.data())));
        result.set("id", drill::chapterId(bytes));
    } else
        result.set("errors", drill::errorSummary(fileName, checked.errors));
    return result;
}

val checkChapter(const std::string& bytes, const std::string& fileName)
{
    return checkedChapter(bytes, fileName, {});
}

val checkLinkChapter(const std::string& bytes, const std::string& fileName)
{
    return checkedChapter(bytes, fileName, {drill::PictureSource::Kind::Refused, {}});
}

// A chapter read whenever the reader is made ready, its result thrown away. The first call of each
// of the reader's functions, and of the engine's layout, compiles that function: read this way
// while the learner is still choosing a file, that is done before the file comes.
constexpr std::string_view kPracticeFile = R"(title = "１．練習"
chart = ["I am / You are / He is"]

[[exercise]]
prompt = "１．私は学生です。"

[[exercise.box]]
role = "S"
answer = "I"
choices = ["I", "My", "Me"]
hint = "主格です。"
colour = "#FF00FF"

[[exercise.box]]
role = "V"
answer = "am"
choices = ["am", "are", "is"]
hint = "be動詞です。"

[[exercise.box]]
role = "C"
answer = "a student"
choices = ["a student", "student"]
hint = "数えられる名詞です。"

[[exercise.box]]
role = "P"
answer = "."
choices = ["?", "."]
hint = "肯定文です。"
)";

val practiceChapter()
{
    return checkChapter(std::string(kPracticeFile), "");
}

// The most of a course file the reader takes; a longer one is a fault.
int maxCourseFileBytes()
{
    return static_cast<int>(drill::kMaxCourseFileBytes);
}

// The chapter editor's part: a form read from a file, written as
// a file's text and checked, each fault at its field. A form is a plain object:
// {heading, title, chart, exercises: [{prompt, nextIsDefault, boxes: [{role, answer, choices,
// hint, row, colour}]}], closingMessage, closingPicture}.

std::vector<std::string> stringsOf(const val& list)
{
    return list.isArray() ? emscripten::vecFromJSArray<std::string>(list) : std::vector<std::string>{};
}

template <typename Convert>
auto listOf(const val& list, Convert convert)
{
    std::vector<std::invoke_result_t<Convert, const val&>> items;
    const int length = list.isArray() ? list["length"].as<int>() : 0;
    for (int i = 0; i < length; ++i)
        items.push_back(convert(list[i]));
    return items;
}

drill::CourseForm courseFormOf(const val& form)
{
    return {stringsOf(form["heading"]), form["title"].as<std::string>(), stringsOf(form["chart"]),
        listOf(form["exercises"], [](const val& exercise) {
            return drill::ExerciseForm{exercise["prompt"].as<std::string>(), exercise["nextIsDefault"].as<bool>(),
                listOf(exercise["boxes"], [](const val& box) {
                    return drill::BoxForm{box["role"].as<std::string>(), box["answer"].as<std::string>(),
                        stringsOf(box["choices"]), box["hint"].as<std::string>(), box["row"].as<int>(),
                        box["colour"].as<std::string>()};
                })};
        }),
        stringsOf(form["closingMessage"]),
        form["closingPicture"].isString() ? form["closingPicture"].as<std::string>() : std::string()};
}

val strings(const std::vector<std::string>& items)
{
    return arrayOf(items, [](const std::string& item) { return val(item); });
}

val formValue(const drill::CourseForm& form)
{
    val object = val::object();
    object.set("heading", strings(form.heading));
    object.set("title", form.title);
    object.set("chart", strings(form.chart));
    object.set("exercises", arrayOf(form.exercises, [](const drill::ExerciseForm& exercise) {
        val e = val::object();
        e.set("prompt", exercise.prompt);
        e.set("nextIsDefault", exercise.nextIsDefault);
        e.set("boxes", arrayOf(exercise.boxes, [](const drill::BoxForm& box) {
            val b = val::object();
            b.set("role", box.role);
            b.set("answer", box.answer);
            b.set("choices", strings(box.choices));
            b.set("hint", box.hint);
            b.set("row", box.row);
            b.set("colour", box.colour);
            return b;
        }));
        return e;
    }));
    object.set("closingMessage", strings(form.closingMessage));
    object.set("closingPicture", form.closingPicture);
    return object;
}

val placeValue(const drill::FieldPlace& place, std::string_view text)
{
    val object = val::object();
    object.set("exercise", place.exercise);
    object.set("box", place.box);
    object.set("key", place.key);
    object.set("text", str(text));
    return object;
}

// A fault as the editor words it: its kind, figures and line beside the reader's own words.
val faultValue(const drill::CourseError& error, val object = val::object())
{
    object.set("kind", str(drill::faultKindName(error.kind)));
    object.set("line", error.line);
    object.set("column", error.column);
    object.set("measure", error.measure);
    object.set("limit", error.limit);
    object.set("row", error.row);
    if (!error.key.empty() && !object.hasOwnProperty("key"))
        object.set("key", error.key);
    if (!object.hasOwnProperty("text"))
        object.set("text", str(error.japanese));
    return object;
}

// Every kind of fault the reader reports, by name.
val faultKinds()
{
    return arrayOf(drill::kFaultKindNames, [](const auto& entry) { return str(entry.second); });
}

// A file's bytes as a form, faults and all: {form, commentsLost, faults} when it is UTF-8 TOML,
// else {errors, faults}: every fault a line, and each as faultValue gives it.
val readForm(const std::string& bytes, const std::string& fileName)
{
    drill::FormReading reading = drill::readForm(bytes);
    val result = val::object();
    result.set("faults", arrayOf(reading.errors, [](const drill::CourseError& error) { return faultValue(error); }));
    if (!reading.form) {
        result.set("errors", drill::errorSummary(fileName, reading.errors));
        return result;
    }
    drill::FileComments comments = drill::commentsOf(bytes);
    reading.form->heading = std::move(comments.heading);
    result.set("form", formValue(*reading.form));
    result.set("commentsLost", comments.othersLost);
    return result;
}

std::string writeForm(const val& form)
{
    return drill::writeCourse(courseFormOf(form)).text;
}

// The form written and checked as --check checks a file: {text, faults, notes}, each fault and
// note {exercise, box, key, text} at its field, in the order of the file.
val checkForm(const val& form)
{
    const drill::CourseForm course = courseFormOf(form);
    const drill::WrittenCourse written = drill::writeCourse(course);
    val result = val::object();
    result.set("text", written.text);
    result.set("faults",
        arrayOf(drill::placedErrors(written, drill::checkCourse(written.text).errors),
            [](const drill::PlacedError& placed) {
                return faultValue(placed.error, placeValue(placed.field, placed.error.japanese));
            }));
    result.set("notes", arrayOf(drill::formNotes(course), [](const drill::FormNote& note) {
        val value = placeValue(note.field, note.japanese);
        value.set("kind", str(note.kind));
        return value;
    }));
    return result;
}

// The text of a file of a title and chart with the practice chapter's exercise. The start screen
// is laid out from its title and chart alone: the editor's preview plays a chapter's start screen
// from this text while her own exercises are still unfinished.
std::string startScreenText(const std::string& title, const val& chart)
{
    drill::CourseForm form = *drill::readForm(kPracticeFile).form;
    form.title = title;
    form.chart = stringsOf(chart);
    return drill::writeCourse(form).text;
}

// The boxes a sentence line proposes, each a box of the form: {role, answer, choices, hint, row,
// colour}, and roleKnown false where the rule cannot tell its role (role is then empty).
// `roles` ("S", "V", …, or "" for the rule's) are the roles she picked for boxes the rule could not tell.
val proposeBoxes(const std::string& line, const val& roles)
{
    std::vector<std::optional<drill::BoxRole>> chosen;
    for (const std::string& caption : stringsOf(roles)) {
        chosen.emplace_back();
        for (const drill::BoxRole role : {drill::BoxRole::S, drill::BoxRole::V, drill::BoxRole::C, drill::BoxRole::M,
                 drill::BoxRole::P, drill::BoxRole::CJ, drill::BoxRole::O})
            if (caption == drill::roleCaption(role))
                chosen.back() = role;
    }
    return arrayOf(drill::proposeBoxes(line, chosen), [](const drill::ProposedBox& box) {
        val b = val::object();
        b.set("role", box.role ? std::string(drill::roleCaption(*box.role)) : std::string());
        b.set("roleKnown", box.role.has_value());
        b.set("answer", box.answer);
        b.set("choices", strings(box.choices));
        b.set("hint", box.hint);
        b.set("row", box.row);
        b.set("colour", std::string());
        return b;
    });
}

} // namespace

// The class table's part: learners' result lines pasted among any other text.

// Every line of the text that bears a result line's marker, in order: readResultLine's {line} or
// {error}, with `at`, its number from 1, and `text`, the line itself. Other lines are left out.
val readResultLines(const std::string& text)
{
    // The marker is the first word of any line the writer writes.
    const std::string written = drill::writeResultLine({});
    const std::string marker = written.substr(0, written.find(' '));
    val found = val::array();
    std::size_t start = 0;
    for (int at = 1; start <= text.size(); ++at) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if (line.find(marker) != std::string_view::npos) {
            val entry = drill::web::readResultLineValue(std::string(line));
            entry.set("at", at);
            entry.set("text", std::string(line));
            found.call<void>("push", entry);
        }
        // "\r\n" is one line break.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // A line of an earlier version, with the shorter ID, joins the chapter its ID begins.
    std::vector<std::string> ids;
    const int count = found["length"].as<int>();
    for (int i = 0; i < count; ++i)
        ids.push_back(found[i]["line"].isUndefined() ? std::string() : found[i]["line"]["chapterId"].as<std::string>());
    const std::vector<std::string> chapters = drill::chaptersOf(ids);
    for (int i = 0; i < count; ++i)
        if (!found[i]["line"].isUndefined())
            found[i]["line"].set("chapterId", chapters[static_cast<std::size_t>(i)]);
    return found;
}

EMSCRIPTEN_BINDINGS(drill_reader)
{
    emscripten::function("checkChapter", &checkChapter);
    emscripten::function("checkLinkChapter", &checkLinkChapter);
    emscripten::function("practiceChapter", &practiceChapter);
    emscripten::function("startScreenText", &startScreenText);
    emscripten::function("maxCourseFileBytes", &maxCourseFileBytes);
    emscripten::function("proposeBoxes", &proposeBoxes);
    emscripten::function("readForm", &readForm);
    emscripten::function("writeForm", &writeForm);
    emscripten::function("checkForm", &checkForm);
    emscripten::function("faultKinds", &faultKinds);
    emscripten::function("readResultLine", &drill::web::readResultLineValue);
    emscripten::function("readResultLines", &readResultLines);
}
