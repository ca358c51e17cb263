#pragma once

// The words of a chapter as bytes, the one thing the course file reader's module hands the
// engine's: one copy of a few kilobytes, where handing over an object of JavaScript would cross
// from WebAssembly to JavaScript and back for every phrase. Plain C++.

#include "engine/chapter_layout.h"

#include <string>
#include <string_view>

namespace drill::web {

std::string chapterWords(ChapterText text);
// The inverse of chapterWords, for bytes that it made.
ChapterText chapterText(std::string_view words);

} // namespace drill::web
