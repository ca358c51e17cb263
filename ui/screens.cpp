/*
 * Turns a screen id into a new window: a positive exercise number gives an ExerciseWindow, any
 * other id a DesignedWindow. The window has no parent and deletes itself on closing, so callers
 * must not delete it afterwards.
 */
#include "screens.h"

#include "content/course.h"
#include "designed_window.h"
#include "exercise_window.h"

namespace ui {

ScreenWindow* createChapterScreen(const drill::Chapter& chapter, drill::ScreenId screen)
{
    if (const int number = drill::exerciseNumber(screen); number > 0)
        return new ExerciseWindow(chapter.exercise(number));
    return new DesignedWindow(drill::screenDesign(chapter, screen));
}

ScreenWindow* createChapterScreen(
    const drill::Chapter& chapter, drill::ScreenId screen, drill::PlayRecord& record, Voice* voice)
{
    // Only exercises take the record and the voice.
    if (const int number = drill::exerciseNumber(screen); number > 0)
        return new ExerciseWindow(chapter.exercise(number), record.exercise(number), voice);
    return new DesignedWindow(drill::screenDesign(chapter, screen));
}

ScreenWindow* createScreen(drill::ScreenId screen)
{
    return createChapterScreen(drill::builtInChapter(), screen);
}

} // namespace ui
