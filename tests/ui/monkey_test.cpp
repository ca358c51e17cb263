// A seeded random walk over the real windows: lists, role and hint buttons, "正解", the moves,
// the closing screen's menu, close boxes, Enter and Tab, in any order. After every action the
// program is held against a model of its own, kept by this test from the actions alone: which
// screens are open, what each open exercise has chosen and shows, what a check says.
//
// The walks are the rows of a table, each a seed and a number of steps, so that every run takes the
// same walks. DRILL_MONKEY_SEED replays one other walk (tools/explore prints the command),
// DRILL_MONKEY_STEPS sets the length of every walk run.

#include "content/course.h"
#include "engine/exercise_state.h"
#include "engine/screen_flow.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"
#include "ui/screen_host.h"
#include "ui/screens.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

using drill::ScreenId;
using drill::Trigger;

namespace {

// Length of a walk unless DRILL_MONKEY_STEPS overrides it.
constexpr int kDefaultSteps = 2000;

// One row of the walk table; the seed alone decides the actions, and the number of steps decides
// where the walk stops.
struct Walk {
    std::uint64_t seed;
    int steps;
};
// Every walk that ever found a fault is a row here, run up to a little past the step that found it.
// None has yet; these are the seeds with which the browser walk found its faults.
constexpr std::array kWalks = {
    Walk{749055107, kDefaultSteps},
    Walk{678374, kDefaultSteps},
    Walk{573645, kDefaultSteps},
};

// A message box as data. Equality covers text, title and icon, so a right text with a wrong icon
// counts as a fault.
struct Message {
    QString text;
    QString title;
    drill::MessageIcon icon;
    friend bool operator==(const Message&, const Message&) = default;
};

QString describe(const Message& message)
{
    return QStringLiteral("%1 / %2 / %3")
        .arg(message.title, message.text)
        .arg(static_cast<unsigned>(message.icon));
}

// The values serve as indexes into the weights below and into the groups in pick(), so the order
// here and there must agree.
enum class Kind { Choose, Role, Hint, Answer, Back, Next, Start, CloseMenu, AboutMenu, CloseBox, Enter, Tab };
// Must equal the number of enumerators. If both grow without a new weight, the missing one is
// filled with 0 and that kind is never picked.
constexpr std::size_t kKinds = 12;

// How often each kind of action is picked, when the open windows offer it. Moves forward
// outweigh moves back so that a walk reaches the last screens before a close box ends it.
constexpr std::array<int, kKinds> kWeights = {30, 14, 10, 4, 6, 14, 10, 3, 4, 1, 8, 6};

// Owns nothing: the pointers belong to the window and hold for one step, after which the offer is
// built anew.
struct Action {
    Kind kind;
    ScreenId screen;
    QWidget* target = nullptr; // the list or button, if any
    QAction* item = nullptr; // the menu item, if any
};

// For exercise screens only; callers first make sure that exerciseNumber() is not 0.
const drill::Exercise& exerciseOf(ScreenId screen)
{
    return drill::exerciseByNumber(drill::exerciseNumber(screen));
}

QString name(ScreenId screen)
{
    return QString::fromLatin1(drill::formName(screen));
}

std::uint64_t environmentNumber(const char* variable, std::uint64_t fallback)
{
    bool ok = false;
    // An unset variable reads as an empty string, which is no number, so it takes the fallback
    // just as "abc" does.
    const std::uint64_t value = qEnvironmentVariable(variable).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

// Runs the program and a model side by side. Each step predicts an action's effect on the model,
// performs it on the windows and compares the two.
class MonkeyTest : public QObject {
    Q_OBJECT

private:
    // The single source of chance, seeded once for each walk. The results of the standard
    // distributions depend on the library, so a seed repeats a walk with the same standard
    // library, not necessarily with another.
    std::mt19937_64 m_random;
    std::unique_ptr<ui::ScreenHost> m_host;

    // The model: the screens that should be open and the live state each open exercise should have.
    drill::ScreenFlow m_expectedFlow;
    // Holds an entry exactly while the model has that exercise open: applyExpected() adds it and
    // closeExpected() removes it, so a later visit starts from a new state.
    std::map<ScreenId, drill::ExerciseState> m_expectedStates;
    std::vector<Message> m_expectedMessages;
    // Counts on through all walks and is not reset in init(); the same holds for m_endings, so the
    // two stay comparable.
    int m_expectedEndings = 0;

    // What the program did during the current action.
    std::vector<Message> m_presented;
    int m_endings = 0;
    // True during a step whose move opens or raises a window. It tells the handler of screenClosed
    // whether another window must be visible at that moment.
    bool m_moveInProgress = false;

    // For the report.
    std::deque<QString> m_recent;
    // Indexed by the numeric value of ScreenId.
    std::array<int, drill::kScreenCount> m_visits{};
    int m_programs = 0;
    int m_checks = 0;
    // Printed at the end of a walk that passes; equal digests of two runs mean the same actions in
    // the same order.
    std::uint64_t m_digest = 0; // of every action done, to see that two runs of a seed walk alike

    // In the order of their screens: Qt lists its windows in no fixed order (a hash of their
    // addresses), and the actions offered must come in the same order on every run of a seed.
    QList<ui::ScreenWindow*> visibleWindows() const
    {
        QList<ui::ScreenWindow*> windows;
        // A closed window that still waits for its deletion is in this list too, but it is no
        // longer visible and drops out.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ui::ScreenWindow*>(widget); window && window->isVisible())
                windows << window;
        std::sort(windows.begin(), windows.end(),
            [](const ui::ScreenWindow* a, const ui::ScreenWindow* b) { return a->screen() < b->screen(); });
        return windows;
    }

    void startProgram()
    {
        // The signals are connected before start(), so that the very first screen is already
        // checked for freshness.
        m_host = std::make_unique<ui::ScreenHost>(&ui::createScreen);
        connect(m_host.get(), &ui::ScreenHost::screenOpened, this, &MonkeyTest::verifyFresh);
        connect(m_host.get(), &ui::ScreenHost::screenClosed, this, [this](ScreenId closing) {
            // A move opens its target before it closes the window it was made from.
            if (!m_moveInProgress)
                return;
            // The closing window may still be visible when the signal comes, so it is left out of
            // the count.
            int others = 0;
            for (const ui::ScreenWindow* window : visibleWindows())
                others += window->screen() != closing;
            QVERIFY2(others > 0, "a move passed through a moment with no window");
        });
        connect(m_host.get(), &ui::ScreenHost::lastWindowClosed, this, [this] {
            ++m_endings;
            // The flow must already have recorded the closing by the time the signal is sent.
            QCOMPARE(m_host->flow().openCount(), 0);
        });
        // Forgets the previous program. The model then takes the actions of its own start, without
        // asking the host what it opened.
        m_expectedFlow = {};
        m_expectedStates.clear();
        ++m_programs;
        m_host->start();
        applyExpected(m_expectedFlow.start());
    }

    void applyExpected(const drill::ScreenActions& actions)
    {
        // The actions are applied in the order given, since closing a screen before its successor
        // opens could look like the end of the program.
        for (const drill::ScreenAction& action : actions) {
            switch (action.kind) {
            case drill::ScreenAction::Kind::Open:
                m_expectedFlow.opened(action.screen);
                ++m_visits[static_cast<std::size_t>(action.screen)];
                // exerciseNumber() gives 0 for screens that are no exercise, and those need no
                // state.
                if (drill::exerciseNumber(action.screen))
                    m_expectedStates.emplace(action.screen, drill::ExerciseState(exerciseOf(action.screen)));
                break;
            // Raising an open window changes neither the set of open screens nor an exercise's
            // state.
            case drill::ScreenAction::Kind::BringToFront:
                break;
            case drill::ScreenAction::Kind::Close:
                closeExpected(action.screen);
                break;
            }
        }
    }

    void closeExpected(ScreenId screen)
    {
        // A screen that is not open is passed over, so one ending cannot be counted twice.
        if (!m_expectedFlow.isOpen(screen))
            return;
        m_expectedFlow.closed(screen);
        m_expectedStates.erase(screen);
        // Asked after the screen is taken out of the flow, as it is the last closing that ends the
        // program.
        if (m_expectedFlow.shouldQuit())
            ++m_expectedEndings;
    }

    // A screen that opens is built afresh, whatever it showed on an earlier visit.
    void verifyFresh(ScreenId screen)
    {
        if (!drill::exerciseNumber(screen))
            return; // the other screens have nothing that a visit could change
        // The host must already know the window when it announces it.
        auto* window = qobject_cast<ui::ExerciseWindow*>(m_host->window(screen));
        QVERIFY2(window, qPrintable(name(screen)));
        // Index -1 means nothing is chosen; a list that started on its first entry would fail
        // here.
        for (const QComboBox* list : window->findChildren<QComboBox*>())
            QVERIFY2(
                list->currentIndex() == -1 && list->currentText().isEmpty(), qPrintable(list->objectName()));
        const drill::Exercise& exercise = exerciseOf(screen);
        // Label and state are checked separately, because an old text could survive in either of
        // them.
        for (std::size_t row = 0; row < exercise.rows.size(); ++row) {
            const auto* line = window->findChild<QLabel*>(ui::text(exercise.rows[row].messageLine.name));
            QVERIFY(line);
            QVERIFY2(line->text().isEmpty(), qPrintable(line->objectName()));
            QVERIFY(window->state().messageLineText(row).empty());
        }
    }

    std::vector<Action> offeredActions()
    {
        std::vector<Action> actions;
        for (ui::ScreenWindow* window : visibleWindows()) {
            const ScreenId screen = window->screen();
            // Every visible window offers these three, so the offer is empty only when no window
            // is visible.
            actions.push_back({Kind::CloseBox, screen});
            actions.push_back({Kind::Enter, screen});
            actions.push_back({Kind::Tab, screen});
            if (drill::exerciseNumber(screen)) {
                // Controls are looked up by the names in the course data, the same names by which
                // expectPress() later tells the buttons apart.
                const drill::Exercise& exercise = exerciseOf(screen);
                for (const drill::SentenceRow& row : exercise.rows)
                    for (const drill::Box& box : row.boxes) {
                        actions.push_back(
                            {Kind::Choose, screen, window->findChild<QComboBox*>(ui::text(box.listName))});
                        actions.push_back(
                            {Kind::Role, screen, window->findChild<QPushButton*>(ui::text(box.buttonName))});
                        actions.push_back(
                            {Kind::Hint, screen, window->findChild<QPushButton*>(ui::text(box.hintName))});
                    }
                actions.push_back(
                    {Kind::Answer, screen, window->findChild<QPushButton*>(QStringLiteral("cmdGo"))});
                actions.push_back(
                    {Kind::Back, screen, window->findChild<QPushButton*>(QStringLiteral("Command1"))});
                actions.push_back(
                    {Kind::Next, screen, window->findChild<QPushButton*>(QStringLiteral("cmdNext"))});
            } else if (screen == ScreenId::Start) {
                actions.push_back(
                    {Kind::Start, screen, window->findChild<QPushButton*>(QStringLiteral("Command1"))});
            } else if (screen == ScreenId::Closing) {
                // A menu item is no widget, so the target stays null and perform() uses the item.
                actions.push_back({Kind::CloseMenu, screen, nullptr,
                    window->findChild<QAction*>(QStringLiteral("mnuClose"))});
                actions.push_back({Kind::AboutMenu, screen, nullptr,
                    window->findChild<QAction*>(QStringLiteral("mnuAbout"))});
            }
        }
        return actions;
    }

    Action pick(const std::vector<Action>& offered)
    {
        // Picks in two stages, first the kind by weight and then one action of that kind, each
        // equally likely. A window with many lists therefore does not choose words more often.
        // With the start screen alone the weights are 10 for Start, 1 for CloseBox, 8 for Enter
        // and 6 for Tab, so Start comes up in 10 of 25 cases.
        std::array<std::vector<const Action*>, kKinds> byKind;
        for (const Action& action : offered)
            byKind[static_cast<std::size_t>(action.kind)].push_back(&action);
        std::array<int, kKinds> weights{};
        // A kind that is not offered gets weight 0 and cannot be drawn, so the group drawn is
        // never empty and size() - 1 below cannot wrap around. This needs at least one offered
        // action.
        for (std::size_t kind = 0; kind < kKinds; ++kind)
            weights[kind] = byKind[kind].empty() ? 0 : kWeights[kind];
        std::discrete_distribution<std::size_t> kinds(weights.begin(), weights.end());
        const std::vector<const Action*>& choices = byKind[kinds(m_random)];
        // Returns a copy, because the pointers lead into the caller's temporary list.
        return *choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random)];
    }

