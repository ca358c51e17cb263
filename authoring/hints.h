#pragma once

// The hint of a box, by its role and the kind of its phrase, from the bank's table in the
// chapter's words: what the box holds and the mistake a learner is likely to make in it.

#include "authoring/phrase_bank.h"
#include "authoring/roles.h"

#include <string>

namespace drill::authoring {

// The kind of hint; a box without a role has none (the rule cannot tell what it holds).
bank::HintKind hintKindOf(const Reading& reading);
std::string hintOf(const Reading& reading);

} // namespace drill::authoring
