/*
 * Checks that runs of spaces and phrases join into one text with nothing added, and that
 * characters are counted as code points.
 */
#include "content/answer_text.h"
#include "engine/text.h"

#include <gtest/gtest.h>

namespace {

using namespace drill;
using namespace drill::content;

constexpr auto kSample = sp<2> + "a b" + ids<2> + sp<1> + "." + sp<1>;

// The composition happens while compiling: these hold or the build fails.
static_assert(characterCount(kSample.view()) == 10);
// Ten characters take 14 bytes, as each of the two ideographic spaces needs three.
static_assert(kSample.view().size() == 2 + 3 + 6 + 1 + 1 + 1);

TEST(AnswerText, RunsAndPhrasesFollowEachOtherWithNothingBetween)
{
    EXPECT_EQ(kSample.view(), "  a b\u3000\u3000 . ");
    EXPECT_EQ((sp<3>).view(), "   ");
    EXPECT_EQ((ids<3>).view(), "\u3000\u3000\u3000");
}

TEST(CharacterCount, CountsCodePointsNotBytes)
{
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount("ヒントＳ｡ "), 6u);
}

} // namespace
