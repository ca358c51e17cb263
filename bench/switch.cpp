// Screen switch: "次へ" from exercise n to the next screen until the new window has painted,
// for n = 1 to 12 (exercise 12 leads to the closing screen), against two baselines measured in
// the same rounds:
//   plain  the same number of plain QWidgets (no content) built into a window of the same size,
//          shown, painted, and the previous one closed;
//   kinds  the same, but each widget of the class the program uses there (label, push button,
//          drop-down list, menu bar), without text, entries, font, colour or style sheet.
//
//   bench_switch [ROUNDS]     (default 30; the platform comes from QT_QPA_PLATFORM)
//
// Prints one line per switch and a summary: the median and the worst over all rounds. The worst
// includes the first round, when every screen is built for the first time in the process.

#include "bench_support.h"
#include "ui/program.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

using drill::ScreenId;

namespace {

constexpr int kSwitches = drill::kExerciseCount; // 1→2, …, 11→12, 12→closing
constexpr int kQtPixmapCacheLimitKiB = 10240; // Qt's default

enum class Kind { Plain, Label, Button, List, MenuBar };

struct Part {
    Kind kind;
    QRect geometry;
};

// What the window of one screen is made of, seen from the program's own window.
struct Recipe {
    QSize size;
    std::vector<Part> parts; // every widget below the window, in creation order
};

Recipe recipeOf(const QWidget* window)
{
    Recipe recipe{window->size(), {}};
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        Kind kind = Kind::Plain;
        if (qobject_cast<const QComboBox*>(child))
            kind = Kind::List;
        else if (qobject_cast<const QPushButton*>(child))
            kind = Kind::Button;
        else if (qobject_cast<const QLabel*>(child))
            kind = Kind::Label;
        else if (qobject_cast<const QMenuBar*>(child))
            kind = Kind::MenuBar;
        recipe.parts.push_back({kind, child->geometry()});
    }
    return recipe;
}

QWidget* build(const Recipe& recipe, bool sameKinds)
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("baseline"));
    for (const Part& part : recipe.parts) {
        QWidget* widget = nullptr;
        switch (sameKinds ? part.kind : Kind::Plain) {
        case Kind::Plain:
            widget = new QWidget(window);
            break;
        case Kind::Label:
            widget = new QLabel(window);
            break;
        case Kind::Button:
            widget = new QPushButton(window);
            break;
        case Kind::List:
            widget = new QComboBox(window);
            break;
        case Kind::MenuBar:
            widget = new QMenuBar(window);
            break;
        }
        widget->setGeometry(part.geometry);
    }
    window->resize(recipe.size);
    return window;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_switch: %s\n", what);
    std::exit(1);
}

struct Series {
    std::array<std::vector<double>, kSwitches> ms;
    double median(int n) const { return bench::median(ms[n]); }
    double worst(int n) const { return *std::max_element(ms[n].begin(), ms[n].end()); }
    std::vector<double> all() const
    {
        std::vector<double> values;
        for (const auto& one : ms)
            values.insert(values.end(), one.begin(), one.end());
        return values;
    }
};

ScreenId targetOf(int n)
{
    return n < drill::kExerciseCount ? drill::exerciseScreen(n + 1) : ScreenId::Closing;
}

// One pass of the program from exercise 1 to the closing screen; records each switch.
void programRound(
    bench::FirstPaint& paint, Series& series, std::array<Recipe, kSwitches>& recipes, bool first)
{
    ui::Program program;
    paint.expect(bench::named("Form1"));
    program.start();
    if (!bench::waitUntilPainted(paint))
        fail("the start screen did not paint");
    paint.expect(bench::named("Form2"));
    QTest::mouseClick(
        program.host().window(ScreenId::Start)->findChild<QPushButton*>(QStringLiteral("Command1")),
        Qt::LeftButton);
    if (!bench::waitUntilPainted(paint))
        fail("exercise 1 did not paint");

    for (int n = 1; n <= kSwitches; ++n) {
        const ScreenId target = targetOf(n);
        auto* next = program.host()
                         .window(drill::exerciseScreen(n))
                         ->findChild<QPushButton*>(QStringLiteral("cmdNext"));
        paint.expect(bench::named(drill::formName(target).data()));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(next, Qt::LeftButton);
        if (!bench::waitUntilPainted(paint))
            fail("a screen did not paint");
        series.ms[n - 1].push_back(elapsedMs(timer));
        if (first)
            recipes[n - 1] = recipeOf(program.host().window(target));
    }
    program.host().window(ScreenId::Closing)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same switches with baseline windows in place of the screens.
void baselineRound(
    bench::FirstPaint& paint, Series& series, const std::array<Recipe, kSwitches>& recipes, bool sameKinds)
{
    // What a bare Qt program has: the program turns the pixmap cache off for itself.
    QPixmapCache::setCacheLimit(kQtPixmapCacheLimitKiB);
    QWidget* current = build(recipes.front(), sameKinds);
    paint.expect(bench::named("baseline"));
    current->show();
    if (!bench::waitUntilPainted(paint))
        fail("a baseline window did not paint");
    for (int n = 1; n <= kSwitches; ++n) {
        paint.expect(bench::named("baseline"));
        QElapsedTimer timer;
        timer.start();
        QWidget* next = build(recipes[n - 1], sameKinds);
        next->show();
        current->close();
        if (!bench::waitUntilPainted(paint))
            fail("a baseline window did not paint");
        series.ms[n - 1].push_back(elapsedMs(timer));
        current = next;
    }
    current->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::FirstPaint paint;
    Series program, plain, kinds;
    std::array<Recipe, kSwitches> recipes;

    for (int round = 0; round < rounds; ++round) {
        programRound(paint, program, recipes, round == 0);
        baselineRound(paint, plain, recipes, false);
        baselineRound(paint, kinds, recipes, true);
    }

    std::printf("%-16s %7s %10s %10s %10s %8s %8s\n", "switch", "widgets", "program", "plain", "kinds",
        "/plain", "/kinds");
    for (int n = 1; n <= kSwitches; ++n) {
        const std::string name
            = "Form" + std::to_string(n + 1) + " -> " + std::string(drill::formName(targetOf(n)));
        std::printf("%-16s %7zu %7.2f ms %7.2f ms %7.2f ms %7.2fx %7.2fx   worst %6.2f ms\n", name.c_str(),
            recipes[n - 1].parts.size(), program.median(n - 1), plain.median(n - 1), kinds.median(n - 1),
            program.median(n - 1) / plain.median(n - 1), program.median(n - 1) / kinds.median(n - 1),
            program.worst(n - 1));
    }
    const std::vector<double> all = program.all();
    const double worst = *std::max_element(all.begin(), all.end());
    std::vector<double> later; // without the first round
    for (const auto& one : program.ms)
        later.insert(later.end(), one.begin() + 1, one.end());
    const double worstLater = later.empty() ? worst : *std::max_element(later.begin(), later.end());
    std::printf("summary rounds=%d median_ms=%.2f worst_ms=%.2f worst_after_first_round_ms=%.2f "
                "plain_median_ms=%.2f kinds_median_ms=%.2f ratio_plain=%.2f ratio_kinds=%.2f\n",
        rounds, bench::median(all), worst, worstLater, bench::median(plain.all()), bench::median(kinds.all()),
        bench::median(all) / bench::median(plain.all()), bench::median(all) / bench::median(kinds.all()));
    return 0;
}
