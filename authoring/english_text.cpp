#include "authoring/english_text.h"

#include <array>

namespace drill {

namespace {

struct AsAscii {
    std::string_view from;
    std::string_view to;
    bool quote;
};

// Marks that are not the full-width forms of ASCII (U+FF01–U+FF5E, U+3000: made plain by their
// place) but stand for them in English: the Japanese full stop and comma, and the curly quotes.
// clang-format off
constexpr AsAscii kAsAscii[] = {
    {"。", ".", false}, {"、", ",", false}, {"　", " ", false},
    {"“", "\"", true},  {"”", "\"", true},  {"„", "\"", true},  {"″", "\"", true},
    {"‘", "'", true},   {"’", "'", true},   {"′", "'", true},
};
// clang-format on

constexpr std::string_view kWidthNote = "全角の英字・記号を半角に直しました。";
constexpr std::string_view kQuotesNote = "“ ” ‘ ’ の引用符を半角の \" ' に直しました。";

} // namespace

NormalisedEnglish normaliseEnglish(std::string_view text)
{
    NormalisedEnglish out;
    out.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        // U+FF01..U+FF5E, three bytes EF BC 81..EF BD 9E, is ASCII 0x21..0x7E moved by 0xFEE0.
        if (rest.size() >= 3 && static_cast<unsigned char>(rest[0]) == 0xEF) {
            const unsigned second = static_cast<unsigned char>(rest[1]);
            const unsigned third = static_cast<unsigned char>(rest[2]);
            const unsigned code = ((0xFu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
            if ((second == 0xBC || second == 0xBD) && (third & 0xC0u) == 0x80 && code >= 0xFF01 && code <= 0xFF5E) {
                out.text += static_cast<char>(code - 0xFEE0);
                out.widthChanged = true;
                i += 3;
                continue;
            }
        }
        const AsAscii* found = nullptr;
        for (const AsAscii& mark : kAsAscii)
            if (rest.starts_with(mark.from))
                found = &mark;
        if (found) {
            out.text += found->to;
            (found->quote ? out.quotesChanged : out.widthChanged) = true;
            i += found->from.size();
        } else
            out.text += text[i++];
    }
    if (out.widthChanged)
        out.note += kWidthNote;
    if (out.quotesChanged)
        out.note += (out.note.empty() ? "" : " ") + std::string(kQuotesNote);
    return out;
}

} // namespace drill
