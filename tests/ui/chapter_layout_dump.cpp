// Prints where the desktop program lays out every control of a course file's chapter, measured
// in its own font, as JSON: the browser tests check that the page lays it out at the same places.
//
//   chapter_layout_dump FILE

#include "course_file/course_file.h"
#include "ui/toolkit.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>

namespace {

// One JSON array, such as ["Label1",120,240,0,0]. The name goes in unescaped, so it must hold no
// quote or backslash.
std::string rect(std::string_view name, int x, int y, int width, int height)
{
    return "[\"" + std::string(name) + "\"," + std::to_string(x) + "," + std::to_string(y) + ","
        + std::to_string(width) + "," + std::to_string(height) + "]";
}

// Gives the elements without the enclosing brackets, which main() adds. The prompt comes first and
// has no comma; everything after it brings its own.
std::string controlsOf(const drill::Exercise& exercise)
{
    std::string out = rect("Label1", exercise.prompt.placement.x, exercise.prompt.placement.y, 0, 0);
    for (const drill::SentenceRow& row : exercise.rows) {
        for (const drill::Box& box : row.boxes) {
            const auto& b = box.button.rect;
            const auto& h = box.hintButton.rect;
            out += "," + rect(box.buttonName, b.x, b.y, b.width, b.height);
            // A 0 stands where the layout gives no size: the height of a list, and both sizes of a
            // prompt or message line.
            out += "," + rect(box.listName, box.list.x, box.list.y, box.list.width, 0);
            out += "," + rect(box.hintName, h.x, h.y, h.width, h.height);
        }
        out += ","
            + rect(row.messageLine.name, row.messageLine.placement.x, row.messageLine.placement.y, 0, 0);
    }
    for (const auto* button : {&exercise.answer, &exercise.next, &exercise.back})
        out += "," + rect("", button->rect.x, button->rect.y, button->rect.width, button->rect.height);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Counted before Qt takes its own options out of argv, so "-platform offscreen FILE" is
    // refused as well. The exit code is 2 for wrong use, 1 for a file with faults.
    if (argc != 2) {
        std::fputs("usage: chapter_layout_dump FILE\n", stderr);
        return 2;
    }
    // Has to exist before the file is read, because the reading measures text in a font and Qt's
    // fonts need the application object.
    QGuiApplication app(argc, argv);
    const drill::CourseReading reading = drill::readCourseFile(argv[1], &ui::designedTextWidth);
    if (!reading.chapter) {
        std::fputs(drill::errorReport(argv[1], reading.errors).c_str(), stderr);
        return 1;
    }
    const drill::Chapter& chapter = reading.chapter->chapter();
    std::string out = "{\"start\":[";
    for (std::size_t i = 0; i < chapter.start.labels.size(); ++i) {
        const auto& label = chapter.start.labels[i];
        out += (i ? "," : "")
            + rect(label.name, label.rect.x, label.rect.y, label.rect.width, label.rect.height);
    }
    // Every button starts with a comma, which relies on at least one label standing before it.
    for (const auto& button : chapter.start.buttons)
        out += ","
            + rect(button.name, button.design.rect.x, button.design.rect.y, button.design.rect.width,
                button.design.rect.height);
    out += "],\"exercises\":[";
    for (int n = 1; n <= chapter.exerciseCount(); ++n) {
        const drill::Exercise& exercise = chapter.exercise(n);
        out += (n > 1 ? "," : "") + std::string("{\"size\":[") + std::to_string(exercise.clientWidth) + ","
            + std::to_string(exercise.clientHeight) + "],\"controls\":[" + controlsOf(exercise) + "]}";
    }
    out += "]}\n";
    // Written in one go at the end, so a refused file leaves standard output empty.
    std::fputs(out.c_str(), stdout);
    return 0;
}
