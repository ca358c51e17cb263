#pragma once

// The choices of a box: its answer among wrong phrases of its own kind from the phrase bank, each
// a near miss that is wrong in its sentence (never a second right answer: "so" beside "very",
// "home" beside "at home", "are not" beside "aren't"), every word a real form, at most 12 (a P box
// 4), capitalised when the box opens a sentence, in a fixed shuffle with the answer never first.

#include "authoring/roles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drill::authoring {

// A phrase as the bank writes it: lower-case, but for "I" and the names and places it does not know.
std::string bankForm(const Reading& reading);

// Whether a learner writing `other` where `answer` stands has written it right all the same.
bool saysTheSame(std::string_view answer, std::string_view other);

std::vector<std::string> choicesOf(const Reading& reading, std::uint32_t seed);

// FNV-1a, written out so that every compiler gives the same order.
std::uint32_t hashOf(std::string_view text, std::uint32_t salt);

} // namespace drill::authoring
