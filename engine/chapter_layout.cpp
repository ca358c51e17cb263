#include "chapter_layout.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>

namespace drill {

namespace {

constexpr double kPointSize = 12.0;
constexpr int kTwipsPerPoint = 20; // one em of a 12-point font is 240 twips

// An exercise window, after exercise 1 of the built-in chapter: the prompt at the top left, each
// row a line of boxes with its message line under it, the navigation buttons at the bottom right.
constexpr int kPromptX = 360;
constexpr int kPromptY = 240;
constexpr int kLeft = 240; // the first role button and the message lines
constexpr int kFirstRowTop = 600;
constexpr int kRowPitch = 1080;
constexpr int kRoleButtonSize = 375;
constexpr int kConjunctionButtonWidth = 495;
constexpr int kListChrome = 480; // the list's frame, inner margins and drop-down arrow
constexpr int kMinListWidth = 615; // the narrowest list of the built-in chapter, of "." and "?"
constexpr int kHintTop = kListHeight + 15; // below the row's top, a pixel under the list
constexpr int kHintHeight = 255;
constexpr int kHintShorter = 240; // a hint button under its list is this much narrower than the list
constexpr int kCaptionPadding = 180;
constexpr int kBoxGap = 150;
constexpr int kMessageTop = 720; // below the row's top
constexpr int kRightMargin = 600;
constexpr int kNavigationTop = 1080; // below the last row's top
constexpr int kNavigationWidth = 1215;
constexpr int kNavigationHeight = 495;
constexpr int kNavigationGap = 225;
constexpr int kNavigationRightMargin = 780;
constexpr int kBottomMargin = 255;
constexpr int kMaxAnswerSpaces = 1000; // a measure that gives a space no width ends here
constexpr int kWidthStep = 120; // lists and hint buttons grow in steps of 8 pixels

// The colours of exercise 1 of the built-in chapter.
constexpr ColorRef kWindowColour = 0x00FF8080;
constexpr ColorRef kPromptColour = 0x0080C0FF;
constexpr ColorRef kMessageColours[] = {0x0080FF80, 0x00FFFF00};
constexpr ColorRef kBackColour = 0x00FF80FF;
constexpr ColorRef kAnswerColour = 0x0080FFFF;
constexpr ColorRef kNextColour = 0x0000FF00;

// The role button's and hint button's colours that the built-in chapter gives each role most.
struct RoleColours {
    ColorRef button;
    ColorRef hint;
};
constexpr RoleColours kRoleColours[] = {
    {0x00FF80FF, 0x0080FFFF}, // S
    {0x00FFFF80, 0x00FF80FF}, // V
    {0x0080C0FF, 0x00FFFF80}, // C
    {0x00FFC0C0, 0x0080FF80}, // M
    {0x0080FF80, 0x00FFFF80}, // P
    {0x00FFC0C0, 0x0080FF80}, // CJ
    {0x00C0FFC0, 0x00FFC0FF}, // O
};

} // namespace

ColorRef roleColour(BoxRole role)
{
    return kRoleColours[static_cast<std::size_t>(role)].button;
}

namespace {

// The start screen, after the built-in one: the title centred at the top, the chart lines under
// it, then the instruction line with "Start!!" beside it.
constexpr int kStartMinWidth = 10065;
constexpr double kTitlePointSize = 20.25;
constexpr double kInstructionPointSize = 14.25;
constexpr double kStartButtonPointSize = 15.75;
constexpr int kTitleY = 240;
constexpr int kTitleMargin = 600;
constexpr int kChartX = 480;
constexpr int kChartY = 1560;
constexpr int kChartPitch = 480;
constexpr int kInstructionX = 720;
constexpr int kInstructionGap = 360; // below the last chart line
constexpr int kStartButtonMinX = 6720;
constexpr int kStartButtonGap = 240; // right of the instruction line
constexpr int kStartButtonRaise = 120; // above the instruction line
constexpr int kStartButtonWidth = 2415;
constexpr int kStartButtonHeight = 615;
constexpr int kStartRightMargin = 930;
constexpr int kStartBottomMargin = 570;
constexpr ColorRef kYellow = 0x0000FFFF;
constexpr ColorRef kLavender = 0x00FF8080;
constexpr ColorRef kRed = 0x000000FF;
// The sentence runs on into the button beside it.
constexpr std::string_view kInstructionWithChart = "上の表をよく見てから、";
constexpr std::string_view kInstructionWithoutChart = "用意ができたら、";
constexpr std::string_view kStartDescription = "練習問題を始めます。";

// A chapter's own closing screen, after the program's: the title on its band at the top, the
// message's lines under it, the picture below them.
constexpr int kClosingMinWidth = 9060;
constexpr int kClosingX = 480;
constexpr int kClosingTitleY = 240;
constexpr int kClosingMessageY = 840;
constexpr int kClosingPitch = 360;
constexpr int kClosingPictureGap = 240; // below the last line
constexpr int kClosingBottomMargin = 600;

// The advance of each printable ASCII character, from " " to "~", in the designed face's bold
// (IPAPGothic, metric for metric the face it stands in for), in 64ths of an em, rounded up.
constexpr std::array<int, 95> kAsciiAdvance = {
    18, 20, 22, 41, 41, 55, 45, 13, 22, 22, 24, 41, 17, 23, 17, 32, //  !"#$%&'()*+,-./
    41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 21, 21, 41, 41, 41, 36, // 0123456789:;<=>?
    58, 41, 43, 47, 49, 39, 37, 49, 48, 19, 25, 42, 34, 58, 49, 52, // @ABCDEFGHIJKLMNO
    40, 52, 42, 38, 39, 48, 41, 60, 44, 40, 42, 20, 41, 20, 32, 32, // PQRSTUVWXYZ[\]^_
    32, 36, 40, 35, 40, 37, 20, 36, 39, 18, 18, 34, 18, 56, 39, 39, // `abcdefghijklmno
    40, 40, 24, 30, 23, 39, 32, 49, 32, 32, 31, 22, 13, 22, 32, //     pqrstuvwxyz{|}~
};

bool isFullWidth(char32_t c)
{
    return c >= 0x1100 && !(c >= 0xFF61 && c <= 0xFFDC); // half-width katakana are half an em
}

std::string fullWidth(std::string_view ascii)
{
    std::string wide;
    for (const char letter : ascii) {
        appendUtf8(wide, 0xFF00 + static_cast<char32_t>(letter) - 0x20); // "S" → "Ｓ"
    }
    return wide;
}

// The chapter's number as the title starts with it ("２．…" is 2), in ASCII digits, or nothing.
std::string chapterNumber(std::string_view title)
{
    std::string digits;
    bool more = true;
    forEachCodePoint(title, [&](char32_t c) {
        if (more && c >= U'0' && c <= U'9' && digits.size() < 3)
            digits += static_cast<char>(c);
        else if (more && c >= U'０' && c <= U'９' && digits.size() < 3)
            digits += static_cast<char>('0' + (c - U'０'));
        else
            more = false;
    });
    return digits;
}

struct BoxNames {
    std::string button;
    std::string list;
    std::string hint;
    std::string hintCaption;
};

// Reading order: the boxes of row 1 as written, then those of row 2.
std::vector<const BoxText*> readingOrder(const ExerciseText& exercise)
{
    std::vector<const BoxText*> order;
    for (const int row : {1, 2})
        for (const BoxText& box : exercise.boxes)
            if (box.row == row)
                order.push_back(&box);
    return order;
}

// cmdS, cboS, cmdHS and "ヒントＳ" for a role the exercise has once; cmdS1, cboS1, cmdHS1 and
// "ヒントS1", cmdS2 … in reading order for a role it has more than once, as the built-in
// exercises name them.
BoxNames namesOf(const ExerciseText& exercise, const BoxText& box)
{
    const std::vector<const BoxText*> order = readingOrder(exercise);
    int count = 0;
    int position = 0;
    for (const BoxText* other : order) {
        if (other->role == box.role)
            ++count;
        if (other == &box)
            position = count;
    }
    const std::string role(roleCaption(box.role));
    const std::string suffix = count > 1 ? role + std::to_string(position) : role;
    return {
        "cmd" + suffix, "cbo" + suffix, "cmdH" + suffix, "ヒント" + (count > 1 ? suffix : fullWidth(role))};
}

struct BoxGeometry {
    Rect button;
    ListPlacement list;
    Rect hint;
    int end = 0; // the right edge of the box's controls
};

// The room a phrase takes in a list or on a button: as measured, but never less than the estimate
// that is the same everywhere, and in whole steps. Two front ends measure the same face a twip or
// two apart; so each lays out the same places.
int roomFor(std::string_view text, const TextMeasure& measure)
{
    const int width = std::max(measure(text, kPointSize), estimatedWidth(text, kPointSize));
    return (width + kWidthStep - 1) / kWidthStep * kWidthStep;
}

std::vector<BoxGeometry> layOutRow(const ExerciseText& exercise, const std::vector<const BoxText*>& boxes,
    int top, const TextMeasure& measure)
{
    std::vector<BoxGeometry> row;
    int x = kLeft;
    for (const BoxText* box : boxes) {
        const int buttonWidth = box->role == BoxRole::CJ ? kConjunctionButtonWidth : kRoleButtonSize;
        int longest = 0;
        for (const std::string& choice : box->choices)
            longest = std::max(longest, roomFor(choice, measure));
        BoxGeometry g;
        g.button = {x, top, buttonWidth, kRoleButtonSize};
        g.list = {x + buttonWidth, top, std::max(kMinListWidth, longest + kListChrome)};
        const int captionNeeds = roomFor(namesOf(exercise, *box).hintCaption, measure) + kCaptionPadding;
        if (g.list.width - kHintShorter >= captionNeeds)
            g.hint = {g.list.x, top + kHintTop, g.list.width - kHintShorter, kHintHeight};
        else // a narrow list, as of the marks: the hint button lies under the role button and the list
            g.hint = {x, top + kHintTop, std::max(captionNeeds, buttonWidth + g.list.width), kHintHeight};
        g.end = std::max(g.list.x + g.list.width, g.hint.x + g.hint.width);
        row.push_back(g);
        x = g.end + kBoxGap;
    }
    return row;
}

std::vector<const BoxText*> boxesOfRow(const ExerciseText& exercise, int row)
{
    std::vector<const BoxText*> boxes;
    for (const BoxText* box : readingOrder(exercise))
        if (box->row == row)
            boxes.push_back(box);
    return boxes;
}

// The answers joined by runs of spaces, each phrase pushed to the right until it starts under the
// left edge of its box's list.
std::string modelAnswer(const std::vector<const BoxText*>& boxes, const std::vector<BoxGeometry>& geometry,
    const TextMeasure& measure)
{
    std::string text;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::size_t before = text.size();
        while (
            kLeft + measure(text, kPointSize) < geometry[i].list.x && text.size() - before < kMaxAnswerSpaces)
            text += ' ';
        if (!text.empty() && text.size() == before)
            text += ' '; // the phrase before ran on past this box: one space keeps the words apart
        text += boxes[i]->answer;
    }
    return text;
}

} // namespace