    // What pressing a button should do, by its name and its screen.
    void expectPress(ScreenId screen, const QPushButton* button)
    {
        const QString buttonName = button->objectName();
        // Comes before the test by name, since "Command1" starts the course on this screen but
        // goes back on an exercise.
        if (screen == ScreenId::Start) {
            expectMove(screen, Trigger::Start);
            return;
        }
        // From here on the screen must be an open exercise; at() throws for any other.
        drill::ExerciseState& state = m_expectedStates.at(screen);
        const drill::Exercise& exercise = exerciseOf(screen);
        const std::string nameUtf8 = buttonName.toStdString();
        // The model runs the check on its own state, and the message it gets is what the program
        // must present.
        if (const drill::Box* box = exercise.boxByButtonName(nameUtf8)) {
            const drill::CheckFeedback feedback = state.check(*box).feedback;
            m_expectedMessages.push_back({ui::text(feedback.text), ui::text(feedback.title), feedback.icon});
            ++m_checks;
        } else if (const drill::Box* hinted = exercise.boxByHintName(nameUtf8)) {
            // Hints and model answers change the message line in the state and present no message.
            state.showHint(*hinted);
        } else if (buttonName == QLatin1String("cmdGo")) {
            state.showModelAnswer();
        } else if (buttonName == QLatin1String("Command1")) {
            expectMove(screen, Trigger::Back);
        } else if (buttonName == QLatin1String("cmdNext")) {
            expectMove(screen, Trigger::Next);
        } else {
            QFAIL(qPrintable(QStringLiteral("an unknown button %1 on %2").arg(buttonName, name(screen))));
        }
    }

