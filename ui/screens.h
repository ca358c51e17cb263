#pragma once

#include "engine/chapter.h"
#include "engine/play_record.h"
#include "toolkit.h"
#include "voice.h"

namespace ui {

// Builds the window of any screen of the chapter, with its designed contents: its start screen,
// its exercises and the program's own closing and version screens.
ScreenWindow* createChapterScreen(const drill::Chapter& chapter, drill::ScreenId screen);
// The same, with every exercise reporting to the play's record of the chapter and, with a voice,
// reading its sentences aloud.
ScreenWindow* createChapterScreen(
    const drill::Chapter& chapter, drill::ScreenId screen, drill::PlayRecord& record, Voice* voice = nullptr);
// The same for the built-in chapter.
ScreenWindow* createScreen(drill::ScreenId screen);

} // namespace ui