int estimatedWidth(std::string_view utf8, double pointSize)
{
    double ems = 0;
    forEachCodePoint(utf8, [&](char32_t c) { ems += isFullWidth(c) ? 1.0 : 0.5; });
    return static_cast<int>(ems * pointSize * kTwipsPerPoint + 0.5);
}

int fittingWidth(std::string_view utf8, double pointSize)
{
    int sixtyFourths = 0;
    forEachCodePoint(utf8, [&](char32_t c) {
        sixtyFourths += c >= 0x20 && c < 0x7F ? kAsciiAdvance[c - 0x20] : c >= 0xFF61 && c <= 0xFFDC ? 32 : 64;
    });
    return static_cast<int>(std::ceil(sixtyFourths * pointSize * kTwipsPerPoint / 64));
}

int messageLineWidth(std::string_view text, const TextMeasure& measure)
{
    // In whole steps, so that two front ends that measure a twip apart make the same window.
    const int width = measure(text, kPointSize);
    return kLeft + (width + kWidthStep - 1) / kWidthStep * kWidthStep + kRightMargin;
}

int titleWidth(std::string_view title, const TextMeasure& measure)
{
    return measure(title, kTitlePointSize) + 2 * kTitleMargin;
}

int chartLineWidth(std::string_view line, const TextMeasure& measure)
{
    return measure(line, kPointSize) + 2 * kChartX;
}

