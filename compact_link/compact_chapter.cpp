/*
 * Turns a course text into a shorter line-based form and back, storing for each exercise its
 * sentence line and only those box fields that differ from what the proposal rule makes of that
 * line. The writer and the reader run the same proposals in the same order, so each difference is
 * laid over the same base it was taken from. Both run the rule twice: once without roles, to see
 * which boxes it leaves open, and once with the picked roles. A changed step on one side therefore
 * needs its twin on the other. Writing ends with a trial expansion that must give back the input
 * exactly.
 */
#include "compact_link/compact_chapter.h"

#include "authoring/sentence_line.h"
#include "course_file/course_writer.h"

#include <charconv>
#include <vector>

namespace drill {
namespace {

// Captions are looked up in this list alone, so a role left out of it would be read as no role.
constexpr BoxRole kRoles[] = {BoxRole::S, BoxRole::V, BoxRole::C, BoxRole::M, BoxRole::P, BoxRole::CJ, BoxRole::O};

// An empty or unknown caption gives no value, which the proposal rule receives as a box without a
// chosen role.
std::optional<BoxRole> roleOf(std::string_view caption)
{
    for (const BoxRole role : kRoles)
        if (caption == roleCaption(role))
            return role;
    return std::nullopt;
}

// Keeps a value on one line and free of raw tabs, since line ends separate records and tabs
// separate fields. The backslash is doubled too: otherwise a text holding a backslash followed by
// the letter t would come back as a tab.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// The inverse of escaped. A backslash at the very end, or one before a character other than the
// four known ones, fails the whole value instead of being passed through.
std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The text split at each tab (a tab is never escaped away, so this is safe before unescaping).
std::vector<std::string_view> fields(std::string_view text)
{
    // The result has at least one part: an empty text gives one empty part, and "a" followed by a
    // tab gives "a" and an empty part.
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t tab = text.find('\t', at);
        parts.push_back(text.substr(at, tab == std::string_view::npos ? text.npos : tab - at));
        if (tab == std::string_view::npos)
            return parts;
        at = tab + 1;
    }
}

// Accepts at most six characters, all of them used up by the number, and no leading zero: "0" and
// "12" pass, while "012", "12x", "-1" and an empty text do not. The greatest value is 999999, so
// later casts and counts cannot overflow.
std::optional<int> numberOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || text.size() > 6
        || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return value;
}

// The sentence line that gives an exercise's answers, row by row.
std::string lineOf(const ExerciseForm& exercise)
{
    // Answers "I" and "am" in row 1 and "happy" in row 2 give "I/am//happy". Only a change of row
    // is marked, not its number, so rows the rule numbers otherwise are stored as differences.
    std::string line;
    int row = 1;
    for (const BoxForm& box : exercise.boxes) {
        if (!line.empty())
            line += box.row != row ? "//" : "/";
        row = box.row;
        line += box.answer;
    }
    return line;
}

// The colour stays empty because the rule proposes none; a box with a colour therefore gets a "k"
// line.
BoxForm boxOf(const ProposedBox& box)
{
    return {box.role ? std::string(roleCaption(*box.role)) : std::string(), box.answer, box.choices, box.hint, box.row, {}};
}

// What the rule proposes for a line, with the roles she picked (by box, "" for none) for the boxes
// whose role it cannot tell.
std::vector<BoxForm> proposedFor(std::string_view line, const std::vector<std::string>& roles)
{
    std::vector<std::optional<BoxRole>> chosen;
    for (const std::string& role : roles)
        chosen.push_back(roleOf(role));
    std::vector<BoxForm> boxes;
    for (const ProposedBox& box : proposeBoxes(line, chosen))
        boxes.push_back(boxOf(box));
    return boxes;
}

