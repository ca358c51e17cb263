"""Orca, Debian's screen reader, running for one test: on the session's own D-Bus and AT-SPI
buses (tests/desktop/in-session), with its own settings and the speech server of heard_speech.py,
which writes down every utterance instead of speaking it. Never started with --replace: it would
end a reader that the person at this machine relies on.

Listening is by steps: mark() where a step begins, then wait_for() the words that the step must
make Orca say; every wait polls the log until a deadline, none sleeps blindly.
"""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Orca takes its time: each event it acts on costs it some tens of milliseconds.
WORDS_TIMEOUT = 15.0


class NotHeard(Exception):
    """Orca did not say what the step expected."""


class Utterance:
    def __init__(self, record):
        self.text = record["text"]
        self.lang = record.get("lang")

    def __repr__(self):
        return f"「{self.text}」" + (f" ({self.lang})" if self.lang else "")


# One Orca of this user anywhere on the machine keeps another from starting, so a run waits for the
# one before it (another test run, or one by hand) to end, rather than failing.
ONE_ORCA = os.path.join(tempfile.gettempdir(), f"drill-orca-{os.getuid()}.lock")


class Orca:
    def __init__(self):
        self.turn = open(ONE_ORCA, "w")
        fcntl.flock(self.turn, fcntl.LOCK_EX)
        self.home = tempfile.mkdtemp(prefix="orca-")
        self.log = os.path.join(self.home, "heard.log")
        open(self.log, "w").close()
        settings = {"speechServerFactory": "heard_speech", "speechServerInfo": None, "enableSpeech": True,
                    "enableBraille": False, "enableSound": False, "firstStart": False,
                    "enableTutorialMessages": False, "onlySpeakDisplayedText": False,
                    # A page is not read out as it loads: each step hears what its keys did.
                    "sayAllOnLoad": False, "pageSummaryOnLoad": False,
                    "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]}
        with open(os.path.join(self.home, "user-settings.conf"), "w") as out:
            json.dump({"general": settings, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": dict(settings, profile=["Default", "default"])}}, out)
        env = dict(os.environ, HEARD_SPEECH_LOG=self.log, PYTHONPATH=HERE, XDG_DATA_HOME=self.home,
                   XDG_CONFIG_HOME=self.home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        debug = os.environ.get("ORCA_DEBUG_FILE")
        command = ["orca", "-u", self.home] + (["--debug-file", debug] if debug else [])
        # What it prints says why it ended, if it does.
        self.output = os.path.join(self.home, "orca.out")
        with open(self.output, "w") as output:
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        self.position = 0
        self.wait_for("Orca to start", ["Screen reader on."])

    def utterances(self):
        with open(self.log, encoding="utf-8") as log:
            return [Utterance(json.loads(line)) for line in log.read().splitlines()]

    def mark(self):
        """Where the next step's words begin."""
        self.position = len(self.utterances())

    def since_mark(self):
        return self.utterances()[self.position:]

    def wait_for(self, step, words, timeout=WORDS_TIMEOUT):
        """Waits until every one of words (each a string, or a (string, language) pair) has been
        part of an utterance since the mark, and returns those utterances."""
        wanted = [w if isinstance(w, tuple) else (w, None) for w in words]
        deadline = time.monotonic() + timeout
        while True:
            heard = self.since_mark()
            everything = "\n".join(u.text for u in heard)

            def said(text, lang):
                if hasattr(text, "search"): # a pattern over the step's words in their order
                    return text.search(everything)
                return any(text in u.text and (lang is None or u.lang == lang) for u in heard)

            missing = [(getattr(text, "pattern", text), lang) for text, lang in wanted if not said(text, lang)]
            if not missing:
                return heard
            if self.process.poll() is not None:
                with open(self.output, encoding="utf-8", errors="replace") as output:
                    said = output.read().strip().splitlines()[-2:]
                raise NotHeard(f"{step}: Orca ended with status {self.process.returncode}: {' '.join(said)}")
            if time.monotonic() > deadline:
                said = " ".join(map(repr, heard)) or "nothing"
                raise NotHeard(f"{step}: expected {missing}, heard {said}")
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        self.turn.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
