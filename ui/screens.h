#pragma once

#include "engine/chapter.h"
#include "toolkit.h"

namespace ui {

// Builds the window of any screen of the chapter, with its designed contents: its start screen,
// its exercises and the program's own closing and version screens.
ScreenWindow* createChapterScreen(const drill::Chapter& chapter, drill::ScreenId screen);
// The same for the built-in chapter.
ScreenWindow* createScreen(drill::ScreenId screen);

} // namespace ui
