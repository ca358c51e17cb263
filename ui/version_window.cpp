/*
 * Builds the version window once, in its constructor, from headings and a picture placed one by
 * one and a table of text lines that a loop turns into labels.
 */
#include "version_window.h"

namespace ui {

namespace {

constexpr drill::ColorRef kTeal = 0x00C0C000;
constexpr int kLineX = 360;
// Lines end at 360 + 3735 = 4095, short of the picture's left edge at 4560.
constexpr int kLineWidth = 3735;

struct FixedLine {
    const char* name;
    const char* text;
    int y;
    // Set per line because the last one, at 3600, lies below the picture's bottom (1080 + 2295 =
    // 3375) and can run on to 360 + 6495 = 6855, the picture's right edge.
    int width;
    int height;
    drill::ColorRef background;
};

// Five lines about the author, then three closing lines.
constexpr FixedLine kLines[] = {
    {"lblProfile1", "英語を教えて十五年になります。", 1680, kLineWidth, 255, 0x00FFC0C0},
    {"lblProfile2", "小さな英語教室を開いています。", 1920, kLineWidth, 255, 0x0080FFFF},
    {"lblProfile3", "趣味はパソコンと山歩きです。", 2160, kLineWidth, 225, 0x0080FF80},
    {"lblProfile4", "ゲーム作りは独学で始めました。", 2400, kLineWidth, 255, 0x00FF80FF},
    {"lblProfile5", "楽しく学べる教材が目標です。", 2640, kLineWidth, 255, 0x0080C0FF},
    {"lblClosing1", "皆さんのご意見ご要望に応じて", 3120, kLineWidth, 255, 0x00FFC0C0},
    {"lblClosing2", "バージョンアップするつもりですが", 3360, kLineWidth, 255, 0x0080FF80},
    {"lblClosing3", "とりあえずバージョン１．０２です。どうぞよろしく！！", 3600, 6495, 255, 0x00FF80FF},
};

} // namespace

VersionWindow::VersionWindow()
    : ScreenWindow(drill::ScreenId::Version, "バージョン情報", 7290, 4335, kTeal)
{
    QWidget* area = client();
    addLabel(area, QStringLiteral("Label1"), QStringLiteral("Brisvale オリジナル文型練習ゲーム　Version1.02"),
        {600, 240}, {.background = color(0x0080FFFF)});
    addLabel(area, QStringLiteral("Label2"), QStringLiteral("作者のプロフィール"), {1200, 1200},
        {.background = color(0x0080C0FF)});
    addPicture(
        area, QStringLiteral("Picture1"), QString::fromLatin1(kAuthorPicture), {4560, 1080, 2295, 2295});

    // The texts are Japanese in UTF-8, which fromLatin1 would turn into one wrong character per
    // byte; the names are plain ASCII.
    for (const FixedLine& line : kLines)
        addFixedLabel(area, QString::fromLatin1(line.name), QString::fromUtf8(line.text),
            {kLineX, line.y, line.width, line.height}, {.background = color(line.background)});
}

} // namespace ui
