#include "ui/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::Program program;
    program.start();
    return app.exec();
}
