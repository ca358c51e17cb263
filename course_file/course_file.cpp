#include "course_file.h"
#include "course_writer.h"

#include "engine/text.h"

// clang-format off
// toml++ without exceptions: parse gives a result that holds the table or the syntax error.
#define TOML_EXCEPTIONS 0
// toml++ 3.3 asserts on some malformed table headers ("[[[exercise]]") that it goes on to report
// as a syntax error; the check is off so that a debug build does what a release build does.
#define TOML_ASSERT(expression) static_cast<void>(0)
#include "toml_charconv.h"
#include <toml++/toml.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>

namespace drill {

namespace {

constexpr std::size_t kMaxChoices = 36;
constexpr std::size_t kMaxPictureName = 100;

// The roles a file may name, as it names them.
constexpr std::array<std::pair<std::string_view, BoxRole>, 7> kRoles = {{
    {"S", BoxRole::S},
    {"V", BoxRole::V},
    {"O", BoxRole::O},
    {"C", BoxRole::C},
    {"M", BoxRole::M},
    {"P", BoxRole::P},
    {"CJ", BoxRole::CJ},
}};
constexpr std::string_view kRoleList = "S, V, O, C, M, P, CJ";

// The keys of the chapter, of each [[exercise]] and of each [[exercise.box]].
constexpr std::string_view kChapterKeys[] = {"title", "chart", "exercise", "closing"};
constexpr std::string_view kClosingKeys[] = {"message", "picture"};
constexpr std::string_view kExerciseKeys[] = {"prompt", "next_is_default", "box"};
constexpr std::string_view kBoxKeys[] = {"role", "answer", "choices", "hint", "row", "colour"};
using Keys = std::span<const std::string_view>;

struct Position {
    int line = 1;
    int column = 1;
};

Position at(const toml::source_region& region)
{
    return {std::max<int>(1, static_cast<int>(region.begin.line)),
        std::max<int>(1, static_cast<int>(region.begin.column))};
}

// toml++ 3.3 asks of many characters whether they are white space, and for some ranges its table
// runs into __builtin_unreachable (undefined behaviour): U+00A1 to U+0499, U+2C5E to U+2FFF,
// U+3001 to U+3057 (the Japanese 、。「」 and most hiragana) and U+FB26 to U+FEFE. The reader hands
// toml++ these characters moved into the private use plane 15, one character for one, so lines and
// columns stay, and moves them back in every text it takes out.
constexpr char32_t kShelter = 0xF0000;

// Exactly the characters for which toml++'s is_non_ascii_horizontal_whitespace reaches its end.
bool troublesToToml(char32_t c)
{
    if (c < 0xA1 || c > 0xFEFE || c == 0x3000)
        return false;
    const auto block = (static_cast<std::uint64_t>(c) - 0xA0) / 0x3FA; // its table's blocks
    constexpr std::uint64_t kBlocksWithoutSpace = 0x7FFFFFFFFFFFF75E;
    return ((std::uint64_t{1} << block) & kBlocksWithoutSpace) == 0 && block != 5 && block != 7;
}

std::string sheltered(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2);
    forEachCodePoint(utf8, [&](char32_t c) { appendUtf8(out, troublesToToml(c) ? kShelter + c : c); });
    return out;
}

bool shelteredForm(char32_t c)
{
    return c >= kShelter && troublesToToml(c - kShelter);
}

// A text that toml++ took out of the sheltered file, with the characters of its sheltered form
// moved back. A quoted text may also hold such a character written as an escape ("\U000F3002"),
// which the teacher meant as it is: `written` lists, for each character of the sheltered form in
// the text, in order, whether it came from an escape; without it every one was sheltered.
std::string restored(std::string_view utf8, const std::vector<bool>* written = nullptr)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t next = 0;
    forEachCodePoint(utf8, [&](char32_t c) {
        const bool escaped = shelteredForm(c) && written && next < written->size() && (*written)[next++];
        appendUtf8(out, shelteredForm(c) && !escaped ? c - kShelter : c);
    });
    return out;
}

// The position of the first character of the private use plane 15, which the reader keeps for its
// own use, or nothing.
std::optional<std::pair<int, int>> firstShelterCharacter(std::string_view utf8)
{
    int line = 1;
    int column = 1;
    std::optional<std::pair<int, int>> found;
    forEachCodePoint(utf8, [&](char32_t c) {
        if (!found && c >= kShelter && c < kShelter + 0x10000)
            found = std::pair(line, column);
        if (c == '\n')
            line += 1, column = 1;
        else
            ++column;
    });
    return found;
}

