/*
 * Builds an exercise's controls from its definition and connects them to the ExerciseState the
 * window owns. A choice, check, hint or model answer goes to that state first; its result then
 * appears in a message box or in the message lines below the rows. Back and next bypass the state
 * and go to requestNavigation.
 */
#include "exercise_window.h"

#include "engine/accessible_text.h"
#include "message_box.h"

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

ExerciseWindow::ExerciseWindow(const drill::Exercise& exercise, drill::ExerciseRecord& record)
    : ScreenWindow(drill::exerciseScreen(exercise.number, drill::kMaxExerciseCount), exercise.caption,
        exercise.clientWidth, exercise.clientHeight, exercise.background)
    , m_state(exercise, record)
{
    build();
}

// Runs once, from either constructor's body, because it needs m_state ready. The handlers
// connected here keep references to the exercise's boxes, so the exercise must last as long as the
// window.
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
    // Counted by index because the row number is also needed for the message line's description,
    // and m_messageLines must stay in row order for refreshMessageLines.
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
            // Connected after addList has filled the list, so signals sent during filling never
            // reach choose.
            connect(list, &QComboBox::currentIndexChanged, this,
                [this, &box](int position) { choose(box, position); });
            connect(role, &QPushButton::clicked, this, [this, &box] { check(box); });
            connect(hint, &QPushButton::clicked, this, [this, &box] { showHint(box); });
            // The Tab key goes through a box as list, role button, hint, before moving to the next
            // box.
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

    // Back is created first but comes last in the focus order, after answer and next.
    tabOrder << answer << next << back;
    setFocusOrder(tabOrder);
}

void ExerciseWindow::choose(const drill::Box& box, int position)
{
    // Without this test the cast would turn -1 into the largest std::size_t, far beyond the
    // candidates.
    if (position >= 0) // -1 only while the list shows nothing, before the first choice
        m_state.choose(box, static_cast<std::size_t>(position));
}

void ExerciseWindow::check(const drill::Box& box)
{
    // The time on the clock the program reports its windows with, for the record of the play.
    const drill::CheckFeedback feedback = m_state.check(box, QDateTime::currentMSecsSinceEpoch()).feedback;
    // Keep this the last statement. The window can be deleted while the message box waits, so no
    // member may be used after it; feedback is a local copy for the same call.
    showMessage(this, text(feedback.text), text(feedback.title), feedback.icon);
}

void ExerciseWindow::showHint(const drill::Box& box)
{
    // The state must change before the refresh, which reads its texts back from there.
    m_state.showHint(box);
    refreshMessageLines();
}

void ExerciseWindow::showModelAnswer()
{
    m_state.showModelAnswer();
    refreshMessageLines();
}

// Sets every row's line anew from the state, so callers need not know which rows changed. Row r of
// the state goes to m_messageLines[r]; with two rows, indexes 0 and 1 are written.
void ExerciseWindow::refreshMessageLines()
{
    for (std::size_t row = 0; row < m_messageLines.size(); ++row)
        m_messageLines[row]->setText(text(m_state.messageLineText(row)));
}

} // namespace ui
