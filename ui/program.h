#pragma once

#include "course_file/course_file.h"
#include "engine/chapter.h"
#include "engine/play_record.h"
#include "screen_host.h"
#include "voice.h"

#include <QString>

#include <optional>

namespace ui {

// The whole program: the look every screen shares and the host of its windows. It ends the
// event loop when its last window closes.
class Program {
public:
    // Plays the built-in chapter.
    Program();
    // Plays a chapter; what it views must outlive the program.
    explicit Program(const drill::Chapter& chapter);
    void start();
    ScreenHost& host() { return m_host; }
    // What the learner has done so far, recorded by the engine as the page records it; the desktop
    // shows no result.
    const drill::PlayRecord& record() const { return m_record; }

private:
    drill::Chapter m_chapter;
    drill::PlayRecord m_record; // outlives the windows that report to it
    Voice m_voice; // outlives the windows that speak with it
    ScreenHost m_host;
};

// Reads a course file and lays out its chapter in the designed font; a faulty file shows all its
// faults in one message box and gives nothing.
std::optional<drill::LaidOutChapter> openCourseFile(const QString& path);
// The same for what the command line names: a course file, a file: URL (as a desktop hands one
// over), or a link of the web edition that carries its chapter; a link that cannot be played says
// why in one message box and gives nothing.
std::optional<drill::LaidOutChapter> openChapter(const QString& argument);

} // namespace ui
