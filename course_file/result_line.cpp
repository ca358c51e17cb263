/*
 * Writes a played chapter's result as one line of text and reads such a line back out of whatever
 * it was pasted into. The line holds fields parted by " | ": marker and version, name, title,
 * chapter ID, time, score, one field for each exercise, then the first digits of a SHA-256 over
 * all before them. Reading looks for a check first, works back to the start of its line, and only
 * then verifies and parses it. Writer and reader share the constants below and have to change
 * together. The chapter IDs made here come in a long and an old short length, and two functions
 * match the one to the other.
 */
#include "result_line.h"
#include "decimal.h"
#include "sha256.h"

#include "engine/chapter_layout.h"
#include "engine/screen_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

namespace drill {

namespace {

// These strings are part of the format: the reader compares them byte for byte, so changing one
// makes lines already handed out unreadable.
constexpr std::string_view kMarker = "be動詞ドリル結果";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kSeparator = " | ";
constexpr std::string_view kCheck = " | 確認 ";
constexpr std::string_view kRight = "○";
constexpr std::string_view kNotRight = "×";
constexpr std::size_t kCheckDigits = 8;
// 128 bits: a pair of chapters with the same ID is out of anyone's reach. Earlier versions wrote
// the first 12 of the same digits (48 bits, which a computer matches for a chosen chapter in
// minutes), and their lines and kept results still name the chapter whose ID begins with them.
constexpr std::size_t kIdDigits = 32;
// The messages below also say 32 and 12 digits and 50 exercises in words; a change to these
// numbers has to reach them too.
constexpr std::size_t kOldIdDigits = 12;
constexpr int kMaxExercises = 50;

// The role captions longest first, so that "CJ" is read before "C".
constexpr std::array kRoles = {BoxRole::CJ, BoxRole::S, BoxRole::V, BoxRole::C, BoxRole::M, BoxRole::P, BoxRole::O};

constexpr std::string_view kCutOff = "結果の行が途中で切れています。";
constexpr std::string_view kNotALine = "be動詞ドリルの結果の行がありません。";
constexpr std::string_view kBadCheck = "結果の行の「確認」が合いません。行が書き変えられたか、こわれています。";
constexpr std::string_view kNewer = "新しい版のドリルの結果です。この版では読めません。";

std::string twoDigits(int value)
{
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

// A value of the name or the title that keeps the line one line of fields.
std::string fieldText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::string_view rest = text.substr(i);
        if (byte == '|')
            out += "｜";
        else if (byte < 0x20 || byte == 0x7f)
            out += ' ';
        else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            out += ' '; // C1 controls, U+0080 to U+009F
            ++i;
        } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
            out += ' ';
            i += 2;
        } else
            out += text[i];
    }
    // Trimming comes last, so that controls turned into spaces at either end go as well. A text of
    // nothing but blanks gives an empty field, which fieldsOf keeps in its place.
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Lower case only, as the comparison with sha256Hex's digits needs. An empty text passes, so
// callers see to the length themselves.
bool isHex(std::string_view text)
{
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The fixed length and the four signs are checked first, so each part below has its exact width
// and decimalOf refuses anything but digits in it.
std::optional<LocalTime> timeOf(std::string_view text)
{
    // YYYY-MM-DD HH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    const auto year = decimalOf(text.substr(0, 4)), month = decimalOf(text.substr(5, 2)),
               day = decimalOf(text.substr(8, 2)), hour = decimalOf(text.substr(11, 2)),
               minute = decimalOf(text.substr(14, 2));
    if (!year || !month || !day || !hour || !minute || *month < 1 || *month > 12 || *hour > 23 || *minute > 59)
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000 divides by 400 and is a leap year, 2100 divides by 100 only and is
    // not, so its February has 28 days.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    const int days = *month == 2 && !leap ? 28 : kDays[*month - 1];
    if (*day < 1 || *day > days)
        return std::nullopt;
    return LocalTime{*year, *month, *day, *hour, *minute};
}

// Always gives at least one field, and an empty one between two separators counts, so the
// positions stay fixed even without a name. The views point into the body, which has to outlive
// them.
std::vector<std::string_view> fieldsOf(std::string_view body)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = body.find(kSeparator); at != std::string_view::npos; at = body.find(kSeparator)) {
        fields.push_back(body.substr(0, at));
        body.remove_prefix(at + kSeparator.size());
    }
    fields.push_back(body);
    return fields;
}

