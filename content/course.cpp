/*
 * Gives access to the compiled-in exercises and screen designs. One constant table of pointers
 * serves the course list, the built-in chapter and the lookup by number, while designs are found
 * by the screen id they carry. A chapter's own start and closing screens take precedence over the
 * program's.
 */
#include "course.h"

#include "engine/screen_flow.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace drill {

namespace {

// In the order of the course.
const std::array kCourse = {
    &content::form2,
    &content::form3,
    &content::form4,
    &content::form5,
    &content::form6,
    &content::form7,
    &content::form8,
    &content::form9,
    &content::form10,
    &content::form11,
    &content::form12,
    &content::form13,
};
// Compares only the count: the order of the table and a repeated entry go unnoticed here.
static_assert(kCourse.size() == kExerciseCount, "one screen per exercise of the course");

} // namespace

std::span<const Exercise* const> course()
{
    return kCourse;
}

const Chapter& builtInChapter()
{
    static const Chapter chapter{content::form1, kCourse};
    return chapter;
}

const Exercise& exerciseByNumber(int number)
{
    for (const Exercise* exercise : kCourse)
        if (exercise->number == number)
            return *exercise;
    throw std::out_of_range("there is no exercise " + std::to_string(number) + " in the course");
}

const ScreenDesign& screenDesign(ScreenId screen)
{
    for (const ScreenDesign* design : {&content::form1, &content::form14, &content::form15})
        if (design->screen == screen)
            return *design;
    throw std::invalid_argument(std::string(formName(screen)) + " is an exercise screen");
}

const ScreenDesign& screenDesign(const Chapter& chapter, ScreenId screen)
{
    if (screen == ScreenId::Start)
        return chapter.start;
    // A chapter without its own closing screen falls through to form14; an exercise id also falls
    // through and ends in the throw.
    if (screen == ScreenId::Closing && chapter.closing)
        return *chapter.closing;
    return screenDesign(screen);
}

} // namespace drill
