// The whole program, walked end to end through its real windows: forward from the start screen to
// the version screen and back from exercise 12 to the start screen, counting the open windows
// after every move.

#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using drill::ScreenId;

class ProgramWalkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ui::Program> m_program;

    ui::ScreenHost& host() { return m_program->host(); }

    static int visibleWindows()
    {
        int count = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible();
        return count;
    }
    // Presses a control of the screen's window and lets closed windows go.
    void press(ScreenId screen, const char* name)
    {
        ui::ScreenWindow* window = host().window(screen);
        QVERIFY2(window, drill::formName(screen).data());
        if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name)))
            button->click();
        else if (auto* item = window->findChild<QAction*>(QString::fromLatin1(name)))
            item->trigger();
        else
            QFAIL(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void expectOpen(std::initializer_list<ScreenId> screens)
    {
        for (ScreenId screen : screens)
            QVERIFY2(
                host().window(screen) && host().window(screen)->isVisible(), drill::formName(screen).data());
        QCOMPARE(visibleWindows(), static_cast<int>(screens.size()));
        QCOMPARE(host().flow().openCount(), static_cast<int>(screens.size()));
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ui::Program>();
        m_program->start();
    }
    void cleanup()
    {
        m_program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void forwardFromStartToTheVersionScreen()
    {
        expectOpen({ScreenId::Start});
        press(ScreenId::Start, "Command1");
        expectOpen({ScreenId::Exercise1});
        for (int n = 1; n <= drill::kExerciseCount; ++n) {
            press(drill::exerciseScreen(n), "cmdNext");
            expectOpen({n < drill::kExerciseCount ? drill::exerciseScreen(n + 1) : ScreenId::Closing});
        }
        press(ScreenId::Closing, "mnuAbout");
        expectOpen({ScreenId::Closing, ScreenId::Version});

        QSignalSpy ended(&host(), &ui::ScreenHost::lastWindowClosed);
        press(ScreenId::Closing, "mnuClose");
        expectOpen({ScreenId::Version});
        host().window(ScreenId::Version)->close();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(visibleWindows(), 0);
    }

    void backFromExercise12ToTheStartScreen()
    {
        press(ScreenId::Start, "Command1");
        for (int n = 1; n < drill::kExerciseCount; ++n)
            press(drill::exerciseScreen(n), "cmdNext");
        expectOpen({ScreenId::Exercise12});
        for (int n = drill::kExerciseCount; n >= 1; --n) {
            press(drill::exerciseScreen(n), "Command1");
            expectOpen({n > 1 ? drill::exerciseScreen(n - 1) : ScreenId::Start});
        }
        QSignalSpy ended(&host(), &ui::ScreenHost::lastWindowClosed);
        host().window(ScreenId::Start)->close();
        QCOMPARE(ended.size(), 1);
    }
};

QTEST_MAIN(ProgramWalkTest)
#include "program_walk_test.moc"
