/*
 * Builds the Japanese names and descriptions of the controls from an exercise and its boxes, and
 * picks the language to speak a text in. The names of a box's list, role button and hint button
 * all come from boxPlace, so the three agree on where the box is. The row is named only where the
 * exercise has more than one.
 */
#include "accessible_text.h"

namespace drill {

namespace {

std::string rowPrefix(const Exercise& exercise, std::size_t row)
{
    return exercise.rows.size() > 1 ? std::to_string(row + 1) + "行目の" : std::string();
}

std::string joined(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string text(a);
    text += b;
    text += c;
    return text;
}

} // namespace

std::string boxPlace(const Exercise& exercise, const Box& box)
{
    const std::size_t row = exercise.rowOf(box);
    const auto& boxes = exercise.rows[row].boxes;
    // The position comes from the box's address, so the box must be the element in the exercise's
    // own row. A copy of it would give a meaningless number.
    const auto position = static_cast<std::size_t>(&box - boxes.data()) + 1;
    return rowPrefix(exercise, row) + std::string(roleTitle(box.role)) + "（" + std::to_string(position) + "/"
        + std::to_string(boxes.size()) + "）";
}

AccessibleText describeList(const Exercise& exercise, const Box& box)
{
    return {boxPlace(exercise, box) + "の語句", "英文のこの位置に入る語句を一覧から選びます。"};
}

AccessibleText describeRoleButton(const Exercise& exercise, const Box& box)
{
    return {joined(roleCaption(box.role), "：", boxPlace(exercise, box)) + "の判定",
        "選んだ語句が正しいか確かめます。"};
}

AccessibleText describeHintButton(const Exercise& exercise, const Box& box)
{
    return {joined(box.hintCaption, "：", boxPlace(exercise, box)) + "のヒント",
        joined("ヒントを", messageLineDescription(exercise, exercise.rowOf(box)), "に表示します。")};
}

std::string messageLineDescription(const Exercise& exercise, std::size_t row)
{
    return rowPrefix(exercise, row) + "メッセージ欄";
}

std::string screenText(const ScreenDesign& design)
{
    std::string text;
    for (const DesignedLabel& label : design.labels) {
        if (label.text == design.caption || label.text.empty())
            continue;
        // The space goes in only after earlier text, so a label left out at the start leaves no
        // gap.
        if (!text.empty())
            text += ' ';
        text += label.text;
    }
    return text;
}

bool closesWithEscape(const ScreenDesign& design)
{
    return design.buttons.empty() && design.menu.empty();
}

std::string closeBoxName(std::string_view caption)
{
    return joined(caption, "を閉じる");
}

std::string_view textLanguage(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte. For "あ", bytes E3 81 82, 0xE3 & 0x0F is
        // 3, and the two bytes after it make 0x3042, which is kana.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // Full-width letters such as "Ｉ", 0xFF29, lie outside all three ranges and do not make a
        // text Japanese.
        const bool kana = code >= 0x3041 && code <= 0x30FF;
        const bool kanji = (code >= 0x3400 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF);
        const bool halfWidthKana = code >= 0xFF66 && code <= 0xFF9F;
        if (kana || kanji || halfWidthKana)
            return "ja";
    }
    return utf8.empty() ? "ja" : "en";
}

} // namespace drill
