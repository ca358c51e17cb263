#include "closing_window.h"

#include <array>

namespace ui {

namespace {

constexpr drill::ColorRef kYellow = 0x0000FFFF;
constexpr drill::ColorRef kLavender = 0x00FF8080;
constexpr drill::ColorRef kBlue = 0x00FF0000;
constexpr double kNoticePointSize = 11.25;
constexpr int kNoticeX = 480;

// The notice lines' backgrounds, repeated from the top line down.
constexpr std::array<drill::ColorRef, 5> kNoticeColors
    = {0x00FFC0FF, 0x00FFFF80, 0x0080C0FF, 0x0080FF80, 0x00FFC0C0};

struct NoticeLine {
    int y;
    const char* text;
};

// Each line is padded with ideographic spaces so that the coloured bands come out of about one
// length. The paragraphs are set apart by a blank line's height.
constexpr NoticeLine kNotice[] = {
    // What the program is.
    {840, "このゲームは、英語の文型練習問題集をゲームにしたものです。　"},
    {1080, "もとは教室の授業で使っていたプリント教材でした。　　　　　　"},
    {1320, "生徒さんが楽しく練習できるよう、パソコン用に作り直しました。　"},
    {1560, "英文を役割ごとのボックスに分けて組み立てていくうちに、　　　"},
    {1800, "英語の語順が自然と身につくように工夫してあります。　　　　　"},
    {2040, "はじめは難しく感じても、毎日少しずつ続けてみてください。　　　"},
    {2280, "くり返し練習すれば、英文を組み立てる力が必ずついてきます。　　"},
    {2520, "英作文や長文読解にも、きっと役に立つはずです。　　　　　　　"},
    // Terms of use.
    {3000, "このゲームは個人の学習用として、ご自由にお使いください。　　"},
    {3240, "無断での転載・再配布・販売はご遠慮ください。　　　　　　　　"},
    {3480, "ご使用によって生じた損害については、責任を負いかねます。　　"},
    // Where the rest of the course can be had.
    {3720, "第２章から先の練習ゲームもご用意しています。ご希望の方は、　"},
    {3960, "下記のメールアドレスまでお気軽にお問い合わせください。　　　"},
    // Contact.
    {4440, "ご意見・ご感想・お問い合わせはこちらまで　　　　　　　　　　"},
    {4680, "E-mail：drill@brisvale.example.jp　　　　　　　　　　　　"},
    {4920, "皆さんからのメールを楽しみにお待ちしています。　　　　　　　"},
    // The maker's web page.
    {5160, "ホームページもぜひご覧ください。　　　　　　　　　　　　　"},
    {5400, "https://www.brisvale.example.jp/　　　　　　　　　　　　"},
    {5640, "https://brisvale.example.org/english/　　　　　　　　　　"},
};

} // namespace

ClosingWindow::ClosingWindow()
    : ScreenWindow(drill::ScreenId::Closing, "Brisvaleオリジナル文型練習ゲームについて", 9060, 7080, kYellow)
{
    QAction* close = addMenuItem(QStringLiteral("mnuClose"), QStringLiteral("閉じる(&C)"));
    QAction* about = addMenuItem(QStringLiteral("mnuAbout"), QStringLiteral("バージョン情報(&A)"));
    connect(close, &QAction::triggered, this, [this] { requestNavigation(drill::Trigger::CloseMenu); });
    connect(about, &QAction::triggered, this, [this] { requestNavigation(drill::Trigger::AboutMenu); });

    QWidget* area = client();
    addLabel(area, QStringLiteral("Label1"), windowTitle(), {1800, 240}, {.background = color(kLavender)});

    int index = 0;
    for (const NoticeLine& line : kNotice) {
        const drill::ColorRef background = kNoticeColors[index % kNoticeColors.size()];
        ++index;
        addLabel(area, QStringLiteral("lblNotice%1").arg(index), QString::fromUtf8(line.text),
            {kNoticeX, line.y}, {.pointSize = kNoticePointSize, .background = color(background)});
    }

    addLabel(area, QStringLiteral("Label14"), QStringLiteral("◆BrisvaleEnglishSchool◆"), {2880, 6000},
        {.pointSize = kNoticePointSize, .textColor = color(kBlue)});
}

} // namespace ui
