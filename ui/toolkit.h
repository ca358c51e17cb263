#pragma once

// The thin layer over Qt Widgets that every screen builds with. Each mapping from the designed
// units (twips, COLORREF, the designed font) to Qt is written here once.

#include "engine/accessible_text.h"
#include "engine/exercise.h"
#include "engine/screen_flow.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <span>
#include <string_view>

class QAction;
class QMenuBar;

namespace ui {

// 15 twips make one logical pixel at 96 dpi; Qt scales logical pixels for high-dpi screens.
int pixels(int twips);
QRect pixels(const drill::Rect& twips);
QColor color(drill::ColorRef colorRef);
QString text(std::string_view utf8);
// Sets a window's title to exactly `title`: Qt would otherwise take "[*]" in it for the place of
// its modified mark and drop it.
void setPlainWindowTitle(QWidget* window, const QString& title);

inline constexpr double kDefaultPointSize = 12.0;
// The designed Japanese Gothic face in bold, falling back to the faces Linux has.
QFont designedFont(double pointSize = kDefaultPointSize, bool italic = false);
// The width of a one-line text in the designed font, in twips rounded up: the measure this front
// end gives the layout of a chapter read from a course file.
int designedTextWidth(std::string_view utf8, double pointSize);

// A label whose size follows its one-line text. Until it first gets a text it keeps the size it
// was created with, drawn in its background colour.
class AutoLabel : public QLabel {
public:
    AutoLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint topLeft);
    void setText(const QString& text);
};

// A label whose new text a screen reader says as it appears, though the focus is elsewhere: a
// notification to AT-SPI, which a reader speaks when it is shown.
class MessageLine : public AutoLabel {
    Q_OBJECT
public:
    MessageLine(QWidget* parent, const QString& objectName, QPoint topLeft);
    void setText(const QString& text);
};

struct LabelStyle {
    double pointSize = kDefaultPointSize;
    bool italic = false;
    QColor textColor = Qt::black;
    QColor background = Qt::transparent; // transparent: no background is drawn
};

AutoLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text, QPoint twips,
    const LabelStyle& style = {});
MessageLine* addMessageLine(QWidget* parent, const QString& objectName, QPoint twips, const LabelStyle& style);
// A label of a fixed designed size.
QLabel* addFixedLabel(QWidget* parent, const QString& objectName, const QString& text,
    const drill::Rect& twips, const LabelStyle& style = {});

// A push button filled with exactly its designed colour, with a frame and a focus mark.
QPushButton* addButton(QWidget* parent, const QString& objectName, const QString& caption,
    const drill::Button& design, double pointSize = kDefaultPointSize);

// A drop-down list of fixed entries that starts with nothing chosen and an empty face.
QComboBox* addList(QWidget* parent, const QString& objectName, std::span<const std::string_view> entries,
    const drill::ListPlacement& twips);

// A picture box: the image at its top-left corner, unscaled and cut off at the box's edges.
// Throws std::runtime_error when the image cannot be read or decoded, so that a missing decoder
// never passes as an empty box.
QLabel* addPicture(
    QWidget* parent, const QString& objectName, const QString& imagePath, const drill::Rect& twips);
// A teacher's picture: the whole image within the box, scaled down to fit and kept in proportion.
// A file that is gone or cannot be decoded by now (the reader found it when the chapter was read)
// leaves the screen without it: nullptr.
QLabel* addFittedPicture(
    QWidget* parent, const QString& objectName, const QString& imagePath, const drill::Rect& twips);

// A top-level window of one screen. Its client area has the designed size; it has a sizing
// border, a minimise and a close box but no maximise box, is centred when first shown, is never
// modal and is destroyed when it closes. Controls go on client(), below the menu bar if any.
class ScreenWindow : public QWidget {
    Q_OBJECT
public:
    ScreenWindow(drill::ScreenId screen, std::string_view caption, int clientWidthTwips,
        int clientHeightTwips, drill::ColorRef background);

    drill::ScreenId screen() const { return m_screen; }
    QWidget* client() const { return m_client; }
    // A top-level menu item without sub-items, which fires triggered when chosen. "&" marks the
    // mnemonic letter: "閉じる(&C)" shows as 閉じる(C) and Alt+C chooses it.
    QAction* addMenuItem(const QString& objectName, const QString& caption);
    // The button that Enter presses when the focus is on no other button.
    void setDefaultButton(QPushButton* button);
    // What a screen reader says of the window when it first comes to the front: once, since the
    // description goes once the window has been left.
    void setOpeningDescription(const QString& description);
    // Escape closes the window, as it closes a dialog.
    void setClosesWithEscape(bool closes) { m_closesWithEscape = closes; }
    QPushButton* defaultButton() const { return m_defaultButton; }

signals:
    // A navigation control of this window was used; the screen host carries it out.
    void navigationRequested(drill::ScreenId from, drill::Trigger trigger);
    // Reported once, whatever closed the window.
    void closed(drill::ScreenId screen);

protected:
    void requestNavigation(drill::Trigger trigger) { emit navigationRequested(m_screen, trigger); }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The menu bar above the client area, created on first use; the window grows by its height.
    QMenuBar* addMenuBar();
    void fitMenuBar();

    drill::ScreenId m_screen;
    QWidget* m_client;
    QMenuBar* m_menuBar = nullptr;
    QPushButton* m_defaultButton = nullptr;
    bool m_centred = false;
    bool m_closeReported = false;
    bool m_closesWithEscape = false;
    bool m_wasActive = false;
};

// What assistive technology says of a control; the name contains the visible caption, if any. A
// list's description starts with its name, which Qt on Linux gives up for the chosen entry.
void describe(QWidget* control, const QString& accessibleName, const QString& accessibleDescription);
void describe(QWidget* control, const drill::AccessibleText& texts);

// Sets the focus chain of a window in this order and gives the focus to the first control.
void setFocusOrder(std::initializer_list<QWidget*> order);
void setFocusOrder(const QList<QWidget*>& order);

} // namespace ui
