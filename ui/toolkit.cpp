#include "toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <cmath>
#include <stdexcept>

namespace ui {

namespace {

constexpr double kTwipsPerPixel = 15.0;
// The designed face does not exist on Linux; IPAPGothic has its metrics.
const QStringList kFontFamilies
    = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};

// The faces of kFontFamilies that this machine has, in their order, looked up once. Qt would
// search all installed faces for a missing one afresh for every size and slant the program uses,
// about a third of the work of opening the start screen, only to go on to the next face.
const QStringList& installedFamilies()
{
    static const QStringList families = [] {
        QStringList installed;
        for (const QString& family : kFontFamilies)
            if (QFontDatabase::hasFamily(family))
                installed << family;
        return installed.isEmpty() ? kFontFamilies : installed;
    }();
    return families;
}

// Gives a control the designed font of this size and slant, unless it inherits that font from the
// client area already: setting a font costs a re-polish, and a list whose font changes builds its
// pop-up at once, which costs more than the rest of the list together.
void useDesignedFont(QWidget* control, double pointSize = kDefaultPointSize, bool italic = false)
{
    if (const QFont font = designedFont(pointSize, italic); control->font() != font)
        control->setFont(font);
}

void applyStyle(QWidget* widget, const LabelStyle& style)
{
    useDesignedFont(widget, style.pointSize, style.italic);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.textColor);
    if (style.background.alpha() > 0) {
        palette.setColor(QPalette::Window, style.background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// Draws push buttons flat in their palette's button colour inside a dark frame. The style of the
// program would shade that colour into a gradient, which is not the design; a style sheet would
// do it too, at a cost larger than the rest of a window together.
class FlatButtonStyle : public QProxyStyle {
public:
    FlatButtonStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element != CE_PushButtonBevel) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The default button and a pressed one have a heavier frame.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const bool heavy = (option->state & State_Sunken)
            || (button && (button->features & QStyleOptionButton::DefaultButton));
        const int frame = heavy ? 2 : 1;
        painter->fillRect(option->rect, kFrameColor);
        painter->fillRect(
            option->rect.adjusted(frame, frame, -frame, -frame), option->palette.color(QPalette::Button));
        if (option->state & State_HasFocus) {
            // A dotted frame inside the button marks the focus, in black on every colour.
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
            painter->restore();
        }
    }

private:
    static constexpr QColor kFrameColor{0x40, 0x40, 0x40};
};

QStyle* flatButtonStyle()
{
    // One for the program, made once the application exists and gone with it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FlatButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

// Qt on Linux names a drop-down list by its chosen entry, so that once a phrase is chosen a screen
// reader no longer says which box the list is. A list here keeps its own name, and the chosen
// phrase is its value.
class MessageLineAccessible : public QAccessibleWidget {
public:
    explicit MessageLineAccessible(QLabel* line)
        : QAccessibleWidget(line, QAccessible::Notification)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Its entries are English phrases: its text carries the language, for a reader to switch voice.
class ListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The chosen phrase as text, all of it English.
    QString text(int start, int end) const override { return list()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        const QString language = ui::text(drill::textLanguage(list()->currentText().toStdString()));
        return offset >= 0 && offset < *end ? QStringLiteral("language:%1;").arg(language) : QString();
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// Qt gives a plain widget that is a window the role of a client area, which AT-SPI calls a filler,
// and whatever looks for a program's windows by role (a screen reader's list of windows, an
// inspector) passes it by. A screen is a window, a frame to AT-SPI, named by its caption.
QAccessibleInterface* screenWindowAccessible(const QString& className, QObject* object)
{
    if (object->isWidgetType() && className == QLatin1StringView(ScreenWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1StringView(MessageLine::staticMetaObject.className()))
        return new MessageLineAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1StringView("QComboBox"))
        return new ListAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect pixels(const drill::Rect& twips)
{
    return {pixels(twips.x), pixels(twips.y), pixels(twips.width), pixels(twips.height)};
}

QColor color(drill::ColorRef colorRef)
{
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
        static_cast<int>((colorRef >> 16) & 0xFF));
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void setPlainWindowTitle(QWidget* window, const QString& title)
{
    window->setWindowTitle(QString(title).replace(QLatin1StringView("[*]"), QLatin1StringView("[*][*]")));
}

QFont designedFont(double pointSize, bool italic)
{
    QFont font;
    font.setFamilies(installedFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

int designedTextWidth(std::string_view utf8, double pointSize)
{
    const QFontMetricsF metrics(designedFont(pointSize));
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text(utf8)) * kTwipsPerPixel));
}

AutoLabel::AutoLabel(QWidget* parent, const QString& objectName, const QString& initialText, QPoint topLeft)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Created without text, a label is a 105 × 240 block of its colour.
    setGeometry(QRect(topLeft, QSize(pixels(105), pixels(240))));
    setText(initialText);
}

void AutoLabel::setText(const QString& newText)
{
    if (newText == text())
        return;
    QLabel::setText(newText);
    if (!newText.isEmpty())
        resize(sizeHint());
    // A screen reader hears the new text of a message line without moving the focus to it.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

MessageLine::MessageLine(QWidget* parent, const QString& objectName, QPoint topLeft)
    : AutoLabel(parent, objectName, QString(), topLeft)
{ }

void MessageLine::setText(const QString& newText)
{
    if (newText == text())
        return;
    AutoLabel::setText(newText);
    // Shown anew, a notification is spoken.
    if (!newText.isEmpty()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

MessageLine* addMessageLine(QWidget* parent, const QString& objectName, QPoint twips, const LabelStyle& style)
{
    auto* line = new MessageLine(parent, objectName, QPoint(pixels(twips.x()), pixels(twips.y())));
    applyStyle(line, style);
    return line;
}

AutoLabel* addLabel(QWidget* parent, const QString& objectName, const QString& labelText, QPoint twips,
    const LabelStyle& style)
{
    auto* label = new AutoLabel(parent, objectName, QString(), QPoint(pixels(twips.x()), pixels(twips.y())));
    applyStyle(label, style);
    label->setText(labelText);
    return label;
}

QLabel* addFixedLabel(QWidget* parent, const QString& objectName, const QString& labelText,
    const drill::Rect& twips, const LabelStyle& style)
{
    auto* label = new QLabel(labelText, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    applyStyle(label, style);
    label->setGeometry(pixels(twips));
    return label;
}

QPushButton* addButton(QWidget* parent, const QString& objectName, const QString& caption,
    const drill::Button& design, double pointSize)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    useDesignedFont(button, pointSize);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyle(flatButtonStyle());
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color(design.background));
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    button->setGeometry(pixels(design.rect));
    return button;
}

QComboBox* addList(QWidget* parent, const QString& objectName, std::span<const std::string_view> entries,
    const drill::ListPlacement& twips)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setEditable(false);
    useDesignedFont(list);
    list->setMaxVisibleItems(static_cast<int>(entries.size()));
    // The closed height follows from the font alone. Measured before the entries go in, it spares
    // laying out the text of every entry for a width that is then thrown away.
    list->setGeometry(pixels(twips.x), pixels(twips.y), pixels(twips.width), list->sizeHint().height());
    for (const std::string_view entry : entries)
        list->addItem(text(entry));
    list->setCurrentIndex(-1);
    return list;
}

QLabel* addPicture(
    QWidget* parent, const QString& objectName, const QString& imagePath, const drill::Rect& twips)
{
    QImageReader reader(imagePath);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            "cannot show the picture " + imagePath.toStdString() + ": " + reader.errorString().toStdString());

    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setScaledContents(false);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(pixels(twips));
    return picture;
}

QLabel* addFittedPicture(
    QWidget* parent, const QString& objectName, const QString& imagePath, const drill::Rect& twips)
{
    const QRect box = pixels(twips);
    QImageReader reader(imagePath);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(box);
    return picture;
}

ScreenWindow::ScreenWindow(drill::ScreenId screen, std::string_view caption, int clientWidthTwips,
    int clientHeightTwips, drill::ColorRef background)
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_screen(screen)
    , m_client(new QWidget(this))
{
    static const bool accessibleAsWindow = (QAccessible::installFactory(screenWindowAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    setObjectName(text(drill::formName(screen)));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setPlainWindowTitle(this, text(caption));

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color(background));
    setPalette(palette);
    setAutoFillBackground(true);

    m_client->setObjectName(QStringLiteral("client"));
    // Inherited by every control on the client area; each still sets the size and slant it has.
    m_client->setFont(designedFont());
    m_client->setGeometry(0, 0, pixels(clientWidthTwips), pixels(clientHeightTwips));
    resize(m_client->size());
}

QMenuBar* ScreenWindow::addMenuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setFont(designedFont());
        m_menuBar->setNativeMenuBar(false);
        // The bar belongs to the frame, not to the client area: it keeps the desktop's colours.
        QPalette palette = m_menuBar->palette();
        palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
        m_menuBar->setPalette(palette);
        fitMenuBar();
    }
    return m_menuBar;
}

QAction* ScreenWindow::addMenuItem(const QString& objectName, const QString& caption)
{
    QAction* item = addMenuBar()->addAction(caption);
    item->setObjectName(objectName);
    // The bar's height follows from its items; an empty bar is only a thin strip.
    fitMenuBar();
    return item;
}

void ScreenWindow::fitMenuBar()
{
    const int height = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), height);
    m_client->move(0, height);
    resize(m_client->width(), m_client->height() + height);
}

