#include "message_box.h"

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
    QMessageBox box(messageBoxIcon(icon), title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("checkMessage"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void setMessagePresenter(MessagePresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

} // namespace ui
