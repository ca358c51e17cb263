#pragma once

#include "engine/screen_flow.h"
#include "toolkit.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace ui {

// The one place that carries out the screen flow's actions: it creates, raises and closes the
// windows, reports every window that opened or closed, and says when the last one has gone.
class ScreenHost : public QObject {
    Q_OBJECT
public:
    // Builds the window of a screen afresh; the host owns what it returns until it closes.
    using ScreenFactory = std::function<ScreenWindow*(drill::ScreenId)>;

    // The host of the built-in chapter's fifteen screens.
    explicit ScreenHost(ScreenFactory factory, QObject* parent = nullptr);
    // The host of a chapter of 1 to 50 exercises.
    ScreenHost(ScreenFactory factory, int exerciseCount, QObject* parent = nullptr);
    ~ScreenHost() override;

    void start();
    void navigate(drill::ScreenId from, drill::Trigger trigger);

    // The open window of a screen, or nullptr.
    ScreenWindow* window(drill::ScreenId screen) const;
    const drill::ScreenFlow& flow() const { return m_flow; }

signals:
    void screenOpened(drill::ScreenId screen);
    void screenClosed(drill::ScreenId screen);
    // No window is open any more: the program ends.
    void lastWindowClosed();

private:
    void carryOut(const drill::ScreenActions& actions);
    void open(drill::ScreenId screen);
    void bringToFront(drill::ScreenId screen);
    void close(drill::ScreenId screen);
    void windowClosed(drill::ScreenId screen);

    ScreenFactory m_factory;
    drill::ScreenFlow m_flow;
    std::array<QPointer<ScreenWindow>, drill::kMaxScreenCount> m_windows;
};

} // namespace ui