    void expectMove(ScreenId from, Trigger trigger)
    {
        // The trigger is resolved against the model's open screens, not the host's. This has to
        // happen before the real click, because the host's signals arrive during the click and
        // read m_moveInProgress.
        const drill::ScreenActions actions = m_expectedFlow.navigate(from, trigger);
        // Only a move with a target has a window to show while the old one closes.
        for (const drill::ScreenAction& action : actions)
            m_moveInProgress |= action.kind != drill::ScreenAction::Kind::Close;
        applyExpected(actions);
    }

    QString perform(const Action& action)
    {
        // The prediction always comes before the action, and the line returned feeds both the
        // failure report and the digest.
        ui::ScreenWindow* window = m_host->window(action.screen);
        const QString where = name(action.screen);
        switch (action.kind) {
        case Kind::Choose: {
            auto* list = static_cast<QComboBox*>(action.target);
            // Draws from 0 to count - 1, so a choice is never taken back to nothing; the list must
            // not be empty.
            const int position = std::uniform_int_distribution<int>(0, list->count() - 1)(m_random);
            const drill::Box* box = exerciseOf(action.screen).boxByListName(list->objectName().toStdString());
            // Relies on the list showing the candidates in the order of the box, so that one
            // position means the same word on both sides.
            m_expectedStates.at(action.screen).choose(*box, static_cast<std::size_t>(position));
            list->setCurrentIndex(position);
            return QStringLiteral("%1: %2 chooses %3 \"%4\"")
                .arg(where, list->objectName())
                .arg(position)
                .arg(list->itemText(position));
        }
        case Kind::Role:
        case Kind::Hint:
        case Kind::Answer:
        case Kind::Back:
        case Kind::Next:
        case Kind::Start: {
            auto* button = static_cast<QPushButton*>(action.target);
            expectPress(action.screen, button);
            QTest::mouseClick(button, Qt::LeftButton);
            // The name can still be read although the click may have closed the window, because
            // closed windows are deleted later through a posted event.
            return QStringLiteral("%1: click %2").arg(where, button->objectName());
        }
        case Kind::CloseMenu:
        case Kind::AboutMenu: {
            expectMove(
                action.screen, action.kind == Kind::CloseMenu ? Trigger::CloseMenu : Trigger::AboutMenu);
            auto* bar = window->findChild<QMenuBar*>();
            // Clicks the middle of the item's place on the bar instead of triggering the action,
            // so the menu bar has to handle a real mouse press.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action.item).center());
            return QStringLiteral("%1: menu %2").arg(where, action.item->objectName());
        }
        case Kind::CloseBox:
            // No move is announced here, so the flag stays false and closing the last window is
            // allowed.
            closeExpected(action.screen);
            window->close();
            return QStringLiteral("%1: close box").arg(where);
        case Kind::Enter: {
            // Enter presses the focused button, otherwise the window's default button.
            QWidget* focused = window->focusWidget();
            auto* button = qobject_cast<QPushButton*>(focused);
            // With the focus on a list, for example, the model expects the default button to be
            // pressed. If there is none either, nothing is expected to happen.
            if (!button)
                button = window->defaultButton();
            if (button)
                expectPress(action.screen, button);
            QTest::keyClick(focused ? focused : window, Qt::Key_Return);
            return QStringLiteral("%1: Enter on %2")
                .arg(where, focused ? focused->objectName() : QStringLiteral("the window"));
        }
        // The model is left as it is: Tab may move the focus, and with it what a later Enter
        // presses, but nothing the model keeps.
        case Kind::Tab: {
            QWidget* focused = window->focusWidget();
            QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
            return QStringLiteral("%1: Tab from %2")
                .arg(where, focused ? focused->objectName() : QStringLiteral("the window"));
        }
        }
        return {};
    }

