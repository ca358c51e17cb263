#include "program.h"

#include "screens.h"

#include <QApplication>
#include <QStyleFactory>

namespace ui {

Program::Program()
    : m_host(&createScreen)
{
    // One look on every desktop, so the designed colours come out as designed.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    // Ties the windows to the installed desktop entry, so a desktop shows them with the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DRILL_APP_ID));
    QObject::connect(
        &m_host, &ScreenHost::lastWindowClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Program::start()
{
    m_host.start();
}

} // namespace ui
