#pragma once

// What every proposed box keeps, whatever the line: its answer among its choices once and not
// first, no phrase twice, and a hint exactly when its role is known.

#include "authoring/sentence_line.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

inline void expectSoundChoices(const std::vector<drill::ProposedBox>& boxes)
{
    for (const drill::ProposedBox& box : boxes) {
        SCOPED_TRACE(box.answer);
        ASSERT_GE(box.choices.size(), 2u);
        EXPECT_EQ(std::count(box.choices.begin(), box.choices.end(), box.answer), 1);
        EXPECT_NE(box.choices.front(), box.answer);
        EXPECT_EQ(std::set<std::string>(box.choices.begin(), box.choices.end()).size(), box.choices.size());
        EXPECT_LE(box.choices.size(), 36u);
        EXPECT_EQ(box.hint.empty(), !box.role.has_value());
    }
}
