#include "screens.h"

#include "content/course.h"
#include "designed_window.h"
#include "exercise_window.h"

namespace ui {

ScreenWindow* createScreen(drill::ScreenId screen)
{
    if (const int number = drill::exerciseNumber(screen); number > 0)
        return new ExerciseWindow(drill::exerciseByNumber(number));
    return new DesignedWindow(drill::screenDesign(screen));
}

} // namespace ui