// Reads one exercise: "3 S○V×" gives number 3 with S right and V wrong. The whole field has to be
// used up by pairs of a role and a mark, and an exercise without a box is refused.
std::optional<ExerciseMarks> marksFrom(std::string_view field)
{
    const std::size_t space = field.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto number = decimalOf(field.substr(0, space));
    std::string_view rest = field.substr(space + 1);
    if (!number || rest.empty())
        return std::nullopt;
    ExerciseMarks marks{*number, {}};
    while (!rest.empty()) {
        const auto role = std::find_if(kRoles.begin(), kRoles.end(), [&](BoxRole r) { return rest.starts_with(roleCaption(r)); });
        if (role == kRoles.end())
            return std::nullopt;
        rest.remove_prefix(roleCaption(*role).size());
        if (rest.starts_with(kRight))
            marks.boxes.push_back(BoxMark{*role, true});
        else if (rest.starts_with(kNotRight))
            marks.boxes.push_back(BoxMark{*role, false});
        else
            return std::nullopt;
        // The marks are multi-byte in UTF-8, so the length removed is that of the mark just
        // matched, not one character.
        rest.remove_prefix(marks.boxes.back().right ? kRight.size() : kNotRight.size());
    }
    return marks;
}

ReadResult refused(std::string_view why)
{
    return {std::nullopt, std::string(why)};
}

// The line whose marker stands at the start of `text`.
ReadResult readFromMarker(std::string_view text)
{
    // A line of another version may be built otherwise after its first field.
    const std::string_view head = text.substr(kMarker.size());
    // Finds where the version's digits end: " 1 | …" gives 2 and " 12 | …" gives 3. Without a
    // space and a digit after the marker it stays 1, and the tests below decide what the text is.
    const std::size_t digits = head.size() > 1 && head[0] == ' ' ? head.find_first_not_of("0123456789", 1) : 1;
    if (digits > 1 && head.substr(1, digits - 1) != kVersion)
        return refused(kNewer);

    const std::size_t check = text.find(kCheck);
    // The digits must all be there, or the line is called cut off instead of altered. What follows
    // them is ignored, so a line may stand in the middle of a longer text.
    if (check == std::string_view::npos || text.size() < check + kCheck.size() + kCheckDigits)
        return refused(kCutOff);
    const std::string_view body = text.substr(0, check);
    const std::string_view sum = text.substr(check + kCheck.size(), kCheckDigits);
    // The check covers the bytes from the marker up to the separator before the check. It comes
    // before the parsing, so the refusals further down are about a body that matches its check.
    if (!isHex(sum) || sha256Hex(body).substr(0, kCheckDigits) != sum)
        return refused(kBadCheck);

    const std::vector<std::string_view> fields = fieldsOf(body);
    if (fields[0] != std::string(kMarker) + " " + std::string(kVersion))
        return refused(kNotALine);
    // Six fields come before the exercises, and at least one exercise has to follow.
    if (fields.size() < 7)
        return refused(kCutOff);

    ResultLine line;
    line.name = fields[1];
    line.title = fields[2];
    line.chapterId = fields[3];
    if ((line.chapterId.size() != kIdDigits && line.chapterId.size() != kOldIdDigits) || !isHex(line.chapterId))
        return refused("結果の行の教材のID「" + line.chapterId + "」は32けた（前の版では12けた）の16進数ではありません。");
    const auto time = timeOf(fields[4]);
    if (!time)
        return refused("結果の行の日時「" + std::string(fields[4]) + "」は「YYYY-MM-DD HH:MM」の形ではありません。");
    line.time = *time;

    const std::string_view score = fields[5];
    const std::size_t slash = score.find('/');
    const auto right = decimalOf(score.substr(0, slash));
    // Without a slash the first part is the whole field and may still be a number, so this one has
    // to be emptied by hand for the score to be refused.
    const auto boxes = slash == std::string_view::npos ? std::nullopt : decimalOf(score.substr(slash + 1));
    if (!right || !boxes)
        return refused("結果の行の点数「" + std::string(score) + "」は「正解数/ボックス数」の形ではありません。");

    if (fields.size() - 6 > kMaxExercises)
        return refused("結果の行の問題が多すぎます（50問まで）。");
    for (std::size_t i = 6; i < fields.size(); ++i) {
        const auto marks = marksFrom(fields[i]);
        // Exercise 1 stands in field 6, hence i - 5. Demanding 1, 2, 3… in order shuts out gaps
        // and repeats, and readResultLine relies on it to count back from the last number.
        const int expected = static_cast<int>(i - 5);
        if (!marks)
            return refused("結果の行の「" + std::string(fields[i]) + "」は問題の結果の形ではありません。");
        if (marks->number != expected)
            return refused("結果の行の問題の番号が1から順に並んでいません（" + std::to_string(expected)
                + "のところが" + std::to_string(marks->number) + "です）。");
        line.exercises.push_back(*marks);
    }
    // The score is never taken from the text alone: it has to equal the sums over the exercises,
    // which are what the result keeps.
    if (line.right() != *right || line.boxes() != *boxes)
        return refused("結果の行の点数「" + std::string(score) + "」が問題ごとの結果（"
            + std::to_string(line.right()) + "/" + std::to_string(line.boxes()) + "）と合いません。");
    return {std::move(line), {}};
}

} // namespace

