#pragma once

#include "engine/screen_design.h"
#include "toolkit.h"

#include <string_view>

namespace ui {

// The start, closing or version screen, built from its constant design: labels, pictures, the
// buttons and menu items that move the screen flow.
class DesignedWindow : public ScreenWindow {
    Q_OBJECT
public:
    explicit DesignedWindow(const drill::ScreenDesign& design);
};

// Where a picture of the designs is built into the program: ":/resources/author.jpg".
QString resourcePath(std::string_view file);

} // namespace ui
