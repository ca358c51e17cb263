#include "screens.h"

#include "closing_window.h"
#include "content/course.h"
#include "exercise_window.h"
#include "start_window.h"
#include "version_window.h"

namespace ui {

ScreenWindow* createScreen(drill::ScreenId screen)
{
    switch (screen) {
    case drill::ScreenId::Start:
        return new StartWindow;
    case drill::ScreenId::Closing:
        return new ClosingWindow;
    case drill::ScreenId::Version:
        return new VersionWindow;
    default:
        return new ExerciseWindow(drill::exerciseByNumber(drill::exerciseNumber(screen)));
    }
}

} // namespace ui
