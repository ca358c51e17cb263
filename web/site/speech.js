// The page's English voice: the browser's own speech synthesis with a voice of the device whose
// language is English (American first, then British, then any), whatever the page's language.
// Loaded when she first asks to hear something, so the first paint waits for none of it.

const PREFERRED = ["en-US", "en-GB"];
// A browser that lists its voices late says so with voiceschanged; one that has none may never.
const VOICES_WAIT_MS = 2000;
const SLOW_RATE = 0.7;

let chosen;

function english(voices) {
  const lang = (voice) => voice.lang.replace("_", "-");
  const isEnglish = voices.filter((voice) => /^en(-|$)/i.test(lang(voice)));
  for (const preferred of PREFERRED) {
    const voice = isEnglish.find((v) => lang(v).toLowerCase() === preferred.toLowerCase());
    if (voice) return voice;
  }
  return isEnglish[0] ?? null;
}

async function englishVoice() {
  if (chosen !== undefined) return chosen;
  if (!("speechSynthesis" in window)) return (chosen = null);
  let voices = speechSynthesis.getVoices();
  if (voices.length === 0)
    voices = await new Promise((listed) => {
      const done = () => listed(speechSynthesis.getVoices());
      speechSynthesis.addEventListener("voiceschanged", done, { once: true });
      setTimeout(done, VOICES_WAIT_MS);
    });
  // A list that comes later, once a voice was found missing, is asked again next time.
  const voice = english(voices);
  if (voice) chosen = voice;
  return voice;
}

// Says the English text, over whatever was being said; false where the device has no English voice.
export async function say(text, { slow = false } = {}) {
  const voice = await englishVoice();
  if (!voice) return false;
  speechSynthesis.cancel();
  if (!text) return true;
  const utterance = new SpeechSynthesisUtterance(text);
  utterance.voice = voice;
  utterance.lang = voice.lang;
  utterance.rate = slow ? SLOW_RATE : 1;
  speechSynthesis.speak(utterance);
  return true;
}

export function stop() {
  if ("speechSynthesis" in window) speechSynthesis.cancel();
}

export function speaking() {
  return "speechSynthesis" in window && (speechSynthesis.speaking || speechSynthesis.pending);
}
