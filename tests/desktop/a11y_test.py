#!/usr/bin/python3
"""The real program as a screen reader's user meets it, over AT-SPI only: every window of the
fifteen screens is a frame named by its caption; Start!! is found by its name and pressed;
exercise 1's four lists are found by the names that say where they are and offer the words of the
answer; a hint is announced by the message line, a notification, and read from it, and so is the
model answer; in every exercise each list is chosen from with the keyboard and keeps its box as its
name after the choice, the chosen phrase being its value; 次へ walks through the twelve exercises to the closing screen,
whose menu item バージョン情報 opens the version screen and 閉じる closes the closing screen. The
window manager's two steps are taken over X: giving each exercise the keyboard focus, and the
version screen's close box, which ends the program with status 0.

    tests/desktop/in-session tests/desktop/a11y_test.py PATH/TO/be-verb-drill
"""

import re

import desktop

START = "１．ｂｅ動詞を使った文"
CLOSING = "Brisvaleオリジナル文型練習ゲームについて"
VERSION = "バージョン情報"
EXERCISE_COUNT = 12

# Exercise 1, 「私は学生です。」: each list by its name and the word it must offer.
EXERCISE_1_LISTS = {
    "Ｓボックス（1/4）の語句": "I",
    "Ｖボックス（2/4）の語句": "am",
    "Ｃボックス（3/4）の語句": "a student",
    "Ｐボックス（4/4）の語句": ".",
}
MESSAGE_LINE = "メッセージ欄" # the message line's description; its name is its text
V_HINT = "ヒントＶ：Ｖボックス（2/4）のヒント"
V_HINT_TEXT = "Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"
# The model answer sets its words apart by runs of spaces, some of them ideographic.
MODEL_ANSWER = re.compile(r"\s*I\s+am\s+a student\s+\.\s*")
# A list's name before a choice: its row when the exercise has two, its box and the box's place.
LIST_NAME = re.compile(r"([12]行目の)?(Ｓ|Ｖ|Ｃ|Ｍ|Ｐ|ＣＪ)ボックス（[1-9]/[1-9]）の語句")
# From a list, Tab passes its role and hint buttons and reaches the next list.
TABS_TO_NEXT_LIST = 3


def exercise_title(number):
    return f"Exercise1-{number}"


def check_exercise_1(a11y, window):
    atspi = a11y.pyatspi
    for name, word in EXERCISE_1_LISTS.items():
        box = a11y.find(window, name=name, role=atspi.ROLE_COMBO_BOX)
        if not box.description:
            raise desktop.Failure(f"the list “{name}” has no description")
        entries = [item.name for item in a11y.find_all(box, role=atspi.ROLE_LIST_ITEM)]
        if word not in entries:
            raise desktop.Failure(f"the list “{name}” does not offer “{word}”: {entries}")

    line = a11y.find(window, role=atspi.ROLE_NOTIFICATION, description=MESSAGE_LINE)
    a11y.press(a11y.find(window, name=V_HINT, role=atspi.ROLE_PUSH_BUTTON))
    desktop.wait_for(lambda: f"the message line to read the V hint; it reads “{a11y.current_name(line)}”",
                     lambda: a11y.current_name(line) == V_HINT_TEXT)
    # Without the announcement a screen reader would not say the hint until the learner went to it.
    desktop.wait_for("the message line to announce the V hint",
                     lambda: a11y.heard_name_change(MESSAGE_LINE, V_HINT_TEXT))
    a11y.press(a11y.find(window, name="正解", role=atspi.ROLE_PUSH_BUTTON))
    desktop.wait_for(lambda: f"the message line to read the model answer; it reads “{a11y.current_name(line)}”",
                     lambda: MODEL_ANSWER.fullmatch(a11y.current_name(line)))


