#include "screens.h"

#include "content/course.h"
#include "exercise_window.h"
#include "start_window.h"

#include <stdexcept>

namespace ui {

ScreenWindow* createScreen(drill::ScreenId screen)
{
    switch (screen) {
    case drill::ScreenId::Start:
        return new StartWindow;
    case drill::ScreenId::Closing:
    case drill::ScreenId::Version:
        throw std::invalid_argument("no window is built for " + std::string(drill::formName(screen)) + " yet");
    default:
        return new ExerciseWindow(drill::exerciseByNumber(drill::exerciseNumber(screen)));
    }
}

} // namespace ui
