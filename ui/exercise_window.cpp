/*
 * Builds an exercise's controls from its definition and ties each to the live state: list choices,
 * checks and hints go into m_state, and the message lines are then redrawn from it. Check results
 * appear in a message box instead, and the back and next buttons only request navigation. Speech
 * is optional and hangs on m_voice, which stays null without a voice. The handlers keep references
 * to the exercise's boxes, so the definition must outlive the window.
 */
#include "exercise_window.h"

#include "engine/accessible_text.h"
#include "message_box.h"

#include <QAction>
#include <QDateTime>

namespace ui {

ExerciseWindow::ExerciseWindow(const drill::Exercise& exercise)
    // Its number places it among the screens of whatever chapter it belongs to.
    : ScreenWindow(drill::exerciseScreen(exercise.number, drill::kMaxExerciseCount), exercise.caption,
        exercise.clientWidth, exercise.clientHeight, exercise.background)
    , m_state(exercise)
{
    build();
}

ExerciseWindow::ExerciseWindow(const drill::Exercise& exercise, drill::ExerciseRecord& record, Voice* voice)
    : ScreenWindow(drill::exerciseScreen(exercise.number, drill::kMaxExerciseCount), exercise.caption,
        exercise.clientWidth, exercise.clientHeight, exercise.background)
    , m_state(exercise, record)
    , m_voice(voice)
{
    build();
    if (m_voice)
        addSpeech();
}

// Covers a window destroyed without having reported that it closed. The voice must still exist
// here, so it has to outlive the window.
ExerciseWindow::~ExerciseWindow()
{
    stopSpeech();
}

// The designed window has no menu bar, and one would make it taller: the speech controls are
// the window's context menu (the right button, the menu key) and its keys F7 and F8.
void ExerciseWindow::addSpeech()
{
    // Adding the action to the window both lists it in the context menu and makes its key work;
    // the empty key passed for the two settings leaves them without a shortcut.
    const auto addItem = [this](const QString& name, const QString& caption, QKeySequence key) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        addAction(action);
        return action;
    };
    connect(addItem(QStringLiteral("mnuHearAnswer"), QStringLiteral("英文を聞く"), Qt::Key_F7),
        &QAction::triggered, this, [this] { hear(ModelAnswer); });
    connect(addItem(QStringLiteral("mnuHearOwn"), QStringLiteral("自分の文を聞く"), Qt::Key_F8),
        &QAction::triggered, this, [this] { hear(OwnSentence); });
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    QAction* readsAnswer = addItem(QStringLiteral("mnuReadAnswer"), QStringLiteral("正解を出したら英文を読む"), {});
    readsAnswer->setCheckable(true);
    // The tick is set before the connection is made, so showing the voice's present setting does
    // not write it back.
    readsAnswer->setChecked(m_voice->readsAnswerWhenShown());
    connect(readsAnswer, &QAction::toggled, m_voice, &Voice::setReadsAnswerWhenShown);
    QAction* slow = addItem(QStringLiteral("mnuSlowSpeech"), QStringLiteral("ゆっくり読む"), {});
    slow->setCheckable(true);
    slow->setChecked(m_voice->isSlow());
    connect(slow, &QAction::toggled, m_voice, &Voice::setSlow);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Leaving the exercise, whatever way, ends what it was saying.
    connect(this, &ScreenWindow::closed, this, &ExerciseWindow::stopSpeech);
}

// Only the actions made in addSpeech lead here, and that runs only with a voice, so m_voice needs
// no null test. The window and the kind of text go along with the sentence to tell the voice whose
// speech this is.
void ExerciseWindow::hear(SpokenText which)
{
    const QString english = text(which == ModelAnswer ? drill::spokenModelAnswer(m_state.exercise())
                                                      : m_state.spokenSentence());
    if (m_voice->sayOrStop(english, this, which) == Voice::Outcome::NoEnglishVoice)
        showMessage(this, noEnglishVoiceText(), QStringLiteral("英文を聞く"), drill::MessageIcon::Information);
}

void ExerciseWindow::stopSpeech()
{
    if (m_voice)
        m_voice->stopFor(this);
}

