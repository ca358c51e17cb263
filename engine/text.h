#pragma once

#include <cstddef>
#include <string_view>

namespace drill {

// The number of characters (code points) of a UTF-8 text, as a learner counts them.
constexpr std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace drill
