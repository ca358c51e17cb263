#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

namespace drill {

// A count written in plain decimal digits, as the program's own lines write it: no sign, no space,
// at most `width` digits, so that it always fits `Number`. A line that carries anything else is not
// one of ours, and is refused rather than read in part.
template <typename Number = int>
std::optional<Number> decimalOf(std::string_view text, std::size_t width = 9)
{
    if (text.empty() || text.size() > width || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace drill
