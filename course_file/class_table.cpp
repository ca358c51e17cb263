/*
 * Picks the result lines out of pasted text and turns them into one table per chapter, ready as
 * cells and as CSV. PastedLines::add takes the text part by part and keeps the marked lines with
 * running numbers. classResults takes that list whole, merges repeated results, groups them by
 * chapter, sets apart lines of another shape and adds up the rest. tableCells makes strings of one
 * table, and csvText makes a file of such strings. Names pass through shownText on the way, so
 * hidden characters appear as marks.
 */
#include "class_table.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace drill {

namespace {

constexpr std::string_view kMarker = "be動詞ドリル結果";
constexpr std::string_view kWordJoiner = "\u2060";

// The code point at `at` and its length in bytes; a byte that does not begin a well-formed
// sequence is -1 of length 1.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return {first, 1};
    // 0xC0 and 0xC1 get length 0 like a stray continuation byte, since they could only begin an
    // overlong form.
    const std::size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 ? 2 : 0;
    if (length == 0 || first > 0xf4 || at + length > text.size())
        return {static_cast<char32_t>(-1), 1};
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3 81 82
    // gives 3, then 0xC1, then 0x3042.
    char32_t value = first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return {static_cast<char32_t>(-1), 1};
        value = (value << 6) | (byte(at + i) & 0x3f);
    }
    // A value that a shorter sequence could hold is overlong and refused: E0 80 80 would decode to
    // 0, below 0x800.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return {static_cast<char32_t>(-1), 1};
    return {value, length};
}

// What shows nothing, or nothing but a space that looks like the plain one, or turns the text.
bool unseen(char32_t c)
{
    // Ranges include both ends. U+27E8 is the bracket that mark() itself writes, so a name cannot
    // imitate a mark. The plain space is left out because shownText judges it by its place.
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0000, 0x001f}, {0x007f, 0x00a0}, {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x061c, 0x061c},
        {0x115f, 0x1160}, {0x17b4, 0x17b5}, {0x180b, 0x180f}, {0x2000, 0x200f}, {0x2028, 0x202f},
        {0x205f, 0x206f}, {0x27e8, 0x27e8}, {0x3164, 0x3164}, {0xfeff, 0xfeff}, {0xffa0, 0xffa0},
        {0xfff9, 0xfffb}, {0x1d173, 0x1d17a}, {0xe0000, 0xe007f},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges), [c](const auto& r) { return c >= r.first && c <= r.second; });
}

std::string mark(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return "⟨" + std::string(text) + "⟩";
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Month, day, hour and minute have fixed width, so comparing two of these texts orders them by
// time as long as the years have equally many digits; classResults sorts by this.
std::string dateTimeText(const LocalTime& t)
{
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " + twoDigits(t.hour) + ":"
        + twoDigits(t.minute);
}

std::string scoreText(int right, int boxes)
{
    return std::to_string(right) + "/" + std::to_string(boxes);
}

std::string rolesText(const ExerciseMarks& marks)
{
    std::string roles;
    for (const BoxMark& box : marks.boxes)
        roles += (roles.empty() ? "" : " ") + std::string(roleCaption(box.role));
    return roles;
}

// The chapter's shape of a line: its title and each exercise's roles.
std::string shapeOf(const ResultLine& line)
{
    std::string shape = line.title;
    for (const ExerciseMarks& marks : line.exercises)
        shape += "\n" + rolesText(marks);
    return shape;
}

// Why `line` does not fit `model`, the chapter's shape seen in `lines` other lines.
std::string misfit(const ResultLine& line, const ResultLine& model, int lines)
{
    const std::string others = "同じ教材（ID " + line.chapterId + "）のほかの " + std::to_string(lines) + " 行";
    if (line.exercises.size() != model.exercises.size())
        return "この行は問題が " + std::to_string(line.exercises.size()) + " 問ですが、" + others + "は "
            + std::to_string(model.exercises.size()) + " 問です。";
    for (std::size_t i = 0; i < line.exercises.size(); ++i)
        if (rolesText(line.exercises[i]) != rolesText(model.exercises[i]))
            return "この行の問題 " + std::to_string(i + 1) + " のボックス（" + rolesText(line.exercises[i]) + "）が、" + others
                + "（" + rolesText(model.exercises[i]) + "）と違います。";
    return "この行の教材の題名「" + shownText(line.title) + "」が、" + others + "の「" + shownText(model.title) + "」と違います。";
}

struct PastedChapter {
    std::string id;
    // They index `distinct` in classResults; indexes stay good while that vector grows, where
    // pointers would not.
    std::vector<std::size_t> results; // indexes of distinct results, in the order pasted
};

double share(int right, int of)
{
    // With nothing to count the share is a perfect 1.0, which avoids dividing by zero and keeps an
    // empty exercise or box from ranking below one with mistakes.
    return of ? static_cast<double>(right) / of : 1.0;
}

// A cell that Calc, with every detection on in a Japanese or English locale, could read as a
// number, a date, a time, a currency, a truth value or a formula: a digit anywhere, or a first
// character (after spaces) that is no letter of a word.
bool calcMightConvert(std::string_view cell)
{
    std::string lower;
    for (const char c : cell)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true" || lower == "false")
        return true;
    std::optional<char32_t> first;
    for (std::size_t at = 0; at < cell.size();) {
        const auto [c, length] = codePointAt(cell, at);
        at += length;
        if ((c >= '0' && c <= '9') || (c >= U'０' && c <= U'９'))
            return true;
        if (!first && c != ' ' && c != U'\u3000')
            first = c;
    }
    // An empty cell or one of spaces alone has nothing to convert.
    if (!first)
        return false;
    const char32_t c = *first;
    const bool asciiLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Among these are "=", "+", "-" and "@", Latin-1 signs, general punctuation, currency signs,
    // full-width and half-width forms, and a byte that is not UTF-8. A kanji such as 名 (U+540D)
    // lies outside them and stays unmarked.
    return (c < 0x80 && !asciiLetter) || (c >= 0x80 && c <= 0xbf) || (c >= 0x2000 && c <= 0x206f)
        || (c >= 0x20a0 && c <= 0x20cf) || (c >= 0xff00 && c <= 0xffef) || c == static_cast<char32_t>(-1);
}

} // namespace

