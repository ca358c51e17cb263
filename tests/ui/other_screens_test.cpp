// The start screen: its designed contents and the moves its button makes through a screen host.

#include "ui/screen_host.h"
#include "ui/screens.h"
#include "ui/toolkit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using drill::ScreenId;
using drill::Trigger;

namespace {

// Designed units, converted here without the adapter so that a fault in its mapping shows.
int px(int twips)
{
    return twips / 15;
}

QRect px(int x, int y, int width, int height)
{
    return {px(x), px(y), px(width), px(height)};
}

const QColor kBlack(0, 0, 0);
const QColor kRed(0xFF, 0, 0);
const QColor kBlue(0, 0, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kLavender(0x80, 0x80, 0xFF); // 0x00FF8080
const QColor kTransparent(Qt::transparent);

// What a label draws behind its text: its palette's colour, or nothing.
QColor backgroundOf(const QWidget* widget)
{
    return widget->autoFillBackground() ? widget->palette().color(QPalette::Window) : kTransparent;
}

QColor textColorOf(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The colour of the client area where no control lies.
QColor clientColorAt(ui::ScreenWindow& window, QPoint inClient)
{
    return window.grab().toImage().pixelColor(window.client()->mapTo(&window, inClient));
}

std::unique_ptr<ui::ScreenWindow> shown(ScreenId screen)
{
    std::unique_ptr<ui::ScreenWindow> window(ui::createScreen(screen));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}

// Columns of a label table; a null text means "any one-line text".
void addLabelColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("twips");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("textColor");
    QTest::addColumn<QColor>("background");
}

void verifyLabel(ui::ScreenWindow& window)
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, twips);
    QFETCH(double, pointSize);
    QFETCH(bool, italic);
    QFETCH(QColor, textColor);
    QFETCH(QColor, background);

    const auto* label = window.client()->findChild<QLabel*>(name);
    QVERIFY2(label, qPrintable(name));
    if (text.isNull()) {
        QVERIFY(!label->text().isEmpty());
        QVERIFY(!label->text().contains(u'\n'));
    } else {
        QCOMPARE(label->text(), text);
    }
    QCOMPARE(label->pos(), QPoint(px(twips.x()), px(twips.y())));
    // An auto-sizing label takes the size of its one line, and that line fits in the window.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->geometry().right() < window.client()->width());
    QCOMPARE(label->font().pointSizeF(), pointSize);
    QCOMPARE(label->font().italic(), italic);
    QVERIFY(label->font().bold());
    QCOMPARE(textColorOf(label), textColor);
    QCOMPARE(backgroundOf(label), background);
}

} // namespace

class OtherScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void startScreenLabels_data();
    void startScreenLabels();
    void startScreenWindowAndButton();
    void enterOpensExercise1AndBackReturnsToAFreshStart();
    void closingTheStartScreenEndsTheProgram();
};