void ScreenWindow::setDefaultButton(QPushButton* button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void ScreenWindow::setOpeningDescription(const QString& description)
{
    setAccessibleDescription(description);
}

void ScreenWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_wasActive = true;
        else if (m_wasActive && !accessibleDescription().isEmpty())
            setAccessibleDescription(QString()); // back from a message box it is not said again
    }
    QWidget::changeEvent(event);
}

void ScreenWindow::showEvent(QShowEvent* event)
{
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* display = QGuiApplication::primaryScreen())
            move(display->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

void ScreenWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_closeReported) {
        m_closeReported = true;
        emit closed(m_screen);
    }
}

void ScreenWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_closesWithEscape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // As on Windows: Enter presses the button that has the focus, otherwise the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused ? focused : m_defaultButton;
        if (target && target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ScreenWindow::resizeEvent(QResizeEvent* event)
{
    // The bar spans the frame; the controls below it stay where they are.
    if (m_menuBar)
        m_menuBar->resize(event->size().width(), m_menuBar->height());
    QWidget::resizeEvent(event);
}

void describe(QWidget* control, const QString& accessibleName, const QString& accessibleDescription)
{
    control->setAccessibleName(accessibleName);
    control->setAccessibleDescription(accessibleDescription);
}

void describe(QWidget* control, const drill::AccessibleText& texts)
{
    describe(control, text(texts.name), text(texts.description));
}

void setFocusOrder(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    if (!order.isEmpty())
        order.front()->setFocus(Qt::OtherFocusReason);
}

void setFocusOrder(std::initializer_list<QWidget*> order)
{
    setFocusOrder(QList<QWidget*>(order));
}

} // namespace ui