// A part has to end at a line break unless it is the last: an unfinished line does not advance
// m_next, so the next part's first line would get the same number.
void PastedLines::add(std::string_view part)
{
    for (std::size_t start = 0; start < part.size();) {
        std::size_t end = part.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = part.size();
        const std::string_view line = part.substr(start, end - start);
        // A marked line is kept even if readResultLine finds no result in it; classResults passes
        // over such entries. The text is copied, so `part` need not outlive the call.
        if (line.find(kMarker) != std::string_view::npos)
            m_found.push_back({m_next, std::string(line), readResultLine(line)});
        if (end == part.size())
            break;
        // "\r\n" is one line break.
        start = end + (part.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++m_next;
    }
}

ClassResults classResults(const std::vector<FoundLine>& found)
{
    // The same result is one, however often it was pasted (a message quoted, a form exported
    // again, with other text around it each time).
    std::vector<ClassRow> distinct;
    std::unordered_map<std::string, std::size_t> byText;
    std::vector<PastedChapter> chapters;
    std::unordered_map<std::string, std::size_t> chapterIndex;
    // A line of an earlier version, with the shorter ID, joins the chapter its ID begins.
    std::vector<std::string> ids;
    // Chapter IDs are settled over all lines together before any grouping, because a short ID may
    // come before the longer one it belongs to.
    for (const FoundLine& entry : found)
        if (entry.read.line)
            ids.push_back(entry.read.line->chapterId);
    const std::vector<std::string> chapterIds = chaptersOf(ids);
    std::size_t read = 0;
    for (const FoundLine& entry : found) {
        if (!entry.read.line)
            continue;
        const ResultLine& line = *entry.read.line;
        // chapterIds runs parallel to the readable lines, so `read` must advance here, ahead of
        // the duplicate check; otherwise a repeated line would shift the IDs of those after it.
        const std::string& chapterId = chapterIds[read++];
        const auto [known, added] = byText.try_emplace(writeResultLine(line), distinct.size());
        if (!added) {
            ++distinct[known->second].pasted;
            continue;
        }
        distinct.push_back({line, entry.at, 1, 0});
        // The row takes the chapter's ID in place of the line's own, and misfit names the chapter
        // by it.
        distinct.back().line.chapterId = chapterId;
        const auto [chapter, isNew] = chapterIndex.try_emplace(chapterId, chapters.size());
        if (isNew)
            chapters.push_back({chapterId, {}});
        chapters[chapter->second].results.push_back(distinct.size() - 1);
    }

    ClassResults results;
    for (const PastedChapter& chapter : chapters) {
        // Shapes are counted over distinct results, so pasting one line many times gives it no
        // extra weight. With three results of one shape and one of another, modelCount ends at 3,
        // the number misfit quotes to the odd one.
        std::unordered_map<std::string, int> shapes;
        std::string model;
        int modelCount = 0;
        for (const std::size_t i : chapter.results) {
            const std::string shape = shapeOf(distinct[i].line);
            if (const int count = ++shapes[shape]; count > modelCount)
                model = shape, modelCount = count;
        }
        // Never null after the loop: a chapter is created together with its first result, and the
        // model is the shape of one of its results. `distinct` no longer grows here, so the
        // pointer stays valid.
        const ResultLine* modelLine = nullptr;
        std::vector<std::size_t> fitting;
        for (const std::size_t i : chapter.results)
            if (shapeOf(distinct[i].line) == model) {
                fitting.push_back(i);
                modelLine = modelLine ? modelLine : &distinct[i].line;
            }
        for (const std::size_t i : chapter.results)
            if (shapeOf(distinct[i].line) != model)
                results.notFitting.push_back({distinct[i].at, std::string(),
                    misfit(distinct[i].line, *modelLine, modelCount) + "表には入れていません。"});

        ClassTable table{chapter.id, modelLine->title, {}, 0, 0, {}, {}, {}};
        std::unordered_map<std::string, std::vector<std::size_t>> byName;
        std::vector<std::string> names;
        for (const std::size_t i : fitting) {
            // An empty list means the name is new. `names` records the order of first appearance,
            // which the unordered map does not keep.
            auto& ofName = byName[distinct[i].line.name];
            if (ofName.empty())
                names.push_back(distinct[i].line.name);
            ofName.push_back(i);
        }
        table.learners = static_cast<int>(names.size());
        // The totals are laid out from the model before anyone is added up. Fitting lines have the
        // same exercises and roles in the same order, so the indexes e and b below fit them all.
        for (const ExerciseMarks& marks : modelLine->exercises) {
            ExerciseTotal total{marks.number, 0, 0, {}};
            for (const BoxMark& box : marks.boxes)
                total.boxTotals.push_back({box.role, 0, 0});
            table.totals.push_back(std::move(total));
        }
        for (const std::string& name : names) {
            std::vector<std::size_t>& same = byName[name];
            std::stable_sort(same.begin(), same.end(), [&](std::size_t a, std::size_t b) {
                return dateTimeText(distinct[a].line.time) < dateTimeText(distinct[b].line.time);
            });
            for (const std::size_t i : same) {
                table.rows.push_back(distinct[i]);
                table.rows.back().sameName = static_cast<int>(same.size());
            }
            // Several results under one name are shown as rows but not added up. Two learners with
            // one result each and a third with two give 4 rows, learners 3 and counted 2.
            if (same.size() != 1)
                continue;
            ++table.counted;
            const ResultLine& line = distinct[same.front()].line;
            for (std::size_t e = 0; e < line.exercises.size(); ++e) {
                ExerciseTotal& total = table.totals[e];
                total.right += line.exercises[e].right();
                // Boxes add up over learners: two counted learners on a three-box exercise make 6.
                total.boxes += static_cast<int>(line.exercises[e].boxes.size());
                for (std::size_t b = 0; b < line.exercises[e].boxes.size(); ++b) {
                    total.boxTotals[b].right += line.exercises[e].boxes[b].right ? 1 : 0;
                    ++total.boxTotals[b].of;
                }
            }
        }
        // With nobody counted, the shares would all be 1.0 and the first exercise would pass for
        // the hardest, so both fields stay empty.
        if (table.counted > 0)
            for (std::size_t e = 0; e < table.totals.size(); ++e) {
                const ExerciseTotal& total = table.totals[e];
                // Strictly less, so the earlier one wins a tie: of 3/4, 1/2 and 2/4 the second is
                // taken and the third does not replace it.
                if (!table.hardest
                    || share(total.right, total.boxes) < share(table.totals[*table.hardest].right, table.totals[*table.hardest].boxes))
                    table.hardest = static_cast<int>(e);
                for (std::size_t b = 0; b < total.boxTotals.size(); ++b) {
                    const BoxTotal& box = total.boxTotals[b];
                    const auto hardest = [&] { return table.totals[table.hardestBox->exercise].boxTotals[table.hardestBox->box]; };
                    // Boxes compete across the whole chapter, so the hardest box may lie outside
                    // the hardest exercise. The empty check must come first, because hardest()
                    // dereferences hardestBox.
                    if (!table.hardestBox || share(box.right, box.of) < share(hardest().right, hardest().of))
                        table.hardestBox = HardestBox{static_cast<int>(e), static_cast<int>(b)};
                }
            }
        results.tables.push_back(std::move(table));
    }
    // A misfit's text is the line as pasted where it first stands.
    std::unordered_map<int, const std::string*> textAt;
    // emplace keeps the first entry for a number. The pointers lead into `found`, which outlives
    // this map, and the lookup below succeeds because the numbers came from there.
    for (const FoundLine& entry : found)
        textAt.emplace(entry.at, &entry.text);
    for (NotFitting& left : results.notFitting)
        left.text = *textAt.at(left.at);
    // Misfits were gathered chapter by chapter; this puts them back in pasted order.
    std::stable_sort(results.notFitting.begin(), results.notFitting.end(),
        [](const NotFitting& a, const NotFitting& b) { return a.at < b.at; });
    return results;
}

std::string shownText(std::string_view text)
{
    std::string shown;
    // Spaces before `first` or after `last` are marked and inner ones kept: " 山" becomes
    // "⟨U+0020⟩山". In a text of spaces alone both are npos, and each space is marked.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = codePointAt(text, at);
        if (c == static_cast<char32_t>(-1))
            shown += mark("0x%02X", static_cast<unsigned char>(text[at]));
        else if (unseen(c) || (c == ' ' && (first == std::string_view::npos || at < first || at > last)))
            shown += mark("U+%04X", static_cast<unsigned>(c));
        else
            shown += text.substr(at, length);
        at += length;
    }
    return shown;
}

