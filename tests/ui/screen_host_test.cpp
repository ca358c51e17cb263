/*
 * Drives a ScreenHost through moves, closes and repeated requests, and checks which windows are
 * really showing after each. init builds a new host for every test and listens to screenClosed,
 * keeping the smallest number of other windows seen at a close. cleanup destroys the host, and the
 * deferred deletions must then run before the widgets are counted. Tests click the real buttons of
 * exercise windows, but call navigate for the start and closing screens, which are plain windows
 * here.
 */
#include "content/course.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"
#include "ui/screen_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using drill::ScreenId;
using drill::Trigger;

namespace {

// Exercise screens as the program builds them; every other screen a plain window, so that the
// host is seen on its own.
ui::ScreenWindow* buildScreen(ScreenId screen)
{
    // A number of 0 means the screen is not an exercise and falls through to the plain window.
    if (const int number = drill::exerciseNumber(screen))
        return new ui::ExerciseWindow(drill::exerciseByNumber(number));
    return new ui::ScreenWindow(screen, drill::formName(screen), 3000, 1500, 0x00FFFFFF);
}

// Closed windows stay among the top-level widgets until their deferred deletion runs, so
// visibility is tested as well as type. Comparing the result with a one-element list checks both
// the count and which window it is.
QList<ui::ScreenWindow*> visibleWindows()
{
    QList<ui::ScreenWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ui::ScreenWindow*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

} // namespace

class ScreenHostTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ui::ScreenHost> m_host;
    int m_fewestOpenOnClose = 0; // windows left showing whenever one closed

