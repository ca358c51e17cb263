#!/usr/bin/python3
"""What Orca says of the page in a browser, played by keyboard alone from the start screen to the
version screen and the end: a table of steps, each the keys typed and the words (with their
language where it matters) that Orca must say for it, from its keys until the words are heard. The
page is served on 127.0.0.1 by web/serve.mjs; the browser (DRILL_BROWSER: firefox, the default, for
Firefox ESR, or chromium) runs on the session's X server with a fresh profile whose home page is the
drill, its accessibility on, and tells Orca over AT-SPI.

    [DRILL_BROWSER=chromium] tests/desktop/in-session [--window-manager openbox] tests/reader/web_reader_test.py PATH/TO/SITE

Under a window manager (tests/desktop/in-session --window-manager openbox) the manager focuses the
browser's window; on a bare display the test does.
"""

import json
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
from reader import WORDS_TIMEOUT, NotHeard, Orca

from Xlib import X

SERVE = os.path.join(HERE, "..", "..", "web", "serve.mjs")
START = "１．ｂｅ動詞を使った文"
CLOSING = "Brisvaleオリジナル文型練習ゲームについて"
VERSION = "バージョン情報"
EN, JA = "en", "ja"


def to_next(title, *words):
    """Tab on to 次へ, each Tab heard where it put the focus before the next, and press it: the next
    window opens."""
    return [(f"Tab to 次へ for {title}", [("until", "Tab", 60)], ["次へ push button"]),
            (f"次へ opens {title}", ["space"], [title, *words])]


# Chromium tells the reader nothing of a closed list's choice made by its letter (no event at
# all, while the list keeps its own name); of one made with the arrow keys it does, so there the
# list is played that way: Down to I, the ninth phrase (which Orca 43 still does not say there, see
# docs/testing.md).
LETTER_OR_ARROWS = {
    "firefox": ("I chosen from the closed S list by its letter", ["i"], ["I"]),
    "chromium": ("I chosen from the closed S list with the arrow keys", ["Down"] * 9, [re.compile(r"^I\.?$", re.M)]),
}[os.environ.get("DRILL_BROWSER", "firefox")]

ROWS_IN_ORDER = re.compile(r"Is\s+he\s+home\s+\?.*No\s+\.\s+He\s+is\s+at school", re.S)

