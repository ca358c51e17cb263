// Input that arrives faster, or in a worse order, than a learner's hand makes it on purpose:
// clicks queued behind each other, a window closed under its own message box, a key held down.
// Whatever the order, the program keeps one window per screen and leaves none behind.

#include "content/course.h"
#include "ui/message_box.h"
#include "ui/screen_host.h"
#include "ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <memory>

using drill::ScreenId;
using drill::Trigger;

namespace {

// How two presses of a button reach it before the first has been handled.
enum class Twice { QueuedClicks, PostedMouseClicks, PostedEnterKeys };

// What closes an exercise window while its check's message box waits for OK.
enum class UnderTheBox { CloseBox, Back, Next };

// How a held-down Enter key reaches the program.
enum class Held { PostedToTheButton, ThroughTheWindowSystem };

QStringList visibleScreens()
{
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ui::ScreenWindow*>(widget); window && window->isVisible())
            names << window->objectName();
    names.sort();
    return names;
}

// Every screen window that still exists, shown or not: after the deferred deletes have run,
// a closed window must be gone.
QStringList livingScreens()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<ui::ScreenWindow*>(widget))
            names << widget->objectName();
    names.sort();
    return names;
}

void postMouseClick(QWidget* target)
{
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target,
        new QMouseEvent(
            QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target,
        new QMouseEvent(
            QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void postKey(QWidget* target, QEvent::Type type, bool autoRepeat)
{
    QCoreApplication::postEvent(
        target, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat));
}

} // namespace

class HostileSequencesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ui::ScreenHost> m_host;

    ui::ScreenHost& host() { return *m_host; }
    template <typename T>
    T* control(ScreenId screen, const char* name)
    {
        ui::ScreenWindow* window = host().window(screen);
        return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Opens the exercise the way the learner reaches it, through "Start!!" and "次へ".
    void walkTo(int number)
    {
        host().start();
        host().navigate(ScreenId::Start, Trigger::Start);
        for (int n = 1; n < number; ++n)
            host().navigate(drill::exerciseScreen(n), Trigger::Next);
        QCOMPARE(livingScreens(),
            QStringList{QString::fromLatin1(drill::formName(drill::exerciseScreen(number)))});
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        ui::setMessagePresenter({}); // the real message box
        m_host = std::make_unique<ui::ScreenHost>(&ui::createScreen);
    }
    void cleanup()
    {
        m_host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void nextPressedTwiceBeforeTheFirstIsHandled_data()
    {
        QTest::addColumn<int>("exercise");
        QTest::addColumn<Twice>("how");
        QTest::newRow("queued clicks") << 1 << Twice::QueuedClicks;
        QTest::newRow("posted mouse clicks") << 1 << Twice::PostedMouseClicks;
        QTest::newRow("posted mouse clicks on the last exercise") << 12 << Twice::PostedMouseClicks;
        // Exercise 2 makes "次へ" the default button: Enter on its first list presses it.
        QTest::newRow("posted Enter keys on a list") << 2 << Twice::PostedEnterKeys;
    }
    void nextPressedTwiceBeforeTheFirstIsHandled()
    {
        QFETCH(int, exercise);
        QFETCH(Twice, how);
        walkTo(exercise);
        const ScreenId here = drill::exerciseScreen(exercise);
        const ScreenId target
            = exercise < drill::kExerciseCount ? drill::exerciseScreen(exercise + 1) : ScreenId::Closing;
        auto* next = control<QPushButton>(here, "cmdNext");
        QSignalSpy opened(&host(), &ui::ScreenHost::screenOpened);
        QSignalSpy closed(&host(), &ui::ScreenHost::screenClosed);

        for (int time = 0; time < 2; ++time) {
            switch (how) {
            case Twice::QueuedClicks:
                QMetaObject::invokeMethod(next, &QPushButton::click, Qt::QueuedConnection);
                break;
            case Twice::PostedMouseClicks:
                postMouseClick(next);
                break;
            case Twice::PostedEnterKeys: {
                QWidget* focused = host().window(here)->focusWidget();
                QVERIFY(qobject_cast<QComboBox*>(focused));
                postKey(focused, QEvent::KeyPress, false);
                postKey(focused, QEvent::KeyRelease, false);
                break;
            }
            }
        }
        QCOMPARE(opened.size(), 0); // nothing has been handled yet
        QCoreApplication::sendPostedEvents();

        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.front().front().value<ScreenId>(), target);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(host().flow().openCount(), 1);
        const QStringList only{QString::fromLatin1(drill::formName(target))};
        QCOMPARE(visibleScreens(), only);
        QCOMPARE(livingScreens(), only);
    }

    void windowLeavesWhileItsMessageBoxIsOpen_data()
    {
        QTest::addColumn<UnderTheBox>("what");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("close box") << UnderTheBox::CloseBox << QStringList{};
        QTest::newRow("もどる") << UnderTheBox::Back << QStringList{QStringLiteral("Form1")};
        QTest::newRow("次へ") << UnderTheBox::Next << QStringList{QStringLiteral("Form3")};
    }
    void windowLeavesWhileItsMessageBoxIsOpen()
    {
        QFETCH(UnderTheBox, what);
        QFETCH(QStringList, left);
        walkTo(1);
        QPointer<ui::ScreenWindow> exercise = host().window(ScreenId::Exercise1);
        QSignalSpy ended(&host(), &ui::ScreenHost::lastWindowClosed);

        bool boxWasOpen = false;
        bool dismissed = false;
        // Both run inside the box's own event loop: the first takes the window away under it,
        // the second answers the box, if it is still there, with OK.
        QTimer::singleShot(0, this, [&] {
            boxWasOpen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            switch (what) {
            case UnderTheBox::CloseBox:
                exercise->close();
                break;
            case UnderTheBox::Back:
                control<QPushButton>(ScreenId::Exercise1, "Command1")->click();
                break;
            case UnderTheBox::Next:
                control<QPushButton>(ScreenId::Exercise1, "cmdNext")->click();
                break;
            }
            QTimer::singleShot(0, this, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Ok)->click();
                dismissed = true;
            });
        });
        control<QPushButton>(ScreenId::Exercise1, "cmdS")->click(); // returns once the box has gone

        QVERIFY(boxWasOpen);
        QVERIFY(dismissed);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(ended.size(), left.isEmpty() ? 1 : 0);
        QCOMPARE(host().flow().openCount(), left.size());
        QCOMPARE(visibleScreens(), left);
        QCOMPARE(livingScreens(), left);
        QVERIFY(exercise.isNull());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMessageBox*>(widget), "the message box is gone");
    }

    void enterHeldDownOnTheStartScreen_data()
    {
        QTest::addColumn<Held>("how");
        QTest::newRow("repeats posted to Start!!") << Held::PostedToTheButton;
        QTest::newRow("repeats through the window system") << Held::ThroughTheWindowSystem;
    }
    void enterHeldDownOnTheStartScreen()
    {
        QFETCH(Held, how);
        constexpr int kRepeats = 40;
        QSignalSpy opened(&host(), &ui::ScreenHost::screenOpened);
        host().start();
        ui::ScreenWindow* start = host().window(ScreenId::Start);
        QVERIFY(QTest::qWaitForWindowActive(start));

        switch (how) {
        case Held::PostedToTheButton: {
            auto* button = control<QPushButton>(ScreenId::Start, "Command1");
            QCOMPARE(start->focusWidget(), button);
            postKey(button, QEvent::KeyPress, false);
            for (int repeat = 1; repeat < kRepeats; ++repeat)
                postKey(button, QEvent::KeyPress, true);
            postKey(button, QEvent::KeyRelease, false);
            QCoreApplication::sendPostedEvents();
            break;
        }
        case Held::ThroughTheWindowSystem:
            // Each repeat goes to the window that has the focus when it arrives.
            for (int repeat = 0; repeat < kRepeats; ++repeat) {
                QWindow* focused = QGuiApplication::focusWindow();
                QVERIFY(focused);
                QTest::simulateEvent(
                    focused, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat > 0);
                QCoreApplication::processEvents();
            }
            QTest::simulateEvent(QGuiApplication::focusWindow(), false, Qt::Key_Return, Qt::NoModifier,
                QStringLiteral("\r"), false);
            break;
        }
        QCoreApplication::processEvents();

        // Exercise 1 has no default button: the repeats that reach it press nothing.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.back().front().value<ScreenId>(), ScreenId::Exercise1);
        const QStringList only{QStringLiteral("Form2")};
        QCOMPARE(visibleScreens(), only);
        QCOMPARE(livingScreens(), only);
    }
};

QTEST_MAIN(HostileSequencesTest)
#include "hostile_sequences_test.moc"
