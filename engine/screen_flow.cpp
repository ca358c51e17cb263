#include "screen_flow.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace drill {

namespace {

constexpr std::array<std::string_view, kScreenCount> kFormNames = {
    "Form1",
    "Form2",
    "Form3",
    "Form4",
    "Form5",
    "Form6",
    "Form7",
    "Form8",
    "Form9",
    "Form10",
    "Form11",
    "Form12",
    "Form13",
    "Form14",
    "Form15",
};

std::size_t bit(ScreenId screen)
{
    const auto index = static_cast<std::size_t>(screen);
    if (index >= kScreenCount)
        throw std::invalid_argument("unknown screen");
    return index;
}

ScreenId offset(ScreenId screen, int by)
{
    return static_cast<ScreenId>(static_cast<int>(screen) + by);
}

// The screen a control opens, or nothing when it only closes its own window.
std::optional<ScreenId> targetOf(ScreenId from, Trigger trigger)
{
    const int number = exerciseNumber(from);
    if (from == ScreenId::Start && trigger == Trigger::Start)
        return ScreenId::Exercise1;
    if (number > 0 && trigger == Trigger::Back)
        return offset(from, -1); // exercise 1 goes back to Start, the screen before it
    if (number > 0 && trigger == Trigger::Next)
        return offset(from, +1); // exercise 12 goes on to Closing, the screen after it
    if (from == ScreenId::Closing && trigger == Trigger::AboutMenu)
        return ScreenId::Version;
    if (from == ScreenId::Closing && trigger == Trigger::CloseMenu)
        return std::nullopt;
    throw std::invalid_argument(std::string(formName(from)) + " has no such navigation control");
}

} // namespace

ScreenId exerciseScreen(int number)
{
    if (number < 1 || number > kExerciseCount)
        throw std::out_of_range("there is no exercise " + std::to_string(number));
    return offset(ScreenId::Start, number);
}

int exerciseNumber(ScreenId screen)
{
    const int index = static_cast<int>(bit(screen));
    return index >= 1 && index <= kExerciseCount ? index : 0;
}

std::string_view formName(ScreenId screen)
{
    return kFormNames[bit(screen)];
}

ScreenActions ScreenFlow::start() const
{
    return {{ScreenAction::Kind::Open, ScreenId::Start}};
}

ScreenActions ScreenFlow::navigate(ScreenId from, Trigger trigger) const
{
    const std::optional<ScreenId> target = targetOf(from, trigger);
    if (!isOpen(from))
        return {};
    ScreenActions actions;
    if (target) {
        const auto kind = isOpen(*target) ? ScreenAction::Kind::BringToFront : ScreenAction::Kind::Open;
        actions.push_back({kind, *target});
    }
    // The version screen opens beside the closing screen; every other move leaves its screen.
    if (trigger != Trigger::AboutMenu)
        actions.push_back({ScreenAction::Kind::Close, from});
    return actions;
}

void ScreenFlow::opened(ScreenId screen)
{
    m_open.set(bit(screen));
    m_started = true;
}

void ScreenFlow::closed(ScreenId screen)
{
    m_open.reset(bit(screen));
}

bool ScreenFlow::isOpen(ScreenId screen) const
{
    return m_open.test(bit(screen));
}

int ScreenFlow::openCount() const
{
    return static_cast<int>(m_open.count());
}

bool ScreenFlow::shouldQuit() const
{
    return m_started && m_open.none();
}

} // namespace drill
