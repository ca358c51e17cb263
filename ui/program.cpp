#include "program.h"

#include "screens.h"

#include <QApplication>
#include <QPixmapCache>
#include <QStyleFactory>

namespace ui {

Program::Program()
    : m_host(&createScreen)
{
    // One look on every desktop, so the designed colours come out as designed.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    // The style keeps the pixmaps of drawn lists under keys made from the palette, and every window
    // gets a palette of its own: no key of a closed window comes back, so the cache would only fill
    // up with them, and their keys grow without end. Drawing a list afresh costs less than a lookup.
    QPixmapCache::setCacheLimit(0);
    QObject::connect(
        &m_host, &ScreenHost::lastWindowClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Program::start()
{
    m_host.start();
}

} // namespace ui
