#include "compact_link/linked_chapter.h"
#include "course_file/course_file.h"
#include "ui/program.h"

#include <QApplication>

#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage
    = "使い方 / usage:\n"
      "  be-verb-drill [--] [FILE|LINK]          組み込みの教材か、コースファイルやリンクの教材で練習します / "
      "plays the built-in chapter, or a course file's or a link's\n"
      "  be-verb-drill --check [--] FILE|LINK  ファイルやリンクに誤りがないかを、ウィンドウなしで確かめます / "
      "says whether a course file or link is fine, without a window\n";

} // namespace

// be-verb-drill              the built-in chapter
// be-verb-drill FILE         the chapter of a course file (or of a link that carries one)
// be-verb-drill --check FILE says whether a course file (or a link's) is fine, without a window
int main(int argc, char* argv[])
{
    // The program reads its own arguments before any Qt object exists, so that a check and its
    // usage need no display, and Qt is given none of them: a file named "-reverse" stays a file
    // rather than one of Qt's options. "--" ends the options.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const bool check = !arguments.empty() && arguments.front() == "--check";
    if (check)
        arguments.erase(arguments.begin());
    if (!arguments.empty() && arguments.front() == "--")
        arguments.erase(arguments.begin());
    else if (!arguments.empty() && (arguments.front() == "--help" || arguments.front() == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.size() > 1 || (check && arguments.size() != 1)) {
        std::cerr << kUsage;
        return 2;
    }
    if (check) {
        const drill::ChapterSource source = drill::chapterSource(arguments.front());
        return source.link ? drill::checkLinkCommand(source.text, std::cout, std::cerr)
                           : drill::checkCommand(source.text, std::cout, std::cerr);
    }

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (arguments.empty()) {
        ui::Program program;
        program.start();
        return app.exec();
    }
    const std::string_view argument = arguments.front();
    const std::optional<drill::LaidOutChapter> chapter
        = ui::openChapter(QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size())));
    if (!chapter)
        return 1;
    ui::Program program(chapter->chapter());
    program.start();
    return app.exec();
}
