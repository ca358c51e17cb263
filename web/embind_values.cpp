/*
 * Turns a chapter's text into a plain JavaScript object and back, walking from the chapter through
 * its exercises to their boxes in both directions. The two directions share no list of fields, so
 * a property added or renamed in one must be changed in the other by hand. Lists keep their order
 * both ways.
 */
#include "embind_values.h"

#include <vector>

namespace drill::web {

using emscripten::val;

emscripten::val chapterTextValue(const ChapterText& text)
{
    val chapter = val::object();
    chapter.set("title", text.title);
    chapter.set("chart", arrayOf(text.chart, str));
    chapter.set("exercises", arrayOf(text.exercises, [](const ExerciseText& exercise) {
        val object = val::object();
        object.set("prompt", exercise.prompt);
        object.set("nextIsDefault", exercise.nextIsDefault);
        object.set("boxes", arrayOf(exercise.boxes, [](const BoxText& box) {
            val boxObject = val::object();
            // The role travels as its enumerator's number, so writer and reader must agree on the
            // values of BoxRole.
            boxObject.set("role", static_cast<int>(box.role));
            boxObject.set("answer", box.answer);
            boxObject.set("choices", arrayOf(box.choices, str));
            boxObject.set("hint", box.hint);
            boxObject.set("row", box.row);
            // Null stands for no colour, which keeps it apart from 0, a colour like any other.
            boxObject.set("colour", box.colour ? val(*box.colour) : val::null());
            return boxObject;
        }));
        return object;
    }));
    return chapter;
}

namespace {

// Converts an array element by element; the caller names Item, which cannot be deduced from the
// arguments. An empty array gives an empty vector.
template <typename Item, typename Convert>
std::vector<Item> vectorOf(const val& array, Convert convert)
{
    std::vector<Item> items;
    const int length = array["length"].as<int>();
    items.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        items.push_back(convert(array[i]));
    return items;
}

std::string stringOf(const val& value)
{
    return value.as<std::string>();
}

} // namespace

ChapterText chapterTextOf(const emscripten::val& value)
{
    ChapterText text;
    text.title = stringOf(value["title"]);
    text.chart = vectorOf<std::string>(value["chart"], stringOf);
    text.exercises = vectorOf<ExerciseText>(value["exercises"], [](const val& exercise) {
        ExerciseText object;
        object.prompt = stringOf(exercise["prompt"]);
        object.nextIsDefault = exercise["nextIsDefault"].as<bool>();
        object.boxes = vectorOf<BoxText>(exercise["boxes"], [](const val& box) {
            BoxText boxText;
            boxText.role = static_cast<BoxRole>(box["role"].as<int>());
            boxText.answer = stringOf(box["answer"]);
            boxText.choices = vectorOf<std::string>(box["choices"], stringOf);
            boxText.hint = stringOf(box["hint"]);
            boxText.row = box["row"].as<int>();
            // Tests for null, not for a false value, so a colour of 0 is still read; after null
            // the optional stays empty.
            if (const val colour = box["colour"]; !colour.isNull())
                boxText.colour = colour.as<ColorRef>();
            return boxText;
        });
        return object;
    });
    return text;
}

} // namespace drill::web
