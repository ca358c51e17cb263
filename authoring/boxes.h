#pragma once

// Cutting a sentence line into its boxes: "//" between the rows, "/" between the boxes, each
// punctuation mark and quotation mark a box of its own, and a row written without any "/" cut
// where the course's sentences have their joints (see sentence_line.h).

#include <string>
#include <string_view>
#include <vector>

namespace drill::authoring {

struct Phrase {
    std::string text;
    int row = 1; // numbered as the rows hold boxes: an empty row is no row
};

// The line is read as it stands: full-width text is made plain before (english_text.h).
std::vector<Phrase> phrasesOf(std::string_view line);

} // namespace drill::authoring
