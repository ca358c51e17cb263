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

} // namespace drill
