/*
 * Opens real exercise windows and compares their look and behaviour with the course data they are
 * built from. In the data-driven tests addExerciseRows supplies one row per exercise, QFETCH hands
 * the number to the test body, open builds and shows that window, and child finds its controls by
 * object name. Messages normally go to a recording presenter that appends to m_shown, so a click
 * on a check returns at once and the test reads the record afterwards. Window and record are
 * shared by all tests, and cleanup clears both after every row.
 */
#include "content/course.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <memory>

using drill::Exercise;
using drill::Trigger;

namespace {

QString str(std::string_view utf8)
{
    return ui::text(utf8);
}

// A message box answered by the test: it records what would have been shown.
struct Shown {
    QString text, title;
    drill::MessageIcon icon;
};

} // namespace

class ExerciseWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the window under test. Pointers handed out by child die with it, at the next open or in
    // cleanup.
    std::unique_ptr<ui::ExerciseWindow> m_window;
    // Holds messages in the order they were presented. It starts empty for each row, so a test can
    // compare absolute counts and indexes.
    QList<Shown> m_shown;

    // Must come before any call to child, which searches m_window without a null check. The
    // reference stays valid until open is called again or cleanup runs.
    ui::ExerciseWindow& open(int number)
    {
        m_window = std::make_unique<ui::ExerciseWindow>(drill::exerciseByNumber(number));
        m_window->show();
        return *m_window;
    }
    // Returns a pointer that is never null, so callers use it unchecked. A wrong name or type ends
    // the whole run through qFatal, because QVERIFY expands to a plain return and cannot be used
    // in a function with a result.
    template <typename T>
    T* child(const QString& name) const
    {
        T* widget = m_window->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    void addExerciseRows()
    {
        QTest::addColumn<int>("number");
        // The row name is passed as a C string, so each caption has to be null-terminated even
        // though its length is also known.
        for (const Exercise* e : drill::course())
            QTest::newRow(e->caption.data()) << e->number;
    }

private slots:
    // Qt Test calls this once before the first test. It is also called by hand to reinstall the
    // recording presenter, so it has to stay repeatable.
    void initTestCase()
    {
        // Qt draws Fusion itself, which keeps the geometry and pixel checks from depending on the
        // desktop's native style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::setMessagePresenter([this](const QString& text, const QString& title, drill::MessageIcon icon) {
            m_shown.append({text, title, icon});
        });
    }
    // Runs after every data row, failed ones included. The window has to go first: the count of
    // top-level widgets reaches zero only if it and any box it raised are gone.
    void cleanup()
    {
        m_window.reset();
        m_shown.clear();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void windowHasItsDesign_data() { addExerciseRows(); }
    void windowHasItsDesign()
    {
        QFETCH(int, number);
        const Exercise& e = drill::exerciseByNumber(number);
        ui::ExerciseWindow& w = open(number);
        // Form names run one ahead of the exercise number: exercise 1 is Form2.
        QCOMPARE(w.objectName(), QStringLiteral("Form%1").arg(number + 1));
        QCOMPARE(w.windowTitle(), str(e.caption));
        QCOMPARE(w.client()->size(), QSize(ui::pixels(e.clientWidth), ui::pixels(e.clientHeight)));
        // The client area fills the window exactly, so positions in the course data can be read as
        // window coordinates.
        QCOMPARE(w.size(), w.client()->size());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w.palette().color(QPalette::Window), ui::color(e.background));

        auto* prompt = child<QLabel>(QStringLiteral("Label1"));
        QCOMPARE(prompt->text(), str(e.prompt.text));
        QCOMPARE(prompt->pos(), QPoint(ui::pixels(e.prompt.placement.x), ui::pixels(e.prompt.placement.y)));
        QCOMPARE(prompt->palette().color(QPalette::Window), ui::color(e.prompt.placement.background));
        QCOMPARE(prompt->font().pointSizeF(), 12.0);
        QVERIFY(prompt->font().bold());

        // The expected captions are spelled out here, while the course supplies only the geometry
        // of these three buttons.
        const struct {
            const char* name;
            const char* caption;
            const drill::Button& design;
        } navigation[]
            = {{"Command1", "もどる", e.back}, {"cmdGo", "正解", e.answer}, {"cmdNext", "次へ", e.next}};
        for (const auto& nav : navigation) {
            auto* button = child<QPushButton>(QString::fromLatin1(nav.name));
            QCOMPARE(button->text(), QString::fromUtf8(nav.caption));
            QCOMPARE(button->geometry(), ui::pixels(nav.design.rect));
        }

        for (const drill::SentenceRow& row : e.rows) {
            auto* line = child<QLabel>(str(row.messageLine.name));
            QCOMPARE(line->text(), QString());
            // The position comes from the course, but the 7 by 16 pixels of an empty line are
            // fixed here. The line grows from this size once it gets text.
            QCOMPARE(line->geometry(),
                QRect(
                    ui::pixels(row.messageLine.placement.x), ui::pixels(row.messageLine.placement.y), 7, 16));
            QCOMPARE(
                line->palette().color(QPalette::Window), ui::color(row.messageLine.placement.background));
            for (const drill::Box& box : row.boxes) {
                auto* role = child<QPushButton>(str(box.buttonName));
                auto* hint = child<QPushButton>(str(box.hintName));
                auto* list = child<QComboBox>(str(box.listName));
                QCOMPARE(role->text(), str(drill::roleCaption(box.role)));
                QCOMPARE(role->geometry(), ui::pixels(box.button.rect));
                QCOMPARE(hint->text(), str(box.hintCaption));
                QCOMPARE(hint->geometry(), ui::pixels(box.hintButton.rect));
                QCOMPARE(list->pos(), QPoint(ui::pixels(box.list.x), ui::pixels(box.list.y)));
                QCOMPARE(list->width(), ui::pixels(box.list.width));
                QCOMPARE(list->height(), list->sizeHint().height()); // as its font and entries make it
                QVERIFY(!list->isEditable());
                // A plain QComboBox jumps to its first entry when it is filled. Here nothing may
                // be chosen at the start, and the tests of the "nothing chosen" message rely on
                // that.
                QCOMPARE(list->currentIndex(), -1);
                QCOMPARE(list->currentText(), QString());
                // Comparing the counts first keeps the loop below inside box.candidates, since a
                // mismatch leaves the test here.
                QCOMPARE(list->count(), static_cast<int>(box.candidates.size()));
                for (int i = 0; i < list->count(); ++i)
                    QCOMPARE(list->itemText(i), str(box.candidates[static_cast<std::size_t>(i)]));
            }
        }
    }

    void buttonsAreFilledWithTheirDesignedColour_data() { addExerciseRows(); }
    void buttonsAreFilledWithTheirDesignedColour()
    {
        QFETCH(int, number);
        const Exercise& e = drill::exerciseByNumber(number);
        ui::ExerciseWindow& w = open(number);
        const QImage shot = w.grab().toImage();
        // Samples three pixels in from the top left corner. The default button's frame is two
        // pixels wide, so this offset reaches the fill there too. Design coordinates index the
        // image directly, which presumes a device pixel ratio of 1.
        const auto sample = [&](const drill::Rect& rect) {
            // Inside the frame, clear of the caption.
            return shot.pixelColor(ui::pixels(rect.x) + 3, ui::pixels(rect.y) + 3);
        };
        QCOMPARE(sample(e.back.rect), ui::color(e.back.background));
        QCOMPARE(sample(e.answer.rect), ui::color(e.answer.background));
        QCOMPARE(sample(e.next.rect), ui::color(e.next.background));
        for (const drill::SentenceRow& row : e.rows)
            for (const drill::Box& box : row.boxes) {
                QCOMPARE(sample(box.button.rect), ui::color(box.button.background));
                QCOMPARE(sample(box.hintButton.rect), ui::color(box.hintButton.background));
            }
        // The empty message line is a small block of its colour.
        const drill::LabelPlacement& line = e.rows[0].messageLine.placement;
        // For a block of 7 by 16 pixels, the offset 3, 8 is its middle.
        QCOMPARE(shot.pixelColor(ui::pixels(line.x) + 3, ui::pixels(line.y) + 8), ui::color(line.background));
    }

    void buttonsHaveAFrameAFocusMarkAndAHeavierDefault()
    {
        // Counts pure black pixels in one column and skips three rows at the top and bottom, so
        // that the frame is not counted.
        const auto blackOnLine = [](const QImage& image, int x) {
            int count = 0;
            for (int y = 3; y < image.height() - 3; ++y)
                count += image.pixelColor(x, y) == QColor(Qt::black);
            return count;
        };
        ui::ExerciseWindow& w = open(2);
        w.activateWindow();
        // hasFocus is true only in the active window, so the focus check below would fail without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const drill::Exercise& e = drill::exerciseByNumber(2);
        // cmdHV is the hint button of the second box in the first row, which is why the fill
        // colour is read from boxes[1].
        auto* hint = child<QPushButton>(QStringLiteral("cmdHV"));
        const QColor fill = ui::color(e.rows[0].boxes[1].hintButton.background);

        // Grabbed before setFocus, as the picture without a mark to compare against.
        const QImage plain = hint->grab().toImage();
        QVERIFY(plain.pixelColor(0, 0) != fill); // the frame
        // The fill already begins at 1, 1, so an ordinary frame is one pixel wide.
        QCOMPARE(plain.pixelColor(1, 1), fill);
        // Column 3 must hold no black yet. Only then does any black found there after setFocus
        // prove the focus mark.
        QCOMPARE(blackOnLine(plain, 3), 0);
        hint->setFocus();
        QVERIFY(hint->hasFocus());
        QVERIFY(blackOnLine(hint->grab().toImage(), 3) > 0); // the dotted focus mark

        // "次へ" is the default button of exercise 2: its frame is two pixels wide.
        const QImage next = child<QPushButton>(QStringLiteral("cmdNext"))->grab().toImage();
        QCOMPARE(next.pixelColor(1, 1), next.pixelColor(0, 0));
        QCOMPARE(next.pixelColor(2, 2), ui::color(e.next.background));
    }

    void tabOrderGoesBoxByBoxThenTheNavigation_data() { addExerciseRows(); }
    void tabOrderGoesBoxByBoxThenTheNavigation()
    {
        QFETCH(int, number);
        const Exercise& e = drill::exerciseByNumber(number);
        ui::ExerciseWindow& w = open(number);
        QStringList expected;
        for (const drill::SentenceRow& row : e.rows)
            for (const drill::Box& box : row.boxes)
                expected << str(box.listName) << str(box.buttonName) << str(box.hintName);
        expected << QStringLiteral("cmdGo") << QStringLiteral("cmdNext") << QStringLiteral("Command1");

        // The walk starts at the widget that holds the window's initial focus, so the comparison
        // also proves that this is the first box's list.
        QWidget* first = w.focusWidget();
        QVERIFY(first);
        QStringList actual;
        QWidget* widget = first;
        // The focus chain is a ring, so the walk ends when it is back at first. The size limit
        // stops it one name past the expected count if that never happens, and the surplus name
        // then fails the comparison.
        do {
            actual << widget->objectName();
            widget = widget->nextInFocusChain();
            // The chain also contains widgets that Tab never stops at, such as labels, and these
            // are stepped over.
            while (widget != first && !(widget->focusPolicy() & Qt::TabFocus))
                widget = widget->nextInFocusChain();
        } while (widget != first && actual.size() <= expected.size());
        QCOMPARE(actual, expected);
    }

    void enterPressesNextOnlyWhereItIsTheDefault_data() { addExerciseRows(); }
    void enterPressesNextOnlyWhereItIsTheDefault()
    {
        QFETCH(int, number);
        ui::ExerciseWindow& w = open(number);
        QSignalSpy navigation(&w, &ui::ScreenWindow::navigationRequested);
        // The key goes to the list that has the initial focus, not to a button, so a navigation
        // can only come from the window's default button.
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        const bool nextIsDefault = number == 2 || number == 3;
        QCOMPARE(navigation.size(), nextIsDefault ? 1 : 0);
        if (nextIsDefault)
            QCOMPARE(navigation.front().at(1).value<Trigger>(), Trigger::Next);
    }

    void roleButtonShowsTheCheckInARealMessageBox()
    {
        ui::setMessagePresenter({});
        open(1);
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool modal = false;
        // Has to be queued before the click below, which does not return until the box is closed.
        // The timer then fires inside the box's own event loop, reads the box and presses OK. The
        // locals captured by reference are still alive, because the click is still in progress.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            modal = box->windowModality() == Qt::ApplicationModal && box->buttons().size() == 1;
            box->button(QMessageBox::Ok)->click();
        });
        child<QPushButton>(QStringLiteral("cmdS"))->click();
        // Done before the comparisons: a failing one returns at once, and the next test's click
        // would then wait on a real box that nobody answers.
        initTestCase(); // back to the recording presenter
        QCOMPARE(text, QStringLiteral("語句を選択してください"));
        QCOMPARE(title, QStringLiteral("Ｓボックス"));
        QCOMPARE(icon, QMessageBox::Question);
        QVERIFY(modal);
    }

    // Presses the check four times: with nothing chosen, with a wrong word, with the right word,
    // and again with the right word to show that the answer can be repeated.
    void roleButtonChecksWhatTheListShows()
    {
        open(1);
        auto* list = child<QComboBox>(QStringLiteral("cboV"));
        auto* role = child<QPushButton>(QStringLiteral("cmdV"));
        role->click();
        // findText gives -1 for a missing entry, which would clear the choice and bring up the
        // "choose a word" message instead of the expected one.
        list->setCurrentIndex(list->findText(QStringLiteral("I")));
        role->click();
        list->setCurrentIndex(list->findText(QStringLiteral("am")));
        role->click();
        role->click();
        QCOMPARE(m_shown.size(), 4);
        QCOMPARE(m_shown[0].text, QStringLiteral("語句を選択してください"));
        QCOMPARE(m_shown[1].text, QStringLiteral("ちがいます"));
        QCOMPARE(m_shown[1].icon, drill::MessageIcon::Error);
        QCOMPARE(m_shown[2].text, QStringLiteral("正解です"));
        QCOMPARE(m_shown[2].icon, drill::MessageIcon::Information);
        QCOMPARE(m_shown[3].text, QStringLiteral("正解です"));
        for (const Shown& shown : m_shown)
            QCOMPARE(shown.title, QStringLiteral("Ｖボックス"));
        // The check changed nothing.
        QCOMPARE(list->currentText(), QStringLiteral("am"));
        QCOMPARE(child<QLabel>(QStringLiteral("lblMessage"))->text(), QString());
    }

    void nothingChosenUsesTheExercisesIcon_data() { addExerciseRows(); }
    void nothingChosenUsesTheExercisesIcon()
    {
        QFETCH(int, number);
        const Exercise& e = drill::exerciseByNumber(number);
        open(number);
        // The list is untouched and still at -1, so the check reports that nothing is chosen. The
        // icon for this differs by exercise and is therefore read from the course.
        child<QPushButton>(str(e.rows[0].boxes[0].buttonName))->click();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].icon, e.nothingChosenIcon);
        QCOMPARE(m_shown[0].title, str(drill::roleTitle(e.rows[0].boxes[0].role)));
    }

    void messageLinesFollowHintsAndTheModelAnswer_data() { addExerciseRows(); }
    void messageLinesFollowHintsAndTheModelAnswer()
    {
        QFETCH(int, number);
        const Exercise& e = drill::exerciseByNumber(number);
        open(number);
        const drill::SentenceRow& lastRow = e.rows.back();
        auto* lastLine = child<QLabel>(str(lastRow.messageLine.name));

        // One press fills the message line of every row with that row's model answer.
        child<QPushButton>(QStringLiteral("cmdGo"))->click();
        for (const drill::SentenceRow& row : e.rows)
            QCOMPARE(child<QLabel>(str(row.messageLine.name))->text(), str(row.modelAnswer));
        // Kept as a number now, because the hint below resizes the same label.
        const int answerWidth = lastLine->width();

        // A short hint after the long answer leaves no trace of it.
        const drill::Box& box = lastRow.boxes.back();
        child<QPushButton>(str(box.hintName))->click();
        QCOMPARE(lastLine->text(), str(box.hint));
        // The label must shrink to fit the new text. The width check after it needs each
        // exercise's last hint to be shorter than its last model answer.
        QCOMPARE(lastLine->size(), lastLine->sizeHint());
        QVERIFY(lastLine->width() < answerWidth);
        // With two rows, the hint went to the second, so the first must still show its model
        // answer.
        if (e.rows.size() == 2)
            QCOMPARE(child<QLabel>(str(e.rows[0].messageLine.name))->text(), str(e.rows[0].modelAnswer));
    }

    void hintFillsOnlyItsOwnRow()
    {
        const Exercise& e = drill::exerciseByNumber(1);
        open(1);
        auto* line = child<QLabel>(QStringLiteral("lblMessage"));
        const QSize empty = line->size();
        child<QPushButton>(QStringLiteral("cmdHS"))->click();
        QCOMPARE(line->text(), str(e.rows[0].boxes[0].hint));
        QVERIFY(line->width() > empty.width());
        // A second hint in the same row replaces the first one and is not appended to it.
        child<QPushButton>(QStringLiteral("cmdHP"))->click();
        QCOMPARE(line->text(), QStringLiteral("肯定文です。"));
    }
};

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_MAIN(ExerciseWindowTest)
#include "exercise_window_test.moc"