    void verifyAgainstTheModel()
    {
        // The sizes are compared first, which keeps the index below within both lists. A failed
        // comparison leaves this function, so later checks can build on earlier ones.
        QCOMPARE(m_presented.size(), m_expectedMessages.size());
        for (std::size_t i = 0; i < m_presented.size(); ++i)
            QVERIFY2(m_presented[i] == m_expectedMessages[i],
                qPrintable(describe(m_presented[i]) + QStringLiteral(" instead of ")
                    + describe(m_expectedMessages[i])));
        QCOMPARE(m_endings, m_expectedEndings);

        QStringList expected, shown, opened, living;
        // Collects three views of the open screens: the model's, the host's bookkeeping and the
        // windows really visible. A window shown but not recorded, or recorded but not shown,
        // makes them differ.
        for (int index = 0; index < drill::kScreenCount; ++index) {
            const auto screen = static_cast<ScreenId>(index);
            if (m_expectedFlow.isOpen(screen))
                expected << name(screen);
            if (m_host->flow().isOpen(screen))
                opened << name(screen);
        }
        for (const ui::ScreenWindow* window : visibleWindows())
            shown << window->objectName();
        // The lists were gathered in the order of screens, or of Qt's windows further down, so
        // sorting by name makes them comparable.
        shown.sort();
        expected.sort();
        opened.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(opened, expected);

        // During the exercises exactly one window is open.
        for (const ui::ScreenWindow* window : visibleWindows())
            if (drill::exerciseNumber(window->screen()))
                QCOMPARE(shown.size(), 1);

        // A closed window is destroyed, not only hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Hidden windows count here, unlike in visibleWindows(), so one that was closed but never
        // deleted shows up as an extra name.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<ui::ScreenWindow*>(widget))
                living << widget->objectName();
        living.sort();
        QCOMPARE(living, expected);

        // Runs last, when the open screens are known to agree and each state has its window.
        for (const auto& [screen, expectedState] : m_expectedStates)
            verifyExercise(screen, expectedState);
    }