// What breaks a one-line text or is no letter at all: the controls of C0 and C1 (a line break, a
// tab, an escape), DEL, and the line and paragraph separators, which the page shows as nothing
// and the desktop as a line break.
bool breaksOrControls(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// What changes how the text around it is shown: the controls above and the bidirectional controls,
// which reorder what follows them (and a terminal acts on the escapes).
bool actsOnText(char32_t c)
{
    return breaksOrControls(c) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

std::string inQuotes(std::string_view text)
{
    return "\"" + visibleText(text) + "\"";
}

std::string joined(Keys words)
{
    std::string list;
    for (const std::string_view word : words)
        list += (list.empty() ? "" : ", ") + std::string(word);
    return list;
}

// toml++ parses a dotted key and a table header by recursing once a part, without a bound of its
// own (it bounds arrays and inline tables, at 256 levels), so a key of 300,000 parts ("a.a.a…",
// a link of under 900 characters) overflows the stack. So the reader measures how deeply the text
// nests before toml++ sees it: each part of a key or header after the first, each array and each
// inline table is a level, and they add up as they nest. A chapter needs four ([[exercise.box]]
// inside the file's table); 32 leaves room for any way of writing one, and keeps toml++'s
// recursion, and the nested tables it builds, far inside the smallest stack a front end runs on.
constexpr int kMaxNesting = 32;

// What the reader learns of a file's text before toml++ reads it: where it first nests too deeply,
// and, for each quoted text in which a character of the sheltered form is written as an escape,
// which of its sheltered-form characters came from escapes (by the place of its opening quote).
struct TextScan {
    std::optional<Position> tooDeep;
    std::map<std::pair<int, int>, std::vector<bool>> escapes;
};

std::optional<char32_t> hexValue(std::string_view digits)
{
    char32_t value = 0;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    return value;
}

// Follows TOML's comments and four kinds of string closely enough that nothing toml++ reads as a
// key, a header or a bracket is taken for text. Works on UTF-8 bytes: every byte it looks for is
// ASCII, which no byte of a longer character equals.
TextScan scanned(std::string_view utf8)
{
    enum class In { Toml, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    TextScan scan;
    In in = In::Toml;
    std::vector<int> levels; // what each open array or inline table adds
    int open = 0; // the sum of levels
    int keyParts = 0; // the parts after the first of the key before "=" on this line or entry
    int parts = 0; // the parts after the first of what is being read now
    Position here;
    Position quote; // of the quoted text being read
    std::vector<bool> fromEscape;
    bool anyEscape = false;
    const auto deep = [&] {
        if (!scan.tooDeep && open + keyParts + parts + 1 > kMaxNesting)
            scan.tooDeep = here;
    };
    const auto startText = [&](In kind) {
        in = kind;
        quote = here;
        fromEscape.clear();
        anyEscape = false;
    };
    const auto endText = [&] {
        if (anyEscape)
            scan.escapes[{quote.line, quote.column}] = fromEscape;
        in = In::Toml;
    };
    const auto at = [&](std::size_t i, std::string_view text) { return utf8.substr(i).starts_with(text); };
    for (std::size_t i = 0; i < utf8.size() && !scan.tooDeep; ++i) {
        const char c = utf8[i];
        const std::size_t from = i;
        switch (in) {
        case In::Toml:
            if (c == '#')
                in = In::Comment;
            else if (c == '"')
                startText(at(i, "\"\"\"") ? (i += 2, In::MultiBasic) : In::Basic);
            else if (c == '\'')
                startText(at(i, "'''") ? (i += 2, In::MultiLiteral) : In::Literal);
            else if (c == '[' || c == '{') {
                levels.push_back(keyParts + 1);
                open += levels.back();
                keyParts = parts = 0;
                deep();
            } else if (c == ']' || c == '}') {
                if (!levels.empty())
                    open -= levels.back(), levels.pop_back();
                keyParts = parts = 0;
            } else if (c == '=')
                keyParts = parts, parts = 0;
            else if (c == ',' || c == '\n')
                keyParts = parts = 0;
            else if (c == '.')
                ++parts, deep();
            break;
        case In::Comment:
            if (c == '\n')
                in = In::Toml;
            break;
        case In::Basic:
        case In::MultiBasic:
            if (static_cast<unsigned char>(c) >= 0xC0) {
                char32_t written = 0;
                forEachCodePoint(utf8.substr(i, 4), [&](char32_t first) {
                    if (written == 0)
                        written = first;
                });
                if (troublesToToml(written))
                    fromEscape.push_back(false); // sheltered
            } else if (c == '\\' && i + 1 < utf8.size()) {
                const char kind = utf8[i + 1];
                const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
                const std::optional<char32_t> value
                    = digits ? hexValue(utf8.substr(i + 2, digits)) : std::nullopt;
                if (value && shelteredForm(*value)) {
                    fromEscape.push_back(true);
                    anyEscape = true;
                }
                if (utf8[i + 1] != '\n')
                    i += 1 + (value ? digits : 0); // an escaped line break is counted below
            } else if (c == '"' && (in == In::Basic || at(i, "\"\"\""))) {
                if (in == In::MultiBasic)
                    for (i += 2; i + 1 < utf8.size() && utf8[i + 1] == '"' && i < from + 4;)
                        ++i; // """" and """"" end with one or two quotes of the text
                endText();
            } else if (c == '\n' && in == In::Basic)
                in = In::Toml, keyParts = parts = 0; // toml++ reports the open quote
            break;
        case In::Literal:
        case In::MultiLiteral:
            if (c == '\'' && (in == In::Literal || at(i, "'''"))) {
                if (in == In::MultiLiteral)
                    for (i += 2; i + 1 < utf8.size() && utf8[i + 1] == '\'' && i < from + 4;)
                        ++i;
                endText();
            } else if (c == '\n' && in == In::Literal)
                in = In::Toml, keyParts = parts = 0;
            break;
        }
        // Lines and columns in characters, as toml++ counts them.
        for (std::size_t k = from; k <= i && k < utf8.size(); ++k) {
            const auto byte = static_cast<unsigned char>(utf8[k]);
            if (byte == '\n')
                here = {here.line + 1, 1};
            else if ((byte & 0xC0) != 0x80)
                ++here.column;
        }
    }
    return scan;
}

// The position of the first byte that is not UTF-8, counting columns in characters, or nothing.
std::optional<Position> firstInvalidUtf8(std::string_view bytes)
{
    Position here;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t min = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, min = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, min = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, min = 0x10000;
        else
            return here;
        if (i + length > bytes.size())
            return here;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return here;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return here;
        if (lead == '\n')
            here = {here.line + 1, 1};
        else
            ++here.column;
        i += length;
    }
    return std::nullopt;
}

// Walks the parsed file, gathering every fault and the words of everything that is right.
class Checker {
public:
    std::vector<CourseError> errors;
    const TextScan* scan = nullptr;
    const PictureSource* pictures = nullptr;

    CourseError& fault(FaultKind kind, Position p, std::string japanese, std::string english, std::string key = {})
    {
        return errors.emplace_back(
            CourseError{p.line, p.column, std::move(japanese), std::move(english), std::move(key), kind});
    }

    ChapterText chapter(const toml::table& root)
    {
        ChapterText text;
        unknownKeys(root, kChapterKeys);
        text.title = requiredString(root, "title", {});
        if (!text.title.empty())
            fitsWindow(at(root.get("title")->source()), titleWidth(text.title, fittingWidth), "title");
        if (const toml::node* chart = root.get("chart"))
            text.chart = chartLines(*chart);
        if (const toml::node* closing = root.get("closing"))
            text.closing = closingText(*closing);

        const toml::node* exercises = root.get("exercise");
        const toml::array* list = exercises ? exercises->as_array() : nullptr;
        if (exercises && (!list || !list->is_array_of_tables()))
            wrongType(at(exercises->source()), "exercise", "[[exercise]] で始まる表",
                "tables each headed [[exercise]]");
        else if (!list || list->empty())
            fault(FaultKind::NoExercise, {}, "練習問題がありません。[[exercise]] を一つ以上書いてください。",
                "there is no exercise; write at least one [[exercise]].");
        else {
            for (const toml::node& node : *list) {
                if (text.exercises.size() == kMaxExerciseCount) {
                    fault(FaultKind::TooManyExercises, at(node.source()),
                        "練習問題が多すぎます（" + std::to_string(list->size())
                            + " 問）。50 問までにしてください。",
                        "too many exercises (" + std::to_string(list->size())
                            + "); a chapter has at most 50.")
                        .measure = static_cast<int>(list->size());
                    break;
                }
                text.exercises.push_back(exercise(*node.as_table()));
            }
        }
        return text;
    }

private:
    // A text as the file wrote it, from toml++'s reading of the sheltered text that starts there.
    std::string restoredAt(Position p, std::string_view text) const
    {
        if (scan)
            if (const auto found = scan->escapes.find({p.line, p.column}); found != scan->escapes.end())
                return restored(text, &found->second);
        return restored(text);
    }

    void unknownKeys(const toml::table& table, Keys allowed)
    {
        for (const auto& [key, value] : table)
            if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end()) {
                const std::string written = restoredAt(at(key.source()), key.str());
                fault(FaultKind::UnknownKey, at(key.source()),
                    "「" + visibleText(written) + "」というキーはありません。" + joined(allowed)
                        + " のどれかを書いてください。",
                    "unknown key " + inQuotes(written) + "; write one of " + joined(allowed) + ".");
            }
    }

    void wrongType(Position p, std::string_view key, std::string_view japanese, std::string_view english)
    {
        fault(FaultKind::WrongType, p, "「" + std::string(key) + "」は" + std::string(japanese) + "で書いてください。",
            std::string(key) + " must be " + std::string(english) + ".");
    }

    void missing(Position p, std::string_view key, std::string_view where)
    {
        fault(FaultKind::MissingKey, p,
            std::string(where) + "に「" + std::string(key) + "」がありません。" + std::string(key)
                + " = … を書いてください。",
            "missing key " + inQuotes(key) + "; write " + std::string(key) + " = ….", std::string(key));
    }

    void fitsWindow(Position p, int width, std::string_view what)
    {
        if (width > kMaxClientWidth) {
            CourseError& error = fault(FaultKind::TooWide, p,
                "「" + std::string(what) + "」が長すぎて画面に入りません（約 " + std::to_string(width) + " / "
                    + std::to_string(kMaxClientWidth) + " twips）。短くしてください。",
                std::string(what) + " is too long for the window (about " + std::to_string(width) + " of "
                    + std::to_string(kMaxClientWidth) + " twips); make it shorter.");
            error.measure = width;
            error.limit = kMaxClientWidth;
        }
    }

    // A one-line text, not empty; an empty string when it is faulty.
    std::string text(const toml::node& node, std::string_view key)
    {
        const std::optional<std::string_view> value = node.value<std::string_view>();
        if (!node.is_string() || !value) {
            wrongType(at(node.source()), key, "文字列（\"…\"）", "a string in quotes");
            return {};
        }
        if (value->empty()) {
            fault(FaultKind::EmptyText, at(node.source()), "「" + std::string(key) + "」が空です。文字を書いてください。",
                std::string(key) + " is empty; write some text.");
            return {};
        }
        bool oneLine = true;
        forEachCodePoint(*value, [&](char32_t c) { oneLine = oneLine && !breaksOrControls(c); });
        if (!oneLine) {
            fault(FaultKind::NotOneLine, at(node.source()),
                "「" + std::string(key) + "」には改行や制御文字を使えません。一行で書いてください。",
                std::string(key) + " must be one line, without line breaks or control characters.");
            return {};
        }
        return restoredAt(at(node.source()), *value);
    }

    std::string requiredString(const toml::table& table, std::string_view key, std::string_view where)
    {
        if (const toml::node* node = table.get(key))
            return text(*node, key);
        missing(at(table.source()), key, where.empty() ? "ファイル" : where);
        return {};
    }

    // A list of one-line texts, not empty; nothing when it is faulty.
    std::optional<std::vector<std::string>> texts(const toml::node& node, std::string_view key)
    {
        const toml::array* list = node.as_array();
        if (!list) {
            wrongType(at(node.source()), key, "文字列の配列（[\"…\", \"…\"]）",
                "a list of strings, [\"…\", \"…\"]");
            return std::nullopt;
        }
        if (list->empty()) {
            fault(FaultKind::EmptyList, at(node.source()), "「" + std::string(key) + "」が空です。少なくとも一つ書いてください。",
                std::string(key) + " is an empty list; write at least one entry.");
            return std::nullopt;
        }
        std::vector<std::string> values;
        bool ok = true;
        for (const toml::node& entry : *list) {
            values.push_back(text(entry, key));
            ok = ok && !values.back().empty();
        }
        return ok ? std::optional(std::move(values)) : std::nullopt;
    }

    std::vector<std::string> chartLines(const toml::node& node)
    {
        return windowLines(node, "chart", kMaxChartLines, FaultKind::TooManyChartLines, chartLineWidth);
    }

    // The lines of an array of texts `key`, at most `most` of them, each as wide as the window
    // takes when drawn by `width`: the chart's and the closing message's.
    template <typename Width>
    std::vector<std::string> windowLines(
        const toml::node& node, std::string_view key, std::size_t most, FaultKind tooMany, Width width)
    {
        std::optional<std::vector<std::string>> lines = texts(node, key);
        if (!lines)
            return {};
        const std::string name(key);
        if (lines->size() > most)
            fault(tooMany, at(node.source()),
                "「" + name + "」の行が多すぎます（" + std::to_string(lines->size()) + " 行）。"
                    + std::to_string(most) + " 行までにしてください。",
                name + " has too many lines (" + std::to_string(lines->size()) + "); write at most "
                    + std::to_string(most) + ".")
                .limit = static_cast<int>(most);
        for (std::size_t i = 0; i < lines->size(); ++i)
            fitsWindow(at((*node.as_array())[i].source()), width((*lines)[i], fittingWidth), key);
        return std::move(*lines);
    }

    std::optional<ClosingText> closingText(const toml::node& node)
    {
        const toml::table* table = node.as_table();
        if (!table) {
            wrongType(at(node.source()), "closing", "[closing] で始まる表", "a table headed [closing]");
            return std::nullopt;
        }
        unknownKeys(*table, kClosingKeys);
        ClosingText closing;
        if (const toml::node* message = table->get("message")) {
            closing.message
                = windowLines(*message, "message", kMaxClosingLines, FaultKind::TooManyMessageLines, closingLineWidth);
        } else {
            missing(at(table->source()), "message", "[closing] ");
        }
        if (const toml::node* picture = table->get("picture"))
            closing.picture = pictureFile(*picture);
        return closing;
    }

    // The name of a PNG or JPEG file in the course file's folder, as the chapter names it; an
    // empty string when it is faulty.
    std::string pictureFile(const toml::node& node)
    {
        const std::string name = text(node, "picture");
        if (name.empty())
            return {};
        const Position p = at(node.source());
        if (pictures && pictures->kind == PictureSource::Kind::Refused) {
            fault(FaultKind::PictureInLink, p,
                "リンクの教材には終わりの画面の絵（picture）を入れられません。絵を使うときは、教材ファイルと絵のファイルを同じフォルダーに置いて配ってください。",
                "a chapter in a link carries no closing picture; hand out the course file with its picture "
                "in one folder instead.");
            return {};
        }
        std::string lower;
        for (const char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool plain = name.size() <= kMaxPictureName && name.front() != '.'
            && name.find_first_of("/\\:") == std::string::npos;
        if (!plain || !(lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg"))) {
            fault(FaultKind::NotAPictureName, p,
                "「picture」の " + inQuotes(name)
                    + " は絵のファイルの名前として使えません。教材ファイルと同じフォルダーにある PNG か JPEG のファイルの名前を、\"well-done.png\" のようにフォルダーの名前をつけずに書いてください。",
                "picture " + inQuotes(name)
                    + " is no picture's file name; write the name of a PNG or JPEG file in the course file's "
                      "folder, without a folder, like \"well-done.png\".");
            return {};
        }
        if (!pictures || pictures->kind != PictureSource::Kind::Folder)
            return name;
        const std::filesystem::path path = std::filesystem::path(pictures->folder) / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            fault(FaultKind::PictureNotFound, p,
                "絵のファイル " + inQuotes(name) + " が教材ファイルと同じフォルダーにありません。ファイルの名前と場所を確かめてください。",
                "the picture " + inQuotes(name) + " is not in the course file's folder; check its name and folder.");
            return {};
        }
        return path.string();
    }

    ExerciseText exercise(const toml::table& table)
    {
        ExerciseText text;
        unknownKeys(table, kExerciseKeys);
        text.prompt = requiredString(table, "prompt", "[[exercise]] ");
        if (!text.prompt.empty())
            fitsWindow(at(table.get("prompt")->source()), promptWidth(text.prompt, fittingWidth), "prompt");
        if (const toml::node* next = table.get("next_is_default")) {
            if (const std::optional<bool> value = next->value_exact<bool>())
                text.nextIsDefault = *value;
            else
                wrongType(at(next->source()), "next_is_default", "true か false", "true or false");
        }

        const toml::node* boxes = table.get("box");
        const toml::array* list = boxes ? boxes->as_array() : nullptr;
        if (boxes && (!list || !list->is_array_of_tables())) {
            wrongType(at(boxes->source()), "box", "[[exercise.box]] で始まる表",
                "tables each headed [[exercise.box]]");
            return text;
        }
        if (!list || list->empty()) {
            fault(FaultKind::NoBox, at(table.source()),
                "この練習問題にはボックスがありません。[[exercise.box]] を書いてください。",
                "this exercise has no box; write at least one [[exercise.box]].");
            return text;
        }
        const std::size_t faultsBefore = errors.size();
        std::array<std::vector<Position>, 2> rows; // where each box of row 1 and row 2 starts
        for (const toml::node& node : *list) {
            std::optional<BoxText> boxText = box(*node.as_table());
            if (boxText) {
                rows[static_cast<std::size_t>(boxText->row - 1)].push_back(at(node.source()));
                text.boxes.push_back(std::move(*boxText));
            }
        }
        if (errors.size() == faultsBefore)
            rowsFit(text, rows, at(table.source()));
        return text;
    }

    void rowsFit(
        const ExerciseText& text, const std::array<std::vector<Position>, 2>& rows, Position exercise)
    {
        if (rows[0].empty()) {
            fault(FaultKind::NoBoxInFirstRow, exercise, "1行目にボックスがありません。最初のボックスは row = 1 にしてください。",
                "row 1 has no box; put the first boxes in row 1 and only the rest in row = 2.");
            return;
        }
        for (const int row : {1, 2}) {
            const std::vector<Position>& starts = rows[static_cast<std::size_t>(row - 1)];
            const std::string r = std::to_string(row);
            if (starts.size() > kMaxBoxesPerRow) {
                // Row 2 is the last: its boxes can only be fewer.
                CourseError& error = fault(FaultKind::TooManyBoxesInRow, starts[kMaxBoxesPerRow],
                    r + "行目のボックスが多すぎます（" + std::to_string(starts.size()) + " 個）。一行に "
                        + std::to_string(kMaxBoxesPerRow) + " 個までです。"
                        + (row == 1 ? "row = 2 で2行目に分けてください。" : "ボックスを減らしてください。"),
                    "too many boxes in row " + r + " (" + std::to_string(starts.size())
                        + "); a row has at most " + std::to_string(kMaxBoxesPerRow)
                        + (row == 1 ? ", move some to row = 2." : ", use fewer boxes."));
                error.measure = static_cast<int>(starts.size());
                error.limit = static_cast<int>(kMaxBoxesPerRow);
                error.row = row;
            } else if (const int width = rowWidth(text, row, fittingWidth); width > kMaxClientWidth) {
                CourseError& error = fault(FaultKind::RowTooWide, starts.front(),
                    r + "行目が画面に入りません（約 " + std::to_string(width) + " / "
                        + std::to_string(kMaxClientWidth)
                        + " twips）。語句を短くするか、ボックスを row = 2 に移してください。",
                    "row " + r + " is too wide for the window (about " + std::to_string(width) + " of "
                        + std::to_string(kMaxClientWidth)
                        + " twips); shorten the phrases or move boxes to row = 2.");
                error.measure = width;
                error.limit = kMaxClientWidth;
                error.row = row;
            }
        }
    }

    // A box with every key right, or nothing.
    std::optional<BoxText> box(const toml::table& table)
    {
        const std::size_t faultsBefore = errors.size();
        BoxText text;
        unknownKeys(table, kBoxKeys);
        constexpr std::string_view where = "[[exercise.box]] ";
        if (const toml::node* role = table.get("role")) {
            const std::string name = this->text(*role, "role");
            const auto found = std::find_if(
                kRoles.begin(), kRoles.end(), [&](const auto& entry) { return entry.first == name; });
            if (found != kRoles.end())
                text.role = found->second;
            else if (!name.empty())
                fault(FaultKind::UnknownRole, at(role->source()),
                    "「role」の値 " + inQuotes(name) + " は使えません。" + std::string(kRoleList)
                        + " のどれかを書いてください。",
                    "role " + inQuotes(name) + " is not allowed; write one of " + std::string(kRoleList)
                        + ".");
        } else {
            missing(at(table.source()), "role", where);
        }
        text.answer = requiredString(table, "answer", where);
        text.hint = requiredString(table, "hint", where);
        if (!text.hint.empty())
            fitsWindow(at(table.get("hint")->source()), messageLineWidth(text.hint, fittingWidth), "hint");
        if (const toml::node* choices = table.get("choices")) {
            if (std::optional<std::vector<std::string>> values = texts(*choices, "choices")) {
                text.choices = std::move(*values);
                if (text.choices.size() > kMaxChoices)
                    fault(FaultKind::TooManyChoices, at(choices->source()),
                        "「choices」が多すぎます（" + std::to_string(text.choices.size()) + " 個）。"
                            + std::to_string(kMaxChoices) + " 個までにしてください。",
                        "too many choices (" + std::to_string(text.choices.size()) + "); write at most "
                            + std::to_string(kMaxChoices) + ".")
                        .limit = static_cast<int>(kMaxChoices);
                if (!text.answer.empty()
                    && std::find(text.choices.begin(), text.choices.end(), text.answer) == text.choices.end())
                    fault(FaultKind::AnswerNotAmongChoices, at(table.get("answer")->source()),
                        "「answer」の " + inQuotes(text.answer)
                            + " が choices にありません。choices の語句のどれかを書くか、choices "
                              "に加えてください。",
                        "answer " + inQuotes(text.answer)
                            + " is not among the choices; write one of them, or add it to choices.");
            }
        } else {
            missing(at(table.source()), "choices", where);
        }
        if (const toml::node* row = table.get("row")) {
            const std::optional<std::int64_t> value = row->value_exact<std::int64_t>();
            if (!value)
                wrongType(at(row->source()), "row", "1 か 2", "1 or 2");
            else if (*value != 1 && *value != 2)
                fault(FaultKind::RowNotOneOrTwo, at(row->source()),
                    "「row」は 1 か 2 です（" + std::to_string(*value) + " は使えません）。",
                    "row must be 1 or 2, not " + std::to_string(*value) + ".");
            else
                text.row = static_cast<int>(*value);
        }
        if (const toml::node* colour = table.get("colour"))
            text.colour = this->colour(*colour);
        if (errors.size() != faultsBefore)
            return std::nullopt;
        return text;
    }

    // "#RRGGBB" as 0x00BBGGRR.
    std::optional<ColorRef> colour(const toml::node& node)
    {
        const std::string value = text(node, "colour");
        const bool hex = value.size() == 7 && value[0] == '#'
            && std::all_of(value.begin() + 1, value.end(),
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) {
            if (!value.empty())
                fault(FaultKind::NotAColour, at(node.source()),
                    "「colour」の " + inQuotes(value)
                        + " は色として読めません。\"#FF00FF\" のように # と16進数6桁で書いてください。",
                    "colour " + inQuotes(value)
                        + " is not a colour; write # and six hex digits, like \"#FF00FF\".");
            return std::nullopt;
        }
        const auto rgb = static_cast<ColorRef>(std::stoul(value.substr(1), nullptr, 16));
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
};

std::optional<std::string> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes;
    // One byte more than a file may have is enough to tell that it has too many.
    bytes.resize(kMaxCourseFileBytes + 1);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

CourseError unreadable(const std::string& path)
{
    const std::string name = visibleText(path);
    return {1, 1, "ファイル " + name + " を読めません。ファイルの名前と場所を確かめてください。",
        "cannot read the file " + name + "; check its name and folder.", {}, FaultKind::FileUnreadable};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    return bytes.substr(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

// The form of a parsed file, whatever its faults: what each key holds where it holds what the
// form can, else the form's empty value.
std::string textIn(const toml::node* node)
{
    const std::optional<std::string_view> value = node ? node->value<std::string_view>() : std::nullopt;
    return node && node->is_string() && value ? restored(*value) : std::string();
}

std::vector<std::string> textsIn(const toml::node* node)
{
    std::vector<std::string> texts;
    if (const toml::array* list = node ? node->as_array() : nullptr)
        for (const toml::node& entry : *list)
            texts.push_back(textIn(&entry));
    return texts;
}

template <typename Take>
void eachTable(const toml::node* node, Take take)
{
    if (const toml::array* list = node ? node->as_array() : nullptr)
        for (const toml::node& entry : *list)
            if (const toml::table* table = entry.as_table())
                take(*table);
}

CourseForm formIn(const toml::table& root)
{
    CourseForm form;
    form.title = textIn(root.get("title"));
    form.chart = textsIn(root.get("chart"));
    eachTable(root.get("exercise"), [&](const toml::table& exercise) {
        ExerciseForm& e = form.exercises.emplace_back();
        e.prompt = textIn(exercise.get("prompt"));
        if (const toml::node* next = exercise.get("next_is_default"))
            e.nextIsDefault = next->value_exact<bool>().value_or(false);
        eachTable(exercise.get("box"), [&](const toml::table& box) {
            BoxForm& b = e.boxes.emplace_back();
            b.role = textIn(box.get("role"));
            b.answer = textIn(box.get("answer"));
            b.choices = textsIn(box.get("choices"));
            b.hint = textIn(box.get("hint"));
            if (const toml::node* row = box.get("row"))
                b.row = static_cast<int>(std::clamp<std::int64_t>(row->value_exact<std::int64_t>().value_or(1), -99, 99));
            b.colour = textIn(box.get("colour"));
        });
    });
    if (const toml::table* closing = root.get_as<toml::table>("closing")) {
        form.closingMessage = textsIn(closing->get("message"));
        form.closingPicture = textIn(closing->get("picture"));
    }
    return form;
}

} // namespace

std::string_view faultKindName(FaultKind kind)
{
    for (const auto& [each, name] : kFaultKindNames)
        if (each == kind)
            return name;
    return {};
}

std::string visibleText(std::string_view utf8)
{
    if (std::none_of(utf8.begin(), utf8.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F || byte >= 0xC2;
        }))
        return std::string(utf8); // ASCII without controls: most texts, at no cost
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t c) {
        if (!actsOnText(c)) {
            appendUtf8(out, c);
            return;
        }
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        std::string hex;
        for (char32_t rest = c; rest != 0 || hex.empty(); rest /= 16)
            hex.insert(hex.begin(), kDigits[rest % 16]);
        out += "\\u{" + hex + "}";
    });
    return out;
}

std::string CourseError::text() const
{
    return std::to_string(line) + ":" + std::to_string(column) + ": " + japanese + " / " + english;
}

CheckedCourse checkCourse(std::string_view bytes, const PictureSource& pictures)
{
    Checker checker;
    checker.pictures = &pictures;
    const std::string_view body = withoutByteOrderMark(bytes);
    if (bytes.size() > kMaxCourseFileBytes)
        // Only the first bytes past the limit are read, so the file's own size is not known here.
        checker.fault(FaultKind::FileTooLarge, {}, "ファイルが大きすぎます。1 MiB（1048576 バイト）以下にしてください。",
            "the file is too large; a course file has at most 1 MiB (1048576 bytes).");
    else if (body.empty())
        checker.fault(FaultKind::FileEmpty, {}, "ファイルが空です。title と [[exercise]] を書いてください。",
            "the file is empty; write a title and at least one [[exercise]].");
    else if (const std::optional<Position> bad = firstInvalidUtf8(body))
        checker.fault(FaultKind::NotUtf8, *bad, "UTF-8 でない文字があります。ファイルを UTF-8 で保存してください。",
            "this is not UTF-8 text; save the file as UTF-8.");
    else if (const auto reserved = firstShelterCharacter(body))
        checker.fault(FaultKind::ReservedCharacter, {reserved->first, reserved->second},
            "私用面 15 の文字（U+F0000〜U+FFFFF）は使えません。その文字を消してください。",
            "characters of the private use plane 15 (U+F0000 to U+FFFFF) are not allowed; remove it.");
    else if (body.starts_with(kByteOrderMark))
        // toml++ would skip the second as well, and read a file that no other TOML reader reads.
        checker.fault(FaultKind::TwoByteOrderMarks, {}, "ファイルの先頭にバイト順マーク（BOM）が二つあります。一つだけにしてください。",
            "the file starts with two byte-order marks; TOML allows one, so remove the other.");
    if (!checker.errors.empty())
        return {std::move(checker.errors), {}};
    const TextScan scan = scanned(body);
    if (scan.tooDeep) {
        const std::string levels = std::to_string(kMaxNesting);
        checker.fault(FaultKind::NestedTooDeeply, *scan.tooDeep,
            "入れ子が深すぎます。キーのドット、表の見出し、配列とインラインテーブルの入れ子は合わせて " + levels
                + " 段までです。ここを浅く書いてください。",
            "this nests too deeply: the dotted parts of keys and headers, arrays and inline tables nest at most "
                + levels + " levels in all; write it less deeply nested.");
        return {std::move(checker.errors), {}};
    }
    checker.scan = &scan;

    const std::string safe = sheltered(body);
    toml::parse_result parsed = toml::parse(safe);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        const std::string description = visibleText(restored(error.description()));
        checker.fault(FaultKind::NotToml, at(error.source()),
            "TOML として読めません（" + description + "）。ここの書き方を直してください。",
            "this is not valid TOML (" + description + "); correct what is written here.");
        return {std::move(checker.errors), {}};
    }
    ChapterText text = checker.chapter(parsed.table());
    if (!checker.errors.empty()) {
        std::stable_sort(
            checker.errors.begin(), checker.errors.end(), [](const CourseError& a, const CourseError& b) {
                return std::pair(a.line, a.column) < std::pair(b.line, b.column);
            });
        return {std::move(checker.errors), {}};
    }
    return {{}, std::move(text)};
}

