// A chapter read from a course file on the desktop: the example chapter laid out in the real
// designed font, played through from its start screen to the closing screen, and a faulty file
// shown as one message box.

#include "layout_checks.h"
#include "ui/exercise_window.h"
#include "ui/message_box.h"
#include "ui/program.h"
#include "ui/screens.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScreen>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using drill::ScreenId;

namespace {

// The build supplies the folder as a string literal, which the compiler joins to the file name.
const QString kExample = QStringLiteral(DRILL_COURSES_DIR "/chapter2.drill.toml");

// One call of the message presenter as the tests record it; the icon is dropped.
struct Message {
    QString text;
    QString title;
};

// A chapter whose every text is markup, an entity, a mnemonic or the window title's placeholder
// for its modified mark; each must show as it is written.
const QString kTitle = QStringLiteral("<b>２．</b>[*] &amp; &S");
const QString kChart = QStringLiteral("<h1 style='color:red'>BIG</h1>");
const QString kPrompt = QStringLiteral("<i>１．</i>&lt;私&gt;");
const QString kAnswer = QStringLiteral("<u>I</u>");
// Stands among the choices without being the answer, so it can show up in the list and nowhere
// else.
const QString kChoice = QStringLiteral("<img src='x.png'>");
const QString kHint = QStringLiteral("<font color=red>ヒント</font>");
// The six texts go in with one arg call, which replaces all markers in a single pass, so a text is
// not searched for markers itself. %4 is used twice, as the answer and as the first choice,
// because an answer outside its choices is a fault. The texts hold no double quote or backslash,
// which would need an escape in these TOML strings. This constant must stay below the six it is
// built from, since they are initialised in order of definition.
const QString kMarkupCourse = QStringLiteral(R"(title = "%1"
chart = ["%2"]
[[exercise]]
prompt = "%3"
[[exercise.box]]
role = "S"
answer = "%4"
choices = ["%4", "%5"]
hint = "%6"
)")
                                  .arg(kTitle, kChart, kPrompt, kAnswer, kChoice, kHint);
// An answer that is not among the choices: its fault quotes it in a message box.
const QString kUnlisted = QStringLiteral(
    "<h1 style='color:red'>BIG</h1><img src='/usr/share/icons/hicolor/48x48/apps/firefox-esr.png'>");

// Where a course file's text goes on the desktop.
enum class Place { Caption, StartLabel, ExerciseLabel, List, AfterHint, AfterAnswer, FaultMessage };

// Writes the content as UTF-8 to a new file whose XXXXXX is replaced by a unique part. The file is
// deleted together with the returned object, so the caller must hold on to it for as long as the
// path is in use.
std::unique_ptr<QTemporaryFile> courseFile(const QString& content)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/XXXXXX.drill.toml"));
    if (file->open()) {
        file->write(content.toUtf8());
        // Closing flushes the text to disk, so that it can be read through its path; the file
        // itself stays.
        file->close();
    }
    return file;
}

// A label shows its text as written, and a screen reader hears it so, when it is plain text.
void verifyPlain(QLabel* label, const QString& written)
{
    // A failed check returns from this function alone: the test is marked as failed, but the
    // caller runs on.
    QVERIFY2(label->text().contains(written),
        qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
    // Under Qt's default, AutoText, a label decides for itself whether its text looks like markup,
    // so the format has to be set explicitly.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // A label with an accessible name of its own is left out; without one, the name a screen
    // reader gets must equal the label's text.
    if (label->accessibleName().isEmpty())
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
}

// The labels of a window that show a text.
QList<QLabel*> labelsShowing(QWidget* window, const QString& written)
{
    // Searches all descendants and matches part of a text, so a label that puts the text among
    // other words is found as well.
    QList<QLabel*> showing;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().contains(written))
            showing << label;
    return showing;
}

} // namespace

// Lets a Place travel in a QVariant, as a column of test data does. The macro has to stand outside
// every namespace.
Q_DECLARE_METATYPE(Place)

class CourseChapterTest : public QObject {
    Q_OBJECT

    std::optional<drill::LaidOutChapter> m_chapter;
    // Filled by the presenter that answerMessages installs and emptied by init.
    QList<Message> m_messages;

