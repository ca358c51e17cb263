// libFuzzer on the course file reader: any bytes give either a chapter or faults, never both and
// never neither, and never a crash, a hang or a leak. The chapter's every view is read, so that a
// view into storage that is gone shows under AddressSanitizer. A file the reader accepts, written
// again by the writer, reads as the same chapter; so does the writer's text with the file's
// comments. A message never carries a control character out of the file. The editor's form of the
// file, faults and all, is read without a crash.

#include "course_file/course_file.h"
#include "course_file/course_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::size_t readAll(const drill::Chapter& chapter)
{
    std::size_t bytes = chapter.start.caption.size();
    for (const drill::DesignedLabel& label : chapter.start.labels)
        bytes += label.text.size() + label.name.size();
    for (const drill::Exercise* exercise : chapter.exercises)
        for (const drill::SentenceRow& row : exercise->rows) {
            bytes += row.modelAnswer.size() + row.messageLine.name.size();
            for (const drill::Box& box : row.boxes) {
                bytes
                    += box.buttonName.size() + box.hintCaption.size() + box.expected.size() + box.hint.size();
                for (const std::string_view phrase : box.candidates)
                    bytes += phrase.size();
            }
        }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const drill::CourseReading reading = drill::readCourse(bytes, &drill::estimatedWidth);
    if (reading.chapter.has_value() == !reading.errors.empty())
        __builtin_trap();
    if (reading.chapter && readAll(reading.chapter->chapter()) == 0)
        __builtin_trap(); // a chapter always has a title
    for (const drill::CourseError& error : reading.errors) {
        const std::string text = error.text();
        if (error.line < 1 || error.column < 1 || text.empty()
            || std::any_of(text.begin(), text.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            __builtin_trap(); // a message shows the file's control characters as escapes
    }
    // The editor's reading of any file, faults and all: a form exactly when the file is UTF-8 TOML
    // the reader could walk, so never for a file without faults that it refuses.
    const drill::FormReading asForm = drill::readForm(bytes);
    if (reading.chapter && (!asForm.form || !asForm.errors.empty()))
        __builtin_trap();
    if (reading.chapter) {
        drill::CourseForm form = drill::formOf(drill::checkCourse(bytes).text);
        form.heading = drill::commentsOf(bytes).heading;
        const drill::CheckedCourse again = drill::checkCourse(drill::writeCourse(form).text);
        if (!again.ok())
            __builtin_trap();
        drill::CourseForm read = drill::formOf(again.text);
        read.heading = form.heading;
        if (!(read == form))
            __builtin_trap();
    }
    return 0;
}