FormReading readForm(std::string_view bytes)
{
    CheckedCourse checked = checkCourse(bytes);
    if (checked.ok())
        return {{}, formOf(checked.text)};
    const bool unreadable = std::any_of(checked.errors.begin(), checked.errors.end(), [](const CourseError& error) {
        return error.kind == FaultKind::FileTooLarge || error.kind == FaultKind::FileEmpty
            || error.kind == FaultKind::NotUtf8 || error.kind == FaultKind::ReservedCharacter
            || error.kind == FaultKind::TwoByteOrderMarks || error.kind == FaultKind::NestedTooDeeply
            || error.kind == FaultKind::NotToml;
    });
    if (unreadable)
        return {std::move(checked.errors), std::nullopt};
    const std::string safe = sheltered(withoutByteOrderMark(bytes));
    toml::parse_result parsed = toml::parse(safe);
    return {std::move(checked.errors), parsed ? std::optional(formIn(parsed.table())) : std::nullopt};
}

CourseReading readCourse(std::string_view bytes, const TextMeasure& measure, const PictureSource& pictures)
{
    CheckedCourse checked = checkCourse(bytes, pictures);
    if (!checked.ok())
        return {std::move(checked.errors), std::nullopt};
    return {{}, layOutChapter(std::move(checked.text), measure)};
}

