// A chapter read from a course file on the desktop: the example chapter laid out in the real
// designed font, played through from its start screen to the closing screen, and a faulty file
// shown as one message box.

#include "layout_checks.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"
#include "ui/program.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using drill::ScreenId;

namespace {

const QString kExample = QStringLiteral(DRILL_COURSES_DIR "/chapter2.drill.toml");

struct Message {
    QString text;
    QString title;
};

} // namespace

class CourseChapterTest : public QObject {
    Q_OBJECT

    std::optional<drill::LaidOutChapter> m_chapter;
    QList<Message> m_messages;

private slots:
    void initTestCase()
    {
        ui::setMessagePresenter([this](const QString& text, const QString& title, drill::MessageIcon) {
            m_messages.push_back({text, title});
        });
        m_chapter = ui::openCourseFile(kExample);
        QVERIFY(m_chapter);
        QVERIFY(m_messages.isEmpty());
    }
    void init() { m_messages.clear(); }

    // The real windows in the real font: no control overlaps another, every list's text field is
    // wide enough for its longest phrase, every phrase of the model answer starts under its box.
    void layoutHoldsInTheDesignedFont()
    {
        for (const drill::Exercise* exercise : m_chapter->chapter().exercises) {
            for (const std::string& fault : layout_checks::exerciseFaults(*exercise, &ui::designedTextWidth))
                QFAIL(qPrintable(QString::fromStdString(exercise->caption.data() + (": " + fault))));
            ui::ExerciseWindow window(*exercise);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdGo")), Qt::LeftButton);
            const QList<QWidget*> controls
                = window.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                QVERIFY2(window.client()->rect().contains(controls[i]->geometry()),
                    qPrintable(controls[i]->objectName()));
                for (qsizetype j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                        qPrintable(controls[i]->objectName() + QStringLiteral(" overlaps ")
                            + controls[j]->objectName()));
            }
            for (QComboBox* list : window.findChildren<QComboBox*>()) {
                QStyleOptionComboBox option;
                option.initFrom(list);
                const QRect field = list->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
                for (int i = 0; i < list->count(); ++i)
                    QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field.width(),
                        qPrintable(list->objectName() + QStringLiteral(": ") + list->itemText(i)));
            }
        }
    }

    // Start!!, then in every exercise each box wrong and right, a hint and the model answer, and
    // 次へ on to the closing screen.
    void playsTheExampleThroughToTheClosingScreen()
    {
        ui::Program program(m_chapter->chapter());
        ui::ScreenHost& host = program.host();
        program.start();
        ui::ScreenWindow* start = host.window(ScreenId::Start);
        QVERIFY(start);
        QCOMPARE(start->windowTitle(), QStringLiteral("２．一般動詞を使った文"));
        QVERIFY(start->findChild<QLabel*>(QStringLiteral("Label2")));
        start->findChild<QPushButton*>(QStringLiteral("Command1"))->click();

        const int count = m_chapter->chapter().exerciseCount();
        for (int number = 1; number <= count; ++number) {
            const drill::Exercise& exercise = m_chapter->chapter().exercise(number);
            auto* window
                = qobject_cast<ui::ExerciseWindow*>(host.window(drill::exerciseScreen(number, count)));
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Exercise2-%1").arg(number));
            for (const drill::SentenceRow& row : exercise.rows) {
                for (const drill::Box& box : row.boxes) {
                    auto* list = window->findChild<QComboBox*>(ui::text(box.listName));
                    auto* role = window->findChild<QPushButton*>(ui::text(box.buttonName));
                    QVERIFY(list && role);
                    const int right = list->findText(ui::text(box.expected));
                    list->setCurrentIndex(right == 0 ? 1 : 0);
                    role->click();
                    list->setCurrentIndex(right);
                    role->click();
                    QCOMPARE(m_messages.size(), 2);
                    QCOMPARE(m_messages[0].text, QStringLiteral("ちがいます"));
                    QCOMPARE(m_messages[1].text, QStringLiteral("正解です"));
                    QCOMPARE(m_messages[1].title, ui::text(drill::roleTitle(box.role)));
                    m_messages.clear();
                }
            }
            const drill::Box& last = exercise.rows.back().boxes.back();
            window->findChild<QPushButton*>(ui::text(last.hintName))->click();
            auto* line = window->findChild<QLabel*>(ui::text(exercise.rows.back().messageLine.name));
            QCOMPARE(line->text(), ui::text(last.hint));
            window->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
            QCOMPARE(line->text(), ui::text(exercise.rows.back().modelAnswer));
            window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(host.window(ScreenId::Closing));
        QCOMPARE(host.flow().openCount(), 1);
    }

    void showsEveryFaultOfAFaultyFileInOneMessageBox()
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/XXXXXX.drill.toml"));
        QVERIFY(file.open());
        file.write(
            "title = \"t\"\n[[exercise]]\nprompt = \"p\"\n[[exercise.box]]\nrole = \"X\"\nanswer = \"a\"\n"
            "choices = []\nhint = \"h\"\nrow = 3\n");
        file.close();
        QVERIFY(!ui::openCourseFile(file.fileName()));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text.count(QLatin1Char('\n')), 3);
        QVERIFY(m_messages[0].text.contains(QStringLiteral(":5:8: 「role」の値 \"X\" は使えません。")));
        QVERIFY(m_messages[0].text.contains(QStringLiteral(":9:7: ")));
    }
};

QTEST_MAIN(CourseChapterTest)
#include "course_chapter_test.moc"