// The ID depends on every byte of the text, so a changed space or line ending gives the chapter a
// new one.
std::string chapterId(std::string_view fileText)
{
    return sha256Hex(fileText).substr(0, kIdDigits);
}

// Hashes a fixed name in place of a file's text, so the ID stays the same when the built-in
// chapter's words change and moves only with this string.
std::string builtInChapterId()
{
    return chapterId("drill:built-in-chapter:1");
}

// The IDs under which results of this chapter may be kept: its own first, then for a long ID the
// short one it begins with. A short ID gives itself alone, as the long one cannot be worked out
// from it.
std::vector<std::string> keptIdsOf(std::string_view chapterId)
{
    std::vector<std::string> ids{std::string(chapterId)};
    if (chapterId.size() == kIdDigits)
        ids.emplace_back(chapterId.substr(0, kOldIdDigits));
    return ids;
}

// Gives one ID for each ID passed, in the same order. A short one becomes the long one in the list
// that begins with it, if there is exactly one; with two different ones it cannot be told which is
// meant, so it stays short.
std::vector<std::string> chaptersOf(const std::vector<std::string>& ids)
{
    // The longer IDs by their first digits, gathered once: a paste of thousands of lines is read
    // in one pass over them, not one for each old line.
    std::unordered_map<std::string_view, std::set<std::string_view>> longer;
    // The set counts the same long ID once however many lines carry it, so only different chapters
    // make a short ID unclear. Keys and values are views into ids, which must not change while the
    // map is in use.
    for (const std::string& id : ids)
        if (id.size() == kIdDigits)
            longer[std::string_view(id).substr(0, kOldIdDigits)].insert(id);
    std::vector<std::string> chapters;
    chapters.reserve(ids.size());
    for (const std::string& id : ids) {
        const auto found = id.size() == kOldIdDigits ? longer.find(id) : longer.end();
        chapters.push_back(found != longer.end() && found->second.size() == 1 ? std::string(*found->second.begin()) : id);
    }
    return chapters;
}

bool isSoundScore(double right, double boxes)
{
    // The most boxes a chapter holds: two rows of boxes in each of its exercises.
    constexpr double kMaxBoxes = double(kMaxExerciseCount) * 2 * kMaxBoxesPerRow;
    // isfinite is needed beside trunc: infinity equals its own truncation and would pass for a
    // whole number. NaN fails as well.
    const auto whole = [](double n) { return std::isfinite(n) && std::trunc(n) == n; };
    return whole(right) && whole(boxes) && right >= 0 && right <= boxes && boxes >= 1 && boxes <= kMaxBoxes;
}

int ExerciseMarks::right() const
{
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const BoxMark& box) { return box.right; }));
}

int ResultLine::right() const
{
    int sum = 0;
    for (const ExerciseMarks& marks : exercises)
        sum += marks.right();
    return sum;
}

int ResultLine::boxes() const
{
    int sum = 0;
    for (const ExerciseMarks& marks : exercises)
        sum += static_cast<int>(marks.boxes.size());
    return sum;
}

