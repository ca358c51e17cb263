/*
 * Feeds course files, written as TOML text, to the reader and checks what comes back: a chapter
 * laid out with a given text measure, or a list of faults with line, column and a message in
 * Japanese and English. The faulty cases start from kGood with one thing changed, or from blocks
 * built by exerciseBlock, and share one test that demands exactly one fault. The other tests look
 * at nesting depth, visible control characters, the order of several faults, the exercise model,
 * the layout, and the closing screen with its picture beside a file or refused in a link.
 */
#include "course_file/course_file.h"
#include "engine/text.h"
#include "layout_checks.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace drill;

// A faultless chapter of one exercise; the faulty files below change one thing of it.
const std::string kGood = R"(title = "２．テスト"
[[exercise]]
prompt = "１．私はテニスをします。"
[[exercise.box]]
role = "S"
answer = "I"
choices = ["I", "My", "Me"]
hint = "主格です。"
[[exercise.box]]
role = "O"
answer = "tennis"
choices = ["tennis", "a tennis"]
hint = "冠詞はつけません。"
)";

// Changes the first occurrence in its own copy of the text. A missing pattern throws, so a case
// whose pattern no longer matches kGood cannot run on the unchanged file and seem to test
// something.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("the fixture lacks " + std::string(from));
    return text.replace(at, from.size(), to);
}

std::string exerciseBlock(int boxes, std::string_view phrase = "I", int row = 1)
{
    std::string block = "[[exercise]]\nprompt = \"１．文\"\n";
    for (int i = 0; i < boxes; ++i)
        block += "[[exercise.box]]\nrole = \"S\"\nanswer = \"" + std::string(phrase) + "\"\nchoices = [\""
            + std::string(phrase) + "\"]\nhint = \"ヒント\"\nrow = " + std::to_string(row) + "\n";
    return block;
}

std::string repeated(std::string_view block, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += block;
    return text;
}

