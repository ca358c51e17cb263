/*
 * Reads English aloud through the first Qt speech engine that offers an English locale, looked up
 * on first use and then kept. Windows sharing a Voice share that engine, so it remembers which
 * window and control spoke last; this decides whether a request stops the speech or replaces it,
 * and which window may silence it. Both settings are loaded on construction and written back on
 * each change.
 */
#include "voice.h"

#include <QLocale>
#include <QSettings>
#include <QTextToSpeech>
#include <QVoice>

namespace ui {

namespace {

const QString kReadsAnswerKey = QStringLiteral("speech/readAnswerWhenShown");
const QString kSlowKey = QStringLiteral("speech/slow");
// The rate of the slower setting, on the engine's scale from -1 to 1 (0 is its own rate).
constexpr double kSlowRate = -0.4;

QSettings settings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("be-verb-drill"), QStringLiteral("be-verb-drill"));
}

// speech-dispatcher first: it reaches every voice the device has; then whatever engine there is.
QStringList enginesInOrder()
{
    QStringList engines = QTextToSpeech::availableEngines();
    if (engines.removeAll(QStringLiteral("speechd")) > 0)
        engines.prepend(QStringLiteral("speechd"));
    return engines;
}

int englishRank(const QLocale& locale)
{
    if (locale.language() != QLocale::English)
        return -1;
    if (locale.territory() == QLocale::UnitedStates)
        return 2;
    return locale.territory() == QLocale::UnitedKingdom ? 1 : 0;
}

} // namespace

QString noEnglishVoiceText()
{
    return QStringLiteral("この端末には英語の音声がありません。");
}

Voice::Voice()
{
    const QSettings kept = settings();
    m_readsAnswerWhenShown = kept.value(kReadsAnswerKey, false).toBool();
    m_slow = kept.value(kSlowKey, false).toBool();
}

Voice::~Voice() = default;

QTextToSpeech* Voice::english()
{
    if (m_loaded)
        return m_engine.get();
    // Set before the search, so a search that finds nothing is not repeated on every request; the
    // result stays null for the life of this object.
    m_loaded = true;
    for (const QString& name : enginesInOrder()) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        // An engine whose voices do not speak the system's language starts in its error state; it
        // speaks all the same once it is given an English locale.
        QLocale best(QLocale::C);
        // Starts at the rank of a non-English locale, so only English ones can beat it. Offered
        // en_AU, en_GB and en_US in turn, the rank climbs 0, 1, 2 and en_US wins; among equals the
        // first stays.
        int bestRank = -1;
        for (const QLocale& locale : engine->availableLocales()) {
            if (const int rank = englishRank(locale); rank > bestRank) {
                best = locale;
                bestRank = rank;
            }
        }
        if (bestRank < 0)
            continue;
        engine->setLocale(best);
        if (const QList<QVoice> voices = engine->availableVoices(); !voices.isEmpty())
            engine->setVoice(voices.first());
        engine->setRate(m_slow ? kSlowRate : 0.0);
        m_engine = std::move(engine);
        break;
    }
    return m_engine.get();
}

bool Voice::speaking() const
{
    return m_engine && m_engine->state() == QTextToSpeech::Speaking;
}

Voice::Outcome Voice::sayOrStop(const QString& english, const QObject* window, int control)
{
    // The same control pressed again during its own speech stops it; another control, or another
    // window, goes on to say(), which replaces the speech.
    if (speaking() && m_window == window && m_control == control) {
        stopFor(window);
        return Outcome::Stopped;
    }
    return say(english, window, control);
}

Voice::Outcome Voice::say(const QString& english, const QObject* window, int control)
{
    QTextToSpeech* engine = this->english();
    if (!engine)
        return Outcome::NoEnglishVoice;
    engine->stop();
    m_window = window;
    m_control = control;
    if (!english.isEmpty())
        engine->say(english);
    return Outcome::Speaking;
}

void Voice::stopFor(const QObject* window)
{
    // A window that no longer owns the speech changes nothing here, so it cannot cut off what
    // another has started since.
    if (m_engine && m_window == window) {
        m_engine->stop();
        m_window = nullptr;
        m_control = -1;
    }
}

void Voice::setReadsAnswerWhenShown(bool reads)
{
    m_readsAnswerWhenShown = reads;
    settings().setValue(kReadsAnswerKey, reads);
}

void Voice::setSlow(bool slow)
{
    m_slow = slow;
    settings().setValue(kSlowKey, slow);
    // With no engine yet, english() applies m_slow when it creates one.
    if (m_engine)
        m_engine->setRate(slow ? kSlowRate : 0.0);
}

} // namespace ui
