/*
 * Tests that a course form survives being written as TOML and read back, and that faults and notes
 * point at the field that caused them. The usual path is form to writeCourse, its text to
 * checkCourse, then formOf back to a form, which is compared with the first one. The fault and
 * note tests start from goodForm, which raises neither a fault nor a note, and make one small
 * edit, so whatever is reported can only come from that edit. Tables of named cases drive the
 * parameterised tests, and no state is changed by one test for another to use.
 */
#include "course_file/course_writer.h"

#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace drill;

// A file that can't be opened is not reported here: the result is then an empty string, and the
// tests that use it fail at their own expectations.
std::string exampleChapter()
{
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    // Binary mode keeps the line ends as they are stored.
    std::ifstream file(DRILL_COURSES_DIR "/chapter2.drill.toml", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The form of a faultless text, read by the reader.
CourseForm readBack(const std::string& text)
{
    // The expectation below does not stop the function, so after a fault the form is still built
    // and the caller's comparison fails too, with the errors and the text already printed.
    const CheckedCourse checked = checkCourse(text);
    EXPECT_TRUE(checked.ok()) << errorReport("written", checked.errors) << text;
    return formOf(checked.text);
}

// One exercise of two boxes, every key right.
CourseForm goodForm()
{
    return {{}, "２．テスト", {"I am / You are"},
        {{"１．私はテニスをします。", false,
            {{"S", "I", {"My", "I", "Me"}, "主格です。", 1, ""},
                {"V", "play", {"plays", "play"}, "一般動詞です。", 1, "#FF00FF"}}}},
        {}, {}};
}

TEST(CourseWriter, TheExampleChapterWrittenAgainReadsTheSame)
{
    const std::string file = exampleChapter();
    const CourseForm form = readBack(file);
    ASSERT_EQ(form.exercises.size(), 6u);
    ASSERT_EQ(form.closingMessage.size(), 3u); // its own closing screen, written again as [closing]
    // The lines member has one entry for each line break of the text, which the count below
    // checks, so a line added to the text without its entry would show up.
    const WrittenCourse written = writeCourse(form);
    EXPECT_EQ(readBack(written.text), form);
    EXPECT_EQ(written.lines.size(),
        static_cast<std::size_t>(std::count(written.text.begin(), written.text.end(), '\n')));
    // Written again it is the same text, byte for byte.
    EXPECT_EQ(writeCourse(readBack(written.text)).text, written.text);
}

TEST(CourseWriter, KeepsTheCommentsAFileStartsWith)
{
    const FileComments comments = commentsOf(exampleChapter());
    ASSERT_EQ(comments.heading.size(), 3u);
    EXPECT_EQ(comments.heading[1], "# Play it with:   be-verb-drill courses/chapter2.drill.toml");
    EXPECT_FALSE(comments.othersLost);

    CourseForm form = goodForm();
    // The heading of one file is put on a different form, to show that it is carried by the form
    // and written out before anything else.
    form.heading = comments.heading;
    const std::string text = writeCourse(form).text;
    EXPECT_TRUE(text.starts_with(comments.heading[0] + "\n"));
    EXPECT_EQ(commentsOf(text).heading, comments.heading);
    EXPECT_EQ(readBack(text).exercises, form.exercises);
}

struct CommentCase {
    const char* name;
    std::string text;
    // The number of comment lines expected at the top. Blank lines before them and indents are
    // allowed, but a blank line after the first ends the heading: "# one", a blank line, "# two"
    // gives 1.
    std::size_t heading;
    // True when a comment stands anywhere outside the heading, be it after a value or on a line of
    // its own.
    bool othersLost;
};

class Comments : public testing::TestWithParam<CommentCase> { };

TEST_P(Comments, AreToldFromHashesInStrings)
{
    const FileComments comments = commentsOf(GetParam().text);
    EXPECT_EQ(comments.heading.size(), GetParam().heading);
    EXPECT_EQ(comments.othersLost, GetParam().othersLost);
}

// The string cases hold hashes that a plain search would take for comments. In HashInAString the
// escaped quote does not end the string, so the "# x" after it is still text.
INSTANTIATE_TEST_SUITE_P(CourseWriter, Comments,
    testing::Values(CommentCase{"None", "title = \"a\"\n", 0, false},
        CommentCase{"Heading", "\n# one\n  # two\ntitle = \"a\"\n", 2, false},
        CommentCase{"AtALineEnd", "title = \"a\" # the title\n", 0, true},
        CommentCase{"AfterTheHeading", "# one\n\n# two\ntitle = \"a\"\n", 1, true},
        CommentCase{"HashInAString", "title = \"#1 \\\" # x\"\ncolour = '#FF00FF'\n", 0, false},
        CommentCase{"HashInAMultiLineString", "title = \"\"\"a\n# b\n\"\"\"\nx = '''\n#'''\n", 0, false},
        CommentCase{"AfterAMultiLineString", "title = \"\"\"a\"\"\" # c\n", 0, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Texts that a hand-written TOML file gets wrong, each through every text field of the form.
class AwkwardText : public testing::TestWithParam<std::string> { };

TEST_P(AwkwardText, ComesBackExactlyFromEveryField)
{
    const std::string& text = GetParam();
    CourseForm form = goodForm();
    form.title = text;
    form.chart = {text, text + text};
    ExerciseForm& exercise = form.exercises[0];
    exercise.prompt = text;
    exercise.boxes[0].answer = text;
    // The answer must equal one of the choices exactly, or the reader reports a fault. The other
    // two differ from it, so a choice that lost or gained a character would be noticed.
    exercise.boxes[0].choices = {"x", text, text + "!"};
    exercise.boxes[0].hint = text;
    const std::string written = writeCourse(form).text;
    EXPECT_EQ(readBack(written), form) << written;
}

// No name generator is given, so googletest numbers these cases; the texts themselves could not
// serve as test names.
INSTANTIATE_TEST_SUITE_P(CourseWriter, AwkwardText,
    testing::Values("He said \"yes\".", "C:\\path\\n", "\\\"", "'single' and '''three'''", "# not a comment",
        "ｆｕｌｌ　ｗｉｄｔｈ　ｓｐａｃｅｓ", "trailing  ", "  leading", "a    run",
        "「かぎ」、。ひらがなカタカナ", "Ａ＝Ｂ　〜　ー", "emoji 😀 and 𠮷", "ﾊﾝｶｸ ｶﾅ", "= [[exercise]]",
        // Plane 15, which a file may hold only as escapes: the reader keeps it for its own use.
        "\U000F3002 \U000F00E9 \U000FFFFD。"));

struct PlaceCase {
    // Used twice: as the test's name, which googletest wants unique and made of letters, digits or
    // underscores, and as the key into the kinds table.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*edit)(CourseForm&);
    // Exercise, box and key, with the first two counted from 0 and -1 where there is none: {0, 1,
    // "answer"} is the second box of the first exercise, {0, -1, "prompt"} the exercise itself,
    // {-1, -1, "title"} the course.
    FieldPlace field;
    std::string japanese; // words the fault must hold
};

class FaultPlace : public testing::TestWithParam<PlaceCase> { };

TEST_P(FaultPlace, IsTheFieldThatCausedIt)
{
    CourseForm form = goodForm();
    GetParam().edit(form);
    const WrittenCourse written = writeCourse(form);
    // The errors come from checking the very text that was written, so that they can be traced
    // back to fields of this form.
    const std::vector<PlacedError> placed = placedErrors(written, checkCourse(written.text).errors);
    // One edit must give exactly one fault. It is an assertion because the lines below read the
    // first element.
    ASSERT_EQ(placed.size(), 1u) << written.text;
    EXPECT_EQ(placed[0].field, GetParam().field)
        << placed[0].field.exercise << " " << placed[0].field.box << " " << placed[0].field.key << ": "
        << placed[0].error.text();
    EXPECT_NE(placed[0].error.japanese.find(GetParam().japanese), std::string::npos)
        << placed[0].error.japanese;
    // The kind a front end words the fault by.
    static const std::map<std::string_view, FaultKind> kinds = {{"AnswerNotAmongChoices", FaultKind::AnswerNotAmongChoices},
        {"EmptyPrompt", FaultKind::EmptyText}, {"SevenBoxesInARow", FaultKind::TooManyBoxesInRow},
        {"RemovedRole", FaultKind::MissingKey}, {"UnknownRole", FaultKind::UnknownRole},
        {"EmptyTitle", FaultKind::EmptyText}, {"EmptyChartLine", FaultKind::EmptyText},
        {"NineChartLines", FaultKind::TooManyChartLines}, {"LineBreakInAHint", FaultKind::NotOneLine},
        {"NoChoices", FaultKind::EmptyList}, {"EmptyChoice", FaultKind::EmptyText},
        {"BadColour", FaultKind::NotAColour}, {"RowTwoOnly", FaultKind::NoBoxInFirstRow},
        {"NoBox", FaultKind::NoBox}, {"RowTooWide", FaultKind::RowTooWide},
        {"PictureWithoutMessage", FaultKind::EmptyList}, {"EmptyMessageLine", FaultKind::EmptyText},
        {"FourteenMessageLines", FaultKind::TooManyMessageLines}, {"PictureInAFolder", FaultKind::NotAPictureName}};
    // A new case needs an entry in the table above as well: at() throws for a name it does not
    // hold.
    EXPECT_EQ(faultKindName(placed[0].error.kind), faultKindName(kinds.at(GetParam().name)));
    // The file written with its fault opens again as the same form.
    const FormReading again = readForm(written.text);
    EXPECT_EQ(again.errors.size(), 1u);
    // Faulty values are kept as they were, not repaired or dropped, so a course with a mistake can
    // be opened and put right.
    EXPECT_EQ(again.form, form) << written.text;
}

TEST(CourseWriter, RefusesAsAFormOnlyWhatIsNotUtf8Toml)
{
    for (const std::string_view bytes : {"title = \"x\"\n[[exercise]\n", "title = \"\xFF\"\n", ""})
        EXPECT_FALSE(readForm(bytes).form) << bytes;
    // This text is sound TOML but a poor course, so a form comes back along with the errors. The
    // title is a number, not a string, and is left empty, while the prompt and the row are kept as
    // given.
    const FormReading partial = readForm("title = 3\n[[exercise]]\nprompt = \"p\"\nextra = 1\n[[exercise.box]]\nrow = 5\n");
    ASSERT_TRUE(partial.form);
    EXPECT_EQ(partial.form->title, "");
    ASSERT_EQ(partial.form->exercises.size(), 1u);
    EXPECT_EQ(partial.form->exercises[0].prompt, "p");
    ASSERT_EQ(partial.form->exercises[0].boxes.size(), 1u);
    EXPECT_EQ(partial.form->exercises[0].boxes[0].row, 5);
    EXPECT_GE(partial.errors.size(), 5u);
}

// Boxes already there stay in front and copies of one sound box in row 1 fill up the rest: 7 on a
// form of two adds five, which puts seven in the first row.
CourseForm& withBoxes(CourseForm& form, int count)
{
    form.exercises[0].boxes.resize(static_cast<std::size_t>(count), {"M", "a", {"a", "b"}, "ヒント", 1, ""});
    return form;
}

INSTANTIATE_TEST_SUITE_P(CourseWriter, FaultPlace,
    testing::Values(
        PlaceCase{"AnswerNotAmongChoices", [](CourseForm& f) { f.exercises[0].boxes[1].answer = "plays!"; },
            {0, 1, "answer"}, "choices にありません"},
        PlaceCase{"EmptyPrompt", [](CourseForm& f) { f.exercises[0].prompt = ""; }, {0, -1, "prompt"},
            "「prompt」が空です"},
        PlaceCase{"SevenBoxesInARow", [](CourseForm& f) { withBoxes(f, 7); }, {0, -1, ""},
            "1行目のボックスが多すぎます（7 個）"},
        PlaceCase{"RemovedRole", [](CourseForm& f) { f.exercises[0].boxes[1].role = ""; }, {0, 1, "role"},
            "「role」がありません"},
        PlaceCase{"UnknownRole", [](CourseForm& f) { f.exercises[0].boxes[0].role = "X"; }, {0, 0, "role"},
            "使えません"},
        PlaceCase{"EmptyTitle", [](CourseForm& f) { f.title = ""; }, {-1, -1, "title"}, "「title」が空です"},
        PlaceCase{"EmptyChartLine", [](CourseForm& f) { f.chart.push_back(""); }, {-1, -1, "chart"},
            "「chart」が空です"},
        PlaceCase{"NineChartLines", [](CourseForm& f) { f.chart.resize(9, "x"); }, {-1, -1, "chart"}, "9 行"},
        PlaceCase{"LineBreakInAHint", [](CourseForm& f) { f.exercises[0].boxes[0].hint = "一行目\n二行目"; },
            {0, 0, "hint"}, "改行"},
        PlaceCase{"NoChoices", [](CourseForm& f) { f.exercises[0].boxes[0].choices.clear(); },
            {0, 0, "choices"}, "「choices」が空です"},
        PlaceCase{"EmptyChoice", [](CourseForm& f) { f.exercises[0].boxes[1].choices.push_back(""); },
            {0, 1, "choices"}, "「choices」が空です"},
        PlaceCase{"BadColour", [](CourseForm& f) { f.exercises[0].boxes[1].colour = "pink"; },
            {0, 1, "colour"}, "色として読めません"},
        PlaceCase{"RowTwoOnly",
            [](CourseForm& f) {
                for (BoxForm& box : f.exercises[0].boxes)
                    box.row = 2;
            },
            {0, -1, ""}, "1行目にボックスがありません"},
        PlaceCase{"NoBox", [](CourseForm& f) { f.exercises[0].boxes.clear(); }, {0, -1, ""},
            "ボックスがありません"},
        PlaceCase{"RowTooWide",
            [](CourseForm& f) {
                // Six boxes are still allowed in a row, while seven are too many, so the long
                // choices added next cause a fault of width alone.
                withBoxes(f, 6);
                for (BoxForm& box : f.exercises[0].boxes)
                    box.choices.push_back(std::string(60, 'W'));
            },
            {0, -1, ""}, "1行目が画面に入りません"},
        // The closing screen's two fields.
        PlaceCase{"PictureWithoutMessage", [](CourseForm& f) { f.closingPicture = "a.png"; }, {-1, -1, "message"},
            "「message」が空です"},
        PlaceCase{"EmptyMessageLine", [](CourseForm& f) { f.closingMessage = {"よくできました", ""}; },
            {-1, -1, "message"}, "「message」が空です"},
        PlaceCase{"FourteenMessageLines", [](CourseForm& f) { f.closingMessage.assign(14, "よくできました"); },
            {-1, -1, "message"}, "「message」の行が多すぎます（14 行）"},
        PlaceCase{"PictureInAFolder",
            [](CourseForm& f) {
                // A picture without a message is a fault of its own, so a message is set here to
                // leave only the picture's name at fault.
                f.closingMessage = {"よくできました"};
                f.closingPicture = "pictures/a.png";
            },
            {-1, -1, "picture"}, "絵のファイルの名前として使えません"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CourseWriter, NotesAnAnswerFirstAmongItsChoicesAndASingleChoice)
{
    CourseForm form = goodForm();
    EXPECT_TRUE(formNotes(form).empty());
    form.exercises[0].boxes[0].choices = {"I", "My"};
    // The only choice is also the first one, yet a single note is expected for this box, which
    // makes two in all with the box before it.
    form.exercises[0].boxes[1].choices = {"play"};
    const std::vector<FormNote> notes = formNotes(form);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].field, (FieldPlace{0, 0, "choices"}));
    EXPECT_NE(notes[0].japanese.find("先頭"), std::string::npos);
    EXPECT_EQ(notes[1].field, (FieldPlace{0, 1, "choices"}));
    EXPECT_NE(notes[1].japanese.find("一つだけ"), std::string::npos);
    // Notes are advice: the file is fine.
    EXPECT_TRUE(checkCourse(writeCourse(form).text).ok());
}

struct NoteCase {
    const char* name;
    void (*edit)(BoxForm&);
    FieldPlace field; // of the one note, in box 1 of exercise 1
    std::string japanese;
    // Cases that leave this out expect a note without a kind; it is compared all the same.
    std::string_view kind = {};
};

class SlipNote : public testing::TestWithParam<NoteCase> { };

TEST_P(SlipNote, IsAtTheFieldOfTheSlip)
{
    CourseForm form = goodForm();
    GetParam().edit(form.exercises[0].boxes[0]);
    const std::vector<FormNote> notes = formNotes(form);
    // A slip gives one note however often it occurs: "My" stands three times in ATwiceChoice. The
    // message checks for an empty list because it is also built when there are no notes.
    ASSERT_EQ(notes.size(), 1u) << (notes.empty() ? "" : notes[0].japanese);
    EXPECT_EQ(notes[0].field, GetParam().field);
    EXPECT_NE(notes[0].japanese.find(GetParam().japanese), std::string::npos) << notes[0].japanese;
    EXPECT_EQ(notes[0].kind, GetParam().kind);
}

// The answer is kept out of first place in these choices, so that no second note appears. In
// FullWidthAnswer it no longer matches a choice, but that is a fault for checkCourse to report,
// not a note.
INSTANTIATE_TEST_SUITE_P(CourseWriter, SlipNote,
    testing::Values(NoteCase{"ATwiceChoice", [](BoxForm& b) { b.choices = {"My", "I", "My", "My"}; }, {0, 0, "choices"},
                        "選択肢「My」が二度あります"},
        NoteCase{"FullWidthAnswer", [](BoxForm& b) { b.answer = "Ｉ", b.choices = {"My", "I"}; }, {0, 0, "answer"},
            "全角", "full-width"},
        NoteCase{"FullWidthSpaceInAChoice", [](BoxForm& b) { b.choices = {"do\u3000not", "I"}; }, {0, 0, "choices"},
            "全角", "full-width"},
        NoteCase{"AChoiceTakingMostOfTheWindow", [](BoxForm& b) { b.choices = {std::string(60, 'W'), "I"}; },
            {0, 0, "choices"}, "ウィンドウの幅の約 "}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
