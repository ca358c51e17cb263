#include "content/course.h"

#include <emscripten/bind.h>

namespace {

int exerciseCount() { return static_cast<int>(drill::course().size()); }

} // namespace

EMSCRIPTEN_BINDINGS(drill) { emscripten::function("exerciseCount", &exerciseCount); }