// Must run once only, after m_state is set: it appends one message line per row, and
// refreshMessageLines relies on index r in m_messageLines being row r of the exercise.
void ExerciseWindow::build()
{
    const drill::Exercise& exercise = m_state.exercise();
    QWidget* area = client();
    const auto at = [](const drill::LabelPlacement& p) { return QPoint(p.x, p.y); };
    addLabel(area, QStringLiteral("Label1"), text(exercise.prompt.text), at(exercise.prompt.placement),
        {.background = color(exercise.prompt.placement.background)})
        ->setAccessibleDescription(text(drill::kPromptDescription));
    // A screen reader says it as the window opens: the sentence to translate.
    setOpeningDescription(text(exercise.prompt.text));

    QList<QWidget*> tabOrder;
    for (std::size_t r = 0; r < exercise.rows.size(); ++r) {
        const drill::SentenceRow& row = exercise.rows[r];
        for (const drill::Box& box : row.boxes) {
            QPushButton* role
                = addButton(area, text(box.buttonName), text(drill::roleCaption(box.role)), box.button);
            QComboBox* list = addList(area, text(box.listName), box.candidates, box.list);
            QPushButton* hint = addButton(area, text(box.hintName), text(box.hintCaption), box.hintButton);
            describe(list, drill::describeList(exercise, box));
            describe(role, drill::describeRoleButton(exercise, box));
            describe(hint, drill::describeHintButton(exercise, box));
            // Connected after addList has returned, so no index change made while the list is
            // being set up counts as a choice.
            connect(list, &QComboBox::currentIndexChanged, this,
                [this, &box](int position) { choose(box, position); });
            connect(role, &QPushButton::clicked, this, [this, &box] { check(box); });
            connect(hint, &QPushButton::clicked, this, [this, &box] { showHint(box); });
            tabOrder << list << role << hint;
        }
        const drill::MessageLine& line = row.messageLine;
        m_messageLines.push_back(addMessageLine(
            area, text(line.name), at(line.placement), {.background = color(line.placement.background)}));
        m_messageLines.back()->setAccessibleDescription(text(drill::messageLineDescription(exercise, r)));
    }

    const auto addNavigation = [&](const drill::ExerciseButtonText& texts, const drill::Button& design) {
        QPushButton* button = addButton(area, text(texts.name), text(texts.caption), design);
        describe(button, button->text(), text(texts.description));
        return button;
    };
    QPushButton* back = addNavigation(drill::kBackButton, exercise.back);
    QPushButton* answer = addNavigation(drill::kAnswerButton, exercise.answer);
    QPushButton* next = addNavigation(drill::kNextButton, exercise.next);
    connect(back, &QPushButton::clicked, this, [this] { requestNavigation(drill::Trigger::Back); });
    connect(answer, &QPushButton::clicked, this, &ExerciseWindow::showModelAnswer);
    connect(next, &QPushButton::clicked, this, [this] { requestNavigation(drill::Trigger::Next); });
    if (exercise.nextIsDefault)
        setDefaultButton(next);

    // The back button comes last in the focus order although it is created first. With one row of
    // two boxes the order is list, role, hint, list, role, hint, answer, next, back.
    tabOrder << answer << next << back;
    setFocusOrder(tabOrder);
}

void ExerciseWindow::choose(const drill::Box& box, int position)
{
    // Without this test the cast would turn -1 into the largest size_t, far beyond the candidates.
    if (position >= 0) // -1 only while the list shows nothing, before the first choice
        m_state.choose(box, static_cast<std::size_t>(position));
}

void ExerciseWindow::check(const drill::Box& box)
{
    // The time on the clock the program reports its windows with, for the record of the play.
    const drill::CheckFeedback feedback = m_state.check(box, QDateTime::currentMSecsSinceEpoch()).feedback;
    // Speech stops before the box opens, since showMessage returns only when the box is gone. It
    // stays the last step: the window may be deleted while the box waits, so no member may be
    // touched afterwards.
    stopSpeech();
    showMessage(this, text(feedback.text), text(feedback.title), feedback.icon);
}

void ExerciseWindow::showHint(const drill::Box& box)
{
    stopSpeech();
    m_state.showHint(box);
    refreshMessageLines();
}

void ExerciseWindow::showModelAnswer()
{
    // The state changes first, as the lines are redrawn from it. The reading uses the same owner
    // and kind as hear(ModelAnswer), but a missing English voice brings up no message here.
    m_state.showModelAnswer();
    refreshMessageLines();
    if (m_voice && m_voice->readsAnswerWhenShown())
        m_voice->say(text(drill::spokenModelAnswer(m_state.exercise())), this, ModelAnswer);
}

// Rewrites every row, not just the one that changed, so callers need not know which rows an action
// touched.
void ExerciseWindow::refreshMessageLines()
{
    for (std::size_t row = 0; row < m_messageLines.size(); ++row)
        m_messageLines[row]->setText(text(m_state.messageLineText(row)));
}

} // namespace ui