# (name, keys, words said). Keys are typed one after the other; ("until", key, most) types the key
# again, each time once Orca has said where it put the focus, until the words are where it landed;
# ("read", key, most) the same for a key of Orca's reading cursor, until the words have been said.
STEPS = [
    # The browser's window has the focus, on a blank page; its home page is the drill.
    ("Alt+Home opens the start screen, Start!! focused", ["alt+Home"], ["Finished loading", "Start!! push button"]),
    # Orca's Where Am I (the keypad's Enter) says where the focus is.
    ("Where Am I on the start screen", ["KP_Enter"], ["Start!!"]),
    # Read line by line upwards from Start!! with the reading cursor: the chart, in English.
    ("the start screen read line by line", [("read", "Up", 6)], [("am", EN), ("／( you )", EN)]),
    ("Tab from the chart reaches Start!!", [("until", "Tab", 3)], ["Start!! push button"]),
    ("Start!! opens exercise 1 with its sentence", ["Return"],
     ["Exercise1-1", "１．私は学生です。", "Ｓボックス（1/4）の語句"]),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("S checked with nothing chosen", ["space"], ["語句を選択してください"]),
    ("its OK answers Escape", ["Escape"], ["S：Ｓボックス（1/4）の判定"]),
    ("back to the S list", ["shift+Tab"], ["Ｓボックス（1/4）の語句"]),
    LETTER_OR_ARROWS,
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("the S list keeps its name with I chosen", ["shift+Tab"], ["Ｓボックス（1/4）の語句", "I"]),
    ("S", ["Tab"], ["S：Ｓボックス（1/4）の判定"]),
    ("S checked right", ["space"], [("正解です", JA)]),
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
    ("the model answer read with the reading cursor", ["Up"], [("a student", EN)]),
    ("back to 正解", ["Down"], ["正解"]),
    ("次へ opens exercise 2 with its sentence", ["Tab", "space"],
     ["Exercise1-2", "２．私は日本から来ました。（私の出身地は日本です。）"]),
    *[step for n in range(3, 8) for step in to_next(f"Exercise1-{n}")],
    ("Tab to 正解", [("until", "Tab", 60)], ["正解 push button"]),
    ("exercise 7's model answer, the first row first", ["space"], [ROWS_IN_ORDER]),
    *[step for n in range(8, 13) for step in to_next(f"Exercise1-{n}")],
    *to_next(CLOSING, "このゲームは、英語の文型練習問題集をゲームにしたものです。"),
    # The closing screen has no control: it takes the focus itself, said with its text; its menu
    # bar is its one Tab stop.
    ("the closing screen's menu is its Tab stop", ["Tab"], ["閉じる(C)"]),
    ("Alt+A opens the version screen with its text", ["alt+a"],
     [VERSION, "とりあえずバージョン１．０２です。どうぞよろしく！！"]),
    # The close boxes are no Tab stops, as on the desktop: Orca's next button (B) finds it.
    ("the version screen's close box says what it closes", ["b"], ["バージョン情報を閉じる push button"]),
    ("Enter on it closes the version screen", ["Return"], [CLOSING]),
    ("Alt+A opens the version screen again", ["alt+a"], [VERSION]),
    ("Escape closes it, as a dialog", ["Escape"], [CLOSING]),
    ("Alt+C closes the closing screen, and the drill is over", ["alt+c"], ["もう一度はじめる push button"]),
    # The retry round: the exercises not right at the first check, exercise 1 first.
    ("the end's button for the retry round", [("until", "shift+Tab", 6)], ["まちがえた問題だけもう一度 push button"]),
    ("the retry round opens exercise 1 with its sentence", ["space"],
     ["Exercise1-1", "１．私は学生です。", "Ｓボックス（1/4）の語句"]),
    *to_next("Exercise1-2", "２．私は日本から来ました。（私の出身地は日本です。）"),
    ("Tab to もどる", [("until", "Tab", 60)], ["もどる push button"]),
    ("もどる opens exercise 1 again with its sentence", ["space"], ["Exercise1-1", "１．私は学生です。"]),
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


class Firefox:
    """Firefox ESR, with a fresh profile whose home page is the drill."""

    title = "Mozilla Firefox"
    frame = "Mozilla Firefox frame"

    def __init__(self, url):
        self.profile = tempfile.mkdtemp(prefix="firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as out:
            out.write(PREFERENCES + f'user_pref("browser.startup.homepage", "{url}");\n')

    def start(self):
        env = dict(os.environ, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1", LANG="C.UTF-8")
        return subprocess.Popen(["firefox-esr", "--no-remote", "--new-instance", "--profile", self.profile],
                                env=env, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Chromium:
    """Debian's Chromium, with a fresh profile whose home page is the drill, opened on a blank page."""

    title = "Untitled - Chromium"
    frame = "Chromium frame"

    def __init__(self, url):
        self.profile = tempfile.mkdtemp(prefix="chromium-")
        os.mkdir(os.path.join(self.profile, "Default"))
        with open(os.path.join(self.profile, "Default", "Preferences"), "w") as out:
            # A page in Japanese under an English interface would be offered in translation.
            json.dump({"homepage": url, "homepage_is_newtabpage": False, "translate": {"enabled": False}}, out)

    def start(self):
        command = ["chromium", "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--password-store=basic",
                   f"--user-data-dir={self.profile}", "about:blank"]
        # Chromium's sandbox cannot start as root.
        if os.getuid() == 0:
            command.insert(1, "--no-sandbox")
        return subprocess.Popen(command, env=dict(os.environ, LANG="C.UTF-8"), stdin=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


ENGINES = {"firefox": Firefox, "chromium": Chromium}


def browser_window(screen, title):
    def shown():
        for window in screen.top_level():
            name = screen.title(window)
            if name and name.startswith(title) and screen._viewable(window):
                return window
    return desktop.wait_for(f"the browser to show “{title}”", shown, 60)


# What Orca says when the focus lands somewhere: the object's name and role, said on its own.
FOCUS_WORDS = re.compile(r" (push button|combo box)\.$")


def still_loading(heard):
    """Whether Orca said the page was loading again after it said it had loaded."""
    texts = [u.text for u in heard]
    loaded = next((i for i, t in enumerate(texts) if "Finished loading" in t), None)
    return loaded is not None and any("Loading.  Please wait." in t for t in texts[loaded:])


def main(site):
    screen = desktop.Display()
    keyboard = Keyboard(screen)
    started = time.monotonic()
    server = subprocess.Popen(["node", SERVE, site, "0"], stdout=subprocess.PIPE, text=True)
    engine = None
    browser = None
    try:
        engine = ENGINES[os.environ.get("DRILL_BROWSER", "firefox")](server.stdout.readline().strip())
        # Without a window manager the X server starts with its focus following the pointer, and
        # the browser's window, mapped under the pointer, is active from whenever the pointer's
        # crossing reaches it, sooner or later than its page: where the page came first, Orca took
        # the page in without a word, and activating a window that has the focus already tells
        # nobody anything. So no window has the focus until the test gives it one, as a window
        # manager would; and the page is opened in the window Orca already follows.
        # A window manager focuses each new window itself.
        if not screen.window_manager():
            screen.x.set_input_focus(X.NONE, X.RevertToNone, X.CurrentTime)
            screen.x.sync()
        with Orca() as orca:
            browser = engine.start()
            screen.activate(browser_window(screen, engine.title))
            orca.wait_for("the browser's window activated", [engine.frame], 30)
            orca.mark()
            for name, keys, words in STEPS:
                try:
                    if keys and isinstance(keys[0], tuple): # a key again until the words are heard
                        kind, key, most = keys[0]
                        for _ in range(most):
                            said = len(orca.utterances())

                            def answered():
                                # Moving the focus, the key's answer is where it landed; reading,
                                # any line.
                                return next((u for u in orca.utterances()[said:]
                                             if kind == "read" or FOCUS_WORDS.search(u.text)), None)

                            keyboard.type(key)
                            # The next key only once Orca answered this one, in its own time on a
                            # loaded machine.
                            answer = desktop.wait_for(f"{name}: Orca to answer {key}", answered, WORDS_TIMEOUT)
                            if kind == "until" and all(w in answer.text for w in words):
                                heard = orca.since_mark()
                                break
                            if kind == "read":
                                try:
                                    heard = orca.wait_for(name, words, timeout=0)
                                    break
                                except NotHeard:
                                    pass
                        else:
                            raise NotHeard(f"{name}: {key} {most} times and never {words}, heard "
                                           + " ".join(map(repr, orca.since_mark())))
                    else:
                        for key in keys:
                            keyboard.type(key)
                        heard = orca.wait_for(name, words)
                except NotHeard as fault:
                    raise desktop.Failure(str(fault))
                print(f"{name}: {' '.join(map(repr, heard))}", flush=True)
                if still_loading(heard):
                    raise desktop.Failure(f"{name}: Orca took the page for loading still after it loaded (it handled "
                                          "the page's busy state after its load's end), and passes over what it "
                                          "is told of the page from then on")
                orca.mark()
            print(f"heard every step in {time.monotonic() - started:.1f} s")
    finally:
        if browser:
            browser.terminate()
            browser.wait()
        server.terminate()
        server.wait()
        if engine:
            shutil.rmtree(engine.profile, ignore_errors=True)


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/SITE")
