// The desktop's reader of chapter links against the table of links that the page made
// (tests/links/links.txt): each good link gives its file's bytes exactly, each damaged one its
// fault, each of a faulty chapter a chapter the reader refuses; and the cases of the format that
// the page never makes.

#include "compact_link/linked_chapter.h"
#include "course_file/course_file.h"
#include "link_making.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string kind;
    std::string name;
    std::string link;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.kind << " " << row.name;
}

std::string fileText(const std::string& path)
{
    std::ifstream file(DRILL_SOURCE_DIR "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Row> table()
{
    std::vector<Row> rows;
    // With the links made before the short ones, which play as they always did.
    std::istringstream lines(fileText("tests/links/links.txt") + fileText("tests/links/links-c1.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::istringstream words(line);
        Row row;
        words >> row.kind >> row.name >> row.link;
        rows.push_back(row);
    }
    return rows;
}

// The sentence each kind of fault begins with.
const std::map<std::string, std::string> kFaults = {
    {"damaged", "このリンクは壊れている"},
    {"unknown-format", "このリンクはこのドリルの知らない形式"},
    {"too-large", "このリンクの教材は 1 MiB"},
    {"site-file", "このリンクはサイトに置かれた教材ファイル"},
};

class LinkTable : public testing::TestWithParam<Row> { };

TEST_P(LinkTable, GivesWhatThePageMadeItFrom)
{
    const Row& row = GetParam();
    const drill::LinkContents contents = drill::readLinkedChapter(row.link);
    if (row.kind == "fine" || row.kind == "limit") {
        ASSERT_FALSE(contents.fault) << contents.fault->text();
        std::string expected = fileText(row.name);
        ASSERT_FALSE(expected.empty()) << row.name;
        if (row.kind == "limit")
            expected.resize(drill::kMaxCourseFileBytes, '\n');
        EXPECT_EQ(contents.bytes, expected);
        EXPECT_TRUE(drill::checkCourse(contents.bytes).ok());
        return;
    }
    if (row.kind == "faulty") {
        // A sound link of a chapter with faults, which the reader refuses (where: link_chapter_tests).
        ASSERT_FALSE(contents.fault) << contents.fault->text();
        EXPECT_FALSE(drill::checkCourse(contents.bytes, {drill::PictureSource::Kind::Refused, {}}).ok());
        return;
    }
    ASSERT_TRUE(contents.fault) << row.kind << " " << row.name;
    EXPECT_TRUE(contents.fault->japanese.starts_with(kFaults.at(row.kind))) << contents.fault->japanese;
    EXPECT_FALSE(contents.fault->english.empty());
    EXPECT_TRUE(contents.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Page, LinkTable, testing::ValuesIn(table()), [](const testing::TestParamInfo<Row>& row) {
    std::string name = row.param.kind + "_" + row.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::to_string(row.index);
});

TEST(LinkTable, HoldsEveryKindOfLink)
{
    std::map<std::string, int> kinds;
    for (const Row& row : table())
        ++kinds[row.kind];
    // Four chapters as links make them now, three as they were made before the short links.
    EXPECT_EQ(kinds["fine"], 7);
    EXPECT_GE(kinds["faulty"], 1);
    for (const auto& [kind, sentence] : kFaults)
        EXPECT_GE(kinds[kind], 1) << kind;
}

using link_making::base64url;
using link_making::kDigits;
using link_making::zlibOf;

const std::string kSite = "https://school.example/drill/";

// Links that the page does not make but a hand or another program might.
TEST(ChapterLink, ReadsOnlyWhatTheFormatAllows)
{
    const std::string text = fileText("tests/links/one.drill.toml");
    const std::string zlib = zlibOf(text);
    EXPECT_EQ(drill::readLinkedChapter(kSite + "index.html?x=1#c1." + base64url(zlib)).bytes, text);

    // A deflate stream without its zlib wrapper and checksum, and a zlib header asking for a
    // dictionary (FDICT), are not this format.
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "#c1." + base64url(zlib.substr(2, zlib.size() - 6))).fault);
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "#c1." + base64url(std::string("\x78\xBB\0\0\0\x01", 6))).fault);
    // The bits that a last character leaves over are zero, as base64url writes them.
    std::string spare = base64url(zlib);
    ASSERT_NE(spare.size() % 4, 0U);
    spare.back() = kDigits[kDigits.find(spare.back()) | 1];
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "#c1." + spare).fault);

    EXPECT_TRUE(drill::readLinkedChapter(kSite).fault->japanese.starts_with("このリンクには教材が入っていません"));
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "#").fault->japanese.starts_with("このリンクには教材"));
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "?a=b&chapter=x.drill.toml").fault->japanese.starts_with(
        kFaults.at("site-file")));
}

TEST(ChapterLink, TellsALinkFromAFileAndNamesItShortly)
{
    EXPECT_TRUE(drill::isLink("https://school.example/drill/#c1.eJy"));
    EXPECT_TRUE(drill::isLink("http://127.0.0.1:8080/?chapter=a.drill.toml"));
    EXPECT_FALSE(drill::isLink("courses/chapter2.drill.toml"));
    EXPECT_FALSE(drill::isLink("https:relative"));
    EXPECT_EQ(drill::linkName("https://school.example/drill/#c1.eJyNkU1"), "https://school.example/drill/#c1.…");
}

// As a browser reads a pasted link: the scheme in any letter case, the white space and controls
// around it dropped, the tabs and line breaks inside it too; a space inside stays and damages it.
TEST(ChapterLink, ReadsAPastedLinkAsABrowserDoes)
{
    const std::string text = fileText("tests/links/one.drill.toml");
    const std::string data = base64url(zlibOf(text));
    const std::string pasted = " \t\r\nHTTPS://School.example/drill/#c1." + data.substr(0, 10) + "\r\n\t"
        + data.substr(10) + " \n";
    EXPECT_TRUE(drill::isLink(pasted));
    EXPECT_EQ(drill::readLinkedChapter(pasted).bytes, text);
    EXPECT_EQ(drill::linkName(pasted), "HTTPS://School.example/drill/#c1.…");
    EXPECT_TRUE(drill::readLinkedChapter(kSite + "#c1." + data.substr(0, 10) + " " + data.substr(10)).fault);

    const std::vector<std::pair<std::string, drill::ChapterSource>> arguments = {
        {"Http://x/#c1.", {true, "Http://x/#c1."}},
        {"file:///tmp/a%20b.drill.toml", {false, "/tmp/a b.drill.toml"}},
        {"FILE://localhost/tmp/a.drill.toml", {false, "/tmp/a.drill.toml"}},
        {"file:/tmp/a.drill.toml", {false, "/tmp/a.drill.toml"}},
        {"file://server/a.drill.toml", {false, "file://server/a.drill.toml"}}, // not on this computer
        {"-reverse", {false, "-reverse"}},
        {"https:relative", {false, "https:relative"}},
    };
    for (const auto& [argument, source] : arguments) {
        const drill::ChapterSource read = drill::chapterSource(argument);
        EXPECT_EQ(read.link, source.link) << argument;
        EXPECT_EQ(read.text, source.text) << argument;
    }
}

} // namespace
