#pragma once

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

namespace drill {

// The fifteen screens of the built-in chapter, in the order of their forms: Start is Form1,
// exercise n is Form(n + 1), Closing is Form14 and Version is Form15. A chapter of more than twelve
// exercises has the screens of exercises 13 onward after Version, as the values from 15 on.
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

// The built-in chapter: its screens and its exercises.
inline constexpr int kScreenCount = 15;
inline constexpr int kExerciseCount = 12;
// Any chapter: 1 to 50 exercises, and so at most 53 screens.
inline constexpr int kMaxExerciseCount = 50;
inline constexpr int kMaxScreenCount = kScreenCount - kExerciseCount + kMaxExerciseCount;

// The screen of exercise n of the built-in chapter, for n from 1 to 12; throws std::out_of_range
// otherwise.
ScreenId exerciseScreen(int number);
// The screen of exercise n of a chapter of `exerciseCount` exercises: Exercise1 to Exercise12 for
// the first twelve, then the values after Version. Throws std::out_of_range for a number outside
// 1 to exerciseCount or a count outside 1 to 50.
ScreenId exerciseScreen(int number, int exerciseCount);
// The exercise number of an exercise screen of any chapter, 0 for the other screens.
int exerciseNumber(ScreenId screen);
// "Form1" to "Form15"; the screens of exercises 13 onward go on from "Form16".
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
    // The flow of the built-in chapter of twelve exercises.
    ScreenFlow()
        : ScreenFlow(kExerciseCount)
    { }
    // The flow of a chapter of 1 to 50 exercises; throws std::out_of_range for any other count.
    explicit ScreenFlow(int exerciseCount);
    // The flow of a round of some exercises played again, numbered from 1: it starts at its first
    // exercise, and there もどる is no move, so that the round is never left for the start screen.
    static ScreenFlow round(int exerciseCount);

    int exerciseCount() const { return m_exerciseCount; }

    ScreenActions start() const;

    // The actions for a navigation control of `from`: the target first, then the close of `from`.
    // Nothing when `from` is no longer open (a click that arrives after its window has gone).
    // Throws std::invalid_argument for a control that the screen does not have, and for the screen
    // of an exercise the chapter does not have.
    ScreenActions navigate(ScreenId from, Trigger trigger) const;
    // Whether a navigation control of `from` makes any move: false only for もどる on the first
    // exercise of a round. Throws as navigate does.
    bool moves(ScreenId from, Trigger trigger) const;

    void opened(ScreenId screen);
    void closed(ScreenId screen);

    bool isOpen(ScreenId screen) const;
    int openCount() const;
    // True once a window has opened and none is open any more.
    bool shouldQuit() const;

private:
    std::optional<ScreenId> targetOf(ScreenId from, Trigger trigger) const;

    int m_exerciseCount;
    std::bitset<kMaxScreenCount> m_open;
    bool m_started = false;
    bool m_round = false;
};

} // namespace drill