    void answerMessages()
    {
        // Records each message in place of a modal box, which would wait for a click that nobody
        // makes. A test that puts the real box back must call answerMessages again before it can
        // return, or the tests after it would hang on their first message.
        ui::setMessagePresenter([this](const QString& text, const QString& title, drill::MessageIcon) {
            m_messages.push_back({text, title});
        });
    }

private slots:
    void initTestCase()
    {
        // Comes before the file is opened, so that a fault in the example is recorded and does not
        // block the run.
        answerMessages();
        m_chapter = ui::openCourseFile(kExample);
        // Qt Test skips all the test functions when initTestCase fails, so they may use m_chapter
        // without asking whether it holds a chapter.
        QVERIFY(m_chapter);
        QVERIFY(m_messages.isEmpty());
    }
    // Qt Test calls this before each test function and each data row, so counts of messages start
    // from zero.
    void init() { m_messages.clear(); }

    // The real windows in the real font: no control overlaps another, every list's text field is
    // wide enough for its longest phrase, every phrase of the model answer starts under its box.
    void layoutHoldsInTheDesignedFont()
    {
        for (const drill::Exercise* exercise : m_chapter->chapter().exercises) {
            // The layout's own numbers are checked first, measured with the designed font; the
            // first fault ends the test.
            for (const std::string& fault : layout_checks::exerciseFaults(*exercise, &ui::designedTextWidth))
                QFAIL(qPrintable(QString::fromStdString(exercise->caption.data() + (": " + fault))));
            ui::ExerciseWindow window(*exercise);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Shows the model answer, so that the message line has its text when the controls are
            // compared below.
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdGo")), Qt::LeftButton);
            // Direct children only: a control's inner widgets lie inside it by nature and would
            // count as overlaps.
            const QList<QWidget*> controls
                = window.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                // A child's geometry is in its parent's coordinates, so it can be held against the
                // client's own rectangle.
                QVERIFY2(window.client()->rect().contains(controls[i]->geometry()),
                    qPrintable(controls[i]->objectName()));
                // Starting at i + 1 takes each pair once and never compares a control with itself.
                for (qsizetype j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                        qPrintable(controls[i]->objectName() + QStringLiteral(" overlaps ")
                            + controls[j]->objectName()));
            }
            for (QComboBox* list : window.findChildren<QComboBox*>()) {
                QStyleOptionComboBox option;
                option.initFrom(list);
                // The style knows how much of the list is left for text beside the arrow; the
                // widget's full width would let a phrase pass that is cut off on screen.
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
        // Opens the start screen; from here on the test acts through clicks alone, and click()
        // returns after the slots have run.
        program.start();
        ui::ScreenWindow* start = host.window(ScreenId::Start);
        QVERIFY(start);
        QCOMPARE(start->windowTitle(), QStringLiteral("２．一般動詞を使った文"));
        QVERIFY(start->findChild<QLabel*>(QStringLiteral("Label2")));
        start->findChild<QPushButton*>(QStringLiteral("Command1"))->click();

        const int count = m_chapter->chapter().exerciseCount();
        for (int number = 1; number <= count; ++number) {
            const drill::Exercise& exercise = m_chapter->chapter().exercise(number);
            // The cast gives null both when no window is open for this exercise and when the
            // window is of another kind, so one check covers the two.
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
                    // Picks a wrong entry whatever the right one is: with the answer at 0 it takes
                    // 1, with the answer at 2 it takes 0. That needs a list of at least two
                    // choices.
                    list->setCurrentIndex(right == 0 ? 1 : 0);
                    role->click();
                    list->setCurrentIndex(right);
                    role->click();
                    // One message for each click, the wrong answer's first.
                    QCOMPARE(m_messages.size(), 2);
                    QCOMPARE(m_messages[0].text, QStringLiteral("ちがいます"));
                    QCOMPARE(m_messages[1].text, QStringLiteral("正解です"));
                    QCOMPARE(m_messages[1].title, ui::text(drill::roleTitle(box.role)));
                    // The next box counts to two again, so its messages must start from an empty
                    // list.
                    m_messages.clear();
                }
            }
            // The last box of the last row is used, so its hint and the model answer below appear
            // in the same message line, one replacing the other.
            const drill::Box& last = exercise.rows.back().boxes.back();
            window->findChild<QPushButton*>(ui::text(last.hintName))->click();
            auto* line = window->findChild<QLabel*>(ui::text(exercise.rows.back().messageLine.name));
            QCOMPARE(line->text(), ui::text(last.hint));
            window->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
            QCOMPARE(line->text(), ui::text(exercise.rows.back().modelAnswer));
            window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            // Objects handed to deleteLater wait for an event loop, and none runs between these
            // clicks; this destroys them before the next exercise is looked up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(host.window(ScreenId::Closing));
        // The closing screen alone is open, so each screen on the way was closed again.
        QCOMPARE(host.flow().openCount(), 1);
    }

