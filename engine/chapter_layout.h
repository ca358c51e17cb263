#pragma once

// The one layout rule for a chapter written as text (a course file): from the words alone it
// places every control of the start screen and of each exercise, names the controls, and builds
// the model answers. Both front ends feed it with their own text measurement, so a chapter looks
// the same in each.

#include "chapter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// The width in twips of a one-line text in the designed font (the bold Gothic face) at a point
// size. Each front end measures with its own fonts.
using TextMeasure = std::function<int(std::string_view text, double pointSize)>;

// A width that is the same everywhere: one em for a full-width character, half an em for any
// other (a little more than the bold Gothic face gives English text on average).
// It judges whether a chapter fits the window, so that a file is accepted or refused alike by
// every front end.
int estimatedWidth(std::string_view utf8, double pointSize);

// The width that judges whether a text fits the window, the same everywhere and never less than
// the designed face gives: each ASCII character as wide as the face's bold draws it (rounded up to
// a 64th of an em), a full-width character one em, a half-width katakana half an em, and any other
// character one em. (The estimate above is an average: a title of 60 "W" is half as wide by it
// as on the screen.)
int fittingWidth(std::string_view utf8, double pointSize);

// The words of a chapter, as a teacher writes them.
struct BoxText {
    BoxRole role = BoxRole::S;
    std::string answer;
    std::vector<std::string> choices; // in the order shown
    std::string hint;
    int row = 1; // 1 or 2
    std::optional<ColorRef> colour; // the role button's; none: the role's own
};

struct ExerciseText {
    std::string prompt;
    bool nextIsDefault = false;
    std::vector<BoxText> boxes; // in the order of the English answer, row 1 before row 2
};

// A chapter's own closing screen: its lines in place of the program's notice, and a picture.
struct ClosingText {
    std::vector<std::string> message;
    std::string picture; // where the front end finds it, as the reader gives it; empty: none

    bool operator==(const ClosingText&) const = default;
};

struct ChapterText {
    std::string title;
    std::vector<std::string> chart; // lines under the title of the start screen
    std::vector<ExerciseText> exercises;
    std::optional<ClosingText> closing; // none: the program's closing screen
};

// The limits of the layout: the widest window it makes and the most boxes of one row.
inline constexpr int kMaxClientWidth = 15000; // 1000 pixels at 96 dpi
inline constexpr int kMaxBoxesPerRow = 6;
inline constexpr int kMaxChartLines = 8;
inline constexpr int kMaxClosingLines = 12;
// The box a chapter's own closing picture is shown in: 200 pixels square at 96 dpi.
inline constexpr int kClosingPictureSize = 3000;
// The closed height a front end's drop-down list may take at most: 26 pixels at 96 dpi. The hint
// buttons lie below it.
inline constexpr int kListHeight = 390;

// The client width that each part of a chapter needs by itself, so that a reader can say which
// part is too wide.
int titleWidth(std::string_view title, const TextMeasure& measure);
int chartLineWidth(std::string_view line, const TextMeasure& measure);
int promptWidth(std::string_view prompt, const TextMeasure& measure);
int closingLineWidth(std::string_view line, const TextMeasure& measure);
// A hint, and the model answer, on a message line.
int messageLineWidth(std::string_view text, const TextMeasure& measure);
int rowWidth(const ExerciseText& exercise, int row, const TextMeasure& measure);

// A chapter laid out by the rule. It owns every text and table that its Chapter views, so it is
// safe to copy, move and keep; copies share the same constant data.
class LaidOutChapter {
public:
    const Chapter& chapter() const;

private:
    struct Storage;
    explicit LaidOutChapter(std::shared_ptr<const Storage> storage);
    friend LaidOutChapter layOutChapter(ChapterText text, const TextMeasure& measure);

    std::shared_ptr<const Storage> m_storage;
};

// The colour of a role's button where a box names none: what a chapter editor starts from.
ColorRef roleColour(BoxRole role);

// Lays out a chapter of 1 to 50 exercises, each of 1 to 6 boxes in row 1 and at most 6 in row 2,
// every box with its answer among its choices: what a course file's reader has checked.
LaidOutChapter layOutChapter(ChapterText text, const TextMeasure& measure);

} // namespace drill
