// The compact form of a chapter: what the teacher typed and changed, the rest proposed again.

#include "authoring/sentence_line.h"
#include "compact_link/compact_chapter.h"
#include "course_file/course_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using drill::compactChapter;
using drill::CourseForm;
using drill::ExerciseForm;
using drill::ExpandedChapter;
using drill::expandChapter;

struct Sentence {
    const char* prompt;
    const char* line;
};

// Twelve sentences typed into the editor's sentence line, every proposal kept as it came: the
// chapter of tests/links/twelve.drill.toml.
constexpr Sentence kTwelve[] = {
    {"１．私はとても疲れています。", "I am very tired."},
    {"２．私たちは公園にいます。", "We are in the park."},
    {"３．彼女は家にいます。", "She is at home."},
    {"４．あなたは私の友だちです。", "You are my friend."},
    {"５．彼らは学生ではありません。", "They aren't students."},
    {"６．こちらはユミです。", "This is Yumi."},
    {"７．これらは私の本です。", "These are my books."},
    {"８．彼は先生ですか。はい、そうです。", "Is he a teacher? // Yes, he is."},
    {"９．あなたは日本の出身ですか。", "Are you from Japan?"},
    {"１０．ねこたちはテーブルの下にいます。", "The cats are under the table."},
    {"１１．今日は寒くありません。", "It is not cold today."},
    {"１２．私は大阪の出身です。", "I'm from Osaka."},
};

CourseForm proposedChapter(std::size_t exercises)
{
    CourseForm form;
    form.title = "４．自分の文で練習";
    for (std::size_t i = 0; i < exercises; ++i) {
        ExerciseForm exercise{kTwelve[i].prompt, false, {}};
        for (const drill::ProposedBox& box : drill::proposeBoxes(kTwelve[i].line))
            exercise.boxes.push_back({box.role ? std::string(drill::roleCaption(*box.role)) : "S", box.answer,
                box.choices, box.hint, box.row, {}});
        form.exercises.push_back(std::move(exercise));
    }
    return form;
}

std::string fileText(const std::string& path)
{
    std::ifstream file(std::string(DRILL_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fixture is what the sentence line proposes for the twelve, so the links made from it are
// the ones a teacher who kept every proposal makes.
// DRILL_WRITE_LINKS=1 writes it again.
TEST(CompactChapter, FixtureIsTheTwelveAsProposed)
{
    const std::string twelve = drill::writeCourse(proposedChapter(12)).text;
    if (std::getenv("DRILL_WRITE_LINKS"))
        std::ofstream(std::string(DRILL_SOURCE_DIR) + "/tests/links/twelve.drill.toml", std::ios::binary) << twelve;
    EXPECT_EQ(twelve, fileText("tests/links/twelve.drill.toml"));
}

// Kept as proposed, an exercise is its Japanese and its line; every chapter comes back byte for
// byte, whatever she changed.
TEST(CompactChapter, GivesBackTheFileItWasMadeFrom)
{
    const std::string twelve = drill::writeCourse(proposedChapter(12)).text;
    const std::optional<std::string> compact = compactChapter(twelve);
    ASSERT_TRUE(compact);
    EXPECT_EQ(compact->find("\nB"), std::string::npos) << *compact;
    EXPECT_EQ(expandChapter(*compact).text, twelve);

    CourseForm changed = proposedChapter(3);
    changed.heading = {"# made in class"};
    changed.chart = {"am\tis", "are"};
    changed.exercises[0].boxes[2].choices = {"tired", "very tired", "so \\ tired"}; // the answer also changed
    changed.exercises[0].boxes[2].answer = "very tired";
    changed.exercises[1].boxes[0].role = "M";
    changed.exercises[1].boxes[0].hint = "two\nlines";
    changed.exercises[1].boxes.back().colour = "#FF0000";
    changed.exercises[2].nextIsDefault = true;
    changed.exercises[2].boxes[1].row = 2;
    changed.exercises[2].boxes.push_back({"P", "!", {"!", "?"}, "", 2, {}});
    changed.exercises.push_back({"空の問題", false, {{"S", "Mr. Sato / Tom", {}, "", 1, {}}}});
    for (const CourseForm& form : {changed, CourseForm{}}) {
        const std::string text = drill::writeCourse(form).text;
        const std::optional<std::string> made = compactChapter(text);
        ASSERT_TRUE(made) << text;
        EXPECT_EQ(expandChapter(*made).text, text) << *made;
    }
}

// A file not as the editor writes it has no compact form (it would not come back byte for byte).
TEST(CompactChapter, NoneForAFileWrittenOtherwise)
{
    EXPECT_FALSE(compactChapter("title = \"x\"\n[[exercise]]\nprompt = \"a\" # a comment\n"));
    EXPECT_FALSE(compactChapter("not toml ["));
}

// A form cut, changed or of a rule this reader does not know gives no chapter.
TEST(CompactChapter, DamagedOrUnknownRule)
{
    const std::string compact = *compactChapter(drill::writeCourse(proposedChapter(2)).text);
    struct Case {
        std::string form;
        ExpandedChapter::Fault fault;
    };
    const Case cases[] = {
        {compact.substr(0, compact.size() - 1), ExpandedChapter::Fault::Damaged},
        {"", ExpandedChapter::Fault::Damaged},
        {"x\nT\n", ExpandedChapter::Fault::Damaged},
        {"2" + compact.substr(1), ExpandedChapter::Fault::UnknownRule},
        {"0" + compact.substr(1), ExpandedChapter::Fault::UnknownRule},
        {"1\nT\nE\ta\nB5\nhx\n", ExpandedChapter::Fault::Damaged},     // no such box
        {"1\nT\nEp\tI / am / .\nB1\nB0\n", ExpandedChapter::Fault::Damaged}, // boxes out of order
        {"1\nT\nEp\tI / am / .\nB0\nzx\n", ExpandedChapter::Fault::Damaged}, // no such field
        {"1\nT\nEp\tI / am / .\nB0\nh\\q\n", ExpandedChapter::Fault::Damaged}, // no such escape
        {"1\nEp\tI\n", ExpandedChapter::Fault::Damaged},                      // no title
        {"1\nT\n\n", ExpandedChapter::Fault::Damaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandChapter(c.form).fault, c.fault) << c.form;
    EXPECT_EQ(expandChapter("1\nT\nEp\tI / am / .\nB0\nhx\n").fault, ExpandedChapter::Fault::None);
}

} // namespace