int promptWidth(std::string_view prompt, const TextMeasure& measure)
{
    return kPromptX + measure(prompt, kPointSize) + kRightMargin;
}

int closingLineWidth(std::string_view line, const TextMeasure& measure)
{
    return measure(line, kPointSize) + 2 * kClosingX;
}

int rowWidth(const ExerciseText& exercise, int row, const TextMeasure& measure)
{
    const std::vector<BoxGeometry> geometry = layOutRow(exercise, boxesOfRow(exercise, row), 0, measure);
    return geometry.empty() ? 0 : geometry.back().end + kRightMargin;
}

struct LaidOutChapter::Storage {
    ChapterText text;
    // Every container keeps its elements where they are as it grows, so the views stay valid.
    std::deque<std::string> strings;
    std::deque<std::vector<std::string_view>> lists;
    std::deque<std::vector<Box>> boxes;
    std::deque<std::vector<SentenceRow>> rows;
    std::deque<Exercise> exercises;
    std::vector<const Exercise*> order;
    std::vector<DesignedLabel> labels;
    std::vector<DesignedButton> buttons;
    std::vector<DesignedLabel> closingLabels;
    std::vector<DesignedPicture> closingPictures;
    std::optional<ScreenDesign> closing;
    Chapter chapter;

    std::string_view keep(std::string s) { return strings.emplace_back(std::move(s)); }
    void layOutStart(const TextMeasure& measure);
    void layOutClosing(const TextMeasure& measure);
    void layOutExercise(int number, const ExerciseText& exercise, const TextMeasure& measure);
};

