#pragma once

#include "toolkit.h"

namespace ui {

// Builds the window of any of the fifteen screens, with its designed contents.
ScreenWindow* createScreen(drill::ScreenId screen);

} // namespace ui
