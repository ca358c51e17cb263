"""A speech-dispatcher of the test's own (tests/speech/private-dispatcher) and the log of every
text it was asked to say. Clients reach it through SPEECHD_ADDRESS, which `environment` gives."""

import os
import subprocess
import tempfile
import time

DISPATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "private-dispatcher")


class SpeechLog:
    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="speech-")
        self.path = os.path.join(self._dir.name, "said.log")
        self.socket = os.path.join(self._dir.name, "speechd.sock")
        self.process = subprocess.Popen([DISPATCHER, self._dir.name], stdin=subprocess.DEVNULL)
        self.environment = {"SPEECHD_ADDRESS": f"unix_socket:{self.socket}"}
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the test's speech-dispatcher did not start")
            time.sleep(0.05)

    def said(self):
        """Every text said so far: (language, voice, text)."""
        with open(self.path, encoding="utf-8") as log:
            return [tuple(line.rstrip("\n").split("|", 2)) for line in log if line.strip()]

    def calibrate(self):
        """Has a throwaway client speak through the dispatcher, so that a quiet log later means the
        program said nothing, not that this machine cannot speak."""
        text = "Calibration of the speech log."
        env = dict(os.environ, **self.environment)
        subprocess.run(["spd-say", "--wait", "-l", "en", text], env=env, check=True, timeout=20)
        deadline = time.monotonic() + 10
        while not any(said[2] == text for said in self.said()):
            if time.monotonic() > deadline:
                raise RuntimeError(f"spd-say's text never reached the log: {self.said()}")
            time.sleep(0.05)
        open(self.path, "w").close()

    def close(self):
        self.process.terminate()
        self.process.wait()
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
