// The program as main.cpp starts it, which ends after the first paint of its start screen, the
// way a learner would close it at once.

#include "bench_support.h"
#include "ui/program.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bench::FirstPaint paint;
    paint.expect([&app](const QWidget* window) {
        if (window->objectName() != QLatin1String("Form1"))
            return false;
        // Quit once the paint that is starting now has been flushed.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return true;
    });
    ui::Program program;
    program.start();
    return app.exec();
}