void writeExercise(std::string& out, const ExerciseForm& exercise)
{
    std::string line = lineOf(exercise);
    std::vector<BoxForm> first = proposedFor(line, {});
    // A line that the rule cuts into another number of boxes is no use as a base. It is dropped,
    // and each box is then written against an empty BoxForm.
    if (first.size() != exercise.boxes.size()) {
        line.clear();
        first.clear();
    }
    out += exercise.nextIsDefault ? 'D' : 'E';
    out += escaped(exercise.prompt) + "\t" + escaped(line) + "\n";
    // Her roles for the boxes the rule could not tell are asked for again, as the editor asks.
    std::vector<std::string> picked(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i].role.empty())
            picked[i] = exercise.boxes[i].role;
    std::vector<BoxForm> proposed = line.empty() ? std::vector<BoxForm>() : proposedFor(line, picked);
    // The reader takes the count from the first proposal unless an "n" line states it. With the
    // line dropped and three boxes, "n3" tells it how many empty boxes to start from.
    if (proposed.size() != exercise.boxes.size())
        out += "n" + std::to_string(exercise.boxes.size()) + "\n";
    for (std::size_t i = 0; i < exercise.boxes.size(); ++i) {
        const BoxForm& box = exercise.boxes[i];
        const BoxForm base = i < proposed.size() ? proposed[i] : BoxForm{};
        // Roles are compared with the first proposal, not the second: the reader needs them before
        // it can run the second, so a picked role must always appear as an "r" line.
        const std::string baseRole = i < first.size() ? first[i].role : std::string();
        std::string changes;
        if (box.role != baseRole)
            changes += "r" + escaped(box.role) + "\n";
        if (box.answer != base.answer)
            changes += "a" + escaped(box.answer) + "\n";
        // "c" alone means no choices, while "c" and a tab mean one empty choice, so each choice is
        // preceded by its own tab.
        if (box.choices != base.choices) {
            changes += "c";
            for (const std::string& choice : box.choices)
                changes += "\t" + escaped(choice);
            changes += "\n";
        }
        if (box.hint != base.hint)
            changes += "h" + escaped(box.hint) + "\n";
        if (box.row != base.row)
            changes += "w" + std::to_string(box.row) + "\n";
        if (box.colour != base.colour)
            changes += "k" + escaped(box.colour) + "\n";
        // An unchanged box leaves no trace. If only the hint of the third box differs, the output
        // is "B2" and then one "h" line.
        if (!changes.empty())
            out += "B" + std::to_string(i) + "\n" + changes;
    }
}

// One exercise being read back: its line and the changes to its boxes, by box.
struct ReadExercise {
    ExerciseForm form;
    std::string line;
    std::optional<int> count;
    // The views point into the compact text being expanded, which must outlive this struct.
    std::vector<std::pair<int, std::string_view>> changes; // box, the change's line
};

std::optional<ExerciseForm> built(const ReadExercise& read)
{
    const std::vector<BoxForm> first = read.line.empty() ? std::vector<BoxForm>() : proposedFor(read.line, {});
    const std::size_t count = read.count ? static_cast<std::size_t>(*read.count) : first.size();
    std::vector<std::string> roles(count);
    // Tells a role recorded as empty from one not recorded: a bare "r" clears the role the rule
    // proposed, while no "r" line keeps it.
    std::vector<bool> roleGiven(count);
    // Roles are gathered ahead of the other changes because the second proposal depends on them.
    // This pass also checks each box index against the count, so the later loop can index without
    // checking.
    for (const auto& [box, change] : read.changes) {
        if (static_cast<std::size_t>(box) >= count)
            return std::nullopt;
        if (change[0] == 'r') {
            const std::optional<std::string> role = unescaped(change.substr(1));
            if (!role)
                return std::nullopt;
            roles[box] = *role;
            roleGiven[box] = true;
        }
    }
    std::vector<std::string> picked(first.size());
    // A count given by an "n" line may be smaller than the first proposal, hence both bounds.
    for (std::size_t i = 0; i < first.size() && i < count; ++i)
        if (first[i].role.empty())
            picked[i] = roles[i];
    std::vector<BoxForm> boxes = read.line.empty() ? std::vector<BoxForm>() : proposedFor(read.line, picked);
    // Boxes beyond the proposal start as empty BoxForms, the same base the writer used for them.
    boxes.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        boxes[i].role = roleGiven[i] ? roles[i] : i < first.size() ? first[i].role : std::string();
    // Applied in the order read, so a later line of the same kind for a box replaces the earlier
    // one.
    for (const auto& [box, change] : read.changes) {
        BoxForm& into = boxes[box];
        const std::string_view value = change.substr(1);
        switch (change[0]) {
        case 'r': break;
        case 'a': case 'h': case 'k': {
            const std::optional<std::string> text = unescaped(value);
            if (!text)
                return std::nullopt;
            (change[0] == 'a' ? into.answer : change[0] == 'h' ? into.hint : into.colour) = *text;
            break;
        }
        case 'w': {
            const std::optional<int> row = numberOf(value);
            if (!row)
                return std::nullopt;
            into.row = *row;
            break;
        }
        case 'c': {
            into.choices.clear();
            if (value.empty())
                break;
            if (value[0] != '\t')
                return std::nullopt;
            for (const std::string_view part : fields(value.substr(1))) {
                const std::optional<std::string> choice = unescaped(part);
                if (!choice)
                    return std::nullopt;
                into.choices.push_back(*choice);
            }
            break;
        }
        default: return std::nullopt;
        }
    }
    ExerciseForm form = read.form;
    form.boxes = std::move(boxes);
    return form;
}

} // namespace

