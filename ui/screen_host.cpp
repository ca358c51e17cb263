/*
 * Carries the screen flow's decisions out on real windows. start() and navigate() ask m_flow for
 * actions, carryOut() runs them one after another, and the signals of an opened window lead back
 * into navigate() and windowClosed(). m_windows keeps the open window of a screen in its slot and
 * has to agree with what m_flow is told through opened() and closed().
 */
#include "screen_host.h"

namespace ui {

namespace {

std::size_t slot(drill::ScreenId screen)
{
    // The screen's numeric value is the index, so it must be below kMaxScreenCount.
    return static_cast<std::size_t>(screen);
}

} // namespace

ScreenHost::ScreenHost(ScreenFactory factory, QObject* parent)
    : ScreenHost(std::move(factory), drill::kExerciseCount, parent)
{ }

ScreenHost::ScreenHost(ScreenFactory factory, int exerciseCount, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_flow(exerciseCount)
{ }

ScreenHost::~ScreenHost()
{
    // Windows still open when the host goes (a test that ends early) go with it, unreported.
    for (QPointer<ScreenWindow>& window : m_windows)
        if (window) {
            // A ScreenWindow has no parent, so the host deletes it itself; disconnecting first
            // keeps windowClosed() out of the teardown.
            window->disconnect(this);
            delete window.data();
        }
}

void ScreenHost::start()
{
    carryOut(m_flow.start());
}

void ScreenHost::navigate(drill::ScreenId from, drill::Trigger trigger)
{
    carryOut(m_flow.navigate(from, trigger));
}

ScreenWindow* ScreenHost::window(drill::ScreenId screen) const
{
    return m_windows[slot(screen)];
}

void ScreenHost::carryOut(const drill::ScreenActions& actions)
{
    for (const drill::ScreenAction& action : actions) {
        switch (action.kind) {
        case drill::ScreenAction::Kind::Open:
            open(action.screen);
            break;
        case drill::ScreenAction::Kind::BringToFront:
            bringToFront(action.screen);
            break;
        case drill::ScreenAction::Kind::Close:
            close(action.screen);
            break;
        }
    }
}

void ScreenHost::open(drill::ScreenId screen)
{
    ScreenWindow* window = m_factory(screen);
    m_windows[slot(screen)] = window;
    connect(window, &ScreenWindow::navigationRequested, this, &ScreenHost::navigate);
    connect(window, &ScreenWindow::closed, this, &ScreenHost::windowClosed);
    // Slot and flow are both up to date before the window shows, so a listener to screenOpened
    // finds them current.
    m_flow.opened(screen);
    window->show();
    emit screenOpened(screen);
}

void ScreenHost::bringToFront(drill::ScreenId screen)
{
    if (ScreenWindow* window = m_windows[slot(screen)]) {
        // raise() alone would leave a minimised window minimised.
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

void ScreenHost::close(drill::ScreenId screen)
{
    if (ScreenWindow* window = m_windows[slot(screen)])
        window->close(); // reports back through windowClosed
}

void ScreenHost::windowClosed(drill::ScreenId screen)
{
    // closed() is emitted from within the close event, before the window is destroyed, so the
    // QPointer is not null yet and is cleared here before any listener runs.
    m_windows[slot(screen)] = nullptr;
    m_flow.closed(screen);
    emit screenClosed(screen);
    if (m_flow.shouldQuit())
        emit lastWindowClosed();
}

} // namespace ui
