#include "screens.h"

#include "content/course.h"
#include "exercise_window.h"

#include <stdexcept>

namespace ui {

ScreenWindow* createScreen(drill::ScreenId screen)
{
    if (const int number = drill::exerciseNumber(screen))
        return new ExerciseWindow(drill::exerciseByNumber(number));
    throw std::invalid_argument("no window is built for " + std::string(drill::formName(screen)) + " yet");
}

} // namespace ui