std::optional<std::string> compactChapter(std::string_view courseText)
{
    const FormReading reading = readForm(courseText);
    if (!reading.form)
        return std::nullopt;
    CourseForm form = *reading.form;
    // The form has no comments: the editor keeps the lines the file starts with beside it.
    form.heading = commentsOf(courseText).heading;
    std::string out = std::to_string(proposalRuleVersion) + "\n";
    for (const std::string& line : form.heading)
        out += "#" + escaped(line) + "\n";
    out += "T" + escaped(form.title) + "\n";
    for (const std::string& line : form.chart)
        out += "C" + escaped(line) + "\n";
    for (const ExerciseForm& exercise : form.exercises)
        writeExercise(out, exercise);
    // Guards against anything the form or the proposals cannot carry, such as a layout that
    // writeCourse would write differently. The caller then gets no value rather than a chapter
    // that expands to another text.
    const ExpandedChapter back = expandChapter(out);
    if (back.fault != ExpandedChapter::Fault::None || back.text != courseText)
        return std::nullopt;
    return out;
}

ExpandedChapter expandChapter(std::string_view compact)
{
    const ExpandedChapter damaged{{}, ExpandedChapter::Fault::Damaged};
    // Also rules out an empty text, so lines[0] exists and each search for a line end below
    // succeeds.
    if (!compact.ends_with('\n'))
        return damaged;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < compact.size();) {
        const std::size_t end = compact.find('\n', at);
        lines.push_back(compact.substr(at, end - at));
        at = end + 1;
    }
    const std::optional<int> version = numberOf(lines[0]);
    if (!version)
        return damaged;
    // Each version of the rule that links were made with stays here beside the newer ones.
    if (*version != proposalRuleVersion)
        return {{}, ExpandedChapter::Fault::UnknownRule};
    CourseForm form;
    bool titled = false;
    std::optional<ReadExercise> exercise;
    int box = -1;
    // Builds the exercise read so far, once its last change is known: at the next "E" or "D" line
    // and again after the loop. With no exercise begun it succeeds and adds nothing.
    const auto finish = [&] {
        if (!exercise)
            return true;
        std::optional<ExerciseForm> done = built(*exercise);
        if (!done)
            return false;
        form.exercises.push_back(std::move(*done));
        return true;
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            return damaged;
        const std::string_view value = line.substr(1);
        const char tag = line[0];
        if (tag == '#' || tag == 'T' || tag == 'C') {
            const std::optional<std::string> text = unescaped(value);
            // Comments, then the title once, then the chart, before any exercise.
            if (!text || exercise || (tag == '#' && titled) || (tag == 'T' && titled) || (tag == 'C' && !titled))
                return damaged;
            if (tag == '#')
                form.heading.push_back(*text);
            else if (tag == 'T') {
                form.title = *text;
                titled = true;
            } else
                form.chart.push_back(*text);
        } else if (tag == 'E' || tag == 'D') {
            if (!titled || !finish())
                return damaged;
            const std::vector<std::string_view> parts = fields(value);
            // The writer puts the tab even when the sentence line is empty, so exactly two parts
            // are required.
            if (parts.size() != 2)
                return damaged;
            const std::optional<std::string> prompt = unescaped(parts[0]);
            const std::optional<std::string> sentence = unescaped(parts[1]);
            if (!prompt || !sentence)
                return damaged;
            exercise = ReadExercise{};
            exercise->form.prompt = *prompt;
            exercise->form.nextIsDefault = tag == 'D';
            exercise->line = *sentence;
            box = -1;
        } else if (tag == 'n') {
            const std::optional<int> count = numberOf(value);
            // The count may come once, and only before the first "B" line of its exercise.
            if (!exercise || box >= 0 || exercise->count || !count)
                return damaged;
            exercise->count = count;
        } else if (tag == 'B') {
            const std::optional<int> index = numberOf(value);
            // Box numbers must rise strictly, so a box cannot be opened twice; -1 lets the first
            // be 0.
            if (!exercise || !index || *index <= box)
                return damaged;
            box = *index;
        } else {
            // A change needs an open box. Its tag is not checked here: an unknown one makes built
            // fail.
            if (box < 0)
                return damaged;
            exercise->changes.emplace_back(box, line);
        }
    }
    if (!titled || !finish())
        return damaged;
    return {writeCourse(form).text, ExpandedChapter::Fault::None};
}

} // namespace drill
