// The course file reader as the page sees it: a module of its own, loaded only when a file is
// opened, so that the start screen needs nothing of it. It checks a file and gives the chapter's
// words; the engine's module lays them out (bindings.cpp), so the chapter is played there.

#include "authoring/english_text.h"
#include "authoring/sentence_line.h"
#include "compact_link/compact_chapter.h"
#include "course_file/course_file.h"
#include "course_file/course_writer.h"
#include "chapter_words.h"
#include "result_values.h"
#include "values.h"
#include "course_file/class_table.h"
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

// An English field's text made plain (full-width letters and signs, curly quotes): {text, note},
// the note in Japanese saying what was changed, empty when nothing was.
val normaliseEnglish(const std::string& text)
{
    const drill::NormalisedEnglish plain = drill::normaliseEnglish(text);
    val result = val::object();
    result.set("text", plain.text);
    result.set("note", plain.note);
    return result;
}

} // namespace

// The class table's part: learners' result lines pasted among any other text, a part of whole
// lines at a time, and the tables they make (class_table.h), for the page to show as they are.
class ClassReading {
public:
    void add(const std::string& part) { m_pasted.add(part); }

    // {tables: [{chapterId, title, learners, counted, cells, rows: [{name, dateTime, sameName,
    // right, boxCount, exercises: [{right, boxCount}]}], hardest: {number, right, boxCount} or null,
    // hardestBox: {number, box, role, right, of} or null}], notFitting: [{at, text, reason}],
    // unread: [{at, text, error}]}; cells as tableCells gives them, names and texts as shownText.
    val results() const
    {
        const drill::ClassResults results = drill::classResults(m_pasted.found());
        val object = val::object();
        object.set("tables", arrayOf(results.tables, tableValue));
        object.set("notFitting", arrayOf(results.notFitting, [](const drill::NotFitting& misfit) {
            return lineValue(misfit.at, misfit.text, "reason", misfit.reason);
        }));
        val unread = val::array();
        for (const drill::FoundLine& line : m_pasted.found())
            if (!line.read.line)
                unread.call<void>("push", lineValue(line.at, line.text, "error", line.read.error));
        object.set("unread", unread);
        return object;
    }

private:
    static val lineValue(int at, const std::string& text, const char* key, const std::string& why)
    {
        val object = val::object();
        object.set("at", at);
        // A hostile line may be megabytes long: its start tells the teacher which it is.
        object.set("text", drill::shownText(drill::shortened(text, 200)));
        object.set(key, why);
        return object;
    }

    static val tableValue(const drill::ClassTable& table)
    {
        val object = val::object();
        object.set("chapterId", table.chapterId);
        object.set("title", drill::shownText(table.title));
        object.set("learners", table.learners);
        object.set("counted", table.counted);
        const std::vector<std::vector<std::string>> cells = drill::tableCells(table);
        object.set("cells", arrayOf(cells, strings));
        std::size_t shown = 0;
        object.set("rows", arrayOf(table.rows, [&](const drill::ClassRow& row) {
            const std::vector<std::string>& rowCells = cells[++shown];
            val r = val::object();
            r.set("name", rowCells[0]);
            r.set("dateTime", rowCells[1]);
            r.set("sameName", row.sameName);
            r.set("right", row.line.right());
            r.set("boxCount", row.line.boxes());
            r.set("exercises", arrayOf(row.line.exercises, [](const drill::ExerciseMarks& marks) {
                val e = val::object();
                e.set("right", marks.right());
                e.set("boxCount", static_cast<int>(marks.boxes.size()));
                return e;
            }));
            return r;
        }));
        if (table.hardest) {
            const drill::ExerciseTotal& total = table.totals[*table.hardest];
            val hardest = val::object();
            hardest.set("number", total.number);
            hardest.set("right", total.right);
            hardest.set("boxCount", total.boxes);
            object.set("hardest", hardest);
        } else
            object.set("hardest", val::null());
        if (table.hardestBox) {
            const drill::ExerciseTotal& total = table.totals[table.hardestBox->exercise];
            const drill::BoxTotal& box = total.boxTotals[table.hardestBox->box];
            val hardest = val::object();
            hardest.set("number", total.number);
            hardest.set("box", table.hardestBox->box + 1);
            hardest.set("role", str(drill::roleCaption(box.role)));
            hardest.set("right", box.right);
            hardest.set("of", box.of);
            object.set("hardestBox", hardest);
        } else
            object.set("hardestBox", val::null());
        return object;
    }

    drill::PastedLines m_pasted;
};

// A course file's compact form for a short link, or null when the file has none.
val compactChapter(const std::string& text)
{
    const std::optional<std::string> compact = drill::compactChapter(text);
    return compact ? val::global("Uint8Array").new_(emscripten::typed_memory_view(compact->size(), compact->data()))
                   : val::null();
}

// The course file's bytes a short link's compact form gives: {bytes}, or {fault}: "damaged", or
// "unknown-rule" for a proposal rule this reader does not have.
val expandChapter(const std::string& compact)
{
    const drill::ExpandedChapter expanded = drill::expandChapter(compact);
    val result = val::object();
    if (expanded.fault == drill::ExpandedChapter::Fault::None)
        result.set("bytes", val::global("Uint8Array").new_(emscripten::typed_memory_view(expanded.text.size(), expanded.text.data())));
    else
        result.set("fault", std::string(expanded.fault == drill::ExpandedChapter::Fault::UnknownRule ? "unknown-rule" : "damaged"));
    return result;
}

// The CSV of a table's cells in the order shown (csvText).
std::string classCsv(const val& cells)
{
    return drill::csvText(listOf(cells, [](const val& row) { return stringsOf(row); }));
}

EMSCRIPTEN_BINDINGS(drill_reader)
{
    emscripten::function("checkChapter", &checkChapter);
    emscripten::function("checkLinkChapter", &checkLinkChapter);
    emscripten::function("practiceChapter", &practiceChapter);
    emscripten::function("startScreenText", &startScreenText);
    emscripten::function("maxCourseFileBytes", &maxCourseFileBytes);
    emscripten::function("proposeBoxes", &proposeBoxes);
    emscripten::function("compactChapter", &compactChapter);
    emscripten::function("expandChapter", &expandChapter);
    emscripten::function("normaliseEnglish", &normaliseEnglish);
    emscripten::function("readForm", &readForm);
    emscripten::function("writeForm", &writeForm);
    emscripten::function("checkForm", &checkForm);
    emscripten::function("faultKinds", &faultKinds);
    emscripten::function("readResultLine", &drill::web::readResultLineValue);
    emscripten::function("classCsv", &classCsv);
    emscripten::class_<ClassReading>("ClassReading")
        .constructor<>()
        .function("add", &ClassReading::add)
        .function("results", &ClassReading::results);
}
