// The closing screen: a notice about the program, with a menu that ends it or opens the version
// screen.

#include "course.h"

namespace drill::content {

namespace {

constexpr ColorRef kYellow = 0x0000FFFF;
constexpr ColorRef kLavender = 0x00FF8080;
constexpr ColorRef kBlue = 0x00FF0000;
constexpr double kNotice = 11.25;
constexpr int kX = 480;

// The notice lines' backgrounds repeat these five from the top line down.
constexpr ColorRef kPink = 0x00FFC0FF;
constexpr ColorRef kCyan = 0x00FFFF80;
constexpr ColorRef kOrange = 0x0080C0FF;
constexpr ColorRef kGreen = 0x0080FF80;
constexpr ColorRef kBlueGrey = 0x00FFC0C0;

// clang-format off
// Each notice line is padded with ideographic spaces so that the coloured bands come out of about
// one length. The paragraphs are set apart by a blank line's height.
constexpr DesignedLabel kLabels[] = {
    {"Label1", "Brisvaleオリジナル文型練習ゲームについて", {1800, 240}, kDefaultPointSize, false, kBlack, kLavender},
    // What the program is.
    {"lblNotice1", "このゲームは、英語の文型練習問題集をゲームにしたものです。　", {kX, 840}, kNotice, false, kBlack, kPink},
    {"lblNotice2", "もとは教室の授業で使っていたプリント教材でした。　　　　　　", {kX, 1080}, kNotice, false, kBlack, kCyan},
    {"lblNotice3", "生徒さんが楽しく練習できるよう、パソコン用に作り直しました。　", {kX, 1320}, kNotice, false, kBlack, kOrange},
    {"lblNotice4", "英文を役割ごとのボックスに分けて組み立てていくうちに、　　　", {kX, 1560}, kNotice, false, kBlack, kGreen},
    {"lblNotice5", "英語の語順が自然と身につくように工夫してあります。　　　　　", {kX, 1800}, kNotice, false, kBlack, kBlueGrey},
    {"lblNotice6", "はじめは難しく感じても、毎日少しずつ続けてみてください。　　　", {kX, 2040}, kNotice, false, kBlack, kPink},
    {"lblNotice7", "くり返し練習すれば、英文を組み立てる力が必ずついてきます。　　", {kX, 2280}, kNotice, false, kBlack, kCyan},
    {"lblNotice8", "英作文や長文読解にも、きっと役に立つはずです。　　　　　　　", {kX, 2520}, kNotice, false, kBlack, kOrange},
    // Terms of use.
    {"lblNotice9", "このゲームは個人の学習用として、ご自由にお使いください。　　", {kX, 3000}, kNotice, false, kBlack, kGreen},
    {"lblNotice10", "無断での転載・再配布・販売はご遠慮ください。　　　　　　　　", {kX, 3240}, kNotice, false, kBlack, kBlueGrey},
    {"lblNotice11", "ご使用によって生じた損害については、責任を負いかねます。　　", {kX, 3480}, kNotice, false, kBlack, kPink},
    // Where the rest of the course can be had.
    {"lblNotice12", "第２章から先の練習ゲームもご用意しています。ご希望の方は、　", {kX, 3720}, kNotice, false, kBlack, kCyan},
    {"lblNotice13", "下記のメールアドレスまでお気軽にお問い合わせください。　　　", {kX, 3960}, kNotice, false, kBlack, kOrange},
    // Contact.
    {"lblNotice14", "ご意見・ご感想・お問い合わせはこちらまで　　　　　　　　　　", {kX, 4440}, kNotice, false, kBlack, kGreen},
    {"lblNotice15", "E-mail：drill@brisvale.example.jp　　　　　　　　　　　　", {kX, 4680}, kNotice, false, kBlack, kBlueGrey},
    {"lblNotice16", "皆さんからのメールを楽しみにお待ちしています。　　　　　　　", {kX, 4920}, kNotice, false, kBlack, kPink},
    // The maker's web page.
    {"lblNotice17", "ホームページもぜひご覧ください。　　　　　　　　　　　　　", {kX, 5160}, kNotice, false, kBlack, kCyan},
    {"lblNotice18", "https://www.brisvale.example.jp/　　　　　　　　　　　　", {kX, 5400}, kNotice, false, kBlack, kOrange},
    {"lblNotice19", "https://brisvale.example.org/english/　　　　　　　　　　", {kX, 5640}, kNotice, false, kBlack, kGreen},
    {"Label14", "◆BrisvaleEnglishSchool◆", {2880, 6000}, kNotice, false, kBlue, kTransparent},
};
// clang-format on

} // namespace

constexpr ScreenDesign form14 = {
    .screen = ScreenId::Closing,
    .caption = "Brisvaleオリジナル文型練習ゲームについて",
    .clientWidth = 9060,
    .clientHeight = 7080,
    .background = kYellow,
    .menu = kClosingMenu,
    .labels = kLabels,
    .buttons = {},
    .pictures = {},
};

} // namespace drill::content
