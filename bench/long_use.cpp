// Long use: many round trips in one process, and the resident memory they leave behind.
//
//   bench_long_use program|bare [ROUND_TRIPS]     (default 1000)
//
// program  One round trip goes through all fifteen screens of the real program by clicks:
//          "Start!!", "次へ" to exercise 12, "もどる" back to exercise 1, "次へ" again to the
//          closing screen, "バージョン情報", "閉じる" and the version screen's close box. On the
//          way each exercise gets a choice, a hint and the model answer, and one exercise (a
//          different one each time) a check whose real message box is answered with OK. The
//          program then ends and the next round trip starts a new one.
// bare     The baseline: a bare Qt program opens and closes as many windows of the same sizes,
//          each with a label, a push button and a drop-down list with text, and shows one
//          message box, with nothing of the program.
//
// Every new window is waited for until it has painted; deferred deletions run as in an event
// loop. Prints the resident memory after round trip 1, 10, 100, 200, …, and the difference
// between round trip 100 and the last.

#include "bench_support.h"
#include "content/course.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using drill::ScreenId;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_long_use: %s\n", what);
    std::exit(1);
}

void settle(const bench::FirstPaint& paint)
{
    if (!bench::waitUntilPainted(paint))
        fail("a window did not paint");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers the message box that the next call opens with OK, from inside its own event loop.
void answerNextMessageWithOk()
{
    QTimer::singleShot(0, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

class ProgramTrips {
public:
    explicit ProgramTrips(bench::FirstPaint& paint)
        : m_paint(paint)
    { }

    void roundTrip(int trip)
    {
        ui::Program program;
        m_program = &program;
        m_paint.expect(bench::named("Form1"));
        program.start();
        settle(m_paint);
        moveTo(ScreenId::Start, "Command1", ScreenId::Exercise1);

        const int checked = trip % drill::kExerciseCount + 1;
        for (int n = 1; n < drill::kExerciseCount; ++n) {
            work(n, n == checked);
            moveTo(drill::exerciseScreen(n), "cmdNext", drill::exerciseScreen(n + 1));
        }
        work(drill::kExerciseCount, checked == drill::kExerciseCount);
        for (int n = drill::kExerciseCount; n > 1; --n)
            moveTo(drill::exerciseScreen(n), "Command1", drill::exerciseScreen(n - 1));
        for (int n = 1; n <= drill::kExerciseCount; ++n)
            moveTo(drill::exerciseScreen(n), "cmdNext",
                n < drill::kExerciseCount ? drill::exerciseScreen(n + 1) : ScreenId::Closing);

        m_paint.expect(bench::named("Form15"));
        chooseMenuItem("mnuAbout");
        settle(m_paint);
        chooseMenuItem("mnuClose");
        program.host().window(ScreenId::Version)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (program.host().flow().openCount() != 0)
            fail("the program did not end");
        m_program = nullptr;
    }

private:
    ui::ScreenWindow* window(ScreenId screen) const { return m_program->host().window(screen); }

    void moveTo(ScreenId from, const char* button, ScreenId to)
    {
        m_paint.expect(bench::named(drill::formName(to).data()));
        QTest::mouseClick(window(from)->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        settle(m_paint);
    }

    void work(int number, bool check)
    {
        const ScreenId screen = drill::exerciseScreen(number);
        const drill::Box& box = drill::exerciseByNumber(number).rows.front().boxes.front();
        auto* list = window(screen)->findChild<QComboBox*>(ui::text(box.listName));
        list->setCurrentIndex(static_cast<int>(m_choice++ % box.candidates.size()));
        if (check) {
            answerNextMessageWithOk();
            QTest::mouseClick(
                window(screen)->findChild<QPushButton*>(ui::text(box.buttonName)), Qt::LeftButton);
        }
        QTest::mouseClick(window(screen)->findChild<QPushButton*>(ui::text(box.hintName)), Qt::LeftButton);
        QTest::mouseClick(window(screen)->findChild<QPushButton*>(QStringLiteral("cmdGo")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void chooseMenuItem(const char* name)
    {
        ui::ScreenWindow* closing = window(ScreenId::Closing);
        auto* bar = closing->findChild<QMenuBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {},
            bar->actionGeometry(closing->findChild<QAction*>(QString::fromLatin1(name))).center());
    }

    bench::FirstPaint& m_paint;
    ui::Program* m_program = nullptr;
    std::size_t m_choice = 0;
};

class BareTrips {
public:
    explicit BareTrips(bench::FirstPaint& paint)
        : m_paint(paint)
    { }

    // As many windows as a round trip of the program opens, one after the other.
    void roundTrip(int)
    {
        constexpr int kWindows = 1 + 12 + 11 + 12 + 1;
        QWidget* current = nullptr;
        for (int index = 0; index < kWindows; ++index) {
            QWidget* next = build(index);
            m_paint.expect(bench::named("bare"));
            next->show();
            if (current)
                current->close();
            settle(m_paint);
            current = next;
            if (index == 5) {
                answerNextMessageWithOk();
                QMessageBox::information(current, QStringLiteral("title"), QStringLiteral("message"));
            }
        }
        current->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static QWidget* build(int index)
    {
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("bare"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(640, 400);
        for (int row = 0; row < 4; ++row) {
            auto* label = new QLabel(QStringLiteral("label %1 %2").arg(index).arg(row), window);
            label->move(10, 10 + row * 80);
            auto* button = new QPushButton(QStringLiteral("button"), window);
            button->move(200, 10 + row * 80);
            auto* list = new QComboBox(window);
            for (int entry = 0; entry < 20; ++entry)
                list->addItem(QStringLiteral("entry %1").arg(entry));
            list->move(400, 10 + row * 80);
        }
        return window;
    }

    bench::FirstPaint& m_paint;
};

template <typename Trips>
void run(Trips& trips, int roundTrips)
{
    long at100 = 0;
    QElapsedTimer timer;
    timer.start();
    for (int trip = 1; trip <= roundTrips; ++trip) {
        trips.roundTrip(trip);
        if (trip == 1 || trip == 10 || trip % 100 == 0 || trip == roundTrips) {
            const long resident = bench::residentKiB();
            if (trip == 100)
                at100 = resident;
            std::printf("round trip %5d  resident %7ld KiB  %6.1f s\n", trip, resident,
                static_cast<double>(timer.elapsed()) / 1000);
            std::fflush(stdout);
        }
    }
    if (roundTrips >= 100)
        std::printf("summary round_trips=%d resident_at_100_kib=%ld resident_at_end_kib=%ld growth_kib=%ld\n",
            roundTrips, at100, bench::residentKiB(), bench::residentKiB() - at100);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (argc < 2 || (!bare && std::strcmp(argv[1], "program") != 0)) {
        std::fprintf(stderr, "usage: bench_long_use program|bare [ROUND_TRIPS]\n");
        return 2;
    }
    const int roundTrips = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    bench::FirstPaint paint;
    if (bare) {
        BareTrips trips(paint);
        run(trips, roundTrips);
    } else {
        ProgramTrips trips(paint);
        run(trips, roundTrips);
    }
    return 0;
}
