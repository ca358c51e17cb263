#pragma once

// What the benchmarks share: seeing a window's first paint, waiting for it, and reading the
// process's resident memory.

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace bench {

// Sees the first paint of a top-level window that a predicate picks. It watches the whole
// application, because a window that a click creates cannot be watched before it exists.
class FirstPaint : public QObject {
public:
    using Which = std::function<bool(const QWidget* window)>;
    FirstPaint();
    ~FirstPaint() override;

    // Forgets earlier paints and waits for the next window that `which` picks.
    void expect(Which which);
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Which m_which;
    bool m_painted = false;
};

// Runs the event loop until the expected window has painted and its paint has been flushed;
// false when that takes longer than the timeout.
bool waitUntilPainted(const FirstPaint& paint, int timeoutMs = 10000);

// The window whose objectName is `name`, painted.
FirstPaint::Which named(const char* name);

// Resident memory of this process now, in KiB.
long residentKiB();

double median(std::vector<double> values);

} // namespace bench
