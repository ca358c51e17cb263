#pragma once

// A sentence line: one line of English with a slash between the boxes, "I / am / a student / .",
// and "//" before the second row, "Is / he / home / ? // No / . / He / is / at school / .". From
// it the editor proposes a whole exercise: a box per phrase, in order, each with its role, its
// choices (the answer among wrong phrases of the same kind from the course's phrase bank) and a
// hint. Everything proposed is a suggestion the teacher may change.
//
// How a line is read:
// - "//" separates the rows, "/" the boxes of a row; spaces around them do not matter.
// - A punctuation mark (. , ? !) or a quotation mark is always a box of its own, slash or not:
//   "Yes, / I / am." gives the same five boxes as "Yes / , / I / am / .".
// - English typed in full-width (「Ｉ　ａｍ．」) and curly quotes read as their plain selves
//   (english_text.h).
// - A row written without any "/" is cut into boxes by the rule itself: around a form of be (with
//   its "not"), after a subject pronoun, before a place word or a preposition, before an article
//   or a possessive that follows a noun, around "and", "but", "or", "because", "too", "yes", "no".
//   "Are you a student?" gives Are / you / a student / ?.
//
// Plain C++: the desktop's tests and the web edition's reader module share it. Its parts, each
// deciding one thing: boxes.h (cutting the line), roles.h, choices.h, hints.h, over the words of
// words.h and the tables of phrase_bank.h.

#include "engine/exercise.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// The proposal rule's version. A line gives the same boxes, roles, choices (in the same order) and
// hints for as long as this stays; any change to what a line proposes comes with the next number,
// so that what was made from a line under one version can name it. Short links (compact_link/)
// name the version and are rebuilt by it: a new version comes beside the old, which stays
// reachable for as long as links made with it are read.
inline constexpr int proposalRuleVersion = 1;

struct ProposedBox {
    std::optional<BoxRole> role; // empty: the rule cannot tell, the teacher picks
    std::string answer;
    std::vector<std::string> choices; // the answer among them, never first, no phrase twice
    std::string hint;
    int row = 1;
};

// The boxes of a sentence line, in order. The same line always gives the same boxes, choices in
// the same order included. An empty line gives none. A role in `chosen` (by box, empty: the
// rule's) is the teacher's pick for a box the rule could not tell: that box gets the choices and
// hint of its role.
std::vector<ProposedBox> proposeBoxes(std::string_view line, const std::vector<std::optional<BoxRole>>& chosen = {});

} // namespace drill
