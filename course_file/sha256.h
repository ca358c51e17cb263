#pragma once

// SHA-256 (FIPS 180-4), small and plain, so that the desktop and every context of the page compute
// the same digest of a chapter's file text and of a result line, with or without a secure context.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace drill {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
// The digest in 64 lowercase hex digits.
std::string sha256Hex(std::string_view bytes);

} // namespace drill