void OtherScreensTest::initTestCase()
{
    // The look the program sets up, so that sizes and colours come out as they do for the learner.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void OtherScreensTest::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            left << widget->objectName();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void OtherScreensTest::startScreenLabels_data()
{
    addLabelColumns();
    const auto row = [](const char* name, const char* text, QPoint twips, double pointSize, bool italic,
                         QColor textColor, QColor background) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << twips << pointSize
                            << italic << textColor << background;
    };
    row("Label1", "１．ｂｅ動詞を使った文", {3000, 240}, 20.25, false, kBlack, kLavender);
    row("Label3", "これだけはおぼえようね！！", {3120, 960}, 14.25, true, kRed, kYellow);
    row("Label2", "＊be動詞の現在人称変化（（）内は主語）＊", {480, 1560}, 12, false, kBlack, kYellow);
    row("Label5", "( Ｉ ）", {360, 2040}, 12, false, kBlack, kTransparent);
    row("Label4", "am", {840, 2040}, 12, false, kRed, kYellow);
    row("Label7", "／( you )", {1320, 2040}, 12, false, kBlack, kTransparent);
    row("Label6", "are", {2400, 2040}, 12, false, kRed, kTransparent);
    row("Label8", "／( he/she/it )", {2880, 2040}, 12, false, kBlack, kTransparent);
    row("Label9", "is", {4680, 2040}, 12, false, kRed, kTransparent);
    row("Label10", "／( we )", {4920, 2040}, 12, false, kBlack, kTransparent);
    row("Label11", "are", {5880, 2040}, 12, false, kRed, kTransparent);
    row("Label12", "／( you )", {6360, 2040}, 12, false, kBlack, kTransparent);
    row("Label13", "are", {7440, 2040}, 12, false, kRed, kTransparent);
    row("Label14", "／( they )", {7920, 2040}, 12, false, kBlack, kTransparent);
    row("Label15", "are", {9120, 2040}, 12, false, kRed, kTransparent);
    QTest::newRow("lblInstruction") << QStringLiteral("lblInstruction") << QString() << QPoint(720, 2880)
                                    << 14.25 << true << kRed << kTransparent;
}

void OtherScreensTest::startScreenLabels()
{
    auto window = shown(ScreenId::Start);
    verifyLabel(*window);
}

void OtherScreensTest::startScreenWindowAndButton()
{
    auto window = shown(ScreenId::Start);
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("１．ｂｅ動詞を使った文"));
    QCOMPARE(window->client()->size(), QSize(px(10065), px(3945)));
    QCOMPARE(window->size(), window->client()->size());
    QCOMPARE(clientColorAt(*window, {2, 2}), kYellow);

    auto* start = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(start);
    QCOMPARE(start->text(), QStringLiteral("Start!!"));
    QCOMPARE(start->geometry(), px(6720, 2760, 2415, 615));
    QCOMPARE(start->font().pointSizeF(), 15.75);
    QVERIFY(start->isDefault());
    QCOMPARE(window->defaultButton(), start);
    QCOMPARE(start->grab().toImage().pixelColor(4, 4), kLavender);

    // "Start!!" is the only control that takes the focus, and it has it.
    QCOMPARE(window->focusWidget(), start);
    for (const QWidget* child : window->findChildren<QWidget*>())
        QVERIFY2(child == start || child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));

    // The instruction line's sentence runs on into the button: both fit on one line.
    const auto* instruction = window->findChild<QLabel*>(QStringLiteral("lblInstruction"));
    QVERIFY(instruction->text().endsWith(u'、'));
    QVERIFY(instruction->geometry().right() < start->x());
}

void OtherScreensTest::enterOpensExercise1AndBackReturnsToAFreshStart()
{
    ui::ScreenHost host(&ui::createScreen);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    host.start();
    QPointer<ui::ScreenWindow> start = host.window(ScreenId::Start);
    QVERIFY(start && start->isVisible());

    QTest::keyClick(start.data(), Qt::Key_Return);
    QVERIFY(host.window(ScreenId::Exercise1) && host.window(ScreenId::Exercise1)->isVisible());
    QVERIFY(!host.window(ScreenId::Start));
    QTRY_VERIFY(start.isNull());

    auto* back = host.window(ScreenId::Exercise1)->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QPointer<ui::ScreenWindow> again = host.window(ScreenId::Start);
    QVERIFY(again && again->isVisible());
    QCOMPARE(again->focusWidget(), again->findChild<QPushButton*>(QStringLiteral("Command1")));
    QVERIFY(!host.window(ScreenId::Exercise1));
    QCOMPARE(host.flow().openCount(), 1);
    QCOMPARE(ended.count(), 0);
}

void OtherScreensTest::closingTheStartScreenEndsTheProgram()
{
    ui::ScreenHost host(&ui::createScreen);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    host.start();
    host.window(ScreenId::Start)->close();
    QCOMPARE(ended.count(), 1);
}

QTEST_MAIN(OtherScreensTest)
#include "other_screens_test.moc"
