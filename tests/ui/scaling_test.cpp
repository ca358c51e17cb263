// Run with QT_SCALE_FACTOR set (2 and 1.5): every window is its designed size times the factor,
// with the layout intact.

#include "content/course.h"
#include "ui/exercise_window.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

// initTestCase reads the factor once. Each data row then shows one window and compares its logical
// measures, multiplied by m_factor, with the device pixels of a grab.
class ScalingTest : public QObject {
    Q_OBJECT

    double m_factor = 1.0;

private slots:
    void initTestCase()
    {
        // No Program is built here, so the test sets the style that Program would set. It must
        // come before the first window.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // An unset variable counts as 1 and fails the next check, so an unscaled run cannot pass.
        m_factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QVERIFY2(m_factor > 1.0, "run with QT_SCALE_FACTOR above 1");
    }
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    void exerciseWindowScalesAsAWhole_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("one row") << 1;
        QTest::newRow("two rows") << 4;
        QTest::newRow("widest") << 10;
    }
    void exerciseWindowScalesAsAWhole()
    {
        QFETCH(int, number);
        const drill::Exercise& e = drill::exerciseByNumber(number);
        // Lives on the stack, so it is gone before cleanup counts the top-level widgets.
        ui::ExerciseWindow w(e);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowHandle()->devicePixelRatio(), m_factor);

        const QImage shot = w.grab().toImage();
        const QSize designed(ui::pixels(e.clientWidth), ui::pixels(e.clientHeight));
        QCOMPARE(shot.size(), (QSizeF(designed) * m_factor).toSize());

        // Sample each button's designed colour inside it, at the scaled position.
        const auto sampleAt = [&](const drill::Rect& rect) {
            // Four logical pixels in from the corner, to clear the border: 8 device pixels at
            // factor 2, 6 at 1.5.
            const QPointF inside(ui::pixels(rect.x) + 4, ui::pixels(rect.y) + 4);
            return shot.pixelColor((inside * m_factor).toPoint());
        };
        for (const drill::SentenceRow& row : e.rows)
            for (const drill::Box& box : row.boxes) {
                QCOMPARE(sampleAt(box.button.rect), ui::color(box.button.background));
                QCOMPARE(sampleAt(box.hintButton.rect), ui::color(box.hintButton.background));
            }
        QCOMPARE(sampleAt(e.next.rect), ui::color(e.next.background));
        // These coordinates are already device pixels, so they are not multiplied.
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), ui::color(e.background));
    }
};

QTEST_MAIN(ScalingTest)
#include "scaling_test.moc"
