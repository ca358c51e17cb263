#pragma once

// English as a teacher types it into the editor's English fields (the sentence line, an answer, a
// choice): letters, digits, spaces and signs the Japanese input method left full-width
// ("Ｉ　ａｍ．", "？", "。"), and the curly quotes a word processor puts in ("“Are”", "isn’t"),
// made the plain characters the drill compares. Everything else is kept as it is.

#include <string>
#include <string_view>

namespace drill {

struct NormalisedEnglish {
    std::string text;
    bool widthChanged = false; // full-width letters, digits, spaces or signs were made plain
    bool quotesChanged = false; // curly quotes were made straight
    std::string note; // what was changed, in Japanese, for the field; empty when nothing was
};

NormalisedEnglish normaliseEnglish(std::string_view text);

} // namespace drill
