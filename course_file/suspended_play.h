#pragma once

// What a play keeps of itself for the learner's return (engine/play_record.h's KeptPlay) as one
// short line of text, for a learning platform to hold (SCORM 1.2's cmi.suspend_data, at most
// 4096 characters), and read back only for the chapter that wrote it and in this version:
//
//   v1|3f9a0c1b2d4e|7|83000|1:ooxO:n|2:ooo:na|7:o--:
//
// the format's version, the chapter's ID, the exercise she is in ("0" on the start screen,
// "end" once she has finished), the time she took in milliseconds, then each exercise with
// anything recorded: its number, a mark a box ("o" right the first time, "x" judged not, "-" not
// yet judged; "O", "X", "+" the same with its hint shown) and "n" when she left it by 次へ, "a"
// when she saw its model answer.

#include "engine/play_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace drill {

std::string writeSuspendedPlay(std::string_view chapterId, const KeptPlay& play);

// The play kept by this version for the chapter of `chapterId`; none for anything else (another
// chapter's, another version's, another program's, a damaged text). Whether its exercises and
// marks fit the chapter the play record decides (PlayRecord::restore).
std::optional<KeptPlay> readSuspendedPlay(std::string_view text, std::string_view chapterId);

} // namespace drill