void LaidOutChapter::Storage::layOutStart(const TextMeasure& measure)
{
    int width = std::max(kStartMinWidth, titleWidth(text.title, measure));
    for (const std::string& line : text.chart)
        width = std::max(width, chartLineWidth(line, measure));
    const std::string_view instruction
        = text.chart.empty() ? kInstructionWithoutChart : kInstructionWithChart;
    const int instructionY
        = kChartY + std::max<int>(1, static_cast<int>(text.chart.size())) * kChartPitch + kInstructionGap;
    const int buttonX = std::max(
        kStartButtonMinX, kInstructionX + measure(instruction, kInstructionPointSize) + kStartButtonGap);
    width = std::max(width, buttonX + kStartButtonWidth + kStartRightMargin);

    const int titleX = (width - measure(text.title, kTitlePointSize)) / 2;
    labels.push_back({"Label1", text.title, {titleX, kTitleY}, kTitlePointSize, false, kBlack, kLavender});
    for (std::size_t i = 0; i < text.chart.size(); ++i)
        labels.push_back({keep("Label" + std::to_string(i + 2)), text.chart[i],
            {kChartX, kChartY + static_cast<int>(i) * kChartPitch}, kPointSize, false, kBlack, kTransparent});
    labels.push_back({"lblInstruction", instruction, {kInstructionX, instructionY}, kInstructionPointSize,
        true, kRed, kTransparent});
    const Rect button = {buttonX, instructionY - kStartButtonRaise, kStartButtonWidth, kStartButtonHeight};
    buttons.push_back({"Command1", "Start!!", {button, kLavender}, kStartButtonPointSize, Trigger::Start,
        true, kStartDescription});

    chapter.start = {.screen = ScreenId::Start,
        .caption = text.title,
        .clientWidth = width,
        .clientHeight = button.y + button.height + kStartBottomMargin,
        .background = kYellow,
        .menu = {},
        .labels = labels,
        .buttons = buttons,
        .pictures = {}};
}

void LaidOutChapter::Storage::layOutClosing(const TextMeasure& measure)
{
    if (!text.closing)
        return;
    const ClosingText& own = *text.closing;
    int width = std::max({kClosingMinWidth, closingLineWidth(text.title, measure),
        2 * kClosingX + (own.picture.empty() ? 0 : kClosingPictureSize)});
    closingLabels.push_back({"Label1", text.title, {kClosingX, kClosingTitleY}, kPointSize, false, kBlack, kLavender});
    int bottom = kClosingMessageY;
    for (std::size_t i = 0; i < own.message.size(); ++i) {
        width = std::max(width, closingLineWidth(own.message[i], measure));
        closingLabels.push_back({keep("lblMessage" + std::to_string(i + 1)), own.message[i], {kClosingX, bottom},
            kPointSize, false, kBlack, kTransparent});
        bottom += kClosingPitch;
    }
    if (!own.picture.empty()) {
        bottom += kClosingPictureGap;
        closingPictures.push_back(
            {"Picture1", {kClosingX, bottom, kClosingPictureSize, kClosingPictureSize}, own.picture, true});
        bottom += kClosingPictureSize;
    }
    closing = ScreenDesign{.screen = ScreenId::Closing,
        .caption = text.title,
        .clientWidth = width,
        .clientHeight = bottom + kClosingBottomMargin,
        .background = kYellow,
        .menu = kClosingMenu,
        .labels = closingLabels,
        .buttons = {},
        .pictures = closingPictures};
    chapter.closing = &*closing;
}

