#include "course.h"

#include <array>
#include <stdexcept>
#include <string>

namespace drill {

namespace {

const std::array kCourse = {
    &content::form2,
};

} // namespace

std::span<const Exercise* const> course()
{
    return kCourse;
}

const Exercise& exerciseByNumber(int number)
{
    if (number < 1 || number > static_cast<int>(kCourse.size()))
        throw std::out_of_range("there is no exercise " + std::to_string(number) + "; the course has 1 to "
                                + std::to_string(kCourse.size()));
    return *kCourse[static_cast<std::size_t>(number - 1)];
}

} // namespace drill
