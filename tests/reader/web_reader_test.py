#!/usr/bin/python3
"""What Orca says of the page in Firefox ESR, played by keyboard alone from the start screen to the
version screen: a table of steps, each the keys typed and the words (with their language where it
matters) that Orca must say for it, from its keys until the words are heard. The page is served on
127.0.0.1 by web/serve.mjs; Firefox runs on the session's X server with a fresh profile, its
accessibility on, and tells Orca over AT-SPI.

    tests/desktop/in-session tests/reader/web_reader_test.py PATH/TO/SITE
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import desktop
from desktop_reader_test import Keyboard
from reader import NotHeard, Orca

SERVE = os.path.join(HERE, "..", "..", "web", "serve.mjs")
START = "１．ｂｅ動詞を使った文"
CLOSING = "Brisvaleオリジナル文型練習ゲームについて"
VERSION = "バージョン情報"
EN, JA = "en", "ja"


def to_next(title, *words):
    """Tab on to 次へ, each Tab heard, and press it: the next window opens."""
    return [(f"Tab to 次へ for {title}", [("until", "Tab", 60)], ["次へ push button"]),
            (f"次へ opens {title}", ["space"], [title, *words])]


ROWS_IN_ORDER = re.compile(r"Is\s+he\s+home\s+\?.*No\s+\.\s+He\s+is\s+at school", re.S)

# (name, keys, words said)
STEPS = [
    # What Orca says as the page loads varies with when Firefox tells it; its reading cursor is
    # then at the top of the page. Its Where Am I (the keypad's Enter) says where the focus is.
    ("the start screen", [], ["Finished loading"]),
    # The window manager's part, once the page is there: Firefox gives the page the focus.
    ("the start screen with the focus", [("window", START)], ["Start!! push button"]),
    ("Where Am I on the start screen", ["KP_Enter"], ["Start!!"]),
    # Read line by line upwards from Start!! with the reading cursor: the chart. Firefox tells the
    # chart's language (en), and Orca 43 reads it so as the page loads, but not line by line.
    ("the start screen read line by line", [("until", "Up", 6)], ["am", "／( you )"]),
    ("Tab from the chart reaches Start!!", [("until", "Tab", 3)], ["Start!! push button"]),
    ("Start!! opens exercise 1 with its sentence", ["Return"],
     ["Exercise1-1", "１．私は学生です。", "Ｓボックス（1/4）の語句"]),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("S checked with nothing chosen", ["space"], ["語句を選択してください"]),
    ("its OK answers Escape", ["Escape"], ["S：Ｓボックス（1/4）の判定"]),
    ("back to the S list", ["shift+Tab"], ["Ｓボックス（1/4）の語句"]),
    ("I chosen from the closed S list by its letter", ["i"], ["I"]),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("the S list keeps its name with I chosen", ["shift+Tab"], ["Ｓボックス（1/4）の語句", "I"]),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("S checked right", ["space"], ["正解です"]),
    ("its OK answers Enter", ["Return"], ["S：Ｓボックス（1/4）の判定"]),
    ("ヒントS", ["Tab"], ["ヒントＳ：Ｓボックス（1/4）のヒント"]),
    # On a list Orca leaves its browse mode, and the arrow keys are the list's.
    ("the V list", ["Tab"], ["Ｖボックス（2/4）の語句", "Focus mode"]),
    ("are chosen from the V list with the arrow keys", ["Down", "Down"], ["are"]),
    ("V", ["Tab"], ["V：Ｖボックス（2/4）の判定"]),
    ("V checked wrong", ["space"], ["ちがいます"]),
    # The reading cursor on the message takes the focus off OK; Enter still presses it.
    ("the message read with the reading cursor", ["Up"], ["ちがいます"]),
    ("its OK answers Enter after the reading cursor moved", ["Return"], ["V：Ｖボックス（2/4）の判定"]),
    ("the V hint", ["Tab", "space"], ["Ｓ（主語）とＣ（補語）をつなぐ動詞は be動詞です。主語の人称に注意しましょう。"]),
    ("the model answer", ["Tab"] * 7 + ["space"], [re.compile(r"I\s+am\s+a student\s+\.")]),
    ("the model answer read with the reading cursor", ["Up"], ["a student"]),
    ("back to 正解", ["Down"], ["正解"]),
    ("次へ opens exercise 2 with its sentence", ["Tab", "space"],
     ["Exercise1-2", "２．私は日本から来ました。（私の出身地は日本です。）"]),
    *[step for n in range(3, 8) for step in to_next(f"Exercise1-{n}")],
    ("Tab to 正解", [("until", "Tab", 60)], ["正解 push button"]),
    ("exercise 7's model answer, the first row first", ["space"], [ROWS_IN_ORDER]),
    *[step for n in range(8, 13) for step in to_next(f"Exercise1-{n}")],
    *to_next(CLOSING, "このゲームは、英語の文型練習問題集をゲームにしたものです。"),
    ("Alt+A opens the version screen with its text", ["alt+a"],
     [VERSION, "とりあえずバージョン１．０２です。どうぞよろしく！！"]),
    ("the version screen's close box says what it closes", ["Tab"], ["バージョン情報を閉じる"]),
    ("Escape closes the version screen", ["Escape"], [CLOSING]),
]

PREFERENCES = """
user_pref("accessibility.force_disabled", -1);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.startup.page", 0);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("browser.startup.firstrunSkipsHomepage", true);
"""


def firefox_window(screen, title):
    def shown():
        for window in screen.root.query_tree().children:
            name = screen.title(window)
            if name and name.startswith(title) and screen._viewable(window):
                return window
    return desktop.wait_for(f"Firefox to show “{title}”", shown, 60)


def main(site):
    screen = desktop.Display()
    keyboard = Keyboard(screen)
    started = time.monotonic()
    server = subprocess.Popen(["node", SERVE, site, "0"], stdout=subprocess.PIPE, text=True)
    profile = tempfile.mkdtemp(prefix="firefox-")
    firefox = None
    try:
        url = server.stdout.readline().strip()
        with open(os.path.join(profile, "user.js"), "w") as out:
            out.write(PREFERENCES)
        with Orca() as orca:
            env = dict(os.environ, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1", LANG="C.UTF-8")
            firefox = subprocess.Popen(["firefox-esr", "--no-remote", "--new-instance", "--profile", profile, url],
                                       env=env, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = firefox_window(screen, START)
            screen.activate(window)
            for name, keys, words in STEPS:
                try:
                    if keys and keys[0][0] == "window":
                        # Firefox may take the window's focus before its page can have it; a
                        # window manager's second activation then gives it to the page.
                        for time_ in range(3):
                            screen.activate(firefox_window(screen, keys[0][1]))
                            try:
                                heard = orca.wait_for(name, words, timeout=5)
                                break
                            except NotHeard:
                                if time_ == 2:
                                    raise
                    elif keys and isinstance(keys[0], tuple): # a key again until the words are heard
                        _, key, most = keys[0]
                        for time_ in range(most):
                            said = len(orca.utterances())
                            keyboard.type(key)
                            # Each key is heard before the next: wait for what it made Orca say.
                            desktop.wait_for(f"{name}: Orca to say something for {key}",
                                             lambda: len(orca.utterances()) > said, 5)
                            try:
                                heard = orca.wait_for(name, words, timeout=0.3)
                                break
                            except NotHeard:
                                if time_ == most - 1:
                                    raise
                    else:
                        for key in keys:
                            keyboard.type(key)
                        heard = orca.wait_for(name, words, timeout=40 if not keys else 15)
                except NotHeard as fault:
                    raise desktop.Failure(str(fault))
                print(f"{name}: {' '.join(map(repr, heard))}", flush=True)
                orca.mark()
            print(f"heard every step in {time.monotonic() - started:.1f} s")
    finally:
        if firefox:
            firefox.terminate()
            firefox.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/SITE")