void LaidOutChapter::Storage::layOutExercise(
    int number, const ExerciseText& exercise, const TextMeasure& measure)
{
    int width = promptWidth(exercise.prompt, measure);
    std::vector<SentenceRow> sentenceRows;
    int top = kFirstRowTop;
    const bool twoRows = !boxesOfRow(exercise, 2).empty();
    for (const int row : {1, 2}) {
        const std::vector<const BoxText*> texts = boxesOfRow(exercise, row);
        if (texts.empty())
            continue;
        const std::vector<BoxGeometry> geometry = layOutRow(exercise, texts, top, measure);
        std::vector<Box> boxRow;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const BoxText& t = *texts[i];
            const BoxGeometry& g = geometry[i];
            std::vector<std::string_view>& choices = lists.emplace_back(t.choices.begin(), t.choices.end());
            BoxNames names = namesOf(exercise, t);
            const RoleColours& colours = kRoleColours[static_cast<std::size_t>(t.role)];
            boxRow.push_back({.role = t.role,
                .buttonName = keep(std::move(names.button)),
                .listName = keep(std::move(names.list)),
                .candidates = choices,
                .hintName = keep(std::move(names.hint)),
                .hintCaption = keep(std::move(names.hintCaption)),
                .expected = t.answer,
                .hint = t.hint,
                .button = {g.button, t.colour.value_or(colours.button)},
                .list = g.list,
                .hintButton = {g.hint, colours.hint}});
        }
        width = std::max(width, geometry.back().end + kRightMargin);
        for (const BoxText* box : texts) // a hint is shown whole on the row's message line
            width = std::max(width, messageLineWidth(box->hint, measure));
        const std::string_view answer = keep(modelAnswer(texts, geometry, measure));
        const std::vector<Box>& kept = boxes.emplace_back(std::move(boxRow));
        const std::string_view lineName = twoRows ? (row == 1 ? "lblMessage1" : "lblMessage2") : "lblMessage";
        sentenceRows.push_back(
            {kept, {lineName, {kLeft, top + kMessageTop, kMessageColours[sentenceRows.size()]}}, answer});
        top += kRowPitch;
    }
    const int navigationY = top - kRowPitch + kNavigationTop;
    width = std::max(width, kLeft + 3 * kNavigationWidth + 2 * kNavigationGap + kNavigationRightMargin);
    const auto navigation = [&](int fromRight, ColorRef colour) {
        const int x = width - kNavigationRightMargin - kNavigationWidth
            - fromRight * (kNavigationWidth + kNavigationGap);
        return Button{{x, navigationY, kNavigationWidth, kNavigationHeight}, colour};
    };

    const std::string digits = chapterNumber(text.title);
    const std::vector<SentenceRow>& keptRows = rows.emplace_back(std::move(sentenceRows));
    exercises.push_back({.number = number,
        .caption = keep("Exercise" + digits + (digits.empty() ? "" : "-") + std::to_string(number)),
        .clientWidth = width,
        .clientHeight = navigationY + kNavigationHeight + kBottomMargin,
        .background = kWindowColour,
        .prompt = {exercise.prompt, {kPromptX, kPromptY, kPromptColour}},
        .rows = keptRows,
        .back = navigation(2, kBackColour),
        .answer = navigation(1, kAnswerColour),
        .next = navigation(0, kNextColour),
        .nextIsDefault = exercise.nextIsDefault,
        .nothingChosenIcon = MessageIcon::Question});
    order.push_back(&exercises.back());
}

LaidOutChapter::LaidOutChapter(std::shared_ptr<const Storage> storage)
    : m_storage(std::move(storage))
{ }

const Chapter& LaidOutChapter::chapter() const
{
    return m_storage->chapter;
}

LaidOutChapter layOutChapter(ChapterText text, const TextMeasure& measure)
{
    auto storage = std::make_shared<LaidOutChapter::Storage>();
    storage->text = std::move(text);
    storage->layOutStart(measure);
    storage->layOutClosing(measure);
    int number = 0;
    for (const ExerciseText& exercise : storage->text.exercises)
        storage->layOutExercise(++number, exercise, measure);
    storage->chapter.exercises = storage->order;
    return LaidOutChapter(std::move(storage));
}

} // namespace drill
