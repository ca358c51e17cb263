// Plain JavaScript values made from C++ ones, for both modules' bindings.
#pragma once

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

} // namespace drill::web