    ui::ScreenHost& host() { return *m_host; }
    // Gives null when the screen has no window or the window has no such button, so callers must
    // have opened the screen first.
    QPushButton* button(ScreenId screen, const char* name)
    {
        ui::ScreenWindow* window = host().window(screen);
        return window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // The plain start window has no button to click, so the trigger goes straight to the host.
    void openExercise1()
    {
        host().start();
        host().navigate(ScreenId::Start, Trigger::Start);
    }

private slots:
    void initTestCase()
    {
        // Messages vanish here, since a real box would wait in exec for a click that no test
        // gives.
        ui::setMessagePresenter([](const QString&, const QString&, drill::MessageIcon) {});
    }
    void init()
    {
        m_host = std::make_unique<ui::ScreenHost>(&buildScreen);
        // Starts at the number of all screens, so the first close can only lower it or leave it
        // equal.
        m_fewestOpenOnClose = drill::kScreenCount;
        connect(m_host.get(), &ui::ScreenHost::screenClosed, this, [this](ScreenId closing) {
            // Count what the screen layer shows besides the closing window, not what the flow believes.
            int others = 0;
            // The closing window may still count as visible at this moment, so it is left out by
            // its screen. On a move from exercise 1 to 2 the new window is already showing, which
            // gives 1; closing the last window gives 0.
            for (const ui::ScreenWindow* window : visibleWindows())
                others += window->screen() != closing;
            m_fewestOpenOnClose = std::min(m_fewestOpenOnClose, others);
        });
    }
    void cleanup()
    {
        m_host.reset();
        // No event loop runs between tests, so the deferred deletions are delivered by hand before
        // the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void nextAndBackOpenTheNeighbourAndCloseTheOldWindow()
    {
        openExercise1();
        QCOMPARE(visibleWindows().size(), 1);
        ScreenId here = ScreenId::Exercise1;
        for (int n = 1; n < drill::kExerciseCount; ++n) {
            // The QPointer turns null when the window is destroyed, which lets the test tell
            // closed from deleted.
            QPointer<ui::ScreenWindow> old = host().window(here);
            button(here, "cmdNext")->click();
            here = drill::exerciseScreen(n + 1);
            QVERIFY(host().window(here));
            // Checked before the deferred deletions run, so the old window must already be hidden
            // and not merely about to be destroyed.
            QCOMPARE(visibleWindows(), QList<ui::ScreenWindow*>{host().window(here)});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(old.isNull(), "a closed window is destroyed");
        }
        button(here, "cmdNext")->click();
        QCOMPARE(visibleWindows(), QList<ui::ScreenWindow*>{host().window(ScreenId::Closing)});
        QCOMPARE(m_fewestOpenOnClose, 1); // never zero windows during a move

        host().window(ScreenId::Closing)->close();
        QVERIFY(host().flow().shouldQuit());

        // Closing the last window just brought the minimum down to 0, so the way back needs a new
        // host and a reset count.
        init();
        openExercise1();
        button(ScreenId::Exercise1, "Command1")->click();
        QCOMPARE(visibleWindows(), QList<ui::ScreenWindow*>{host().window(ScreenId::Start)});
        QCOMPARE(m_fewestOpenOnClose, 1); // never zero windows during a move
    }

    void reopenedExerciseIsFresh()
    {
        openExercise1();
        ui::ScreenWindow* first = host().window(ScreenId::Exercise1);
        auto* list = first->findChild<QComboBox*>(QStringLiteral("cboS"));
        // Leaves two traces in the window, a chosen entry and, through cmdGo, a model answer. A
        // window that was hidden and shown again would still have them.
        list->setCurrentIndex(3);
        button(ScreenId::Exercise1, "cmdGo")->click();
        button(ScreenId::Exercise1, "cmdNext")->click();
        button(ScreenId::Exercise2, "Command1")->click();

        ui::ScreenWindow* again = host().window(ScreenId::Exercise1);
        QVERIFY(again);
        // An index of -1 means that nothing is chosen.
        QCOMPARE(again->findChild<QComboBox*>(QStringLiteral("cboS"))->currentIndex(), -1);
        QCOMPARE(again->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QString());
    }

    void closeBoxOfAnExerciseEndsTheProgram()
    {
        openExercise1();
        QSignalSpy quit(&host(), &ui::ScreenHost::lastWindowClosed);
        host().window(ScreenId::Exercise1)->close();
        // The signal arrives during close itself, so the spy can be read without running an event
        // loop.
        QCOMPARE(quit.size(), 1);
        QVERIFY(visibleWindows().isEmpty());
    }

    void twoQuickClicksOnNextOpenOneWindow()
    {
        openExercise1();
        QSignalSpy opened(&host(), &ui::ScreenHost::screenOpened);
        // The pointer is fetched once, because after the first click the host no longer gives
        // exercise 1's window. It stays valid for the second click since deletion is deferred.
        QPushButton* next = button(ScreenId::Exercise1, "cmdNext");
        next->click();
        next->click(); // reaches the closed window before it is destroyed
        QCOMPARE(opened.size(), 1);
        QCOMPARE(visibleWindows(), QList<ui::ScreenWindow*>{host().window(ScreenId::Exercise2)});
        QCOMPARE(host().flow().openCount(), 1);
    }

    void closedIsReportedOnceWhateverClosedTheWindow()
    {
        openExercise1();
        QSignalSpy closed(&host(), &ui::ScreenHost::screenClosed);
        ui::ScreenWindow* window = host().window(ScreenId::Exercise1);
        window->close();
        // The window is closed but not yet destroyed, so this second close still reaches a live
        // object and must add no report.
        window->close();
        QCOMPARE(closed.size(), 1);
    }

    void versionOpensOnceBesideTheClosingScreen()
    {
        openExercise1();
        for (int n = 1; n <= drill::kExerciseCount; ++n)
            button(drill::exerciseScreen(n), "cmdNext")->click();
        // Created after the walk, so it counts only the version screen and none of the exercises.
        QSignalSpy opened(&host(), &ui::ScreenHost::screenOpened);
        host().navigate(ScreenId::Closing, Trigger::AboutMenu);
        host().navigate(ScreenId::Closing, Trigger::AboutMenu);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(visibleWindows().size(), 2);

        QSignalSpy quit(&host(), &ui::ScreenHost::lastWindowClosed);
        // Closing one of two windows must not end the program; the signal may come only when the
        // version window closes too.
        host().navigate(ScreenId::Closing, Trigger::CloseMenu);
        QCOMPARE(visibleWindows(), QList<ui::ScreenWindow*>{host().window(ScreenId::Version)});
        QCOMPARE(quit.size(), 0);
        host().window(ScreenId::Version)->close();
        QCOMPARE(quit.size(), 1);
    }
};

QTEST_MAIN(ScreenHostTest)
#include "screen_host_test.moc"
