// The whole program, walked end to end through its real windows: forward from the start screen to
// the version screen and back from exercise 12 to the start screen, counting the open windows
// after every move; and the walk whose record the web edition's walk must give too.

#include "content/course.h"
#include "ui/message_box.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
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

    // tests/walks/record_walk.txt: the record, without its times, of this walk through every
    // exercise n: in its first list the expected entry when n is even, else the first entry; its
    // check, with its hint shown before it when n is a multiple of 3 and after it otherwise; on
    // exercise 5 a check of the second box with nothing chosen; on exercise 3 もどる and 次へ; 正解
    // unless n is a multiple of 4; 次へ. tests/web/walk.test.mjs walks the page so and expects the
    // same record.
    void recordsTheWalkThatThePageRecordsAlike()
    {
        int messages = 0;
        ui::setMessagePresenter([&messages](const QString&, const QString&, drill::MessageIcon) { ++messages; });
        press(ScreenId::Start, "Command1");
        for (int n = 1; n <= drill::kExerciseCount; ++n) {
            const ScreenId screen = drill::exerciseScreen(n);
            const drill::Box& box = drill::exerciseByNumber(n).boxAt(0);
            const auto expected = std::find(box.candidates.begin(), box.candidates.end(), box.expected);
            const int entry = n % 2 == 0 ? static_cast<int>(expected - box.candidates.begin()) : 0;
            host().window(screen)->findChild<QComboBox*>(ui::text(box.listName))->setCurrentIndex(entry);
            if (n % 3 == 0)
                press(screen, box.hintName.data());
            press(screen, box.buttonName.data());
            if (n % 3 != 0)
                press(screen, box.hintName.data());
            if (n == 5)
                press(screen, drill::exerciseByNumber(n).boxAt(1).buttonName.data());
            if (n == 3) {
                press(screen, "Command1");
                press(drill::exerciseScreen(2), "cmdNext");
            }
            if (n % 4 != 0)
                press(screen, "cmdGo");
            press(screen, "cmdNext");
        }
        press(ScreenId::Closing, "mnuClose");
        ui::setMessagePresenter(nullptr);
        QCOMPARE(messages, drill::kExerciseCount + 1);

        QFile expected(QStringLiteral(DRILL_SOURCE_DIR "/tests/walks/record_walk.txt"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromStdString(m_program->record().summary()), QString::fromUtf8(expected.readAll()));
    }
};

QTEST_MAIN(ProgramWalkTest)
#include "program_walk_test.moc"
