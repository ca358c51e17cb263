/*
 * Checks the way from pasted text to a class's result table and on to CSV. Result lines are made
 * with writeResultLine, mixed with other text, found by PastedLines and turned by classResults
 * into tables and a list of lines that do not fit. Further tests cover the numbering of lines over
 * several pastes, the showing of hidden characters in names and the writing of cells for a
 * spreadsheet.
 */
#include "course_file/class_table.h"

#include <gtest/gtest.h>

namespace {

using namespace drill;
using Cells = std::vector<std::vector<std::string>>;

// A learner's line of a two-exercise chapter; marks as strings of o (right) and x, boxes S V C P.
std::string lineOf(const std::string& name, LocalTime time, std::string_view first, std::string_view second,
    const std::string& id = "9222846e72e4", const std::string& title = "１．ｂｅ動詞を使った文")
{
    using enum BoxRole;
    // Pairs each letter with the role at its place, o as right and another letter as wrong: oxoo
    // gives S right, V wrong, C and P right. roles has five entries, so a string may have at most
    // five letters.
    const auto marksOf = [](int number, std::string_view rights) {
        ExerciseMarks marks{number, {}};
        const BoxRole roles[] = {S, V, C, P, M};
        for (std::size_t i = 0; i < rights.size(); ++i)
            marks.boxes.push_back({roles[i], rights[i] == 'o'});
        return marks;
    };
    ResultLine line{name, title, id, time, {marksOf(1, first)}};
    if (!second.empty())
        line.exercises.push_back(marksOf(2, second));
    return writeResultLine(line);
}

// The two lines of hanako share a name but differ in time and marks, so they conflict; the default
// ID and title put all four results in one chapter. Their marks are 5, 7, 5 and 8 of 8.
const std::string hanako1 = lineOf("山田 花子", {2026, 12, 20, 19, 30}, "oxoo", "xxoo");
const std::string hanako2 = lineOf("山田 花子", {2026, 12, 21, 8, 5}, "oooo", "oxoo");
const std::string taro = lineOf("佐藤 太郎", {2026, 12, 20, 20, 10}, "oxoo", "oxxo");
const std::string yuki = lineOf("ゆき", {2026, 12, 20, 21, 0}, "oooo", "oooo");

ClassResults resultsOf(const std::string& text)
{
    PastedLines pasted;
    pasted.add(text);
    return classResults(pasted.found());
}

TEST(ClassTable, GroupsTotalsAndListsWhatItLeavesOut)
{
    const std::string header[] = {"名前", "日時", "同じ名前", "合計", "1", "2"};
    const struct {
        const char* name;
        std::string text;
        Cells cells; // without the header
        // Index from 0 of the exercise with the lowest total: in the first case 10/12 against 8/12
        // gives 1. Empty when no learner counts in the totals.
        std::optional<int> hardest;
        // Exercise and box, both from 0, so {0, 1} is V of exercise 1. In the first case V is
        // right for 1 learner of 3 in both exercises, and the earlier exercise is expected.
        std::optional<HardestBox> hardestBox;
        // Counted from 1 over the pasted text: in the last case the lines of a, b and c are the
        // second, fourth and fifth.
        std::vector<int> notFitting; // their lines
    } table[] = {
        {"each learner once; a line pasted twice is one result",
            "先生へ\n" + hanako1 + "\r\n「" + taro + "」\n" + yuki + "\n" + taro,
            {{"山田 花子", "2026-12-20 19:30", "", "5/8", "3/4 S○V×C○P○", "2/4 S×V×C○P○"},
                {"佐藤 太郎", "2026-12-20 20:10", "", "5/8", "3/4 S○V×C○P○", "2/4 S○V×C×P○"},
                {"ゆき", "2026-12-20 21:00", "", "8/8", "4/4 S○V○C○P○", "4/4 S○V○C○P○"},
                {"クラス全体（3 人）", "", "", "18/24", "10/12", "8/12"}},
            1, HardestBox{0, 1}, {}},
        {"two results under one name: both shown by time, neither in the totals",
            hanako2 + "\n" + taro + "\n" + hanako1,
            {{"山田 花子", "2026-12-20 19:30", "2 件（合計に入れていません）", "5/8", "3/4 S○V×C○P○", "2/4 S×V×C○P○"},
                {"山田 花子", "2026-12-21 08:05", "2 件（合計に入れていません）", "7/8", "4/4 S○V○C○P○", "3/4 S○V×C○P○"},
                {"佐藤 太郎", "2026-12-20 20:10", "", "5/8", "3/4 S○V×C○P○", "2/4 S○V×C×P○"},
                {"クラス全体（1 人）", "", "", "5/8", "3/4", "2/4"}},
            1, HardestBox{0, 1}, {}},
        {"only a conflict: no totals to find the hardest in", hanako1 + "\n" + hanako2,
            {{"山田 花子", "2026-12-20 19:30", "2 件（合計に入れていません）", "5/8", "3/4 S○V×C○P○", "2/4 S×V×C○P○"},
                {"山田 花子", "2026-12-21 08:05", "2 件（合計に入れていません）", "7/8", "4/4 S○V○C○P○", "3/4 S○V×C○P○"},
                {"クラス全体（0 人）", "", "", "0/0", "0/0", "0/0"}},
            std::nullopt, std::nullopt, {}},
        {"lines of another shape are left out: fewer exercises, fewer boxes, another title",
            taro + "\n" + lineOf("a", {2026, 1, 1, 0, 0}, "oooo", "") + "\n" + yuki + "\n"
                + lineOf("b", {2026, 1, 1, 0, 0}, "oooo", "ooo") + "\n"
                + lineOf("c", {2026, 1, 1, 0, 0}, "oooo", "oooo", "9222846e72e4", "別の題"),
            {{"佐藤 太郎", "2026-12-20 20:10", "", "5/8", "3/4 S○V×C○P○", "2/4 S○V×C×P○"},
                {"ゆき", "2026-12-20 21:00", "", "8/8", "4/4 S○V○C○P○", "4/4 S○V○C○P○"},
                {"クラス全体（2 人）", "", "", "13/16", "7/8", "6/8"}},
            1, HardestBox{0, 1}, {2, 4, 5}},
    };
    for (const auto& row : table) {
        const ClassResults results = resultsOf(row.text);
        ASSERT_EQ(results.tables.size(), 1u) << row.name;
        Cells expected = {std::vector<std::string>(std::begin(header), std::end(header))};
        expected.insert(expected.end(), row.cells.begin(), row.cells.end());
        EXPECT_EQ(tableCells(results.tables[0]), expected) << row.name;
        EXPECT_EQ(results.tables[0].hardest, row.hardest) << row.name;
        EXPECT_EQ(results.tables[0].hardestBox, row.hardestBox) << row.name;
        std::vector<int> notFitting;
        for (const NotFitting& misfit : results.notFitting)
            notFitting.push_back(misfit.at);
        EXPECT_EQ(notFitting, row.notFitting) << row.name;
    }
}

TEST(ClassTable, SaysWhyALineDoesNotFit)
{
    // The lines of taro and yuki agree and set the shape for the other three, which is why the
    // reasons speak of 2 other lines.
    const ClassResults results = resultsOf(taro + "\n" + yuki + "\n" + lineOf("a", {2026, 1, 1, 0, 0}, "oooo", "") + "\n"
        + lineOf("b", {2026, 1, 1, 0, 0}, "oooo", "ooo") + "\n"
        + lineOf("c", {2026, 1, 1, 0, 0}, "oooo", "oooo", "9222846e72e4", "別の\u202e題"));
    ASSERT_EQ(results.notFitting.size(), 3u);
    EXPECT_EQ(results.notFitting[0].reason,
        "この行は問題が 1 問ですが、同じ教材（ID 9222846e72e4）のほかの 2 行は 2 問です。表には入れていません。");
    EXPECT_EQ(results.notFitting[1].reason,
        "この行の問題 2 のボックス（S V C）が、同じ教材（ID 9222846e72e4）のほかの 2 行（S V C P）と違います。表には入れていません。");
    EXPECT_EQ(results.notFitting[2].reason, "この行の教材の題名「別の⟨U+202E⟩題」が、同じ教材（ID 9222846e72e4）のほかの 2 行の「１．ｂｅ動詞を使った文」と違います。表には入れていません。");
    EXPECT_EQ(results.notFitting[0].text, lineOf("a", {2026, 1, 1, 0, 0}, "oooo", ""));
}

TEST(ClassTable, NumbersLinesAcrossParts)
{
    PastedLines pasted;
    pasted.add("x\n" + taro + "\r\n");
    pasted.add("\r\n" + yuki + "\rbe動詞ドリル結果 1 | cut\n");
    pasted.add("\n");
    pasted.add(hanako1);
    std::vector<int> at;
    for (const FoundLine& line : pasted.found())
        at.push_back(line.at);
    EXPECT_EQ(at, (std::vector<int>{2, 4, 5, 7}));
    EXPECT_FALSE(pasted.found()[2].read.line);
}

TEST(ClassTable, ShowsWhatANameHidesAndKeepsNamesApart)
{
    const struct {
        std::string name;
        // A typed ⟨ is itself spelled out, so a name that spells a marker differs from one that
        // holds the hidden character. Bytes that are not UTF-8 are shown one by one as 0x values.
        std::string shown;
    } table[] = {
        {"山田 花子", "山田 花子"},
        {"山田\u3000花子", "山田\u3000花子"},
        {"\u202e子花", "⟨U+202E⟩子花"},
        {"花\u200b子", "花⟨U+200B⟩子"},
        {"\ufeff花子", "⟨U+FEFF⟩花子"},
        {std::string("花子\0", 7), "花子⟨U+0000⟩"},
        {"花子 ", "花子⟨U+0020⟩"},
        {"山田\u00a0花子", "山田⟨U+00A0⟩花子"},
        {"花子⟨U+202E⟩", "花子⟨U+27E8⟩U+202E⟩"},
        {"花子\xff", "花子⟨0xFF⟩"},
        {"花子\xed\xa0\x80", "花子⟨0xED⟩⟨0xA0⟩⟨0x80⟩"},
        {"花子\U0001F600", "花子\U0001F600"},
    };
    for (const auto& row : table)
        EXPECT_EQ(shownText(row.name), row.shown) << row.shown;
}

TEST(ClassTable, CsvKeepsEveryCellTextForCalc)
{
    // The word joiner is invisible; csvText puts it before cells that a spreadsheet could take for
    // a number, date or formula, such as 5/26 or =1+1. May stays plain while May 26 gets it.
    const std::string wj = "\u2060";
    const struct {
        std::string cell;
        std::string written;
    } table[] = {
        {"山田 花子", "\"山田 花子\""},
        {"名前", "\"名前\""},
        {"May", "\"May\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"5/26", "\"" + wj + "5/26\""},
        {"4/4 S○V○C○P○", "\"" + wj + "4/4 S○V○C○P○\""},
        {"May 26", "\"" + wj + "May 26\""},
        {"TRUE", "\"" + wj + "TRUE\""},
        {"=1+1", "\"" + wj + "=1+1\""},
        {" =1+1", "\"" + wj + " =1+1\""},
        {"＝1+1", "\"" + wj + "＝1+1\""},
        {"@SUM(A1)", "\"" + wj + "@SUM(A1)\""},
        {"￥５", "\"" + wj + "￥５\""},
        {"⟨U+200B⟩=x", "\"" + wj + "⟨U+200B⟩=x\""},
    };
    for (const auto& row : table)
        EXPECT_EQ(csvText({{row.cell}}), "\xEF\xBB\xBF" + row.written + "\r\n") << row.cell;
    // The byte-order mark stands once, before the first row, and rows may differ in length.
    EXPECT_EQ(csvText({{"a", "b"}, {"c"}}), "\xEF\xBB\xBF\"a\",\"b\"\r\n\"c\"\r\n");
}

} // namespace
