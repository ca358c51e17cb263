// libFuzzer on the chapter link reader (base64url, then inflate, then the course file reader):
// any link gives either the file's bytes or one fault, never both, at most a mebibyte, and never
// a crash, a hang or a leak. The first byte of an input says what the rest is, so that the
// mutations reach each stage: a link as pasted, a zlib stream to put in a link, or a course file
// to deflate into one ("0", "1" and "2" in the seeds).

#include "course_file/chapter_link.h"
#include "course_file/course_file.h"
#include "../course_file/link_making.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using link_making::base64url;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string link;
    switch (data[0] % 3) {
    case 0:
        link = std::string(rest);
        break;
    case 1:
        link = "https://school.example/drill/#c1." + base64url(rest);
        break;
    default:
        link = "https://school.example/drill/#c1." + base64url(link_making::zlibOf(rest));
        break;
    }
    const drill::LinkContents contents = drill::readChapterLink(link);
    if (contents.fault && !contents.bytes.empty())
        __builtin_trap();
    if (contents.fault && (contents.fault->japanese.empty() || contents.fault->english.empty()))
        __builtin_trap();
    if (contents.bytes.size() > drill::kMaxCourseFileBytes)
        __builtin_trap();
    if (data[0] % 3 == 2 && (contents.fault || contents.bytes != rest))
        __builtin_trap(); // a link the writer made always gives its file back
    if (!contents.fault) {
        const drill::CheckedCourse checked = drill::checkCourse(contents.bytes);
        if (checked.ok() == !checked.errors.empty())
            __builtin_trap();
        for (const drill::CourseError& error : checked.errors)
            for (const char c : error.text())
                if (static_cast<unsigned char>(c) < 0x20)
                    __builtin_trap(); // a message never carries a control character of the file
    }
    (void)drill::linkName(link);
    (void)drill::isLink(link);
    return 0;
}
