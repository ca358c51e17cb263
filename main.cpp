#include "ui/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry, so a desktop shows them with the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DRILL_APP_ID));
    ui::Program program;
    program.start();
    return app.exec();
}