def screen_window(a11y, app, title):
    """The window of a screen once AT-SPI has it: a frame (or window) named by its caption, as a
    screen reader's list of windows shows it."""
    window = a11y.wait_for_window(app, title)
    atspi = a11y.pyatspi
    if window.getRole() not in (atspi.ROLE_FRAME, atspi.ROLE_WINDOW):
        raise desktop.Failure(f"the window “{title}” has the role {window.getRole()}, "
                              "not frame or window")
    return window


def choose_in_every_list(a11y, screen, window):
    """Goes through the lists in the focus order, as the learner does with Tab, and chooses the first
    entry of each with Down. Before and after the choice a list is named by its box; after it its
    text is the chosen phrase, and English."""
    atspi = a11y.pyatspi
    # Without a window manager nobody gives a new window the keyboard focus; here the test does.
    screen.activate(screen.wait_for_window(window.name))
    lists = a11y.find_all(window, role=atspi.ROLE_COMBO_BOX)
    for index, box in enumerate(lists):
        box.clear_cache()
        place = box.name
        if not LIST_NAME.fullmatch(place):
            raise desktop.Failure(f"a list of “{window.name}” is named “{place}”, not by its box")
        if not box.description or place in box.description:
            raise desktop.Failure(f"the description of the list “{place}” is “{box.description}”: "
                                  "it should say what the list is for, without its name again")
        entries = [item.name for item in a11y.find_all(box, role=atspi.ROLE_LIST_ITEM)]
        if index > 0:
            for _ in range(TABS_TO_NEXT_LIST):
                a11y.type_key("Tab")
        desktop.wait_for(f"the list “{place}” to get the focus", lambda: a11y.has_focus(box))
        a11y.type_key("Down")
        desktop.wait_for(lambda: f"the list “{place}” to show its first entry “{entries[0]}”; "
                                 f"it shows “{a11y.chosen_text(box)}”",
                         lambda: a11y.chosen_text(box) == entries[0])
        if a11y.current_name(box) != place:
            raise desktop.Failure(f"after a choice the list “{place}” is named “{box.name}”")
        if a11y.language(box) != "en":
            raise desktop.Failure(f"the phrase chosen in “{place}” is not English but “{a11y.language(box)}”")
    return len(lists)


def main(program_path):
    a11y = desktop.Accessibility()
    a11y.record_name_changes()
    atspi = a11y.pyatspi
    with desktop.Program(program_path, accessible=True) as program:
        app = a11y.application("be-verb-drill")
        screen = desktop.Display()
        start = screen_window(a11y, app, START)
        a11y.press(a11y.find(start, name="Start!!", role=atspi.ROLE_PUSH_BUTTON))

        lists = 0
        for number in range(1, EXERCISE_COUNT + 1):
            window = screen_window(a11y, app, exercise_title(number))
            if number == 1:
                a11y.wait_until_gone(app, START)
                check_exercise_1(a11y, window)
            else:
                a11y.wait_until_gone(app, exercise_title(number - 1))
            lists += choose_in_every_list(a11y, screen, window)
            a11y.press(a11y.find(window, name="次へ", role=atspi.ROLE_PUSH_BUTTON))

        closing = screen_window(a11y, app, CLOSING)
        a11y.wait_until_gone(app, exercise_title(EXERCISE_COUNT))
        # The menu items' names are their captions as shown, the mnemonics' "&" dropped.
        a11y.press(a11y.find(closing, name="バージョン情報(A)", role=atspi.ROLE_MENU_ITEM))
        screen_window(a11y, app, VERSION)
        a11y.press(a11y.find(closing, name="閉じる(C)", role=atspi.ROLE_MENU_ITEM))
        a11y.wait_until_gone(app, CLOSING)
        screen.close(screen.wait_for_window(VERSION))
        program.expect_clean_exit()
    print(f"AT-SPI: 15 windows as frames named by their captions; Start!!, exercise 1's lists, hint "
          f"and model answer; a choice in each of {lists} lists, each telling its box after it; "
          f"{EXERCISE_COUNT} × 次へ, バージョン情報, 閉じる; exit status 0")

if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill")