    void verifyExercise(ScreenId screen, const drill::ExerciseState& expected)
    {
        auto* window = qobject_cast<ui::ExerciseWindow*>(m_host->window(screen));
        QVERIFY(window);
        const drill::Exercise& exercise = exerciseOf(screen);
        for (std::size_t r = 0; r < exercise.rows.size(); ++r) {
            const drill::SentenceRow& row = exercise.rows[r];
            for (const drill::Box& box : row.boxes) {
                const auto* list = window->findChild<QComboBox*>(ui::text(box.listName));
                // The visible text and the program's state are each held against the model, which
                // tells a wrong display from a wrong state.
                QCOMPARE(list->currentText(), ui::text(expected.chosenText(box)));
                QCOMPARE(window->state().chosenText(box), expected.chosenText(box));
            }
            const auto* line = window->findChild<QLabel*>(ui::text(row.messageLine.name));
            QCOMPARE(line->text(), ui::text(expected.messageLineText(r)));
            QCOMPARE(window->state().messageLineText(r), expected.messageLineText(r));
        }
    }

    void report(int step, std::uint64_t seed)
    {
        qInfo("failed at step %d of the walk with DRILL_MONKEY_SEED=%llu; the last actions:", step,
            static_cast<unsigned long long>(seed));
        // The list ends with the failing step, as its line is added before the comparison.
        for (const QString& line : m_recent)
            qInfo("  %s", qPrintable(line));
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // The walk closes all windows and starts new programs; Qt's default would ask the
        // application to quit at that point.
        QApplication::setQuitOnLastWindowClosed(false);
        ui::setMessagePresenter([this](const QString& text, const QString& title, drill::MessageIcon icon) {
            m_presented.push_back({text, title, icon});
        });
    }
    void cleanupTestCase()
    {
        // The presenter installed above captures this object, so it is removed before the object
        // goes.
        ui::setMessagePresenter({});
        m_host.reset();
        // Carries out the pending deletions, so that the count below sees only windows that really
        // leaked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void init()
    {
        // Runs before each walk, so the report and the digest cover that walk alone.
        m_recent.clear();
        m_visits = {};
        m_programs = 0;
        m_checks = 0;
        m_digest = 0xcbf29ce484222325; // FNV-1a
    }
    void cleanup()
    {
        m_host.reset();
        // Leaves no window of this walk for visibleWindows() to find in the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void randomWalk_data()
    {
        QTest::addColumn<std::uint64_t>("seed");
        QTest::addColumn<int>("steps");
        const auto add = [](std::uint64_t seed, int steps) {
            // The variable overrides the length in the table for each walk, including one replayed
            // by its seed.
            const int length = static_cast<int>(
                environmentNumber("DRILL_MONKEY_STEPS", static_cast<std::uint64_t>(steps)));
            // The row's name is the very setting that replays the walk.
            QTest::addRow("DRILL_MONKEY_SEED=%llu", static_cast<unsigned long long>(seed)) << seed << length;
        };
        if (qEnvironmentVariableIsSet("DRILL_MONKEY_SEED")) {
            // A value that is no number gives seed 0. The table's walks are then left out.
            add(environmentNumber("DRILL_MONKEY_SEED", 0), kDefaultSteps);
            return;
        }
        for (const Walk& walk : kWalks)
            add(walk.seed, walk.steps);
    }
    void randomWalk()
    {
        QFETCH(std::uint64_t, seed);
        QFETCH(int, steps);
        qInfo(
            "monkey walk of %d steps, DRILL_MONKEY_SEED=%llu", steps, static_cast<unsigned long long>(seed));
        m_random.seed(seed);

        startProgram();
        for (int step = 1; step <= steps; ++step) {
            // The previous step closed the last window. The old host is destroyed before a new one
            // is built, so two programs never exist at once.
            if (m_expectedFlow.shouldQuit()) {
                m_host.reset();
                startProgram();
            }
            // Messages are compared step by step, so those of the step before must not remain on
            // either side.
            m_presented.clear();
            m_expectedMessages.clear();
            m_moveInProgress = false;

            const Action action = pick(offeredActions());
            m_recent.push_back(QStringLiteral("%1. ").arg(step) + perform(action));
            // Each byte goes in as 0 to 255; a negative char, as in the UTF-8 of Japanese text,
            // would otherwise flip the upper bits too. The product wraps at 64 bits, which
            // unsigned arithmetic allows.
            for (const char byte : m_recent.back().toUtf8())
                m_digest = (m_digest ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
            QCoreApplication::processEvents(); // what the event loop would run before the next action
            // Keeps the last 25 lines for the report, while the digest has already taken in every
            // line.
            if (m_recent.size() > 25)
                m_recent.pop_front();
            // A check that failed in a signal handler or in perform() left only its own function,
            // so the failure is asked for here. The comparison is then skipped and the first fault
            // stays the one reported.
            if (!QTest::currentTestFailed())
                verifyAgainstTheModel();
            // Stops at the first fault, because the model and the program no longer agree and
            // later steps would tell nothing.
            if (QTest::currentTestFailed()) {
                report(step, seed);
                return;
            }
        }

        QStringList visits;
        // Screens never reached show up with 0, which tells how far the walk got.
        for (int index = 0; index < drill::kScreenCount; ++index)
            visits << QStringLiteral("%1×%2").arg(name(static_cast<ScreenId>(index))).arg(m_visits[index]);
        qInfo("%d programs, %d checks; screens opened: %s; digest of the actions %016llx", m_programs,
            m_checks, qPrintable(visits.join(u' ')), static_cast<unsigned long long>(m_digest));
    }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
