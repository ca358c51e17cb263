/*
 * An application-wide event filter notes the first paint of a window that a predicate accepts, and
 * a polling loop runs events until it has. Call expect before the action that shows the window,
 * because it clears the flag. The QCoreApplication must outlive the filter.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace bench {

FirstPaint::FirstPaint()
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaint::~FirstPaint()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void FirstPaint::expect(Which which)
{
    m_which = std::move(which);
    m_painted = false;
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    // Once a window has matched, the predicate is not called again until the next expect, so its
    // side effects happen once.
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && m_which && m_which(widget))
            m_painted = true;
    }
    // False lets the paint event go on to the widget.
    return false;
}

bool waitUntilPainted(const FirstPaint& paint, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The paint event comes first in the window's repaint; the same pass goes on to its
    // children and the flush, and ends before processEvents returns.
    while (!paint.painted()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

FirstPaint::Which named(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    return [wanted](const QWidget* window) { return window->objectName() == wanted; };
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    // The second field counts pages: with 4096-byte pages, 2500 of them give 2500 * 4 = 10000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Sorted 1, 2, 3, 4 has middle 2 and gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
