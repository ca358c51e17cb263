#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTextToSpeech;

namespace ui {

// The program's English voice: Qt's speech engine with a voice of the device chosen by locale
// (American English first, then British, then any English), whatever the system's own language.
// The engine is loaded when she first asks to hear something, so that a learner who never does
// starts the program as fast as before. Her two settings are kept on the device.
class Voice : public QObject {
    Q_OBJECT
public:
    Voice();
    ~Voice() override;

    enum class Outcome { Speaking, Stopped, NoEnglishVoice };
    // Says `english` for `control` of `window`; the same control pressed again while its text is
    // being said stops it instead.
    Outcome sayOrStop(const QString& english, const QObject* window, int control);
    // Says `english` for the window, over whatever was being said.
    Outcome say(const QString& english, const QObject* window, int control);
    // Stops what the window asked for; what another window asked for goes on.
    void stopFor(const QObject* window);

    bool readsAnswerWhenShown() const { return m_readsAnswerWhenShown; }
    void setReadsAnswerWhenShown(bool reads);
    bool isSlow() const { return m_slow; }
    void setSlow(bool slow);

private:
    bool speaking() const;
    // The engine with an English voice set, or nullptr where the device has none.
    QTextToSpeech* english();

    std::unique_ptr<QTextToSpeech> m_engine; // with an English voice
    bool m_loaded = false;
    const QObject* m_window = nullptr;
    int m_control = -1;
    bool m_readsAnswerWhenShown = false;
    bool m_slow = false;
};

// What she is told, at the control, where the device has no English voice.
QString noEnglishVoiceText();

} // namespace ui
