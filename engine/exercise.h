#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace drill {

// Positions and sizes are twips (1/1440 inch; 15 twips make a pixel at 96 dpi),
// measured from the top-left corner of a window's client area.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Colours are written 0x00BBGGRR, blue in the high byte, as the Windows API writes them.
using ColorRef = std::uint32_t;

// The icon styles of the Windows message box, with the values of that API.
enum class MessageIcon : std::uint32_t {
    Error = 0x10,
    Question = 0x20,
    Warning = 0x30,
    Information = 0x40,
};

// O (object) comes last, so the roles of the built-in chapter keep their values.
enum class BoxRole { S, V, C, M, P, CJ, O };

// "S", "V", …, "CJ", "O": the caption of a box's role button.
std::string_view roleCaption(BoxRole role);
// "Ｓボックス", …, "ＣＪボックス", "Ｏボックス": the title of a box's check messages.
std::string_view roleTitle(BoxRole role);

struct Button {
    Rect rect;
    ColorRef background = 0;
};

// A drop-down list's closed height follows from its font, so only its top-left and width are designed.
struct ListPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
};

// A coloured label placed at a point; its size follows its text.
struct LabelPlacement {
    int x = 0;
    int y = 0;
    ColorRef background = 0;
};

// One answer slot of a sentence: a role button, the list of phrases it offers and a hint button.
struct Box {
    BoxRole role = BoxRole::S;
    std::string_view buttonName;
    std::string_view listName;
    std::span<const std::string_view> candidates;
    std::string_view hintName;
    std::string_view hintCaption;
    std::string_view expected;
    std::string_view hint;
    Button button;
    ListPlacement list;
    Button hintButton;
};

struct MessageLine {
    std::string_view name;
    LabelPlacement placement;
};

// One line of boxes, left to right in the order of the English answer, with its message line.
struct SentenceRow {
    std::span<const Box> boxes;
    MessageLine messageLine;
    std::string_view modelAnswer;
};

struct Prompt {
    std::string_view text;
    LabelPlacement placement;
};

// One exercise screen, constant for the life of the program and shared by reference.
struct Exercise {
    int number = 0;
    std::string_view caption;
    int clientWidth = 0;
    int clientHeight = 0;
    ColorRef background = 0;
    Prompt prompt;
    std::span<const SentenceRow> rows;
    Button back;
    Button answer;
    Button next;
    bool nextIsDefault = false;
    MessageIcon nothingChosenIcon = MessageIcon::Question;

    // The box whose role button, list or hint button has this name, or nullptr.
    const Box* boxByButtonName(std::string_view name) const;
    const Box* boxByListName(std::string_view name) const;
    const Box* boxByHintName(std::string_view name) const;

    // The index of the row that holds the box; throws std::invalid_argument for a box of
    // another exercise.
    std::size_t rowOf(const Box& box) const;
    // The position of the box in reading order (row 1 left to right, then row 2); throws like rowOf.
    std::size_t indexOf(const Box& box) const;
    // The box at a position in reading order; throws std::out_of_range past the last box.
    const Box& boxAt(std::size_t index) const;
    std::size_t boxCount() const;
};

} // namespace drill
