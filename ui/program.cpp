#include "program.h"

#include "content/course.h"
#include "compact_link/linked_chapter.h"
#include "message_box.h"
#include "screens.h"

#include <QApplication>
#include <QDateTime>
#include <QPixmapCache>
#include <QStyleFactory>

namespace ui {

Program::Program()
    : Program(drill::builtInChapter())
{ }

Program::Program(const drill::Chapter& chapter)
    : m_chapter(chapter)
    , m_record(m_chapter)
    , m_host([this](drill::ScreenId screen) { return createChapterScreen(m_chapter, screen, m_record, &m_voice); },
          chapter.exerciseCount())
{
    QObject::connect(&m_host, &ScreenHost::screenOpened, [this](drill::ScreenId screen) {
        m_record.opened(screen, QDateTime::currentMSecsSinceEpoch());
    });
    QObject::connect(&m_host, &ScreenHost::screenClosed, [this](drill::ScreenId screen) {
        m_record.closed(screen, QDateTime::currentMSecsSinceEpoch());
    });
    // One look on every desktop, so the designed colours come out as designed.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    // Ties the windows to the installed desktop entry, so a desktop shows them with the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DRILL_APP_ID));
    // The style keeps the pixmaps of drawn lists under keys made from the palette, and every window
    // gets a palette of its own: no key of a closed window comes back, and the cache keeps the name
    // of every key it was given, so it would grow as long as the program runs. Without it the lists
    // are drawn afresh on each paint, which costs a few percent of the time a move takes.
    QPixmapCache::setCacheLimit(0);
    QObject::connect(
        &m_host, &ScreenHost::lastWindowClosed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Program::start()
{
    m_host.start();
}

namespace {

std::optional<drill::LaidOutChapter> shownReading(drill::CourseReading reading, const std::string& name)
{
    if (!reading.chapter)
        showMessage(nullptr, text(drill::errorSummary(name, reading.errors)),
            QStringLiteral("コースファイルの誤り / Faults in the course file"), drill::MessageIcon::Error);
    return std::move(reading.chapter);
}

} // namespace

std::optional<drill::LaidOutChapter> openCourseFile(const QString& path)
{
    const std::string file = path.toStdString();
    return shownReading(drill::readCourseFile(file, &designedTextWidth), file);
}

std::optional<drill::LaidOutChapter> openChapter(const QString& argument)
{
    const drill::ChapterSource source = drill::chapterSource(argument.toStdString());
    if (!source.link)
        return openCourseFile(QString::fromStdString(source.text));
    const std::string& link = source.text;
    const drill::LinkContents contents = drill::readLinkedChapter(link);
    if (contents.fault) {
        showMessage(nullptr, text(contents.fault->text()),
            QStringLiteral("リンクの教材を開けません / Cannot open the link's chapter"), drill::MessageIcon::Error);
        return std::nullopt;
    }
    return shownReading(drill::readCourse(contents.bytes, &designedTextWidth, {drill::PictureSource::Kind::Refused, {}}),
        drill::linkName(link));
}

} // namespace ui
