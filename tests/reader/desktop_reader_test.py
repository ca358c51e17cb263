#!/usr/bin/python3
"""What Orca says of the real program, played by keyboard alone from the start screen to the
version screen: a table of steps, each the keys typed (or the window manager's part: giving a new
window the keyboard focus) and the words that Orca must say for it. A step's words are what Orca
said from its keys until the next step began.

    tests/desktop/in-session tests/reader/desktop_reader_test.py PATH/TO/be-verb-drill
"""

import os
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
EN = "en"

# Exercise 1's Tab order: S list, S, ヒントS, V list, V, ヒントV, C list, …, 正解, 次へ, もどる.
# (name, keys or ("window", title), words said, words never said in the step)
STEPS = [
    ("the start screen", ("window", START), ["Start!!"], []),
    ("Start!! opens exercise 1 with its sentence", ["Return", ("window", "Exercise1-1")],
     ["Exercise1-1", "１．私は学生です。", "Ｓボックス（1/4）の語句"], []),
    ("S checked with nothing chosen", ["Tab", "space"], ["語句を選択してください"], []),
    ("its OK answers Escape", ["Escape", ("gone", "Ｓボックス"), ("window", "Exercise1-1")], ["S：Ｓボックス（1/4）の判定"],
     ["Exercise1-1"]),
    ("I chosen from the closed S list by its letter", ["shift+Tab", "i"], ["I"], []),
    ("the S list keeps its name with I chosen", ["Tab", "shift+Tab"], ["Ｓボックス（1/4）の語句", "I"], []),
    ("S checked right", ["Tab", "space"], ["正解です"], []),
    ("are chosen from the V list with the arrow keys",
     ["Escape", ("gone", "Ｓボックス"), ("window", "Exercise1-1"), "Tab", "Tab", "Down", "Down"], ["are"], []),
    ("V checked wrong", ["Tab", "space"], ["ちがいます"], []),
    ("the V hint", ["Escape", ("gone", "Ｖボックス"), ("window", "Exercise1-1"), "Tab", "space"],
     ["Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"], []),
    ("the model answer", ["Tab"] * 7 + ["space"], [("I", EN), ("a student", EN)], []),
    ("次へ opens exercise 2 with its sentence", ["Tab", "space", ("window", "Exercise1-2")],
     ["Exercise1-2", "２．私は日本から来ました。（私の出身地は日本です。）"], []),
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
    with Orca() as orca, desktop.Program(program_path, accessible=True):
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
    print(f"heard every step in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill")