namespace {

PictureSource besideFile(const std::string& path)
{
    return {PictureSource::Kind::Folder, std::filesystem::path(path).parent_path().string()};
}

} // namespace

CheckedCourse checkCourseFile(const std::string& path)
{
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes)
        return {{unreadable(path)}, {}};
    return checkCourse(*bytes, besideFile(path));
}

CourseReading readCourseFile(const std::string& path, const TextMeasure& measure)
{
    const std::optional<std::string> bytes = fileBytes(path);
    if (!bytes)
        return {{unreadable(path)}, std::nullopt};
    return readCourse(*bytes, measure, besideFile(path));
}

std::string errorReport(std::string_view fileName, const std::vector<CourseError>& errors)
{
    std::string report;
    for (const CourseError& error : errors)
        report += visibleText(fileName) + ":" + error.text() + "\n";
    return report;
}

namespace {

// A fault's line as a box shows it: at most 400 characters, and no word longer than 72, which a
// box could not wrap (a line may break anywhere between Japanese characters, but only at spaces
// in a run of Latin letters or digits).
std::string shortened(std::string_view line)
{
    constexpr int kShownCharacters = 400;
    constexpr int kLongestWord = 72;
    std::string out;
    int characters = 0;
    int word = 0;
    bool cut = false;
    forEachCodePoint(line, [&](char32_t c) {
        word = c == ' ' || c >= 0x3000 ? 0 : word + 1;
        if (characters == kShownCharacters || word > kLongestWord) {
            if (!cut)
                out += "…";
            cut = true;
            return;
        }
        cut = false;
        ++characters;
        appendUtf8(out, c);
    });
    return out;
}

} // namespace

