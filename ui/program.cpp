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
    QObject::connect(
        &m_host, &ScreenHost::lastWindowClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Program::start()
{
    m_host.start();
}

} // namespace ui
