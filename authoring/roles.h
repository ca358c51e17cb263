#pragma once

// The roles of a sentence line's boxes, and what the choices and hints need to know of each box's
// sentence: a form of be is V, the subject before it (after it in a question it opens) S, what
// follows it C unless it says where or when (M); in a sentence without be, S, a one-word V and its
// object O. A box the rule cannot tell is left without a role.

#include "authoring/boxes.h"
#include "engine/exercise.h"

#include <optional>
#include <string>
#include <vector>

namespace drill::authoring {

enum class Kind {
    Mark,
    Quote,
    Be,
    Conjunction,
    Reply,
    Also,
    PlaceWord,
    TimeWord,
    PlacePhrase,
    SubjectPronoun,
    ObjectPronoun,
    Other,
};

Kind kindOf(std::string_view phrase);

struct Reading {
    std::string text;
    int row = 1;
    Kind kind = Kind::Other;
    std::optional<BoxRole> role;
    bool opensSentence = false; // its first word is its sentence's first (a quotation mark before it aside)
    bool question = false; // its sentence ends with "?"
    bool negative = false; // its clause's verb has "not"
    bool afterQuestion = false; // its sentence answers the one before
    bool verbless = false; // its sentence has no verb at all ("No.")
    bool generalVerb = false; // a V that is not be
    Kind nextKind = Kind::Mark; // for a V: the kind of what follows it in its clause
};

std::vector<Reading> readingsOf(const std::vector<Phrase>& phrases);

} // namespace drill::authoring
