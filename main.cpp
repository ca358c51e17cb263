#include "course_file/chapter_link.h"
#include "course_file/course_file.h"
#include "ui/program.h"

#include <QApplication>

#include <iostream>
#include <string_view>

// be-verb-drill              the built-in chapter
// be-verb-drill FILE         the chapter of a course file (or of a link that carries one)
// be-verb-drill --check FILE says whether a course file (or a link's) is fine, without a window
int main(int argc, char* argv[])
{
    // Before any Qt object exists, so that a check needs no display.
    if (argc == 3 && std::string_view(argv[1]) == "--check")
        return drill::isLink(argv[2]) ? drill::checkLinkCommand(argv[2], std::cout, std::cerr)
                                      : drill::checkCommand(argv[2], std::cout, std::cerr);

    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments(); // without Qt's own options
    if (arguments.size() < 2) {
        ui::Program program;
        program.start();
        return app.exec();
    }
    const std::optional<drill::LaidOutChapter> chapter = ui::openChapter(arguments[1]);
    if (!chapter)
        return 1;
    ui::Program program(chapter->chapter());
    program.start();
    return app.exec();
}