    // A chapter's own closing screen: its title, its message's lines and its picture, whole within
    // its box; the same menu. The built-in chapter keeps the program's notice.
    void closingScreenIsTheChaptersOwn_data()
    {
        QTest::addColumn<QSize>("file"); // the picture file's size; empty: the example, no picture
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("the example's message alone") << QSize() << QSize();
        // Scaling keeps the proportions and brings the longer side to 200: 800 × 400 is divided by
        // four, and 300 × 600 in the next row by three.
        QTest::newRow("a wide picture scaled down") << QSize(800, 400) << QSize(200, 100);
        QTest::newRow("a tall picture scaled down") << QSize(300, 600) << QSize(100, 200);
        // Smaller than that on both sides, so it is not enlarged.
        QTest::newRow("a small picture as it is") << QSize(64, 48) << QSize(64, 48);
    }
    void closingScreenIsTheChaptersOwn()
    {
        // QFETCH finds a column by the variable's name and checks its type, so both must match the
        // addColumn calls.
        QFETCH(QSize, file);
        QFETCH(QSize, drawn);
        QTemporaryDir folder;
        // A copy, so that a row with a picture can put its own chapter here without touching the
        // one the other tests share.
        std::optional<drill::LaidOutChapter> chapter = m_chapter;
        // The line expected from the example's own closing message; rows with a picture replace
        // it.
        QString line = QStringLiteral("次は、疑問文と否定文の練習です。");
        if (!file.isEmpty()) {
            QImage picture(file, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            // The picture is saved in the course file's folder, because the course names it by its
            // bare file name. The name is Japanese, so the path must also survive the way from
            // UTF-8 text to the file system.
            QVERIFY(picture.save(folder.filePath(QStringLiteral("花丸.png"))));
            QFile course(folder.filePath(QStringLiteral("own.drill.toml")));
            QVERIFY(course.open(QIODevice::WriteOnly));
            line = QStringLiteral("よくがんばりました！");
            course.write(QStringLiteral("title = \"３．自分の章\"\n[[exercise]]\nprompt = \"１．文\"\n[[exercise.box]]\n"
                                        "role = \"S\"\nanswer = \"I\"\nchoices = [\"I\", \"My\"]\nhint = \"主格\"\n"
                                        "[closing]\nmessage = [\"%1\"]\npicture = \"花丸.png\"\n")
                             .arg(line)
                             .toUtf8());
            // Without this the end of the text could still be in the buffer when the file is read.
            course.close();
            chapter = ui::openCourseFile(course.fileName());
            QVERIFY(chapter);
        }
        // Declared after the chapter it shows, so it is destroyed before it.
        std::unique_ptr<ui::ScreenWindow> window(ui::createChapterScreen(chapter->chapter(), ScreenId::Closing));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), ui::text(chapter->chapter().start.caption));
        QCOMPARE(labelsShowing(window.get(), line).size(), 1);
        // Label14 belongs to the built-in closing screen, as the end of this test shows, so here
        // it would mean that the program's notice had been used.
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("Label14")));
        QVERIFY(window->findChild<QAction*>(QStringLiteral("mnuClose")));
        QVERIFY(window->findChild<QAction*>(QStringLiteral("mnuAbout")));
        auto* picture = window->findChild<QLabel*>(QStringLiteral("Picture1"));
        // There is a picture label exactly when the row has a picture file.
        QCOMPARE(picture != nullptr, !file.isEmpty());
        if (picture) {
            QCOMPARE(picture->pixmap().size(), drawn);
            QVERIFY(window->client()->rect().contains(picture->geometry()));
            // Looks at a rendered pixel, not just the label's pixmap: the point just inside the
            // picture's corner is mapped to the window and must have the colour the file was
            // filled with.
            QCOMPARE(window->grab().toImage().pixelColor(picture->mapTo(window.get(), QPoint(2, 2))), QColor(Qt::darkCyan));
        }
        for (QLabel* label : window->findChildren<QLabel*>())
            QVERIFY2(window->client()->rect().contains(label->geometry()), qPrintable(label->objectName()));

        // No chapter is passed, which gives the program's own notice.
        std::unique_ptr<ui::ScreenWindow> builtIn(ui::createScreen(ScreenId::Closing));
        QCOMPARE(builtIn->windowTitle(), QStringLiteral("Brisvaleオリジナル文型練習ゲームについて"));
        QVERIFY(builtIn->findChild<QLabel*>(QStringLiteral("Label14")));
        QVERIFY(!builtIn->findChild<QLabel*>(QStringLiteral("Picture1")));
    }

    void fileTextsShowAsWritten_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("written");
        QTest::newRow("title, the start screen's caption") << Place::Caption << kTitle;
        QTest::newRow("title, on the start screen") << Place::StartLabel << kTitle;
        QTest::newRow("chart line") << Place::StartLabel << kChart;
        QTest::newRow("prompt") << Place::ExerciseLabel << kPrompt;
        QTest::newRow("choice, an entry of the list") << Place::List << kChoice;
        QTest::newRow("answer, an entry of the list") << Place::List << kAnswer;
        QTest::newRow("hint, on the message line") << Place::AfterHint << kHint;
        QTest::newRow("answer, in the model answer") << Place::AfterAnswer << kAnswer;
        QTest::newRow("answer not among the choices, in the fault's message box")
            << Place::FaultMessage << kUnlisted;
    }
    void fileTextsShowAsWritten()
    {
        QFETCH(Place, place);
        QFETCH(QString, written);
        if (place == Place::FaultMessage) {
            // Works on a copy, since replace changes the string in place. The pattern includes the
            // key, so the answer changes while the same text in choices stays, and the two no
            // longer agree.
            const auto file = courseFile(QString(kMarkupCourse)
                                             .replace(QStringLiteral("answer = \"%1\"").arg(kAnswer),
                                                 QStringLiteral("answer = \"%1\"").arg(kUnlisted)));
            // The real message box, as the program shows it.
            ui::setMessagePresenter({});
            QLabel* shown = nullptr;
            // The box runs its own event loop inside openCourseFile, which does not return until
            // the box is closed. The timer has to be set beforehand and fires in that loop, when
            // the box is the active modal widget.
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                // The object name Qt itself gives to the label with a message box's text.
                shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                if (shown)
                    verifyPlain(shown, written);
                // Pressed even when the label was not found or failed its check; otherwise the box
                // would stay open and the test would never end.
                box->button(QMessageBox::Ok)->click();
            });
            const bool read = ui::openCourseFile(file->fileName()).has_value();
            // Restored before the checks, because a failing QVERIFY returns at once and would
            // leave the real box in place for later tests.
            answerMessages();
            QVERIFY(!read);
            // The pointer is only tested for null here; the box and its label may already be gone.
            QVERIFY2(shown, "no message box");
            return;
        }

        const auto file = courseFile(kMarkupCourse);
        const std::optional<drill::LaidOutChapter> chapter = ui::openCourseFile(file->fileName());
        // value(0) gives an empty Message when nothing was recorded, where an index would run past
        // the end of the list.
        QVERIFY2(chapter, qPrintable(m_messages.value(0).text));
        ui::Program program(chapter->chapter());
        ui::ScreenHost& host = program.host();
        program.start();
        ui::ScreenWindow* start = host.window(ScreenId::Start);
        // The title is read from the native window, which exists once the window has been shown,
        // because the [*] placeholder is worked on between the widget's title and the one on
        // screen.
        if (place == Place::Caption) {
            start->show();
            QVERIFY(QTest::qWaitForWindowExposed(start));
            QCOMPARE(start->windowHandle()->title(), written);
            QCOMPARE(QAccessible::queryAccessibleInterface(start)->text(QAccessible::Name), written);
            return;
        }
        if (place == Place::StartLabel) {
            const QList<QLabel*> labels = labelsShowing(start, written);
            // Exactly one, so the text is neither lost nor shown twice.
            QCOMPARE(labels.size(), 1);
            verifyPlain(labels[0], written);
            return;
        }
        start->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        // The markup course has a single exercise, hence number 1 of 1.
        ui::ScreenWindow* exercise = host.window(drill::exerciseScreen(1, 1));
        QVERIFY(exercise);
        // The list of the box whose role is S, the one box in the course.
        auto* list = exercise->findChild<QComboBox*>(QStringLiteral("cboS"));
        switch (place) {
        case Place::List: {
            // Compares the whole entry, so one with its markup stripped would not be found.
            const int at = list->findText(written, Qt::MatchExactly);
            QVERIFY(at >= 0);
            list->setCurrentIndex(at);
            QCOMPARE(list->currentText(), written);
            // A reader hears the phrase as the list's value; its name stays the box.
            QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value), written);
            return;
        }
        case Place::AfterHint:
            exercise->findChild<QPushButton*>(QStringLiteral("cmdHS"))->click();
            break;
        case Place::AfterAnswer:
            exercise->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
            break;
        // The prompt needs no click: it is on the exercise from the start, and its check is the
        // one after the switch.
        default:
            break;
        }
        const QList<QLabel*> labels = labelsShowing(exercise, written);
        QCOMPARE(labels.size(), 1);
        verifyPlain(labels[0], written);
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
        // Each fault ends its line with a newline, so three newlines are three faults in a single
        // box.
        QCOMPARE(m_messages[0].text.count(QLatin1Char('\n')), 3);
        QVERIFY(m_messages[0].text.contains(QStringLiteral(":5:8: 「role」の値 \"X\" は使えません。")));
        QVERIFY(m_messages[0].text.contains(QStringLiteral(":9:7: ")));
    }

    // 300,000 levels of a dotted key and of a table header: the reader's sentence, not a stack
    // overflow in the TOML parser.
    void deepNestingGivesItsSentence_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("dotted key") << QStringLiteral("a") + QStringLiteral(".a").repeated(300000) + QStringLiteral(" = 1\n");
        QTest::newRow("table header")
            << QStringLiteral("[") + QStringLiteral("a.").repeated(300000) + QStringLiteral("a]\n");
    }
    void deepNestingGivesItsSentence()
    {
        QFETCH(QString, file);
        const auto course = courseFile(file);
        QVERIFY(!ui::openCourseFile(course->fileName()));
        // One message, so the depth is reported once and not for each level; the checks below want
        // it in both languages.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].text.contains(QStringLiteral("入れ子が深すぎます。")), qPrintable(m_messages[0].text));
        QVERIFY(m_messages[0].text.contains(QStringLiteral("nests too deeply")));
    }

    // A file of 90,000 faults (800 KB) and one of a single fault quoting a key of 100,000 letters:
    // the real box shows at most the first ten, each cut short, and the count of the rest, and fits
    // the screen with its OK button on it.
    void manyFaultsGiveABoxThatFitsTheScreen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QByteArray many;
        // Counting from 100000 gives every key six digits and makes each one different, so no key
        // is a duplicate. At nine bytes a line this comes to 810,000 bytes.
        for (int i = 0; i < 90000; ++i)
            many += QByteArray::number(100000 + i) + "=1\n";
        // And no title, and no exercise.
        QTest::newRow("90,000 faults") << many << 11
                                       << QStringLiteral("ほかに 89992 件の誤りがあります。 / and 89992 more faults.\n");
        // Three faults, the key, the title and the exercise, are fewer than ten, so no count
        // follows and the last line is a fault itself.
        QTest::newRow("a long key") << QByteArray(100000, 'k') + "=1\n" << 3
                                    << QStringLiteral("[[exercise]] を一つ以上書いてください。 / there is no exercise; "
                                                      "write at least one [[exercise]].\n");
    }
    void manyFaultsGiveABoxThatFitsTheScreen()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, lines);
        QFETCH(QString, last);
        const auto course = courseFile(QString::fromUtf8(file));
        ui::setMessagePresenter({});
        QRect shown;
        QString text;
        // As in fileTextsShowAsWritten, this runs inside the box's event loop. Size and text are
        // copied out here, as the box cannot be asked once it has closed.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The frame is included, since the title bar has to fit on the screen too.
            shown = box->frameGeometry();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QElapsedTimer clock;
        clock.start();
        const bool read = ui::openCourseFile(course->fileName()).has_value();
        // The time is logged and not checked, so a slow machine does not fail the test.
        qInfo("the box came after %lld ms", static_cast<long long>(clock.elapsed()));
        answerMessages();
        QVERIFY(!read);
        // Stays empty when the timer found no box, which would otherwise pass as one that fits.
        QVERIFY2(!shown.isEmpty(), "no message box");
        QCOMPARE(text.count(QLatin1Char('\n')), lines);
        // On failure only the end of the text is printed, which is the part being compared.
        QVERIFY2(text.endsWith(last), qPrintable(text.right(200)));
        // The available area leaves out what the desktop keeps for itself, such as a task bar.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                                                      .arg(shown.width()).arg(shown.height())
                                                      .arg(screen.width()).arg(screen.height())));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and its generated code must see
// that definition.
QTEST_MAIN(CourseChapterTest)
#include "course_chapter_test.moc"
