#!/usr/bin/python3
"""Takes the pictures of the real program's windows that README.md shows: the start screen,
exercise 1 with a hint, exercise 3 with its model answer, the closing screen and the version
screen. It drives the program as a learner would, through its controls over AT-SPI, and photographs
each window as the X server shows it (without a frame: no window manager runs).

    tests/desktop/in-session tests/desktop/screenshots.py PATH/TO/be-verb-drill OUTPUT-FOLDER

tools/screenshots builds the program and runs this into docs/screenshots/.
"""

import os

import desktop

START = "１．ｂｅ動詞を使った文"
CLOSING = "Brisvaleオリジナル文型練習ゲームについて"
VERSION = "バージョン情報"
HINT_SHOWN = 1 # the exercise shown with a hint
ANSWER_SHOWN = 3 # the exercise shown with its model answer, one of two rows
EXERCISE_COUNT = 12


def exercise_title(number):
    return f"Exercise1-{number}"


class Photographer:
    def __init__(self, folder):
        self.folder = folder
        self.screen = desktop.Display()
        self.taken = []

    def take(self, title, name):
        """Brings the window to the front as a window manager would (it gets the input focus) and
        saves its picture once it has stopped changing."""
        window = self.screen.wait_for_window(title)
        self.screen.activate(window)
        path = os.path.join(self.folder, name)
        self.screen.save_picture(window, path)
        self.taken.append(path)


def main(program_path, folder):
    os.makedirs(folder, exist_ok=True)
    a11y = desktop.Accessibility()
    camera = Photographer(folder)
    atspi = a11y.pyatspi
    with desktop.Program(program_path, accessible=True) as program:
        app = a11y.application("be-verb-drill")
        start = a11y.wait_for_window(app, START)
        camera.take(START, "start.png")
        a11y.press(a11y.find(start, name="Start!!", role=atspi.ROLE_PUSH_BUTTON))

        for number in range(1, EXERCISE_COUNT + 1):
            window = a11y.wait_for_window(app, exercise_title(number))
            if number == HINT_SHOWN:
                a11y.press(a11y.find(window, name="ヒントＶ：Ｖボックス（2/4）のヒント"))
                camera.take(exercise_title(number), "exercise-hint.png")
            if number == ANSWER_SHOWN:
                a11y.press(a11y.find(window, name="正解"))
                camera.take(exercise_title(number), "exercise-answer.png")
            a11y.press(a11y.find(window, name="次へ", role=atspi.ROLE_PUSH_BUTTON))
            a11y.wait_until_gone(app, exercise_title(number))

        closing = a11y.wait_for_window(app, CLOSING)
        camera.take(CLOSING, "closing.png")
        a11y.press(a11y.find(closing, name="バージョン情報(A)", role=atspi.ROLE_MENU_ITEM))
        a11y.wait_for_window(app, VERSION)
        camera.take(VERSION, "version.png")

        # The version screen stays when the closing screen closes; its close box ends the program.
        a11y.press(a11y.find(closing, name="閉じる(C)", role=atspi.ROLE_MENU_ITEM))
        camera.screen.wait_until_gone(CLOSING)
        camera.screen.close(camera.screen.wait_for_window(VERSION))
        program.expect_clean_exit()
    for path in camera.taken:
        print(path)


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill", "OUTPUT-FOLDER")
