/*
 * Pins down the digest, the chapter IDs cut from it and the text line that carries a play's
 * result. A ResultLine goes out through writeResultLine, with a score summed from its marks and a
 * check made from the digest, and comes back through readResultLine as either a line or a reason
 * for refusing it. example() and kExampleLine hold one result as a struct and as text, so the
 * tests of writing, reading and refusing start from a known pair. The last test takes its marks
 * from a PlayRecord instead.
 */
#include "course_file/result_line.h"
#include "course_file/sha256.h"
#include "engine/fixture_exercise.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

#include <random>

namespace {

using namespace drill;

// Digests from another implementation (Python's hashlib) of bytes (7i + 1) mod 256, i from 0: the
// lengths either side of the padding's block boundaries.
TEST(Sha256, AgreesWithAnotherImplementation)
{
    // Padding adds one byte and an 8-byte length, so 55 bytes just fill a 64-byte block (55 + 9 =
    // 64) and 56 need a second; 119 and 120 do the same at the end of the second block.
    const struct {
        std::size_t length;
        const char* digest;
    } table[] = {
        {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {3, "ce562c676ea7aba9812f54db146b0096011bf3e423edfb0a6f8fb2b02674a801"},
        {55, "16fa57a0a3423a715d594516339f36189d6b5f93754a9714fef202616a9fabfe"},
        {56, "c37b44e5f1b18554b36966f4f8e08bfbf3164c4b6c10374d12d89850892073c5"},
        {63, "bbba992d2c85af960fb2987a1fd05e0aa82a3db3c740dd8982a9e273b75e36a3"},
        {64, "66bd4633ed6f71c4ecfa4763bf7ba1c8ec7612de9aa6c0578a7b675207c71e0b"},
        {65, "9f7dc47107b750a1f3d35db5d9547f24ef40da5b731b9540d4f43710a154f6c9"},
        {119, "a3ed307b730fa77c07531300c6e4a282330011d4d4caf6bb7b63ae05950f4b66"},
        {120, "8e3b15d9fea7472655aa069620b7f8c2e55ee1499f763200a7515fe826e99d20"},
        {200, "397276ea1f65a10cbd90e9d622ab533cf9fc4e14056fc9915feb8f4a52d47dc7"},
    };
    for (const auto& row : table) {
        std::string bytes;
        // Gives 1, 8, 15 and so on, wrapping at i = 37 (260 mod 256 = 4). Values above 127 are
        // among them, where a sign-extended char would spoil the digest.
        for (std::size_t i = 0; i < row.length; ++i)
            bytes += static_cast<char>((i * 7 + 1) % 256);
        EXPECT_EQ(sha256Hex(bytes), row.digest) << row.length << " bytes";
    }
    // An ID is the first 32 of the digest's 64 digits: these begin the table's first row.
    EXPECT_EQ(chapterId(""), "e3b0c44298fc1c149afbf4c8996fb924");
    EXPECT_EQ(builtInChapterId(), "9222846e72e4367108df546f9c13393e");
}

std::string fileText(const char* name)
{
    // Binary mode keeps the line ends as they are on disk, since a translated one would change the
    // ID. A file that cannot be opened gives an empty string, which the callers have to rule out.
    std::ifstream in(std::string(DRILL_SOURCE_DIR) + "/tests/course_file/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two chapters that differ in one hint, found by a search of 3 million IDs, and whose IDs of 12
// digits, as earlier versions made them, are the same (11f41c3ac884).
TEST(ChapterId, TwoChaptersThatDifferInOnePhraseHaveTheirOwnIds)
{
    const std::string a = fileText("old-id-twins-a.drill.toml");
    const std::string b = fileText("old-id-twins-b.drill.toml");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(sha256Hex(a).substr(0, 12), sha256Hex(b).substr(0, 12));
    // The two part at the 13th digit, a against f, so 32 digits tell these chapters apart where 12
    // do not.
    EXPECT_EQ(chapterId(a), "11f41c3ac884ae82a42145f9e972c152");
    EXPECT_EQ(chapterId(b), "11f41c3ac884f9abfa978827321314b6");
    // The keys their results are kept under now, and the lines of both, are each their own.
    EXPECT_NE(keptIdsOf(chapterId(a)).front(), keptIdsOf(chapterId(b)).front());
    EXPECT_EQ(chaptersOf({chapterId(a), chapterId(b)}), (std::vector{chapterId(a), chapterId(b)}));
}

// Lines and kept results of the IDs of 12 digits that earlier versions wrote name the same chapter.
TEST(ChapterId, AnEarlierVersionsIdIsTheChaptersToo)
{
    // The full ID comes first and its first 12 digits second, so a result kept under the short
    // form can still be found. A 12-digit ID gives itself alone, as the rest cannot be worked out
    // from it.
    EXPECT_EQ(keptIdsOf(builtInChapterId()), (std::vector<std::string>{"9222846e72e4367108df546f9c13393e", "9222846e72e4"}));
    EXPECT_EQ(keptIdsOf("9222846e72e4"), std::vector<std::string>{"9222846e72e4"});

    // Written by the earlier version, of twin a, b and a again.
    const char* const lines[] = {
        "be動詞ドリル結果 1 | 花子 | 同じIDの教材 | 11f41c3ac884 | 2026-12-20 19:30 | 2/3 | 1 S○V×C○ | 確認 fafb48ef",
        "be動詞ドリル結果 1 | 太郎 | 同じIDの教材 | 11f41c3ac884ae82a42145f9e972c152 | 2026-12-20 19:30 | 3/3 | 1 S○V○C○ | 確認 bde6fa38",
        "be動詞ドリル結果 1 | 次郎 | 同じIDの教材 | 11f41c3ac884f9abfa978827321314b6 | 2026-12-20 19:30 | 1/3 | 1 S×V×C○ | 確認 155b63df",
    };
    std::vector<std::string> ids;
    for (const char* line : lines) {
        const ReadResult read = readResultLine(line);
        ASSERT_TRUE(read.line) << read.error;
        ids.push_back(read.line->chapterId);
    }
    // The reader hands the short ID on as written; matching it to a chapter is left to chaptersOf,
    // which sees the whole list.
    EXPECT_EQ(ids[0], "11f41c3ac884");

    const std::string a = ids[1];
    const std::string b = ids[2];
    const std::string old = ids[0];
    // chaptersOf gives one entry for each ID, in the same order. A 12-digit ID becomes the
    // 32-digit one that begins with it, whether that stands before or after it: {a, old, a} gives
    // {a, a, a}. With no such ID, or two different ones, it stays as it is.
    const struct {
        const char* name;
        std::vector<std::string> ids;
        std::vector<std::string> chapters;
    } table[] = {
        {"OldWithItsChapter", {old, a}, {a, a}},
        {"OldAfterItsChapter", {a, old, a}, {a, a, a}},
        {"OldAlone", {old, old}, {old, old}},
        // Two chapters begin with it: which one it was, nobody can tell.
        {"OldOfTwins", {old, a, b}, {old, a, b}},
        {"AnotherChaptersOld", {"3f9a0c1b2d4e", a}, {"3f9a0c1b2d4e", a}},
        {"Unread", {"", a}, {"", a}},
    };
    for (const auto& row : table)
        EXPECT_EQ(chaptersOf(row.ids), row.chapters) << row.name;
}

TEST(ChapterId, KeptScoresOutOfRangeAreNotAPlays)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A score is sound when boxes is a whole number from 1 to 600 and right a whole number from 0
    // to boxes. NaN needs care because an ordered comparison with it is false, and infinity
    // because inf <= inf holds.
    const struct {
        double right;
        double boxes;
        bool sound;
    } table[] = {
        {28, 36, true}, {0, 81, true}, {81, 81, true}, {0, 1, true}, {600, 600, true},
        {999, 81, false}, {82, 81, false}, {-5, -81, false}, {-5, 81, false}, {0, 0, false},
        {1.5, 81, false}, {3, 81.5, false}, {nan, 81, false}, {3, nan, false}, {inf, inf, false},
        {0, 601, false}, {-0.0, 1, true},
    };
    for (const auto& row : table)
        EXPECT_EQ(isSoundScore(row.right, row.boxes), row.sound) << row.right << " / " << row.boxes;
}

ResultLine example()
{
    using enum BoxRole;
    // Right marks are 4 + 3 + 2 of 4 + 4 + 3 boxes, the 9/11 of kExampleLine. A change here needs
    // a new score and check there.
    return {"山田 花子", "１．ｂｅ動詞を使った文", "3f9a0c1b2d4e", {2026, 12, 20, 19, 30},
        {{1, {{S, true}, {V, true}, {C, true}, {P, true}}}, {2, {{S, true}, {V, false}, {C, true}, {P, true}}},
            {3, {{CJ, true}, {C, false}, {O, true}}}}};
}

// The lines as Python's hashlib checks them.
constexpr std::string_view kExampleLine = "be動詞ドリル結果 1 | 山田 花子 | １．ｂｅ動詞を使った文 | 3f9a0c1b2d4e | "
                                          "2026-12-20 19:30 | 9/11 | 1 S○V○C○P○ | 2 S○V×C○P○ | 3 CJ○C×O○ | 確認 ecd592ac";

TEST(ResultLine, WritesTheDocumentedLine)
{
    EXPECT_EQ(writeResultLine(example()), kExampleLine);

    // A name or title never breaks the line or its fields.
    ResultLine odd = {" 山田|花子\tx\n", "\u2028T\x7f", "000000000000", {2024, 2, 29, 0, 0}, {{1, {{BoxRole::M, false}}}}};
    // The ends are trimmed, the tab becomes a space, and the bar, which parts the fields, its
    // full-width form. The line separator and the delete character are gone from the title. Hour
    // and minute 0 are written with two digits.
    EXPECT_EQ(writeResultLine(odd),
        "be動詞ドリル結果 1 | 山田｜花子 x | T | 000000000000 | 2024-02-29 00:00 | 0/1 | 1 M× | 確認 526da035");
}

TEST(ResultLine, ReadsBackWhatWasWritten)
{
    ResultLine noName = example();
    noName.name = "";
    ResultLine twoRows = example();
    // Written as 1 CJ×C○S×V○: the reader has to take CJ as one role, not as C with a stray J.
    twoRows.exercises = {{1, {{BoxRole::CJ, false}, {BoxRole::C, true}, {BoxRole::S, false}, {BoxRole::V, true}}}};
    for (const ResultLine& line : {example(), noName, twoRows}) {
        const ReadResult read = readResultLine(writeResultLine(line));
        ASSERT_TRUE(read.line) << read.error;
        EXPECT_EQ(*read.line, line);
    }
}

TEST(ResultLine, FindsTheLineInWhatWasPastedAroundIt)
{
    const std::string line(kExampleLine);
    // The last two are the hard ones: in ecd592acf0 the check ends after eight digits, and a
    // marker with no version after it has to be passed over.
    for (const std::string& pasted : {"[19:31] 花子: " + line, "\"" + line + "\"", line + "\r\n", line + "f0 ok",
             "be動詞ドリル結果 のことです: " + line}) {
        const ReadResult read = readResultLine(pasted);
        ASSERT_TRUE(read.line) << pasted << ": " << read.error;
        EXPECT_EQ(*read.line, example());
    }
}

// A body with its check made right, to reach the checks behind it.
std::string checked(std::string_view body)
{
    // The check is the first 8 hex digits of the digest of what stands before its separator.
    return std::string(body) + " | 確認 " + sha256Hex(body).substr(0, 8);
}

TEST(ResultLine, RefusesWithTheReason)
{
    const std::string line(kExampleLine);
    // The date and the separator after it take 19 bytes (16 + 3), which the two date rows cut off
    // to put in their own.
    const std::string head = "be動詞ドリル結果 1 | 花子 | T | 3f9a0c1b2d4e | 2026-12-20 19:30 | ";
    // Lengths are in bytes of UTF-8: × takes two, so V× is the 3 bytes replaced. Rows made by
    // checked() have a matching check and are refused for what they say, while the edited rows
    // keep the old check and fail on that. The newer version has no check, yet its version is the
    // reason given.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } table[] = {
        {"NoMarker", "こんにちは", "結果の行がありません"},
        {"CutInTheMarks", line.substr(0, 120), "途中で切れています"},
        {"CutInTheCheck", line.substr(0, line.size() - 3), "途中で切れています"},
        {"ScoreEdited", std::string(line).replace(line.find("9/11"), 4, "11/11"), "「確認」が合いません"},
        {"MarkEdited", std::string(line).replace(line.find("V×"), 3, "V○"), "「確認」が合いません"},
        {"NewerVersion", "be動詞ドリル結果 2 | something else", "新しい版"},
        {"TooFewFields", checked("be動詞ドリル結果 1 | 花子 | T | 3f9a0c1b2d4e | 2026-12-20 19:30 | 0/0"), "途中で切れています"},
        {"BadId", checked("be動詞ドリル結果 1 | 花子 | T | 3F9A0C1B2D4E | 2026-12-20 19:30 | 1/1 | 1 S○"), "ID"},
        {"IdOfNeitherLength", checked("be動詞ドリル結果 1 | 花子 | T | 3f9a0c1b2d4e0 | 2026-12-20 19:30 | 1/1 | 1 S○"), "ID"},
        {"BadDate", checked(head.substr(0, head.size() - 19) + "2026-02-30 19:30 | 1/1 | 1 S○"), "日時"},
        {"BadHour", checked(head.substr(0, head.size() - 19) + "2026-02-03 24:00 | 1/1 | 1 S○"), "日時"},
        {"ScoreNotASum", checked(head + "2/2 | 1 S○V×"), "合いません"},
        {"BoxesNotASum", checked(head + "1/3 | 1 S○V×"), "合いません"},
        {"BadScore", checked(head + "1 | 1 S○"), "点数"},
        {"NumberSkipped", checked(head + "2/2 | 1 S○ | 3 S○"), "順に"},
        {"UnknownRole", checked(head + "1/1 | 1 X○"), "問題の結果の形"},
        {"NoMark", checked(head + "1/1 | 1 S"), "問題の結果の形"},
        {"EmptyExercise", checked(head + "0/0 | 1 "), "問題の結果の形"},
    };
    for (const auto& row : table) {
        const ReadResult read = readResultLine(row.text);
        EXPECT_FALSE(read.line) << row.name;
        EXPECT_NE(read.error.find(row.reason), std::string::npos) << row.name << ": " << read.error;
    }
}

// Markers and checks all over the text, as a hostile paste has them: the line that is there is
// found, and the reason given is the first marker's.
TEST(ResultLine, FindsTheLineAmongOtherMarkersAndChecks)
{
    const std::string line(kExampleLine);
    const std::string head = "be動詞ドリル結果 1 | ";
    std::string markers;
    for (int i = 0; i < 1000; ++i)
        markers += head;
    ResultLine named = example();
    named.name = "be動詞ドリル結果 1 の花子";
    // Neither the first marker nor the last can simply be taken. After the thousand markers the
    // line begins at the last one; in TheMarkerInItsName it begins at the first, and the second is
    // part of the name. In AfterAnotherCheckedLine the first line has a matching check but the
    // unknown role X, so the reader has to go on to the next.
    const struct {
        const char* name;
        std::string text;
    } found[] = {
        {"MarkersBefore", markers + line},
        {"ChecksBefore", std::string(" | 確認 00000000 | 確認 ") + markers + " | 確認 x" + line},
        {"AnotherLineCutBefore", line.substr(0, 100) + line},
        {"TheMarkerInItsName", writeResultLine(named)},
        {"AfterAnotherCheckedLine", checked(head + "花子 | T | 3f9a0c1b2d4e | 2026-12-20 19:30 | 1/1 | 1 X○") + line},
    };
    for (const auto& row : found) {
        const ReadResult read = readResultLine(row.text);
        ASSERT_TRUE(read.line) << row.name << ": " << read.error;
        EXPECT_EQ(read.line->name, std::string(row.name) == std::string("TheMarkerInItsName") ? named.name : example().name) << row.name;
    }
    // The same markers give two reasons: with a check after them that does not match, the text is
    // wrong; with none, it is cut off.
    EXPECT_NE(readResultLine(markers + " | 確認 12345678").error.find("合いません"), std::string::npos);
    EXPECT_NE(readResultLine(markers).error.find("途中で切れています"), std::string::npos);
}

// Texts put together at random from the pieces a paste is made of, whole lines among them: the
// line read is the first whole one, whatever stands around it; with none, a reason.
TEST(ResultLine, ReadsTheFirstWholeLineOfAnyMixOfPieces)
{
    ResultLine other = example();
    other.name = "佐藤 太郎";
    other.exercises.pop_back();
    const std::string lines[] = {std::string(kExampleLine), writeResultLine(other)};
    // None of these holds a whole line: the long ones lack the end, half of the check or, from
    // byte 40 on, the marker.
    const std::string pieces[] = {"be動詞ドリル結果 1 | ", " | ", " | 確認 ", "確認 1a2b3c4d", "先生へ ", "\"",
        lines[0].substr(0, 60), lines[0].substr(0, lines[0].size() - 4), lines[1].substr(40), "3 CJ○C×O○", "9/11 | ",
        "be動詞ドリル結果 2 | "};
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u}) {
        // The standard fixes the output of mt19937 for a seed but not that of the distributions,
        // so taking a remainder keeps the texts the same from one library to another.
        std::mt19937 random(seed);
        std::string text;
        std::optional<std::size_t> first;
        for (int i = 0; i < 40; ++i) {
            // Odd seeds mix whole lines in, even ones only pieces.
            const std::size_t pick = random() % (std::size(pieces) + (seed % 2 ? 2 : 0));
            // There are 12 pieces, so picks 12 and 13 stand for lines[0] and lines[1]; first keeps
            // the earliest of them.
            if (pick >= std::size(pieces)) {
                first = first ? first : pick - std::size(pieces);
                text += lines[pick - std::size(pieces)];
            } else
                text += pieces[pick];
        }
        const ReadResult read = readResultLine(text);
        if (first) {
            ASSERT_TRUE(read.line) << "seed " << seed << ": " << read.error << "\n" << text;
            EXPECT_EQ(writeResultLine(*read.line), lines[*first]) << "seed " << seed << "\n" << text;
        } else {
            EXPECT_FALSE(read.line) << "seed " << seed;
            EXPECT_FALSE(read.error.empty()) << "seed " << seed;
        }
    }
}

TEST(ResultLine, MarksOfAPlayAreItsBoxesRightTheFirstTime)
{
    // Exercise 1 (V S / S P): V right at once, S wrong first; exercise 2 (S) never checked.
    const Exercise* const exercises[] = {&fixture::kExercise, &fixture::kOtherExercise};
    const Chapter chapter = {.start = {}, .exercises = exercises};
    PlayRecord record(chapter);
    ExerciseState state(fixture::kExercise, record.exercise(1));
    state.choose(fixture::kExercise.boxAt(0), 0);
    (void)state.check(fixture::kExercise.boxAt(0));
    // Position 0 is He where he is expected, so case alone makes this box wrong.
    state.choose(fixture::kExercise.boxAt(1), 0);
    (void)state.check(fixture::kExercise.boxAt(1));
    using enum BoxRole;
    // A box not checked counts as wrong, and an exercise not opened still has its entry.
    const std::vector<ExerciseMarks> expected = {
        {1, {{V, true}, {S, false}, {S, false}, {P, false}}}, {2, {{S, false}}}};
    EXPECT_EQ(marksOf(record), expected);
}

} // namespace
