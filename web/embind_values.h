#pragma once

// What both modules of the web edition hand to JavaScript: texts, arrays, and the words of a
// chapter as a plain object, which the reader's module makes and the engine's module lays out.

#include "engine/chapter_layout.h"

#include <emscripten/val.h>
#include <string>
#include <string_view>

namespace drill::web {

inline emscripten::val str(std::string_view text)
{
    return emscripten::val(std::string(text));
}

template <typename Range, typename Convert>
emscripten::val arrayOf(const Range& items, Convert convert)
{
    emscripten::val array = emscripten::val::array();
    for (const auto& item : items)
        array.call<void>("push", convert(item));
    return array;
}

// { title, chart: [line], exercises: [{ prompt, nextIsDefault, boxes: [{ role, answer, choices,
// hint, row, colour }] }] }: role is the engine's number of the role, colour a COLORREF or null.
// The two functions are each other's inverse.
emscripten::val chapterTextValue(const ChapterText& text);
ChapterText chapterTextOf(const emscripten::val& value);

} // namespace drill::web
