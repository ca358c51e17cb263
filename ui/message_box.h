#pragma once

#include "engine/exercise.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

QMessageBox::Icon messageBoxIcon(drill::MessageIcon icon);

// Shows a message box with one OK button, modal to the whole program; returns when OK is pressed.
// Every message of the program goes through here.
void showMessage(QWidget* parent, const QString& text, const QString& title, drill::MessageIcon icon);

// While a presenter is set it receives every message in place of a real box: tests answer with it.
using MessagePresenter
    = std::function<void(const QString& text, const QString& title, drill::MessageIcon icon)>;
void setMessagePresenter(MessagePresenter presenter);

} // namespace ui
