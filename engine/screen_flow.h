#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace drill {

// The fifteen screens, in the order of their forms: Start is Form1, exercise n is Form(n + 1),
// Closing is Form14 and Version is Form15.
enum class ScreenId {
    Start,
    Exercise1,
    Exercise2,
    Exercise3,
    Exercise4,
    Exercise5,
    Exercise6,
    Exercise7,
    Exercise8,
    Exercise9,
    Exercise10,
    Exercise11,
    Exercise12,
    Closing,
    Version,
};

inline constexpr int kScreenCount = 15;
inline constexpr int kExerciseCount = 12;

// The screen of exercise n, for n from 1 to 12; throws std::out_of_range otherwise.
ScreenId exerciseScreen(int number);
// The exercise number of an exercise screen, 0 for the other screens.
int exerciseNumber(ScreenId screen);
// "Form1" to "Form15".
std::string_view formName(ScreenId screen);

// The navigation controls: "Start!!", "もどる", "次へ" and the closing screen's two menu items.
enum class Trigger { Start, Back, Next, CloseMenu, AboutMenu };

struct ScreenAction {
    enum class Kind {
        Open, // create the window afresh, centre and show it
        BringToFront, // the window is open already: show it with its contents as they are
        Close, // close the window, destroying its controls and state
    };
    Kind kind;
    ScreenId screen;

    friend bool operator==(const ScreenAction&, const ScreenAction&) = default;
};

using ScreenActions = std::vector<ScreenAction>;

// Decides which windows a navigation control opens and closes and when the program ends.
// It touches no window: the screen layer carries out its actions, in order, and reports every
// window that opened or closed.
class ScreenFlow {
public:
    ScreenActions start() const;

    // The actions for a navigation control of `from`: the target first, then the close of `from`.
    // Nothing when `from` is no longer open (a click that arrives after its window has gone).
    // Throws std::invalid_argument for a control that the screen does not have.
    ScreenActions navigate(ScreenId from, Trigger trigger) const;

    void opened(ScreenId screen);
    void closed(ScreenId screen);

    bool isOpen(ScreenId screen) const;
    int openCount() const;
    // True once a window has opened and none is open any more.
    bool shouldQuit() const;

private:
    std::bitset<kScreenCount> m_open;
    bool m_started = false;
};

} // namespace drill