// Numbers the exercises from 1 in the order of the record, as the reader demands. A box counts as
// right only if it was right the first time.
std::vector<ExerciseMarks> marksOf(const PlayRecord& record)
{
    std::vector<ExerciseMarks> all;
    for (const ExerciseRecord& exercise : record.exercises()) {
        ExerciseMarks marks{static_cast<int>(all.size()) + 1, {}};
        for (const BoxRecord& box : exercise.boxes())
            marks.boxes.push_back({box.role, box.rightFirstTime});
        all.push_back(std::move(marks));
    }
    return all;
}

// Name and title go through fieldText, so neither can add a field or a false check; the ID goes in
// as it is. The score is worked out from the marks, so it agrees with them. The reader wants a
// time of 16 characters, so the year has to have four digits.
std::string writeResultLine(const ResultLine& result)
{
    const LocalTime& t = result.time;
    std::string line = std::string(kMarker) + " " + std::string(kVersion);
    line += std::string(kSeparator) + fieldText(result.name);
    line += std::string(kSeparator) + fieldText(result.title);
    line += std::string(kSeparator) + result.chapterId;
    line += std::string(kSeparator) + std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " "
        + twoDigits(t.hour) + ":" + twoDigits(t.minute);
    line += std::string(kSeparator) + std::to_string(result.right()) + "/" + std::to_string(result.boxes());
    for (const ExerciseMarks& marks : result.exercises) {
        line += std::string(kSeparator) + std::to_string(marks.number) + " ";
        for (const BoxMark& box : marks.boxes)
            line += std::string(roleCaption(box.role)) + std::string(box.right ? kRight : kNotRight);
    }
    // The hash is taken over the line without the check's own separator, the same stretch that the
    // reader cuts out as the body.
    return line + std::string(kCheck) + sha256Hex(line).substr(0, kCheckDigits);
}

// Gives the first sound line in the text, whatever stands around it; a damaged one before it is
// passed over. If none is sound, the refusal describes the text from the first marker on.
ReadResult readResultLine(std::string_view text)
{
    const std::size_t firstMarker = text.find(kMarker);
    if (firstMarker == std::string_view::npos)
        return refused(kNotALine);
    // A written line holds no check before its own, and its name and title hold no " | ": from a
    // check, the start of the one line it can end lies a known number of separators back (five and
    // the number of its last exercise). Each stretch between two checks is walked once, so that a
    // text with the marker thousands of times is read in one pass.
    std::size_t lower = firstMarker;
    for (std::size_t check = text.find(kCheck, firstMarker); check != std::string_view::npos;
         lower = check + 1, check = text.find(kCheck, check + 1)) {
        // After the first round, lower lies one byte into the previous check, past the space that
        // opens its separator, so that separator is not counted as one of this stretch.
        const std::string_view span = text.substr(lower, check - lower);
        std::size_t separator = span.rfind(kSeparator);
        if (separator == std::string_view::npos)
            continue;
        const std::string_view last = span.substr(separator + kSeparator.size());
        const auto exercises = decimalOf(last.substr(0, last.find(' ')));
        if (!exercises || *exercises < 1 || *exercises > kMaxExercises)
            continue;
        // With 2 exercises a line has 7 separators before its check, and 6 steps lead from the
        // last to the first, which stands right after the marker and version. At 0 the search has
        // to stop, as separator - 1 would wrap and start again from the end.
        for (int back = 1; back < *exercises + 5 && separator != std::string_view::npos; ++back)
            separator = separator == 0 ? std::string_view::npos : span.rfind(kSeparator, separator - 1);
        const std::string head = std::string(kMarker) + " " + std::string(kVersion);
        // The length is compared before the subtraction, which would wrap if the separator stood
        // too near the start of the stretch.
        if (separator == std::string_view::npos || separator < head.size()
            || span.substr(separator - head.size(), head.size()) != head)
            continue;
        ReadResult read = readFromMarker(text.substr(lower + separator - head.size()));
        if (read.line)
            return read;
    }
    // Reached when no check led to a sound line, as with a line cut off before its check or one of
    // another version; reading from the first marker finds the reason to give.
    return readFromMarker(text.substr(firstMarker));
}

} // namespace drill
