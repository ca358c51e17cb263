/*
 * Turns a constant screen design into a live window in one pass: menu items first, then labels,
 * pictures and buttons. A click on a menu item or button only passes that control's trigger to
 * requestNavigation, so nothing here decides which screen follows. The class keeps no state of its
 * own, but its handlers refer back into the design.
 */
#include "designed_window.h"

#include "engine/accessible_text.h"

#include <QAction>

namespace ui {

namespace {

LabelStyle styleOf(const drill::DesignedLabel& label)
{
    return {.pointSize = label.pointSize,
        .italic = label.italic,
        .textColor = color(label.textColor),
        .background = label.background ? color(*label.background) : QColor(Qt::transparent)};
}

} // namespace

QString resourcePath(std::string_view file)
{
    return QStringLiteral(":/resources/") + text(file);
}

DesignedWindow::DesignedWindow(const drill::ScreenDesign& design)
    : ScreenWindow(design.screen, design.caption, design.clientWidth, design.clientHeight, design.background)
{
    for (const drill::DesignedMenuItem& item : design.menu) {
        QAction* action = addMenuItem(text(item.name), text(item.caption));
        // The reference reaches the element inside the design, not the loop variable, so the
        // design must outlive the window.
        connect(action, &QAction::triggered, this, [this, &item] { requestNavigation(item.trigger); });
    }

    setOpeningDescription(text(drill::screenText(design)));
    setClosesWithEscape(drill::closesWithEscape(design));

    QWidget* area = client();
    for (const drill::DesignedLabel& label : design.labels) {
        // A fixed-size label uses its whole rect; any other passes on only x and y.
        if (label.fixedSize())
            addFixedLabel(area, text(label.name), text(label.text), label.rect, styleOf(label));
        else
            addLabel(area, text(label.name), text(label.text), {label.rect.x, label.rect.y}, styleOf(label));
    }
    // An own picture's file goes on as it stands; the others are looked up in the built-in
    // resources.
    for (const drill::DesignedPicture& picture : design.pictures)
        if (picture.own)
            addFittedPicture(area, text(picture.name), text(picture.file), picture.rect);
        else
            addPicture(area, text(picture.name), resourcePath(picture.file), picture.rect);

    QList<QWidget*> tabOrder;
    for (const drill::DesignedButton& control : design.buttons) {
        QPushButton* button
            = addButton(area, text(control.name), text(control.caption), control.design, control.pointSize);
        describe(button, button->text(), text(control.description));
        connect(
            button, &QPushButton::clicked, this, [this, &control] { requestNavigation(control.trigger); });
        if (control.isDefault)
            setDefaultButton(button);
        tabOrder << button;
    }
    setFocusOrder(tabOrder);
}

} // namespace ui
