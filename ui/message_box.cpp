#include "message_box.h"

#include "toolkit.h"

#include <QPointer>

namespace ui {

namespace {

MessagePresenter& presenter()
{
    static MessagePresenter instance;
    return instance;
}

} // namespace

QMessageBox::Icon messageBoxIcon(drill::MessageIcon icon)
{
    switch (icon) {
    case drill::MessageIcon::Information:
        return QMessageBox::Information;
    case drill::MessageIcon::Error:
        return QMessageBox::Critical;
    case drill::MessageIcon::Question:
        return QMessageBox::Question;
    case drill::MessageIcon::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

void showMessage(QWidget* parent, const QString& text, const QString& title, drill::MessageIcon icon)
{
    if (presenter()) {
        presenter()(text, title, icon);
        return;
    }
    // On the heap and watched rather than on the stack: should the window close while the box
    // waits, its deferred deletion can run inside the box's event loop and takes the box, its
    // child, along; a box on the stack would then be freed a second time here.
    // A message may quote a course file, whose text is never markup.
    const QPointer<QMessageBox> box
        = new QMessageBox(messageBoxIcon(icon), QString(), QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    setPlainWindowTitle(box, title);
    box->setObjectName(QStringLiteral("checkMessage"));
    box->setWindowModality(Qt::ApplicationModal);
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
    delete box.data(); // nothing when it went with its window
}

void setMessagePresenter(MessagePresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

} // namespace ui
