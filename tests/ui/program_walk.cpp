// The real program, as main.cpp starts it, walked by clicks from the start screen through every
// exercise to the closing and version screens until its last window closes and its event loop
// ends. Each exercise gets a choice, a check (the real message box, answered with OK), a hint
// and the model answer on the way. Exits 0 only when every screen has been opened and the
// program ended by itself.

#include "content/course.h"
#include "ui/exercise_window.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <set>
#include <vector>

using drill::ScreenId;
using drill::Trigger;

namespace {

class Walk : public QObject {
public:
    explicit Walk(ui::Program& program)
        : m_program(program)
    {
        connect(&program.host(), &ui::ScreenHost::screenOpened, this,
            [this](ScreenId screen) { m_seen.insert(screen); });
        plan();
    }

    // Runs the steps one per turn of the event loop, as a learner's clicks arrive.
    void begin()
    {
        QTimer::singleShot(0, this, [this] { next(); });
    }
    bool sawEveryScreen() const { return static_cast<int>(m_seen.size()) == drill::kScreenCount; }
    bool finished() const { return m_step == m_steps.size(); }

private:
    void next()
    {
        if (m_step == m_steps.size())
            return;
        m_steps[m_step++]();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    ui::ScreenWindow* window(ScreenId screen) const { return m_program.host().window(screen); }
    void click(ScreenId screen, const QString& name)
    {
        QTest::mouseClick(window(screen)->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void chooseMenuItem(const char* name)
    {
        ui::ScreenWindow* closing = window(ScreenId::Closing);
        auto* bar = closing->findChild<QMenuBar*>();
        auto* item = closing->findChild<QAction*>(QString::fromLatin1(name));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    }

    void plan()
    {
        m_steps.push_back([this] { click(ScreenId::Start, QStringLiteral("Command1")); });
        for (int number = 1; number <= drill::kExerciseCount; ++number) {
            const ScreenId screen = drill::exerciseScreen(number);
            const drill::Box& box = drill::exerciseByNumber(number).rows.front().boxes.front();
            m_steps.push_back([this, screen, &box] {
                window(screen)->findChild<QComboBox*>(ui::text(box.listName))->setCurrentIndex(0);
                // The check's box waits in its own event loop; OK is pressed from there.
                QTimer::singleShot(0, this, [] {
                    if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
                });
                click(screen, ui::text(box.buttonName));
            });
            m_steps.push_back([this, screen, &box] { click(screen, ui::text(box.hintName)); });
            m_steps.push_back([this, screen] { click(screen, QStringLiteral("cmdGo")); });
            m_steps.push_back([this, screen] { click(screen, QStringLiteral("cmdNext")); });
        }
        m_steps.push_back([this] { chooseMenuItem("mnuAbout"); });
        m_steps.push_back([this] { chooseMenuItem("mnuClose"); });
        m_steps.push_back([this] { window(ScreenId::Version)->close(); }); // its close box
    }

    ui::Program& m_program;
    std::vector<std::function<void()>> m_steps;
    std::size_t m_step = 0;
    std::set<ScreenId> m_seen;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::Program program;
    Walk walk(program);
    program.start();
    walk.begin();
    const int status = app.exec();
    if (status != 0 || !walk.finished() || !walk.sawEveryScreen()) {
        std::fprintf(stderr, "the walk did not reach the end of the program\n");
        return 1;
    }
    return 0;
}
