#!/usr/bin/python3
"""The real program on a real X server: the start screen opens, Enter on it opens exercise 1 in
its place, and closing that window with its close box ends the program with status 0.

    tests/desktop/in-session tests/desktop/smoke_test.py PATH/TO/be-verb-drill
"""


import desktop

START = "１．ｂｅ動詞を使った文"
EXERCISE_1 = "Exercise1-1"


def main(program_path):
    screen = desktop.Display()
    with desktop.Program(program_path) as program:
        start = screen.wait_for_window(START)
        screen.press_key(start, "Return") # the focus is on Start!!, the default button
        exercise = screen.wait_for_window(EXERCISE_1)
        screen.wait_until_gone(START)
        screen.close(exercise)
        screen.wait_until_gone(EXERCISE_1)
        program.expect_clean_exit()
    print("smoke run: start screen, Enter, exercise 1, close box, exit status 0")


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill")
