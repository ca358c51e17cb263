#pragma once

#include "engine/chapter.h"
#include "engine/exercise.h"
#include "engine/screen_design.h"

#include <span>

namespace drill {

// The constant exercise of number n, 1 to 12. Throws std::out_of_range for any other number.
const Exercise& exerciseByNumber(int number);

// Every exercise of the course, in order.
std::span<const Exercise* const> course();

// The built-in chapter: the start screen Form1 and the twelve exercises of course().
const Chapter& builtInChapter();

// The design of the start, closing or version screen. Throws std::invalid_argument for an
// exercise screen, whose design is its Exercise.
const ScreenDesign& screenDesign(ScreenId screen);
// The design of a screen of `chapter` other than its exercises: the chapter's own start screen,
// its own closing screen or the program's, and the version screen that every chapter shares.
const ScreenDesign& screenDesign(const Chapter& chapter, ScreenId screen);

namespace content {
extern const ScreenDesign form1;
extern const ScreenDesign form14;
extern const ScreenDesign form15;
// One per exercise screen, each defined in the source file named after its form.
extern const Exercise form2;
extern const Exercise form3;
extern const Exercise form4;
extern const Exercise form5;
extern const Exercise form6;
extern const Exercise form7;
extern const Exercise form8;
extern const Exercise form9;
extern const Exercise form10;
extern const Exercise form11;
extern const Exercise form12;
extern const Exercise form13;
} // namespace content

} // namespace drill
