// The baseline of the startup benchmark: a bare Qt Widgets program with one label, which ends
// after its first paint.

#include "bench_support.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bench::FirstPaint paint;
    paint.expect([&app](const QWidget*) {
        // Quit once the paint that is starting now has been flushed.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return true;
    });
    QLabel label(QStringLiteral("Hello"));
    label.show();
    return app.exec();
}
