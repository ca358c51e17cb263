#pragma once

#include "exercise.h"
#include "screen_design.h"

#include <span>

namespace drill {

// The chapter being played: its start screen and its exercises in order, numbered from 1. The
// built-in chapter is constant data; a chapter read from a course file is owned by the object
// that read it. The version screen is the program's own, the same for every chapter; so is the
// closing screen, unless the chapter brings its own.
struct Chapter {
    ScreenDesign start;
    std::span<const Exercise* const> exercises;
    const ScreenDesign* closing = nullptr; // none: the program's own closing screen

    int exerciseCount() const { return static_cast<int>(exercises.size()); }
    // Exercise n, 1 to exerciseCount(); throws std::out_of_range for any other number.
    const Exercise& exercise(int number) const;
};

} // namespace drill
