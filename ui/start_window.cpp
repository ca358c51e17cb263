/*
 * Builds the opening screen on a yellow ground: heading labels, one row of chart labels generated
 * from kChart, and a single button. Positions are in twips, which the toolkit helpers turn into
 * pixels at 15 to one. A click on the button emits navigationRequested with Trigger::Start, and
 * whoever is connected to that signal decides what follows.
 */
#include "start_window.h"

namespace ui {

namespace {

// Red sits in the lowest byte, then green, then blue: 0x0000FFFF is red 255, green 255, blue 0.
constexpr drill::ColorRef kYellow = 0x0000FFFF;
constexpr drill::ColorRef kLavender = 0x00FF8080;
constexpr drill::ColorRef kRed = 0x000000FF;

// One entry of the chart: a subject in black or its verb form in red.
struct ChartLabel {
    // Read as Latin-1, while text is read as UTF-8 for its full-width characters.
    const char* name;
    const char* text;
    // Left edge in twips: 360 becomes pixel 24. The width follows from the text and font, so a
    // longer text needs the entries after it moved right.
    int x;
    bool isVerb;
    bool onYellow;
};

// Left to right, each subject followed by its verb form.
constexpr ChartLabel kChart[] = {
    {"Label5", "( Ｉ ）", 360, false, false},
    {"Label4", "am", 840, true, true},
    {"Label7", "／( you )", 1320, false, false},
    {"Label6", "are", 2400, true, false},
    {"Label8", "／( he/she/it )", 2880, false, false},
    {"Label9", "is", 4680, true, false},
    {"Label10", "／( we )", 4920, false, false},
    {"Label11", "are", 5880, true, false},
    {"Label12", "／( you )", 6360, false, false},
    {"Label13", "are", 7440, true, false},
    {"Label14", "／( they )", 7920, false, false},
    {"Label15", "are", 9120, true, false},
};
constexpr int kChartY = 2040;

} // namespace

StartWindow::StartWindow()
    : ScreenWindow(drill::ScreenId::Start, "１．ｂｅ動詞を使った文", 10065, 3945, kYellow)
{
    QWidget* area = client();
    addLabel(area, QStringLiteral("Label1"), QStringLiteral("１．ｂｅ動詞を使った文"), {3000, 240},
        {.pointSize = 20.25, .background = color(kLavender)});
    addLabel(area, QStringLiteral("Label3"), QStringLiteral("これだけはおぼえようね！！"), {3120, 960},
        {.pointSize = 14.25, .italic = true, .textColor = color(kRed), .background = color(kYellow)});
    addLabel(area, QStringLiteral("Label2"), QStringLiteral("＊be動詞の現在人称変化（（）内は主語）＊"),
        {480, 1560}, {.background = color(kYellow)});

    for (const ChartLabel& entry : kChart)
        addLabel(area, QString::fromLatin1(entry.name), QString::fromUtf8(entry.text), {entry.x, kChartY},
            {.textColor = entry.isVerb ? color(kRed) : QColor(Qt::black),
                .background = entry.onYellow ? color(kYellow) : QColor(Qt::transparent)});

    // The sentence runs on into the button beside it.
    addLabel(area, QStringLiteral("lblInstruction"),
        QStringLiteral("まずこの章のヘルプメモを読み直してから、"), {720, 2880},
        {.pointSize = 14.25, .italic = true, .textColor = color(kRed)});

    QPushButton* start = addButton(area, QStringLiteral("Command1"), QStringLiteral("Start!!"),
        {{6720, 2760, 2415, 615}, kLavender}, 15.75);
    describe(start, start->text(), QStringLiteral("練習問題を始めます。"));
    connect(start, &QPushButton::clicked, this, [this] { requestNavigation(drill::Trigger::Start); });
    // Enter reaches a button without the focus only through the window's default button, which
    // this sets.
    setDefaultButton(start);
    setFocusOrder({start});
}

} // namespace ui
