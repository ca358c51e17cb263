#pragma once

// Links made as the page makes them, for the tests and the fuzz target of the link reader: a
// text as a zlib stream, in base64url without padding.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace link_making {

inline constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

inline std::string base64url(std::string_view bytes)
{
    std::string text;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(byte);
        for (count += 8; count >= 6; count -= 6)
            text += kDigits[(bits >> (count - 6)) & 0x3F];
    }
    if (count > 0)
        text += kDigits[(bits << (6 - count)) & 0x3F];
    return text;
}

inline std::string zlibOf(std::string_view text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
        static_cast<uLong>(text.size()));
    out.resize(size);
    return out;
}

} // namespace link_making
