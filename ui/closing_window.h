#pragma once

#include "toolkit.h"

namespace ui {

// Form14, after the last exercise: a notice about the program, with a menu that ends it or opens
// the version screen.
class ClosingWindow : public ScreenWindow {
    Q_OBJECT
public:
    ClosingWindow();
};

} // namespace ui
