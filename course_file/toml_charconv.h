#pragma once

// toml++ turns numbers to text and back with string streams wherever <charconv> lacks them, and a
// stream brings the whole of <locale> (money, time, wide characters) into the web edition's reader:
// a fifth of its compressed weight. Emscripten's libc++ 13 converts integers with <charconv> but
// not doubles, so the web build gives toml++ the two conversions it asks for, on the C library's.
// Included before toml++, in the one file that includes it.

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    // strtod wants the end marked; toml++ hands over a number's characters alone.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    const char* const stop = first + (end - text.c_str());
    // A number past a double's range is refused, one too small for it read as zero, as the
    // desktop's streams do, so that the page names the same fault in the same words.
    if (stop == first || (errno == ERANGE && std::isinf(read)))
        return {first, errc::invalid_argument};
    value = read;
    return {stop, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    char text[40];
    const int length = std::snprintf(text, sizeof text, format == chars_format::hex ? "%.*a" : "%.*g",
        format == chars_format::hex ? -1 : precision, value);
    if (length < 0 || length > last - first)
        return {last, errc::value_too_large};
    return {std::copy(text, text + length, first), errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return to_chars(first, last, value, format, 17);
}

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return to_chars(first, last, value, chars_format::general, 17);
}

} // namespace std

#define TOML_INT_CHARCONV 1
#define TOML_FLOAT_CHARCONV 1

#endif
