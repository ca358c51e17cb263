#pragma once

#include "toolkit.h"

namespace ui {

// Form1, the first window: the chapter title, the present-tense chart of the be-verb and the
// button that leads into the exercises.
class StartWindow : public ScreenWindow {
    Q_OBJECT
public:
    StartWindow();
};

} // namespace ui
