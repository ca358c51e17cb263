// The version screen: the version and a short profile of the author with a picture. It has no
// controls; its close box closes it.

#include "course.h"

namespace drill::content {

namespace {

constexpr int kX = 360;
constexpr int kW = 3735;

// clang-format off
constexpr DesignedLabel kLabels[] = {
    {"Label1", "Brisvale オリジナル文型練習ゲーム　Version1.02", {600, 240}, kDefaultPointSize, false, kBlack, 0x0080FFFF},
    {"Label2", "作者のプロフィール", {1200, 1200}, kDefaultPointSize, false, kBlack, 0x0080C0FF},
    // About the author.
    {"lblProfile1", "英語を教えて十五年になります。", {kX, 1680, kW, 255}, kDefaultPointSize, false, kBlack, 0x00FFC0C0},
    {"lblProfile2", "小さな英語教室を開いています。", {kX, 1920, kW, 255}, kDefaultPointSize, false, kBlack, 0x0080FFFF},
    {"lblProfile3", "趣味はパソコンと山歩きです。", {kX, 2160, kW, 225}, kDefaultPointSize, false, kBlack, 0x0080FF80},
    {"lblProfile4", "ゲーム作りは独学で始めました。", {kX, 2400, kW, 255}, kDefaultPointSize, false, kBlack, 0x00FF80FF},
    {"lblProfile5", "楽しく学べる教材が目標です。", {kX, 2640, kW, 255}, kDefaultPointSize, false, kBlack, 0x0080C0FF},
    // Closing words.
    {"lblClosing1", "皆さんのご意見ご要望に応じて", {kX, 3120, kW, 255}, kDefaultPointSize, false, kBlack, 0x00FFC0C0},
    {"lblClosing2", "バージョンアップするつもりですが", {kX, 3360, kW, 255}, kDefaultPointSize, false, kBlack, 0x0080FF80},
    {"lblClosing3", "とりあえずバージョン１．０２です。どうぞよろしく！！", {kX, 3600, 6495, 255}, kDefaultPointSize, false, kBlack, 0x00FF80FF},
};

constexpr DesignedPicture kPictures[] = {
    {"Picture1", {4560, 1080, 2295, 2295}, "author.jpg"},
};
// clang-format on

} // namespace

constexpr ScreenDesign form15 = {
    .screen = ScreenId::Version,
    .caption = "バージョン情報",
    .clientWidth = 7290,
    .clientHeight = 4335,
    .background = 0x00C0C000,
    .menu = {},
    .labels = kLabels,
    .buttons = {},
    .pictures = kPictures,
};

} // namespace drill::content