std::string errorSummary(std::string_view fileName, const std::vector<CourseError>& errors)
{
    const std::string name = visibleText(fileName);
    std::string summary;
    for (std::size_t i = 0; i < std::min(errors.size(), kShownFaults); ++i)
        summary += shortened(name + ":" + errors[i].text()) + "\n";
    if (errors.size() > kShownFaults) {
        const std::string more = std::to_string(errors.size() - kShownFaults);
        summary += "ほかに " + more + " 件の誤りがあります。 / and " + more
            + (errors.size() - kShownFaults == 1 ? " more fault." : " more faults.") + "\n";
    }
    return summary;
}

std::string fineReport(std::string_view fileName, const ChapterText& text)
{
    const std::string count = std::to_string(text.exercises.size());
    return visibleText(fileName) + ": 問題ありません（練習問題 " + count + " 問）。 / the file is fine ("
        + count + (text.exercises.size() == 1 ? " exercise" : " exercises") + ").\n";
}

int checkCommand(const std::string& path, std::ostream& out, std::ostream& faults)
{
    const CheckedCourse checked = checkCourseFile(path);
    if (!checked.ok()) {
        faults << errorReport(path, checked.errors);
        return 1;
    }
    out << fineReport(path, checked.text);
    return 0;
}

} // namespace drill
