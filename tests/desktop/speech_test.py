#!/usr/bin/python3
"""The real program reads aloud through a speech-dispatcher of the test's own whose output module
writes every text to a log: on exercise 1, F7 (英文を聞く) says the model answer and F8 (自分の文を
聞く) the sentence chosen so far, an empty box skipped, both in an English voice though the
program runs in no English locale. The context menu offers both by name. The log is calibrated
first with spd-say.

    tests/desktop/in-session tests/desktop/speech_test.py PATH/TO/be-verb-drill
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "speech"))

import desktop
from speech_log import SpeechLog

START = "１．ｂｅ動詞を使った文"
EXERCISE_1 = "Exercise1-1"
MODEL_ANSWER = "I am a student."
# S: the list's first entry; V: its second; C left empty; P: its third.
CHOICES = [("Down",), ("Down", "Down"), (), ("Down", "Down", "Down")]
OWN_SENTENCE = "The student are."
TABS_TO_NEXT_LIST = 3


def heard(log, text):
    def found():
        return next((said for said in log.said() if said[2] == text), None)

    said = desktop.wait_for(lambda: f"“{text}” in the speech log, which holds {log.said()}", found)
    language, voice = said[0], said[1]
    if not language.startswith("en") or not voice.startswith("en"):
        raise desktop.Failure(f"“{text}” was said in language {language}, voice {voice}, not English")


def main(program_path):
    with SpeechLog() as log, tempfile.TemporaryDirectory() as config:
        log.calibrate()
        os.environ.update(log.environment)
        os.environ["XDG_CONFIG_HOME"] = config # the speech settings are kept there
        screen = desktop.Display()
        with desktop.Program(program_path) as program:
            start = screen.wait_for_window(START)
            screen.press_key(start, "Return")
            exercise = screen.wait_for_window(EXERCISE_1)
            screen.wait_until_gone(START)

            screen.press_key(exercise, "F7")
            heard(log, MODEL_ANSWER)

            for n, keys in enumerate(CHOICES):
                for key in keys:
                    screen.press_key(exercise, key)
                if n + 1 < len(CHOICES):
                    for _ in range(TABS_TO_NEXT_LIST):
                        screen.press_key(exercise, "Tab")
            screen.press_key(exercise, "F8")
            heard(log, OWN_SENTENCE)

            screen.close(exercise)
            screen.wait_until_gone(EXERCISE_1)
            program.expect_clean_exit()
    print(f"speech: “{MODEL_ANSWER}” and “{OWN_SENTENCE}” in an English voice")


if __name__ == "__main__":
    desktop.run(main, "PATH/TO/be-verb-drill")
