/*
 * Drives the exercise windows by synthetic key presses and button clicks, and reads their controls
 * through Qt's accessibility interface. Each test gets its window from open(), which keeps it in
 * m_window, and cleanup() destroys it and checks that no top-level widget is left. The texts of
 * checks land in m_shown through a presenter installed once for the whole run; one test swaps in
 * the real message box and puts the recorder back. Keys go to the focused widget of the
 * application, so the tests that press them first wait until the window is active.
 */
#include "content/course.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QAccessible>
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

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind)
{
    // Without an interface the result is an empty string, so a control unknown to accessibility
    // fails the same checks as one with no name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

} // namespace

class KeyboardAndAccessibilityTest : public QObject {
    Q_OBJECT

private:
    // Owns the window under test; the reference that open() returns dies with it in cleanup().
    std::unique_ptr<ui::ExerciseWindow> m_window;
    QStringList m_shown; // texts of the checks' messages

    ui::ExerciseWindow& open(int number)
    {
        // The exercise comes from the built-in course by its one-based number.
        m_window = std::make_unique<ui::ExerciseWindow>(drill::exerciseByNumber(number));
        m_window->show();
        m_window->activateWindow();
        return *m_window;
    }
    // A key pressed by the learner goes to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // focusWidget() is null while no window of the program is active, hence the wait for
        // activation in the tests that call this.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Recording instead of showing keeps a check from blocking the test in a modal box.
        ui::setMessagePresenter(
            [this](const QString& text, const QString&, drill::MessageIcon) { m_shown << text; });
    }
    void cleanup()
    {
        // The window has to go first, since it is itself a top-level widget and would be counted
        // below.
        m_window.reset();
        m_shown.clear();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void exercise1IsWorkedThroughFromTheKeyboardAlone()
    {
        const drill::Exercise& e = drill::exerciseByNumber(1);
        ui::ExerciseWindow& w = open(1);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Each box takes three tab stops: list, role button, hint button. The focus is never set
        // by hand here, so this loop also proves the tab order and that the first list has the
        // focus when the window opens.
        for (const drill::Box& box : e.rows[0].boxes) {
            auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(list);
            QCOMPARE(list->objectName(), ui::text(box.listName));
            // Down steps through the closed list, from nothing chosen to the first entry and on.
            const auto expected = std::find(box.candidates.begin(), box.candidates.end(), box.expected);
            // The bound is inclusive because the list starts at index -1: an expected entry at
            // index 2 needs three presses, through 0 and 1 to 2.
            for (auto it = box.candidates.begin(); it <= expected; ++it)
                press(Qt::Key_Down);
            QCOMPARE(list->currentText(), ui::text(box.expected));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), ui::text(box.buttonName));
            press(Qt::Key_Space);
            QCOMPARE(m_shown.back(), QStringLiteral("正解です"));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), ui::text(box.hintName));
            press(Qt::Key_Return); // Enter presses the focused button
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), ui::text(box.hint));
            // Leads to the next box's list, or after the last box to "cmdGo", which is checked
            // below the loop.
            press(Qt::Key_Tab);
        }
        // One message for each of the four boxes; hints write to the message line and must add
        // nothing here.
        QCOMPARE(m_shown.size(), 4);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdGo"));
        press(Qt::Key_Space);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), ui::text(e.rows[0].modelAnswer));
    }

    void listOpensAndChoosesFromTheKeyboard()
    {
        ui::ExerciseWindow& w = open(1);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = w.findChild<QComboBox*>(QStringLiteral("cboP"));
        list->setFocus();
        // Alt+Down opens the list, where a plain Down would change the choice in place.
        press(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* popup = list->view();
        QTRY_VERIFY(popup->isVisible());
        // These keys are sent to the popup itself, as it is the view that handles them while the
        // list is open.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(list->currentText(), QStringLiteral(".")); // the popup opens on the first entry
        // The choice must have reached the exercise's state too, not just the text on the screen.
        QCOMPARE(w.state().chosenText(*drill::exerciseByNumber(1).boxByListName("cboP")),
            list->currentText().toStdString());
    }

    void checkMessageClosesWithEnter()
    {
        // With an empty presenter a check shows a real message box, which this test needs.
        ui::setMessagePresenter({});
        ui::ExerciseWindow& w = open(2);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString shownText;
        // Armed before the key press, because the press does not return until the box closes. The
        // timer fires inside the box's own event loop, reads the text and closes it.
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            shownText = qobject_cast<QMessageBox*>(box)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        w.findChild<QPushButton*>(QStringLiteral("cmdS"))->setFocus();
        press(Qt::Key_Space);
        // Puts the recording presenter back for the tests that follow. It comes before the
        // comparisons, since a failed one leaves the function at once.
        initTestCase();
        QCOMPARE(shownText, QStringLiteral("語句を選択してください"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void everyFocusableControlTellsWhereItIs_data()
    {
        QTest::addColumn<int>("number");
        for (const drill::Exercise* e : drill::course())
            QTest::newRow(e->caption.data()) << e->number;
    }
    void everyFocusableControlTellsWhereItIs()
    {
        QFETCH(int, number);
        ui::ExerciseWindow& w = open(number);
        // Direct children are the exercise's own controls; the inner widgets that a combo box
        // builds for itself stay out of the count.
        const QList<QWidget*> controls = w.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int focusable = 0;
        for (QWidget* control : controls) {
            // Qt::StrongFocus and Qt::WheelFocus contain the TabFocus bit, so controls with those
            // policies pass as well; plain labels are skipped.
            if (!(control->focusPolicy() & Qt::TabFocus))
                continue;
            ++focusable;
            const QString name = accessibleText(control, QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!accessibleText(control, QAccessible::Description).isEmpty(),
                qPrintable(control->objectName()));
            if (auto* button = qobject_cast<QPushButton*>(control))
                QVERIFY2(name.contains(button->text()), qPrintable(name)); // speech and sight agree
        }
        // Three controls for each box and three for the whole window: four boxes give 4 * 3 + 3 =
        // 15. The count also catches a control that lost its tab focus and was skipped above.
        QCOMPARE(focusable, static_cast<int>(drill::exerciseByNumber(number).boxCount() * 3 + 3));
    }

    void boxesAreNamedByRoleAndPlace_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The fraction is the box's place in its row. Exercise 1 names no row, while the names of
        // exercise 4 begin the place with the row's number; a button's name starts with its
        // visible caption.
        QTest::newRow("first list") << 1 << "cboS" << QStringLiteral("Ｓボックス（1/4）の語句");
        QTest::newRow("role button") << 1 << "cmdP" << QStringLiteral("P：Ｐボックス（4/4）の判定");
        QTest::newRow("hint button") << 1 << "cmdHV" << QStringLiteral("ヒントＶ：Ｖボックス（2/4）のヒント");
        QTest::newRow("second row") << 4 << "cboM" << QStringLiteral("2行目のＭボックス（5/6）の語句");
        QTest::newRow("CJ") << 4 << "cmdCJ" << QStringLiteral("CJ：1行目のＣＪボックス（5/5）の判定");
        QTest::newRow("navigation") << 3 << "cmdNext" << QStringLiteral("次へ");
    }
    void boxesAreNamedByRoleAndPlace()
    {
        QFETCH(int, number);
        QFETCH(QString, control);
        QFETCH(QString, name);
        ui::ExerciseWindow& w = open(number);
        QWidget* widget = w.findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(accessibleText(widget, QAccessible::Name), name);
    }

    void messageLineReadsItsCurrentText()
    {
        ui::ExerciseWindow& w = open(3);
        auto* line = w.findChild<QLabel*>(QStringLiteral("lblMessage2"));
        // The description tells where the line is and stays fixed, while the name follows the text
        // shown.
        QCOMPARE(accessibleText(line, QAccessible::Description), QStringLiteral("2行目のメッセージ欄"));
        w.findChild<QPushButton*>(QStringLiteral("cmdHM"))->click();
        QCOMPARE(
            accessibleText(line, QAccessible::Name), QStringLiteral("「はい」か「いいえ」か選びましょう。"));
        // The model answer replaces the hint in the same line, so a name kept from the first
        // reading would fail here.
        w.findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
        QCOMPARE(accessibleText(line, QAccessible::Name),
            ui::text(drill::exerciseByNumber(3).rows[1].modelAnswer));
    }
};

QTEST_MAIN(KeyboardAndAccessibilityTest)
#include "keyboard_and_accessibility_test.moc"
