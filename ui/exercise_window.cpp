#include "exercise_window.h"

#include "message_box.h"

namespace ui {

ExerciseWindow::ExerciseWindow(const drill::Exercise& exercise)
    : ScreenWindow(drill::exerciseScreen(exercise.number), exercise.caption, exercise.clientWidth,
        exercise.clientHeight, exercise.background)
    , m_state(exercise)
{
    QWidget* area = client();
    const auto at = [](const drill::LabelPlacement& p) { return QPoint(p.x, p.y); };
    addLabel(area, QStringLiteral("Label1"), text(exercise.prompt.text), at(exercise.prompt.placement),
        {.background = color(exercise.prompt.placement.background)})
        ->setAccessibleDescription(QStringLiteral("英語に直す日本文"));

    QList<QWidget*> tabOrder;
    for (std::size_t r = 0; r < exercise.rows.size(); ++r) {
        const drill::SentenceRow& row = exercise.rows[r];
        // Where a box is, for a learner who cannot see the colours: "2行目のＳボックス（3/5）".
        const QString rowName = exercise.rows.size() > 1 ? QStringLiteral("%1行目の").arg(r + 1) : QString();
        const QString lineName = QStringLiteral("%1メッセージ欄").arg(rowName);
        for (std::size_t i = 0; i < row.boxes.size(); ++i) {
            const drill::Box& box = row.boxes[i];
            const QString caption = text(drill::roleCaption(box.role));
            const QString place = QStringLiteral("%1%2（%3/%4）")
                                      .arg(rowName, text(drill::roleTitle(box.role)))
                                      .arg(i + 1)
                                      .arg(row.boxes.size());
            QPushButton* role = addButton(area, text(box.buttonName), caption, box.button);
            QComboBox* list = addList(area, text(box.listName), box.candidates, box.list);
            QPushButton* hint = addButton(area, text(box.hintName), text(box.hintCaption), box.hintButton);
            describe(list, place + QStringLiteral("の語句"),
                QStringLiteral("英文のこの位置に入る語句を一覧から選びます。"));
            describe(role, QStringLiteral("%1：%2の判定").arg(caption, place),
                QStringLiteral("選んだ語句が正しいか確かめます。"));
            describe(hint, QStringLiteral("%1：%2のヒント").arg(hint->text(), place),
                QStringLiteral("ヒントを%1に表示します。").arg(lineName));
            connect(list, &QComboBox::currentIndexChanged, this,
                [this, &box](int position) { choose(box, position); });
            connect(role, &QPushButton::clicked, this, [this, &box] { check(box); });
            connect(hint, &QPushButton::clicked, this, [this, &box] { showHint(box); });
            tabOrder << list << role << hint;
        }
        const drill::MessageLine& line = row.messageLine;
        m_messageLines.push_back(addLabel(area, text(line.name), QString(), at(line.placement),
            {.background = color(line.placement.background)}));
        m_messageLines.back()->setAccessibleDescription(lineName);
    }

    QPushButton* back = addButton(area, QStringLiteral("Command1"), QStringLiteral("もどる"), exercise.back);
    QPushButton* answer = addButton(area, QStringLiteral("cmdGo"), QStringLiteral("正解"), exercise.answer);
    QPushButton* next = addButton(area, QStringLiteral("cmdNext"), QStringLiteral("次へ"), exercise.next);
    describe(back, back->text(), QStringLiteral("前の画面へもどります。"));
    describe(answer, answer->text(), QStringLiteral("正解の英文をメッセージ欄に表示します。"));
    describe(next, next->text(), QStringLiteral("次の画面へ進みます。"));
    connect(back, &QPushButton::clicked, this, [this] { requestNavigation(drill::Trigger::Back); });
    connect(answer, &QPushButton::clicked, this, &ExerciseWindow::showModelAnswer);
    connect(next, &QPushButton::clicked, this, [this] { requestNavigation(drill::Trigger::Next); });
    if (exercise.nextIsDefault)
        setDefaultButton(next);

    tabOrder << answer << next << back;
    setFocusOrder(tabOrder);
}

void ExerciseWindow::choose(const drill::Box& box, int position)
{
    if (position >= 0) // -1 only while the list shows nothing, before the first choice
        m_state.choose(box, static_cast<std::size_t>(position));
}

void ExerciseWindow::check(const drill::Box& box)
{
    const drill::CheckFeedback feedback = m_state.check(box).feedback;
    showMessage(this, text(feedback.text), text(feedback.title), feedback.icon);
}

void ExerciseWindow::showHint(const drill::Box& box)
{
    m_state.showHint(box);
    refreshMessageLines();
}

void ExerciseWindow::showModelAnswer()
{
    m_state.showModelAnswer();
    refreshMessageLines();
}

void ExerciseWindow::refreshMessageLines()
{
    for (std::size_t row = 0; row < m_messageLines.size(); ++row)
        m_messageLines[row]->setText(text(m_state.messageLineText(row)));
}

} // namespace ui
