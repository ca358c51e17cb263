/*
 * Works out navigation between the windows of a chapter as plain data: a control of a screen goes
 * in, a list of open, front and close actions comes out. The same set of open windows answers
 * whether a click still counts, whether a target is opened or brought forward, and when the
 * program may end. Asking for actions does not change that set; the caller's opened and closed
 * reports do, so they must follow the windows faithfully.
 */
#include "screen_flow.h"

#include <array>
#include <stdexcept>
#include <string>

namespace drill {

namespace {

// The value of the first screen after Version: exercise 13 of a long chapter.
constexpr int kFirstLaterExercise = kExerciseCount + 1;

// Checks a screen before its value is used as an index; a negative value becomes huge in the
// unsigned cast and is refused too.
std::size_t bit(ScreenId screen)
{
    const auto index = static_cast<std::size_t>(screen);
    if (index >= kMaxScreenCount)
        throw std::invalid_argument("unknown screen");
    return index;
}

// A scoped enum has int beneath it, so values past the last named one, such as 15, are valid.
ScreenId offset(ScreenId screen, int by)
{
    return static_cast<ScreenId>(static_cast<int>(screen) + by);
}

} // namespace

ScreenId exerciseScreen(int number)
{
    return exerciseScreen(number, kExerciseCount);
}

ScreenId exerciseScreen(int number, int exerciseCount)
{
    if (exerciseCount < 1 || exerciseCount > kMaxExerciseCount || number < 1 || number > exerciseCount)
        throw std::out_of_range("there is no exercise " + std::to_string(number));
    if (number <= kExerciseCount)
        return offset(ScreenId::Start, number);
    // Exercise 13 gives 14 + 1 = 15 and exercise 50 gives 52, the last index below
    // kMaxScreenCount.
    return offset(ScreenId::Version, number - kExerciseCount);
}

int exerciseNumber(ScreenId screen)
{
    const int index = static_cast<int>(bit(screen));
    if (index >= 1 && index <= kExerciseCount)
        return index;
    // Undoes exerciseScreen: value 15 gives 15 - 15 + 13 = 13. Closing and Version fall through to
    // 0.
    return index >= kScreenCount ? index - kScreenCount + kFirstLaterExercise : 0;
}

std::string_view formName(ScreenId screen)
{
    // Forms are numbered in the order of the screens' values.
    static const std::array<std::string, kMaxScreenCount> names = [] {
        // Built once and kept for the whole run, so the returned views stay valid.
        std::array<std::string, kMaxScreenCount> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = "Form" + std::to_string(i + 1);
        return all;
    }();
    return names[bit(screen)];
}

ScreenFlow::ScreenFlow(int exerciseCount)
    : m_exerciseCount(exerciseCount)
{
    if (exerciseCount < 1 || exerciseCount > kMaxExerciseCount)
        throw std::out_of_range("a chapter has 1 to 50 exercises, not " + std::to_string(exerciseCount));
}

ScreenFlow ScreenFlow::round(int exerciseCount)
{
    ScreenFlow flow(exerciseCount);
    flow.m_round = true;
    return flow;
}

// The screen a control opens, or nothing when it only closes its own window.
std::optional<ScreenId> ScreenFlow::targetOf(ScreenId from, Trigger trigger) const
{
    const int number = exerciseNumber(from);
    // Without this check, Next on exercise 6 of a five-exercise chapter would lead on to exercise
    // 7.
    if (number > m_exerciseCount)
        throw std::invalid_argument(std::string(formName(from)) + " is not a screen of this chapter");
    if (from == ScreenId::Start && trigger == Trigger::Start)
        return ScreenId::Exercise1;
    if (number > 0 && trigger == Trigger::Back)
        return number == 1 ? ScreenId::Start : exerciseScreen(number - 1, m_exerciseCount);
    if (number > 0 && trigger == Trigger::Next)
        return number == m_exerciseCount ? ScreenId::Closing : exerciseScreen(number + 1, m_exerciseCount);
    if (from == ScreenId::Closing && trigger == Trigger::AboutMenu)
        return ScreenId::Version;
    if (from == ScreenId::Closing && trigger == Trigger::CloseMenu)
        return std::nullopt;
    throw std::invalid_argument(std::string(formName(from)) + " has no such navigation control");
}

ScreenActions ScreenFlow::start() const
{
    return {{ScreenAction::Kind::Open, m_round ? ScreenId::Exercise1 : ScreenId::Start}};
}

bool ScreenFlow::moves(ScreenId from, Trigger trigger) const
{
    (void)targetOf(from, trigger);
    // targetOf still names Start here, so a round must stop this move itself.
    return !(m_round && trigger == Trigger::Back && exerciseNumber(from) == 1);
}

ScreenActions ScreenFlow::navigate(ScreenId from, Trigger trigger) const
{
    // Looked up before the open check, so a wrong control throws even when its window has gone.
    const std::optional<ScreenId> target = targetOf(from, trigger);
    if (!isOpen(from) || !moves(from, trigger))
        return {};
    ScreenActions actions;
    if (target) {
        // Choosing the version item again while that screen is open brings it forward instead of
        // opening a second one.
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

// Because navigate lists the opening first, an ordinary move carried out in order never leaves the
// set empty halfway.
bool ScreenFlow::shouldQuit() const
{
    return m_started && m_open.none();
}

} // namespace drill
