/*
 * Turns a chapter into an editable form, the form into TOML text, and the reader's faults on that
 * text back into fields of the form. The link is a list of places kept in step with the text: each
 * line written adds one entry, so a fault's line number finds the field it belongs to.
 * placedErrors therefore needs the result of the very writing whose text was read. The form notes
 * and the comment scan stand apart: the one gives advice from a form alone, the other walks a
 * file's raw text without parsing it as TOML.
 */
#include "course_writer.h"

#include "engine/text.h"

#include <algorithm>
#include <cstdio>

namespace drill {

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped, and the characters of
// the private use plane 15, which the reader keeps for its own use in a file's text; everything
// else as it is, so that the reader gives back exactly the text.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Stays 0 unless three more bytes follow, so a sequence cut short by the end of the text
        // goes out byte by byte and low() never reads past the end.
        const auto next = i + 3 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (static_cast<unsigned char>(c) == 0xF3 && next >= 0xB0 && next <= 0xBF) { // U+F0000 to U+FFFFF
            const auto low = [&](std::size_t k) { return static_cast<unsigned>(text[i + k]) & 0x3F; };
            char escape[12];
            // The lead byte F3 gives 0xC0000 and each later byte six more bits: F3 B0 80 81
            // becomes 0xC0000 | 0x30000 | 0 | 1, written \U000F0001. Its ten characters and the
            // closing null fit the 12 bytes.
            std::snprintf(escape, sizeof escape, "\\U%08X", 0xC0000 | low(1) << 12 | low(2) << 6 | low(3));
            out += escape;
            i += 3;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // The cast keeps the bytes of multi-byte UTF-8 characters, negative where char is
            // signed, out of this test, so they are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// A ColorRef holds red in its lowest byte, so the bytes come out lowest first: 0x0000FF gives
// "#FF0000". The buffer is exactly the seven characters and the closing null.
std::string colourText(ColorRef colour)
{
    char text[8];
    std::snprintf(
        text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

// Collects the text and the place of each line together. Everything has to go through line(), or
// the two fall out of step and later faults land on the wrong field.
class Writer {
public:
    WrittenCourse written;

    // Takes one line without its line break. A break inside the text would add a line with no
    // place of its own; values are free of them because quoted() escapes them.
    void line(std::string text, FieldPlace place)
    {
        written.text += text + "\n";
        written.lines.push_back(std::move(place));
    }
    void blank() { line({}, {}); }
    // Overwrites the place's key with the name, so callers pass only the block, an exercise and a
    // box, that the key stands in.
    void key(std::string_view name, std::string value, FieldPlace place)
    {
        place.key = name;
        line(std::string(name) + " = " + value, std::move(place));
    }
};

} // namespace

// Leaves the heading empty, since a ChapterText is not asked for comments; a caller that wants to
// keep them has to add them from commentsOf. A box without a colour gets an empty string, which
// writeCourse leaves out again.
CourseForm formOf(const ChapterText& text)
{
    CourseForm form{{}, text.title, text.chart, {}, {}, {}};
    if (text.closing) {
        form.closingMessage = text.closing->message;
        form.closingPicture = text.closing->picture;
    }
    for (const ExerciseText& exercise : text.exercises) {
        ExerciseForm& into
            = form.exercises.emplace_back(ExerciseForm{exercise.prompt, exercise.nextIsDefault, {}});
        for (const BoxText& box : exercise.boxes)
            into.boxes.push_back({std::string(roleCaption(box.role)), box.answer, box.choices, box.hint,
                box.row, box.colour ? colourText(*box.colour) : std::string()});
    }
    return form;
}

// Writes the form as it stands, right or wrong, so that the reader can judge it. The order matters
// in TOML: title and chart come before the first table header, and an exercise's own keys before
// its first [[exercise.box]], or they would belong to the wrong table.
WrittenCourse writeCourse(const CourseForm& form)
{
    Writer out;
    for (const std::string& comment : form.heading)
        out.line(comment, {});
    if (!form.heading.empty())
        out.blank();
    // Written even when empty, like prompt, answer, choices and hint, so an unfinished form still
    // has a line for each of them that a fault can point to.
    out.key("title", quoted(form.title), {});
    if (!form.chart.empty()) {
        out.key("chart", "[", {});
        for (const std::string& line : form.chart)
            out.line("    " + quoted(line) + ",", {-1, -1, "chart"});
        // The closing bracket and each element carry the key too, so a fault on any line of the
        // list leads to the chart.
        out.line("]", {-1, -1, "chart"});
    }
    for (std::size_t e = 0; e < form.exercises.size(); ++e) {
        const ExerciseForm& exercise = form.exercises[e];
        const FieldPlace block{static_cast<int>(e), -1, {}};
        out.blank();
        out.line("[[exercise]]", block);
        out.key("prompt", quoted(exercise.prompt), block);
        if (exercise.nextIsDefault)
            out.key("next_is_default", "true", block);
        for (std::size_t b = 0; b < exercise.boxes.size(); ++b) {
            const BoxForm& box = exercise.boxes[b];
            const FieldPlace place{static_cast<int>(e), static_cast<int>(b), {}};
            out.blank();
            out.line("[[exercise.box]]", place);
            if (!box.role.empty())
                out.key("role", quoted(box.role), place);
            out.key("answer", quoted(box.answer), place);
            std::string choices;
            // The separator depends on what is gathered so far, not on the choice: quoted() gives
            // at least two quote marks, so an empty first choice is still followed by a comma. The
            // choices "is" and "are" give "is", "are" between the brackets.
            for (const std::string& choice : box.choices)
                choices += (choices.empty() ? "" : ", ") + quoted(choice);
            out.key("choices", "[" + choices + "]", place);
            out.key("hint", quoted(box.hint), place);
            if (box.row != 1)
                out.key("row", std::to_string(box.row), place);
            if (!box.colour.empty())
                out.key("colour", quoted(box.colour), place);
        }
    }
    // With only a picture set, the message is still written, as an empty list. The header and the
    // message lines are placed at "message"; the picture has its own key.
    if (!form.closingMessage.empty() || !form.closingPicture.empty()) {
        const FieldPlace message{-1, -1, "message"};
        out.blank();
        out.line("[closing]", message);
        out.key("message", "[", message);
        for (const std::string& line : form.closingMessage)
            out.line("    " + quoted(line) + ",", message);
        out.line("]", message);
        if (!form.closingPicture.empty())
            out.key("picture", quoted(form.closingPicture), {});
    }
    // The move is needed to avoid a copy: written is a member of the local writer, and returning a
    // member does not move it by itself.
    return std::move(out.written);
}

// Gives one placed fault for each fault, in the same order. The exercise and box come from the
// line's entry; the key does too, unless the fault names one, as for a key left out, which has no
// line of its own.
std::vector<PlacedError> placedErrors(const WrittenCourse& written, const std::vector<CourseError>& errors)
{
    std::vector<PlacedError> placed;
    for (const CourseError& error : errors) {
        // Faults count lines from 1, the entries from 0. A line below 1 wraps to a huge index, so
        // the one bounds test covers both ends and gives the chapter as the place.
        const auto line = static_cast<std::size_t>(error.line - 1);
        FieldPlace field = line < written.lines.size() ? written.lines[line] : FieldPlace{};
        if (!error.key.empty())
            field.key = error.key;
        else if (field.key.empty())
            field.box = -1; // a fault of a whole block is its exercise's
        placed.push_back({std::move(field), error});
    }
    return placed;
}

namespace {

// Full-width Latin letters, digits, signs and the ideographic space: what an input method left in
// 全角 types into an English phrase.
bool hasFullWidthLatin(std::string_view text)
{
    bool found = false;
    // U+FF01 to U+FF5E are the full-width forms of the ASCII signs, digits and letters. Half-width
    // katakana start above that range and do not count.
    forEachCodePoint(text, [&](char32_t c) { found = found || (c >= 0xFF01 && c <= 0xFF5E) || c == 0x3000; });
    return found;
}

// How much of the window a box with these choices takes by itself, in tenths.
int tenthsOfWindow(const BoxForm& box)
{
    // The box is measured in row 1 as an S whatever the form says, because the form's role is free
    // text and may be empty or unknown.
    ExerciseText alone;
    alone.boxes.push_back({BoxRole::S, box.answer, box.choices, box.hint, 1, std::nullopt});
    // Whole-number division rounds down: a box that takes 59% of the window gives 5. Multiplying
    // first is what keeps the tenths.
    return rowWidth(alone, 1, estimatedWidth) * 10 / kMaxClientWidth;
}

} // namespace

// Goes through the boxes in order and may give several notes for one box. The note on width needs
// a second box in the exercise and 5 to 9 tenths; from 10 on none is given here. Only the
// full-width notes carry a kind.
std::vector<FormNote> formNotes(const CourseForm& form)
{
    std::vector<FormNote> notes;
    for (std::size_t e = 0; e < form.exercises.size(); ++e) {
        const std::vector<BoxForm>& boxes = form.exercises[e].boxes;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const std::vector<std::string>& choices = boxes[b].choices;
            const FieldPlace place{static_cast<int>(e), static_cast<int>(b), "choices"};
            if (hasFullWidthLatin(boxes[b].answer))
                notes.push_back({{place.exercise, place.box, "answer"},
                    "全角の英字・数字・空白があります。英語の語句は半角で書きます。", "full-width"});
            if (std::any_of(choices.begin(), choices.end(), hasFullWidthLatin))
                notes.push_back(
                    {place, "全角の英字・数字・空白がある選択肢があります。英語の語句は半角で書きます。", "full-width"});
            // Counts the equal choices before this one. With is, are, is, is the third has one
            // before it and gives the note; the fourth has two and gives none, so a phrase is
            // named once however often it returns.
            for (auto choice = choices.begin(); choice != choices.end(); ++choice)
                if (std::count(choices.begin(), choice, *choice) == 1) // its second time, and only then
                    notes.push_back({place, "選択肢「" + *choice + "」が二度あります。一つにしましょう。"});
            // A box that takes most of the window by itself leaves too little for the others.
            if (const int tenths = tenthsOfWindow(boxes[b]); tenths >= 5 && boxes.size() > 1 && tenths < 10)
                notes.push_back({place, "選択肢が長く、このボックスだけでウィンドウの幅の約 " + std::to_string(tenths)
                        + " 割を使います。長い語句を短くしましょう。"});
            // An only choice gets this note and not the one about its place at the front. An empty
            // answer is left out of that one, so that a box not yet filled in is not taken for a
            // match.
            if (choices.size() == 1)
                notes.push_back({place,
                    "選択肢が一つだけなので、選ぶまでもなく正解になります。ほかの語句も加えましょう。"});
            else if (choices.size() > 1 && !boxes[b].answer.empty() && choices.front() == boxes[b].answer)
                notes.push_back({place,
                    "正解が選択肢の先頭にあります。学習者には最初の語句が正解だと分かってしまうので、順番を入"
                    "れ替えましょう。"});
        }
    }
    return notes;
}

// Takes the heading line by line, then goes on byte by byte, following strings only so far as to
// tell a comment's "#" from one inside quotes, as in colour = "#FF0000". Stops at the first
// comment after the heading, as one is enough to know that some will be lost.
FileComments commentsOf(std::string_view text)
{
    FileComments comments;
    bool heading = true;
    std::string_view quote; // the delimiter of the string being read, or none
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', i), text.size());
        if (quote.empty() && heading) {
            std::string_view line = text.substr(i, lineEnd - i);
            const std::size_t start = line.find_first_not_of(" \t\r");
            if (start != std::string_view::npos && line[start] == '#') {
                line = line.substr(start);
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                    line.remove_suffix(1);
                comments.heading.emplace_back(line);
                i = lineEnd + 1;
                continue;
            }
            // Blank lines before the first comment are skipped and the heading goes on. The line
            // that ends it is not consumed: it falls through to the scan below, which may find a
            // comment at its end.
            if (start != std::string_view::npos)
                heading = false;
            else if (!comments.heading.empty())
                heading = false; // a blank line ends the heading
            if (heading) {
                i = lineEnd + 1;
                continue;
            }
        }
        const char c = text[i];
        if (!quote.empty()) {
            // A backslash escapes only in double-quoted strings; in single quotes TOML takes it
            // literally. Skipping two bytes keeps \" from closing the string.
            if (quote[0] == '"' && c == '\\') {
                i += 2;
                continue;
            }
            if (text.substr(i, quote.size()) == quote) {
                i += quote.size();
                quote = {};
                continue;
            }
            // A one-line string that runs to the line's end is the reader's fault, not a comment.
            if (c == '\n' && quote.size() == 1)
                quote = {};
            ++i;
        } else if (c == '#') {
            comments.othersLost = true;
            return comments;
        } else if (c == '"' || c == '\'') {
            const std::string_view rest = text.substr(i);
            // The triple quotes are tried first; otherwise """ would read as an empty string and
            // the start of a one-line one, and a "#" on a later line of the text would pass for a
            // comment.
            quote = rest.starts_with("\"\"\"") ? "\"\"\""
                : rest.starts_with("'''")      ? "'''"
                                               : rest.substr(0, 1);
            i += quote.size();
        } else {
            ++i;
        }
    }
    return comments;
}

} // namespace drill