// Counts code points, a malformed byte as one, so a cut never splits a UTF-8 sequence. The "…"
// comes on top of `length`: "abcde" at 3 gives "abc…".
std::string shortened(std::string_view text, std::size_t length)
{
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < length; ++count)
        at += codePointAt(text, at).second;
    return at < text.size() ? std::string(text.substr(0, at)) + "…" : std::string(text);
}

std::vector<std::vector<std::string>> tableCells(const ClassTable& table)
{
    std::vector<std::vector<std::string>> cells;
    // Four fixed columns, then one per exercise. The rows and the closing totals below must keep
    // the same layout.
    std::vector<std::string> header = {"名前", "日時", "同じ名前", "合計"};
    for (const ExerciseTotal& total : table.totals)
        header.push_back(std::to_string(total.number));
    cells.push_back(std::move(header));
    for (const ClassRow& row : table.rows) {
        std::vector<std::string> cellsOfRow = {shownText(row.line.name), dateTimeText(row.line.time),
            row.sameName > 1 ? std::to_string(row.sameName) + " 件（合計に入れていません）" : "",
            scoreText(row.line.right(), row.line.boxes())};
        for (const ExerciseMarks& marks : row.line.exercises) {
            std::string cell = scoreText(marks.right(), static_cast<int>(marks.boxes.size())) + " ";
            for (const BoxMark& box : marks.boxes)
                cell += std::string(roleCaption(box.role)) + (box.right ? "○" : "×");
            cellsOfRow.push_back(std::move(cell));
        }
        cells.push_back(std::move(cellsOfRow));
    }
    int right = 0, boxes = 0;
    for (const ExerciseTotal& total : table.totals)
        right += total.right, boxes += total.boxes;
    // The two empty cells stand under the date and same-name columns. The sums cover only the
    // counted learners, not all rows above.
    std::vector<std::string> totals = {"クラス全体（" + std::to_string(table.counted) + " 人）", "", "", scoreText(right, boxes)};
    for (const ExerciseTotal& total : table.totals)
        totals.push_back(scoreText(total.right, total.boxes));
    cells.push_back(std::move(totals));
    return cells;
}

std::string csvText(const std::vector<std::vector<std::string>>& cells)
{
    // U+FEFF in UTF-8; without it a spreadsheet program may read the Japanese in a local code
    // page.
    std::string csv = "\xEF\xBB\xBF";
    for (const std::vector<std::string>& row : cells) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            csv += i ? ",\"" : "\"";
            if (calcMightConvert(row[i]))
                csv += kWordJoiner;
            // A quote inside a cell is doubled, so say "hi" is written as "say ""hi""". Commas and
            // line breaks need nothing more than the quotes around the cell.
            for (const char c : row[i])
                csv += c == '"' ? std::string("\"\"") : std::string(1, c);
            csv += '"';
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace drill
