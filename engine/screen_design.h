#pragma once

#include "exercise.h"
#include "screen_flow.h"

#include <optional>
#include <span>
#include <string_view>

namespace drill {

inline constexpr double kDefaultPointSize = 12.0;
inline constexpr ColorRef kBlack = 0x00000000;
// A label without a background colour lets the window show through.
inline constexpr std::optional<ColorRef> kTransparent;

// A label of a screen other than an exercise. Its size follows its one-line text, unless the
// design gives it a fixed width and height.
struct DesignedLabel {
    std::string_view name;
    std::string_view text;
    Rect rect; // width and height 0: the size follows the text
    double pointSize = kDefaultPointSize;
    bool italic = false;
    ColorRef textColor = kBlack;
    std::optional<ColorRef> background; // none: transparent, the window shows through

    constexpr bool fixedSize() const { return rect.width > 0 && rect.height > 0; }
};

// A push button that moves the screen flow.
struct DesignedButton {
    std::string_view name;
    std::string_view caption;
    Button design;
    double pointSize = kDefaultPointSize;
    Trigger trigger = Trigger::Start;
    bool isDefault = false; // Enter presses it
    std::string_view description; // what a screen reader says it does
};

// A top-level menu item without sub-items; "&" marks its mnemonic letter.
struct DesignedMenuItem {
    std::string_view name;
    std::string_view caption;
    Trigger trigger = Trigger::CloseMenu;
};

// A picture shown at its box's top-left corner, unscaled; `file` names it among the program's
// resources. A chapter's own picture (`own`) is a file of the teacher's, named as the chapter's
// reader gives it (beside the course file), shown whole within its box, scaled down to fit.
struct DesignedPicture {
    std::string_view name;
    Rect rect;
    std::string_view file;
    bool own = false;
};

// The closing screen's menu, the program's and any chapter's own: the way to the version screen
// and out of the program.
inline constexpr DesignedMenuItem kClosingMenu[] = {
    {"mnuClose", "閉じる(&C)", Trigger::CloseMenu},
    {"mnuAbout", "バージョン情報(&A)", Trigger::AboutMenu},
};

// The constant design of the start, closing or version screen.
struct ScreenDesign {
    ScreenId screen = ScreenId::Start;
    std::string_view caption;
    int clientWidth = 0;
    int clientHeight = 0;
    ColorRef background = 0;
    std::span<const DesignedMenuItem> menu;
    std::span<const DesignedLabel> labels;
    std::span<const DesignedButton> buttons; // in tab order; the first has the focus
    std::span<const DesignedPicture> pictures;
};

} // namespace drill
