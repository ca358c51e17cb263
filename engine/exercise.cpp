/*
 * Maps box roles to the texts shown for them and finds boxes inside one exercise. A box can be
 * reached by a control's name, by its own address, or by its position in reading order, which runs
 * on from one row into the next. A name that matches nothing gives nullptr, while a foreign box or
 * a position past the end throws. indexOf and boxAt walk the rows in the same order, so each
 * undoes the other.
 */
#include "exercise.h"

#include <stdexcept>
#include <string>

namespace drill {

namespace {

struct RoleTexts {
    std::string_view caption;
    std::string_view title;
};

// Indexed by the value of BoxRole, so the entries must stay in the enum's order: CJ is 5, O is 6.
constexpr RoleTexts kRoleTexts[] = {
    {"S", "Ｓボックス"},
    {"V", "Ｖボックス"},
    {"C", "Ｃボックス"},
    {"M", "Ｍボックス"},
    {"P", "Ｐボックス"},
    {"CJ", "ＣＪボックス"},
    {"O", "Ｏボックス"},
};

const RoleTexts& textsOf(BoxRole role)
{
    // A negative value wraps to a huge index here, so the one upper bound check refuses it too.
    const auto index = static_cast<std::size_t>(role);
    if (index >= std::size(kRoleTexts))
        throw std::invalid_argument("unknown box role");
    return kRoleTexts[index];
}

template <typename NameOf>
const Box* findBox(const Exercise& exercise, std::string_view name, NameOf nameOf)
{
    for (const SentenceRow& row : exercise.rows)
        for (const Box& box : row.boxes)
            if (nameOf(box) == name)
                return &box;
    return nullptr;
}

} // namespace

std::string_view roleCaption(BoxRole role)
{
    return textsOf(role).caption;
}

std::string_view roleTitle(BoxRole role)
{
    return textsOf(role).title;
}

const Box* Exercise::boxByButtonName(std::string_view name) const
{
    return findBox(*this, name, [](const Box& box) { return box.buttonName; });
}

const Box* Exercise::boxByListName(std::string_view name) const
{
    return findBox(*this, name, [](const Box& box) { return box.listName; });
}

const Box* Exercise::boxByHintName(std::string_view name) const
{
    return findBox(*this, name, [](const Box& box) { return box.hintName; });
}

std::size_t Exercise::rowOf(const Box& box) const
{
    // Boxes are matched by address, so a copy with the same contents counts as foreign.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const Box& candidate : rows[r].boxes)
            if (&candidate == &box)
                return r;
    throw std::invalid_argument("the box belongs to another exercise");
}

std::size_t Exercise::indexOf(const Box& box) const
{
    std::size_t index = 0;
    for (const SentenceRow& row : rows)
        for (const Box& candidate : row.boxes) {
            if (&candidate == &box)
                return index;
            ++index;
        }
    throw std::invalid_argument("the box belongs to another exercise");
}

const Box& Exercise::boxAt(std::size_t index) const
{
    // With rows of 4 and 3 boxes, index 5 leaves 1 after the first row and gives the second row's
    // second box.
    std::size_t rest = index;
    for (const SentenceRow& row : rows) {
        if (rest < row.boxes.size())
            return row.boxes[rest];
        rest -= row.boxes.size();
    }
    throw std::out_of_range("the exercise has no box " + std::to_string(index));
}

std::size_t Exercise::boxCount() const
{
    std::size_t count = 0;
    for (const SentenceRow& row : rows)
        count += row.boxes.size();
    return count;
}

} // namespace drill