// Reads in binary mode, so the bytes reach the reader as they are stored. If the file cannot be
// opened the result is an empty string, which then fails the course check as an empty file.
std::string exampleChapter()
{
    std::ifstream file(DRILL_COURSES_DIR "/chapter2.drill.toml", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A whole file and the one fault expected from it. A file with a second fault fails the test, so a
// case must leave the rest valid.
struct FaultCase {
    // Becomes part of the googletest name: letters and digits, unique within its suite
    // instantiation.
    const char* name;
    std::string file;
    // From 1. A wrong value is reported where it stands, a missing key at the start of the table
    // that lacks it: without its answer the first box is reported at 4:1, its [[exercise.box]]
    // line.
    int line;
    // From 1 and in characters, not bytes: in NotUtf8 the bad byte follows eight ASCII characters
    // and two kanji, so it stands at column 11, though 14 bytes precede it.
    int column;
    std::string japanese; // words the Japanese message must hold
    std::string english; // and the English one
};

class FaultyFile : public testing::TestWithParam<FaultCase> { };

TEST_P(FaultyFile, GivesItsOneErrorWithLineColumnAndWhatToWrite)
{
    const FaultCase& c = GetParam();
    const CourseReading reading = readCourse(c.file, &estimatedWidth);
    EXPECT_FALSE(reading.chapter.has_value());
    // Stops the test before front() would be called on an empty list, and prints the whole report
    // when there are too many errors.
    ASSERT_EQ(reading.errors.size(), 1u) << errorReport("file", reading.errors);
    const CourseError& e = reading.errors.front();
    EXPECT_EQ(e.line, c.line) << e.text();
    EXPECT_EQ(e.column, c.column) << e.text();
    EXPECT_NE(e.japanese.find(c.japanese), std::string::npos) << e.japanese;
    EXPECT_NE(e.english.find(c.english), std::string::npos) << e.english;
    EXPECT_EQ(e.text(),
        std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + e.japanese + " / " + e.english);
}

INSTANTIATE_TEST_SUITE_P(CourseFile, FaultyFile,
    testing::Values(FaultCase{"BadToml", replaced(kGood, R"(["I", "My", "Me"])", R"(["I", "My")"), 8, 1,
                        "TOML として読めません", "not valid TOML"},
        FaultCase{"UnknownKey",
            replaced(kGood, "hint = \"主格です。\"\n", "hint = \"主格です。\"\nhints = \"x\"\n"), 9, 1,
            "「hints」というキーはありません。role, answer, choices, hint, row, colour "
            "のどれかを書いてください。",
            "unknown key \"hints\"; write one of role, answer, choices, hint, row, colour."},
        FaultCase{"UnknownRole", replaced(kGood, "role = \"S\"", "role = \"X\""), 5, 8,
            "「role」の値 \"X\" は使えません。S, V, O, C, M, P, CJ のどれかを書いてください。",
            "role \"X\" is not allowed; write one of S, V, O, C, M, P, CJ."},
        FaultCase{"MissingKey", replaced(kGood, "answer = \"I\"\n", ""), 4, 1, "「answer」がありません",
            "missing key \"answer\"; write answer = …"},
        FaultCase{"MissingTitle", replaced(kGood, "title = \"２．テスト\"\n", ""), 1, 1,
            "ファイルに「title」がありません", "missing key \"title\""},
        FaultCase{"AnswerNotAmongChoices", replaced(kGood, "answer = \"I\"", "answer = \"Me too\""), 6, 10,
            "「answer」の \"Me too\" が choices にありません", "answer \"Me too\" is not among the choices"},
        FaultCase{"EmptyChoices", replaced(kGood, R"(["I", "My", "Me"])", "[]"), 7, 11, "「choices」が空です",
            "choices is an empty list"},
        FaultCase{"RowThree", replaced(kGood, "hint = \"主格です。\"\n", "hint = \"主格です。\"\nrow = 3\n"),
            9, 7, "「row」は 1 か 2 です（3 は使えません）", "row must be 1 or 2, not 3."},
        FaultCase{"RowNotANumber",
            replaced(kGood, "hint = \"主格です。\"\n", "hint = \"主格です。\"\nrow = \"2\"\n"), 9, 7,
            "「row」は1 か 2で書いてください", "row must be 1 or 2."},
        FaultCase{"NotUtf8", replaced(kGood, "主格です", "主格\xFFです"), 8, 11, "UTF-8 でない文字があります",
            "not UTF-8"},
        // Japanese brackets where TOML wants quotes: characters that toml++ 3.3 cannot test for
        // white space without undefined behaviour, so the reader shelters them.
        FaultCase{"JapaneseBracketsForQuotes", replaced(kGood, "\"主格です。\"", "「主格です。」"), 8, 8,
            "TOML として読めません", "could not determine value type"},
        FaultCase{"Empty", "", 1, 1, "ファイルが空です", "the file is empty"},
        FaultCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", 1, 1, "ファイルが空です", "the file is empty"},
        FaultCase{"OverOneMebibyte", kGood + "#" + std::string(kMaxCourseFileBytes - kGood.size(), 'x'), 1, 1,
            "ファイルが大きすぎます。1 MiB（1048576 バイト）以下", "the file is too large; a course file has at most 1 MiB"},
        FaultCase{"FiftyOneExercises", "title = \"t\"\n" + repeated(exerciseBlock(1), 51), 1 + 50 * 8 + 1, 1,
            "練習問題が多すぎます（51 問）", "too many exercises (51); a chapter has at most 50"},
        FaultCase{"NoExercise", "title = \"t\"\n", 1, 1, "練習問題がありません", "there is no exercise"},
        FaultCase{"NotAString", replaced(kGood, "prompt = \"１．私はテニスをします。\"", "prompt = 3"), 3, 10,
            "「prompt」は文字列（\"…\"）で書いてください", "prompt must be a string in quotes"},
        FaultCase{"LineBreak", replaced(kGood, "主格です。", "主格\\nです。"), 8, 8,
            "改行や制御文字を使えません", "must be one line"},
        FaultCase{"BadColour",
            replaced(kGood, "hint = \"主格です。\"\n", "hint = \"主格です。\"\ncolour = \"red\"\n"), 9, 10,
            "「colour」の \"red\" は色として読めません",
            "colour \"red\" is not a colour; write # and six hex digits"},
        FaultCase{"SevenBoxesInARow", "title = \"t\"\n" + exerciseBlock(7), 3 + 6 * 6 + 1, 1,
            "1行目のボックスが多すぎます（7 個）", "too many boxes in row 1 (7); a row has at most 6"},
        FaultCase{"RowTooWide", "title = \"t\"\n" + exerciseBlock(6, "a very long phrase indeed"), 4, 1,
            "1行目が画面に入りません", "row 1 is too wide for the window"},
        FaultCase{"OnlyRowTwo", "title = \"t\"\n" + exerciseBlock(2, "I", 2), 2, 1,
            "1行目にボックスがありません", "row 1 has no box"},
        FaultCase{"NoBox", "title = \"t\"\n" + exerciseBlock(0), 2, 1, "ボックスがありません",
            "this exercise has no box"},
        FaultCase{"ExerciseNotATable", "title = \"t\"\nexercise = 3\n", 2, 12,
            "「exercise」は[[exercise]] で始まる表", "exercise must be tables each headed [[exercise]]"},
        FaultCase{"EmptyText", replaced(kGood, "answer = \"I\"", "answer = \"\""), 6, 10,
            "「answer」が空です", "answer is empty"},
        FaultCase{"PromptTooWide", replaced(kGood, "１．私はテニスをします。", repeated("テニス", 30)), 3, 10,
            "「prompt」が長すぎて画面に入りません", "prompt is too long for the window"}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// The chapter's own closing screen, after the exercises (line 14 on), checked as any other part.
INSTANTIATE_TEST_SUITE_P(ClosingScreen, FaultyFile,
    testing::Values(FaultCase{"NoMessage", kGood + "[closing]\npicture = \"a.png\"\n", 14, 1,
                        "[closing] に「message」がありません", "missing key \"message\""},
        FaultCase{"EmptyMessage", kGood + "[closing]\nmessage = []\n", 15, 11, "「message」が空です",
            "message is an empty list"},
        FaultCase{"ThirteenLines", kGood + "[closing]\nmessage = [" + repeated("\"よくできました。\", ", 13) + "]\n", 15, 11,
            "「message」の行が多すぎます（13 行）", "message has too many lines (13); write at most 12."},
        FaultCase{"LineTooWide", kGood + "[closing]\nmessage = [\"" + repeated("テニス", 40) + "\"]\n", 15, 12,
            "「message」が長すぎて画面に入りません", "message is too long for the window"},
        FaultCase{"LineBreakInALine", kGood + "[closing]\nmessage = [\"よく\\nできました\"]\n", 15, 12,
            "改行や制御文字を使えません", "must be one line"},
        FaultCase{"PictureInAFolder", kGood + "[closing]\nmessage = [\"x\"]\npicture = \"pics/a.png\"\n", 16, 11,
            "「picture」の \"pics/a.png\" は絵のファイルの名前として使えません", "is no picture's file name"},
        FaultCase{"PictureUpTheTree", kGood + "[closing]\nmessage = [\"x\"]\npicture = \"..\\\\a.png\"\n", 16, 11,
            "は絵のファイルの名前として使えません", "without a folder"},
        FaultCase{"PictureNotPngOrJpeg", kGood + "[closing]\nmessage = [\"x\"]\npicture = \"a.gif\"\n", 16, 11,
            "PNG か JPEG", "a PNG or JPEG file"},
        FaultCase{"PictureAsDataUri", kGood + "[closing]\nmessage = [\"x\"]\npicture = \"data:image/png;base64,iVBOR.png\"\n", 16, 11,
            "絵のファイルの名前として使えません", "is no picture's file name"},
        FaultCase{"UnknownClosingKey", kGood + "[closing]\nmessage = [\"x\"]\ntitle = \"y\"\n", 16, 1,
            "「title」というキーはありません。message, picture のどれかを", "write one of message, picture."},
        FaultCase{"ClosingNotATable", "closing = 3\n" + kGood, 1, 11, "「closing」は[closing] で始まる表",
            "closing must be a table headed [closing]"}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// What a hostile teacher or a broken tool can write: each gets its sentence, never a crash.
INSTANTIATE_TEST_SUITE_P(HostileInput, FaultyFile,
    testing::Values(
        // toml++ recurses once a part of a dotted key or header, without a bound: the reader's
        // own bound comes first, at the 33rd level.
        FaultCase{"DeepDottedKey", "a" + repeated(".a", 300000) + " = 1\n", 1, 64, "入れ子が深すぎます",
            "nests too deeply"},
        FaultCase{"DeepHeader", "[" + repeated("a.", 300000) + "a]\n", 1, 63, "32 段までです",
            "at most 32 levels"},
        FaultCase{"DeepArray", "x = " + repeated("[", 300) + repeated("]", 300) + "\n", 1, 36,
            "入れ子が深すぎます", "nests too deeply"},
        FaultCase{"DeepInlineTable", "x = " + repeated("{a=", 100) + "1" + repeated("}", 100) + "\n", 1, 98,
            "入れ子が深すぎます", "nests too deeply"},
        FaultCase{"DeepKeysInsideInlineTables", "x = " + repeated("{a.a.a.a.a.a.a=", 5) + "1" + repeated("}", 5) + "\n",
            1, 71, "入れ子が深すぎます", "nests too deeply"},
        FaultCase{"DeepHeaderAfterAMultiLineString", "title = \"\"\"a\"\"\"\"\n[" + repeated("a.", 40) + "a]\n", 2,
            63, "入れ子が深すぎます", "nests too deeply"},
        // Escapes past U+10FFFF in a multi-line string, at the end of the first of them: toml++
        // reports them from deep in its string reading, where a front end might lose the place.
        FaultCase{"EscapesPastU10FFFFInAMultiLineString",
            replaced(kGood, "\"主格です。\"", "\"\"\"主格\\UFFFFFFFFです\\UFFFFFFFF\"\"\""), 8, 23,
            "TOML として読めません", "values greater than U+10FFFF are invalid"},
        FaultCase{"EscapesJustPastU10FFFFInAMultiLineStringOfTwoLines",
            "a = \"\"\"\\U00110000\n\\U00110000\"\"\"\n", 1, 18, "TOML として読めません",
            "values greater than U+10FFFF are invalid"},
        FaultCase{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF" + kGood, 1, 1, "バイト順マーク（BOM）が二つあります",
            "two byte-order marks; TOML allows one"},
        FaultCase{"LineSeparatorInTitle", replaced(kGood, "２．テスト", "２．\u2028テスト"), 1, 9,
            "「title」には改行や制御文字を使えません", "title must be one line"},
        FaultCase{"ParagraphSeparatorEscapedInPrompt", replaced(kGood, "１．私は", "１．\\u2029私は"), 3, 10,
            "「prompt」には改行や制御文字を使えません", "prompt must be one line"},
        FaultCase{"NextLineControlInChart",
            replaced(kGood, "title = \"２．テスト\"\n", "title = \"２．テスト\"\nchart = [\"I am\\u0085\"]\n"), 2, 10,
            "「chart」には改行や制御文字を使えません", "chart must be one line"},
        FaultCase{"SevenBoxesInRowTwo",
            "title = \"t\"\n" + exerciseBlock(1) + exerciseBlock(7, "I", 2).substr(exerciseBlock(0).size()),
            10 + 6 * 6, 1, "2行目のボックスが多すぎます（7 個）。一行に 6 個までです。ボックスを減らしてください。",
            "too many boxes in row 2 (7); a row has at most 6, use fewer boxes."},
        // Judged by the designed face's own widths: "W" is nearly an em, not half of one.
        FaultCase{"TitleOfSixtyW", replaced(kGood, "２．テスト", std::string(60, 'W')), 1, 9,
            "「title」が長すぎて画面に入りません（約 23982 / 15000 twips）", "title is too long for the window"},
        FaultCase{"HintOf450Characters", replaced(kGood, "主格です。", repeated("hint ", 90)), 8, 8,
            "「hint」が長すぎて画面に入りません", "hint is too long for the window"}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// Brackets, dots and quotes inside texts and comments nest nothing.
TEST(CourseFile, DepthIsCountedOutsideTextsAndComments)
{
    // With 34 dots, 34 square brackets and 34 braces this would pass the 32 levels allowed, if it
    // were counted.
    const std::string deepLooking = "a" + repeated(".[{a", 34);
    std::string file = replaced(kGood, "hint = \"主格です。\"", "hint = \"" + deepLooking + "\" # " + deepLooking);
    // Of the five quotes that end the text, two belong to it and the last three close it, hence
    // the '' expected below. The ''' after # stands in a comment and must not open a new string.
    file = replaced(file, "hint = \"冠詞はつけません。\"", "hint = '''" + deepLooking + "''''' # '''");
    // The title ends with an escaped quote; taken for the closing one, it would shift where text
    // and comment begin.
    file = replaced(file, "title = \"２．テスト\"", "title = \"２．テスト\\\"\" # " + deepLooking);
    const CheckedCourse checked = checkCourse(file);
    ASSERT_TRUE(checked.ok()) << errorReport("file", checked.errors);
    EXPECT_EQ(checked.text.exercises[0].boxes[0].hint, deepLooking);
    EXPECT_EQ(checked.text.exercises[0].boxes[1].hint, deepLooking + "''");
}

// A window is as wide as the longest hint it shows, and a text that fits is not refused.
TEST(CourseFile, AHintThatFitsWidensItsWindow)
{
    // 57 full-width characters: long enough to need more than 10000, short enough to be accepted.
    const std::string hint = repeated("ヒント", 19);
    const CourseReading reading = readCourse(replaced(kGood, "主格です。", hint), &estimatedWidth);
    ASSERT_TRUE(reading.chapter) << errorReport("file", reading.errors);
    const int needs = messageLineWidth(hint, &estimatedWidth);
    EXPECT_GT(needs, 10000);
    EXPECT_GE(reading.chapter->chapter().exercise(1).clientWidth, needs);
    // 36 letters fit where 60 are refused: 60 W measure about 23982 twips, so 36 take about 14389
    // of the 15000 allowed.
    EXPECT_TRUE(checkCourse(replaced(kGood, "２．テスト", std::string(36, 'W'))).ok());
}

// Only the characters that the reader moved aside for toml++ are moved back: one written as an
// escape stays the character it names.
TEST(CourseFile, PlaneFifteenEscapesReadAsWritten)
{
    // U+F3002 and U+F00E9 lie 0xF0000 above 。 and é, so a reader that took that off every such
    // character would change them. The doubled backslash is an escape of its own: what follows it
    // is plain text, not a third escape.
    const CheckedCourse checked
        = checkCourse(replaced(kGood, "\"主格です。\"", "\"主格。\\U000F3002 \\U000F00E9\\\\U000F3002。\""));
    ASSERT_TRUE(checked.ok()) << errorReport("file", checked.errors);
    EXPECT_EQ(checked.text.exercises[0].boxes[0].hint, "主格。\U000F3002 \U000F00E9\\U000F3002。");
}

// A message quotes the file's text with every control and bidirectional character made visible: an
// unknown key of escapes cannot erase a terminal's line and write a line of its own.
TEST(CourseFile, MessagesShowControlCharactersAsEscapes)
{
    // The escapes stand in a quoted key, so TOML decodes them to real control characters before
    // the message quotes the key. The line comes before kGood, where an unknown key belongs to the
    // top level and the rest stays valid.
    const std::string file = "\"\\u001b[2K\\r\\u202eok\\u2028\\u0085\" = 1\n" + kGood;
    const CheckedCourse checked = checkCourse(file);
    ASSERT_EQ(checked.errors.size(), 1u);
    EXPECT_NE(checked.errors[0].english.find(R"("\u{1B}[2K\u{D}\u{202E}ok\u{2028}\u{85}")"), std::string::npos)
        << checked.errors[0].english;
    // The file name is made visible as well, since it too goes into the report.
    const std::string report = errorReport("a\x1b]0;x\x07.toml", checked.errors);
    EXPECT_TRUE(report.starts_with("a\\u{1B}]0;x\\u{7}.toml:1:1: ")) << report;
    // Bytes of Japanese text are negative where char is signed, so c >= 0 leaves them out and the
    // count covers ASCII controls only.
    EXPECT_EQ(std::count_if(report.begin(), report.end(), [](char c) { return c >= 0 && c < 0x20; }), 1)
        << "only the line's own end";
    EXPECT_EQ(visibleText("plain, 日本語"), "plain, 日本語");
}

TEST(CourseFile, ReportsEveryFaultOfAFileInTheOrderOfItsLines)
{
    std::string file = replaced(kGood, "role = \"S\"", "role = \"Subject\"");
    file = replaced(file, "answer = \"tennis\"", "answer = \"Tennis\"");
    file = replaced(file, "title = \"２．テスト\"\n", "title = \"２．テスト\"\nchart = []\n");
    file += "row = 0\nsize = 3\n";
    const CourseReading reading = readCourse(file, &estimatedWidth);
    EXPECT_FALSE(reading.chapter);
    std::vector<std::string> where;
    // Keeps the place and the first 12 characters of the English message, enough to tell the
    // faults apart.
    for (const CourseError& e : reading.errors)
        where.push_back(
            std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.english.substr(0, 12));
    EXPECT_EQ(where,
        (std::vector<std::string>{"2:9 chart is an ", "6:8 role \"Subjec", "12:10 answer \"Tenn",
            "15:7 row must be ", "16:1 unknown key "}));
    // The report names the file before every line, one fault a line.
    const std::string report = errorReport("a.drill.toml", reading.errors);
    EXPECT_EQ(report.find("a.drill.toml:2:9: "), 0u);
    // Five faults, five line ends: the report adds no heading or closing line.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5);
}

TEST(CourseFile, ReadsAFileIntoTheExerciseModel)
{
    const std::string withBom = "\xEF\xBB\xBF"
        + replaced(kGood, "hint = \"主格です。\"\n", "hint = \"主格です。\"\ncolour = \"#FF8000\"\n");
    const CourseReading reading = readCourse(withBom, &estimatedWidth);
    ASSERT_TRUE(reading.errors.empty()) << errorReport("file", reading.errors);
    const Chapter& chapter = reading.chapter->chapter();
    EXPECT_EQ(chapter.start.caption, "２．テスト");
    ASSERT_EQ(chapter.exerciseCount(), 1);
    const Exercise& e = chapter.exercise(1);
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(e.prompt.text, "１．私はテニスをします。");
    const Box* object = e.boxByListName("cboO");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->role, BoxRole::O);
    EXPECT_EQ(roleTitle(object->role), "Ｏボックス");
    EXPECT_EQ(roleCaption(object->role), "O");
    EXPECT_EQ(object->expected, "tennis");
    EXPECT_EQ(object->hint, "冠詞はつけません。");
    ASSERT_EQ(object->candidates.size(), 2u);
    EXPECT_EQ(object->candidates[1], "a tennis");
    EXPECT_EQ(e.boxByButtonName("cmdS")->button.background, 0x000080FFu); // #FF8000 as 0x00BBGGRR
    EXPECT_EQ(e.rows[0].modelAnswer.find_first_not_of(' '), e.rows[0].modelAnswer.find('I'));
}

TEST(CourseFile, TheExampleChapterIsFineAndHoldsItsLayout)
{
    const std::string bytes = exampleChapter();
    const CheckedCourse checked = checkCourse(bytes);
    ASSERT_TRUE(checked.ok()) << errorReport("chapter2.drill.toml", checked.errors);
    EXPECT_EQ(fineReport("chapter2.drill.toml", checked.text),
        "chapter2.drill.toml: 問題ありません（練習問題 6 問）。 / the file is fine (6 exercises).\n");
    // A second measure unlike the estimate: an em is pointSize * 20 twips and each byte counts
    // 3/16 of it. At 12 points that is 45 a byte, so a kanji of three bytes takes 135 and a letter
    // 45.
    const auto sixteenthOfAnEmPerByte = [](std::string_view text, double pointSize) {
        return static_cast<int>(static_cast<double>(text.size()) * pointSize * 20 / 16 * 3);
    };
    // The layout must hold for both measures, not for one set of widths alone. The chapter is read
    // anew for each, and the same measure that laid it out judges the result.
    for (const TextMeasure& measure : {TextMeasure(&estimatedWidth), TextMeasure(sixteenthOfAnEmPerByte)}) {
        const CourseReading reading = readCourse(bytes, measure);
        ASSERT_TRUE(reading.chapter);
        const Chapter& chapter = reading.chapter->chapter();
        ASSERT_EQ(chapter.exerciseCount(), 6);
        int objects = 0;
        for (const Exercise* e : chapter.exercises) {
            // ADD_FAILURE lets the loop go on, so one run lists every layout fault found.
            for (const std::string& fault : layout_checks::exerciseFaults(*e, measure))
                ADD_FAILURE() << e->caption << ": " << fault;
            for (const SentenceRow& row : e->rows)
                for (const Box& box : row.boxes)
                    objects += box.role == BoxRole::O;
        }
        EXPECT_EQ(objects, 6);
    }
}

const std::string kOwnClosing = kGood
    + "[closing]\nmessage = [\"よくがんばりました！\", \"次は第３章です。\"]\npicture = \"Well-Done.PNG\"\n";

TEST(ClosingScreen, AChapterWithoutItsOwnHasTheProgramsAndOneWithItsOwnIsLaidOutInItsWindow)
{
    const CourseReading plain = readCourse(kGood, &estimatedWidth);
    ASSERT_TRUE(plain.chapter);
    EXPECT_EQ(plain.chapter->chapter().closing, nullptr);

    const CourseReading own = readCourse(kOwnClosing, &estimatedWidth);
    ASSERT_TRUE(own.chapter) << errorReport("file", own.errors);
    const ScreenDesign* closing = own.chapter->chapter().closing;
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->screen, ScreenId::Closing);
    EXPECT_EQ(closing->caption, "２．テスト");
    ASSERT_EQ(closing->menu.size(), 2u);
    EXPECT_EQ(closing->menu[0].trigger, Trigger::CloseMenu);
    EXPECT_EQ(closing->menu[1].trigger, Trigger::AboutMenu);
    std::vector<std::string_view> texts;
    // The labels must come as the title and then the message lines in file order; each is measured
    // at its own point size to see that it ends inside the window.
    for (const DesignedLabel& label : closing->labels) {
        texts.push_back(label.text);
        EXPECT_LE(label.rect.x + estimatedWidth(label.text, label.pointSize), closing->clientWidth) << label.text;
        EXPECT_LT(label.rect.y, closing->clientHeight) << label.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string_view>{"２．テスト", "よくがんばりました！", "次は第３章です。"}));
    ASSERT_EQ(closing->pictures.size(), 1u);
    const DesignedPicture& picture = closing->pictures[0];
    EXPECT_TRUE(picture.own);
    EXPECT_EQ(picture.file, "Well-Done.PNG"); // read from bytes: the name, for the front end to find
    EXPECT_GT(picture.rect.y, closing->labels.back().rect.y);
    EXPECT_LE(picture.rect.x + picture.rect.width, closing->clientWidth);
    EXPECT_LE(picture.rect.y + picture.rect.height, closing->clientHeight);

    // The view stays with a copy of the chapter, after the reading that made it is gone.
    const LaidOutChapter copy = *own.chapter;
    // Label 0 is the title, so label 1 is the first line of the message.
    EXPECT_EQ(copy.chapter().closing->labels[1].text, "よくがんばりました！");
}

// A file on disk has its picture beside it; a link has none.
TEST(ClosingScreen, ThePictureIsLookedForBesideTheFileAndRefusedInALink)
{
    // The process ID keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("closing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "own.drill.toml").string();
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(path, std::ios::binary) << kOwnClosing;

    // The picture is not there yet, so its key is reported, at the value's place.
    const CheckedCourse missing = checkCourseFile(path);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].kind, FaultKind::PictureNotFound);
    EXPECT_EQ(std::pair(missing.errors[0].line, missing.errors[0].column), std::pair(16, 11));

    // Four bytes are no whole picture, yet the reading succeeds: here the reader needs the file to
    // be present, not to be decodable.
    std::ofstream(folder / "Well-Done.PNG", std::ios::binary) << "\x89PNG";
    const CourseReading found = readCourseFile(path, &estimatedWidth);
    ASSERT_TRUE(found.chapter) << errorReport(path, found.errors);
    // Read from disk, the name has become a path into the folder, unlike the bare name kept when
    // the chapter is read from bytes.
    EXPECT_EQ(found.chapter->chapter().closing->pictures[0].file, (folder / "Well-Done.PNG").string());

    // Refused is the source for links: even though the file now lies in the folder, the picture
    // key is a fault.
    const CourseReading linked = readCourse(kOwnClosing, &estimatedWidth, {PictureSource::Kind::Refused, {}});
    ASSERT_EQ(linked.errors.size(), 1u);
    EXPECT_EQ(linked.errors[0].kind, FaultKind::PictureInLink);
    EXPECT_EQ(linked.errors[0].line, 16);
    // Its message alone travels in a link.
    EXPECT_TRUE(readCourse(replaced(kOwnClosing, "picture = \"Well-Done.PNG\"\n", ""), &estimatedWidth,
        {PictureSource::Kind::Refused, {}}).chapter);
    std::filesystem::remove_all(folder);
}

TEST(CourseFile, AFileThatCannotBeReadIsAFaultToo)
{
    const CheckedCourse checked = checkCourseFile("/nonexistent/chapter.drill.toml");
    // A failure to open comes back as a fault in the list, with the path in its message, so
    // callers handle it like a fault in the text.
    ASSERT_EQ(checked.errors.size(), 1u);
    EXPECT_NE(checked.errors[0].english.find("cannot read the file /nonexistent/chapter.drill.toml"),
        std::string::npos);
}

} // namespace
