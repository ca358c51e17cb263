#pragma once

#include "engine/exercise_state.h"
#include "engine/play_record.h"
#include "toolkit.h"
#include "voice.h"

#include <vector>

namespace ui {

// The window of any exercise, built from its constant definition. It owns the exercise's live
// state; every handler hands one learner action to that state and shows the result.
class ExerciseWindow : public ScreenWindow {
    Q_OBJECT
public:
    explicit ExerciseWindow(const drill::Exercise& exercise);
    // A window whose state reports what the learner does to the play's record of the exercise.
    // With a voice, the window's context menu and keys read the model answer and her sentence.
    ExerciseWindow(const drill::Exercise& exercise, drill::ExerciseRecord& record, Voice* voice = nullptr);
    ~ExerciseWindow() override;

    const drill::ExerciseState& state() const { return m_state; }

private:
    void build();
    void choose(const drill::Box& box, int position);
    void check(const drill::Box& box);
    void showHint(const drill::Box& box);
    void showModelAnswer();
    void refreshMessageLines();
    void addSpeech();
    enum SpokenText { ModelAnswer, OwnSentence };
    void hear(SpokenText which);
    void stopSpeech();

    drill::ExerciseState m_state;
    Voice* m_voice = nullptr;
    std::vector<MessageLine*> m_messageLines; // by row
};

} // namespace ui
