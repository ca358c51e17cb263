"""A speech server for Orca that speaks nothing and writes down what it would have said.

Orca loads its speech server factory by module name (its setting speechServerFactory); this one
appends every utterance to the file named by HEARD_SPEECH_LOG, one JSON object a line:
{"text": …, "lang": …}. The language is the one Orca worked out for the text from what the
program tells about it (the text's "language" attribute, the object's locale): Orca 43 works it out
and logs it but gives the voice no language yet, so the voice Orca asks for is given it here, as
the voice a later Orca would ask for.
"""

import json
import os

from orca import speech_generator, speechserver
from orca.acss import ACSS

_LOG = os.environ.get("HEARD_SPEECH_LOG", "/dev/null")

_plain_voice = speech_generator.SpeechGenerator.voice


def _voice_with_language(self, key=None, **args):
    voices = _plain_voice(self, key, **args)
    language = args.get("language")
    if language and voices:
        # The family named as one of this server's (getVoiceFamilies): Orca drops a family without
        # a name as it joins an utterance's parts (ACSS.update), and with it the language.
        family = dict(voices[0].get(ACSS.FAMILY) or {})
        family[speechserver.VoiceFamily.NAME] = _family_name(language)
        family[speechserver.VoiceFamily.LANG] = language
        if args.get("dialect"):
            family[speechserver.VoiceFamily.DIALECT] = args["dialect"]
        voices[0][ACSS.FAMILY] = family
    return voices


def _family_name(language):
    return f"log-{language}"


speech_generator.SpeechGenerator.voice = _voice_with_language


def _language(acss):
    family = (acss or {}).get(ACSS.FAMILY) if isinstance(acss, dict) else None
    if not family:
        return None
    language = family.get(speechserver.VoiceFamily.LANG)
    dialect = family.get(speechserver.VoiceFamily.DIALECT)
    return f"{language}-{dialect}" if language and dialect else language or None


def _write(kind, text, acss=None):
    if text is None:
        return
    with open(_LOG, "a", encoding="utf-8") as log:
        log.write(json.dumps({"kind": kind, "text": str(text), "lang": _language(acss)}, ensure_ascii=False) + "\n")


class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "heard speech"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._active = None

    def getInfo(self):
        return ["heard speech", "heard-speech"]

    def getVoiceFamilies(self):
        # A voice for each language the drill speaks, as a speech server with Japanese and English
        # voices offers them.
        return [speechserver.VoiceFamily({speechserver.VoiceFamily.NAME: _family_name(language),
                                          speechserver.VoiceFamily.LANG: language})
                for language in ("ja", "en")]

    def speak(self, text=None, acss=None, interrupt=True):
        _write("speak", text, acss)

    def speakCharacter(self, character, acss=None):
        _write("character", character, acss)

    def speakKeyEvent(self, event, acss=None):
        pass # the keys the test types are not what it listens for

    def sayAll(self, utteranceIterator, progressCallback):
        for context, acss in utteranceIterator:
            _write("sayall", context.utterance, acss)

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass

    def increaseSpeechRate(self, step=5): pass
    def decreaseSpeechRate(self, step=5): pass
    def increaseSpeechPitch(self, step=0.5): pass
    def decreaseSpeechPitch(self, step=0.5): pass
    def updateCapitalizationStyle(self): pass
    def updatePunctuationLevel(self): pass
