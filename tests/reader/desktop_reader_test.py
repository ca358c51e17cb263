#!/usr/bin/python3
"""What Orca says of the real program, played by keyboard alone from the start screen to the
version screen: a table of steps, each the keys typed (or the window manager's part: giving a new
window the keyboard focus) and the words that Orca must say for it. A step's words are what Orca
said from its keys until the next step began.

    tests/desktop/in-session tests/reader/desktop_reader_test.py PATH/TO/be-verb-drill
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))

import desktop
from reader import NotHeard, Orca

from Xlib import X, XK
from Xlib.ext import xtest

START = "１．ｂｅ動詞を使った文"
CLOSING = "Brisvaleオリジナル文型練習ゲームについて"
VERSION = "バージョン情報"

# From an exercise's first list, 次へ is two steps back in the Tab order: もどる, then 次へ.
NEXT = ["shift+Tab", "shift+Tab", "space"]
# Exercise 7's two rows, each line its own notification, the first row said first.
ROWS_IN_ORDER = re.compile(r"Is\s+he\s+home\s+\?.*No\s+\.\s+He\s+is\s+at school", re.S)
# Exercise 1's Tab order: S list, S, ヒントS, V list, V, ヒントV, C list, …, 正解, 次へ, もどる.
# (name, keys or ("window", title), words said, words never said in the step)
STEPS = [
    ("the start screen", ("window", START), ["Start!!"], []),
    ("Start!! opens exercise 1 with its sentence", ["Return", ("window", "Exercise1-1")],
     ["Exercise1-1", "１．私は学生です。", "Ｓボックス（1/4）の語句"], []),
    ("S checked with nothing chosen", ["Tab", "space"], ["語句を選択してください"], []),
    ("its OK answers Escape", ["Escape", ("gone", "Ｓボックス"), ("window", "Exercise1-1")], ["S：Ｓボックス（1/4）の判定"],
     ["Exercise1-1"]),
    ("back to the S list", ["shift+Tab"], ["Ｓボックス（1/4）の語句 combo box"], []),
    ("I chosen from the closed S list by its letter", ["i"], ["I"], []),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"], []),
    ("the S list keeps its name with I chosen", ["shift+Tab"], ["Ｓボックス（1/4）の語句 combo box", "I"], []),
    ("S checked right", ["Tab"], ["S：Ｓボックス（1/4）の判定"], []),
    ("S checked right", ["space"], ["正解です"], []),
    ("are chosen from the V list with the arrow keys",
     ["Escape", ("gone", "Ｓボックス"), ("window", "Exercise1-1"), "Tab", "Tab", "Down", "Down"], ["are"], []),
    ("V checked wrong", ["Tab", "space"], ["ちがいます"], []),
    ("the V hint", ["Escape", ("gone", "Ｖボックス"), ("window", "Exercise1-1"), "Tab", "space"],
     ["Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"], []),
    ("the model answer", ["Tab"] * 7 + ["space"], [re.compile(r"notification\s+I\s+am\s+a student\s+\.")], []),
    ("次へ opens exercise 2 with its sentence", ["Tab", "space", ("window", "Exercise1-2")],
     ["Exercise1-2", "２．私は日本から来ました。（私の出身地は日本です。）"], []),
    *[(f"次へ opens exercise {n}", NEXT + [("window", f"Exercise1-{n}")], [f"Exercise1-{n}"], [])
      for n in range(3, 8)],
    ("exercise 7's model answer, the first row first", ["shift+Tab"] * 3 + ["space"],
     [ROWS_IN_ORDER], []),
    *[(f"次へ opens exercise {n}", ["Tab", "space", ("window", f"Exercise1-{n}")] if n == 8
       else NEXT + [("window", f"Exercise1-{n}")], [f"Exercise1-{n}"], []) for n in range(8, 13)],
    ("次へ opens the closing screen with its text", NEXT + [("window", CLOSING)],
     [CLOSING, "このゲームは、英語の文型練習問題集をゲームにしたものです。"], []),
    ("Alt+A opens the version screen with its text", ["alt+a", ("window", VERSION)],
     [VERSION, "作者のプロフィール", "とりあえずバージョン１．０２です。どうぞよろしく！！"], []),
    ("Escape closes the version screen", ["Escape", ("gone", VERSION), ("window", CLOSING)], [CLOSING], []),
]


class Keyboard:
    def __init__(self, screen):
        self.screen = screen

    def type(self, key):
        x = self.screen.x
        names = key.split("+")
        codes = []
        for name in names:
            name = {"shift": "Shift_L", "alt": "Alt_L"}.get(name, name)
            code = x.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise desktop.Failure(f"the keyboard has no key {name}")
            codes.append(code)
        for code in codes:
            xtest.fake_input(x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(x, X.KeyRelease, code)
        x.sync()


def main(program_path):
    screen = desktop.Display()
    keyboard = Keyboard(screen)
    started = time.monotonic()
    with Orca() as orca, desktop.Program(program_path, accessible=True) as program:
        for name, keys, words, never in STEPS:
            orca.mark()
            for key in keys if isinstance(keys, list) else [keys]:
                if isinstance(key, tuple) and key[0] == "gone":
                    screen.wait_until_gone(key[1])
                elif isinstance(key, tuple): # the window manager gives the new window the focus
                    screen.activate(screen.wait_for_window(key[1]))
                else:
                    keyboard.type(key)
            try:
                heard = orca.wait_for(name, words)
            except NotHeard as fault:
                raise desktop.Failure(str(fault))
            print(f"{name}: {' '.join(map(repr, heard))}", flush=True)
        orca.mark()
        keyboard.type("alt+c") # 閉じる: the last window closes and the program ends
        program.expect_clean_exit()
    print(f"heard every step in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill")
