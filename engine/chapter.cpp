/*
 * Checks a number counted from 1 against the exercise count before using it, less one, as an
 * index.
 */
#include "chapter.h"

#include <stdexcept>
#include <string>

namespace drill {

const Exercise& Chapter::exercise(int number) const
{
    if (number < 1 || number > exerciseCount())
        throw std::out_of_range("there is no exercise " + std::to_string(number) + " in the chapter");
    return *exercises[static_cast<std::size_t>(number - 1)];
}

} // namespace drill
