// A chapter from a link of the web edition on the desktop, as `be-verb-drill LINK` opens it: the
// page's links of tests/links/links.txt give the same chapters as their files and play from the
// start screen through every exercise to the closing screen; a link that cannot be played shows
// why in one message box and gives nothing.

#include "ui/exercise_window.h"
#include "ui/message_box.h"
#include "ui/program.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using drill::ScreenId;

namespace {

// DRILL_SOURCE_DIR must be defined by the build as a string literal, because QStringLiteral does
// not accept a variable.
const QString kSource = QStringLiteral(DRILL_SOURCE_DIR);

// The link of the table's row that starts with these words.
QString linkOf(const QString& row)
{
    // An unreadable table and an unknown row both give an empty string; the tests check for that
    // before they open the link, so a renamed row fails there.
    QFile table(kSource + QStringLiteral("/tests/links/links.txt"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // The space added to the key makes its last word match whole. For "damaged cut-200" the line's
    // fields 0 and 1 are the key, and everything from field 2 on is the link. A one-word key such
    // as "site-file" still skips two fields, and the first matching line wins.
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(row + QLatin1Char(' ')))
            return line.section(QLatin1Char(' '), 2);
    return {};
}

} // namespace

// m_messages collects what the program would have shown in message boxes, so the tests can check
// the text without a box waiting for OK.
class LinkChapterTest : public QObject {
    Q_OBJECT

    QStringList m_messages;

private slots:
    // QTest calls this before every data row, so the message counts below belong to one row only.
    void init()
    {
        m_messages.clear();
        ui::setMessagePresenter(
            [this](const QString& text, const QString&, drill::MessageIcon) { m_messages.push_back(text); });
    }

    void playsTheLinksChapterThrough_data()
    {
        QTest::addColumn<QString>("file");
        // Each name serves three times: as the row's title, as the key after "fine " in the table,
        // and as the path under the source directory.
        for (const char* file : {"courses/chapter2.drill.toml", "tests/links/one.drill.toml", "tests/links/fifty.drill.toml"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void playsTheLinksChapterThrough()
    {
        QFETCH(QString, file);
        const QString link = linkOf(QStringLiteral("fine ") + file);
        QVERIFY(!link.isEmpty());
        // The same chapter is opened twice: the program plays the linked one, while the expected
        // captions and prompts come from the file.
        const std::optional<drill::LaidOutChapter> linked = ui::openChapter(link);
        const std::optional<drill::LaidOutChapter> read = ui::openCourseFile(kSource + QLatin1Char('/') + file);
        QVERIFY(linked && read);
        QVERIFY(m_messages.isEmpty());
        const drill::Chapter& chapter = linked->chapter();
        QCOMPARE(chapter.exerciseCount(), read->chapter().exerciseCount());

        // The chapter is a reference into linked, which is declared earlier and so outlives the
        // program.
        ui::Program program(chapter);
        ui::ScreenHost& host = program.host();
        program.start();
        ui::ScreenWindow* start = host.window(ScreenId::Start);
        QVERIFY(start);
        QCOMPARE(start->windowTitle(), ui::text(read->chapter().start.caption));
        start->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        const int count = chapter.exerciseCount();
        // With one.drill.toml the count is 1: the loop runs once and its single "cmdNext" click
        // must lead straight to the closing screen.
        for (int number = 1; number <= count; ++number) {
            const drill::Exercise& exercise = read->chapter().exercise(number);
            QWidget* window = host.window(drill::exerciseScreen(number, count));
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), ui::text(exercise.caption));
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), ui::text(exercise.prompt.text));
            window->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            // No event loop runs between the clicks, so deferred deletes have to be delivered by
            // hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(host.window(ScreenId::Closing));
        QCOMPARE(host.flow().openCount(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    // As a desktop hands a file over to "Exec=be-verb-drill %u".
    void opensAFileUrl()
    {
        // The URL goes through the same ui::openChapter as a link does, not through
        // ui::openCourseFile.
        const QString file = kSource + QStringLiteral("/tests/links/one.drill.toml");
        const std::optional<drill::LaidOutChapter> chapter = ui::openChapter(QUrl::fromLocalFile(file).toString());
        QVERIFY(chapter);
        QCOMPARE(chapter->chapter().exerciseCount(), 1);
    }

    void showsWhyALinkCannotBePlayed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("said");
        QTest::newRow("cut") << linkOf(QStringLiteral("damaged cut-200")) << QStringLiteral("this link is damaged");
        QTest::newRow("unknown format") << linkOf(QStringLiteral("unknown-format c3")) << QStringLiteral("format this drill does not know");
        QTest::newRow("too large") << linkOf(QStringLiteral("too-large 16-MiB")) << QStringLiteral("over 1 MiB");
        QTest::newRow("site file") << linkOf(QStringLiteral("site-file")) << QStringLiteral("download the file first");
        // The expected text is only a fragment, so whatever the message puts before the position
        // is not compared.
        QTest::newRow("escapes past U+10FFFF") << linkOf(QStringLiteral("faulty escapes-past-10FFFF"))
                                               << QStringLiteral(":1:22: TOML として読めません");
        QTest::newRow("closing picture") << linkOf(QStringLiteral("faulty closing-picture"))
                                         << QStringLiteral(":11:11: リンクの教材には終わりの画面の絵");
        // This table has its own layout: a name, one space, then the link. Blank lines and lines
        // starting with # are skipped, and all its links must fail for the same reason.
        QFile deep(kSource + QStringLiteral("/tests/course_file/deep-links.txt"));
        QVERIFY(deep.open(QIODevice::ReadOnly));
        for (const QByteArray& line : deep.readAll().split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                QTest::newRow(line.left(line.indexOf(' ')).constData())
                    << QString::fromLatin1(line.mid(line.indexOf(' ') + 1)) << QStringLiteral("nests too deeply");
    }
    void showsWhyALinkCannotBePlayed()
    {
        QFETCH(QString, link);
        QFETCH(QString, said);
        QVERIFY(!link.isEmpty());
        QVERIFY(!ui::openChapter(link));
        // This comes before the text check because a failed QCOMPARE returns, which keeps
        // m_messages[0] from being read on an empty list.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(said), qPrintable(m_messages[0]));
    }
};

QTEST_MAIN(LinkChapterTest)
#include "link_chapter_test.moc"
