// The start, closing and version screens: their designed contents, the picture, and the moves
// their controls make through a screen host.

#include "ui/screen_host.h"
#include "ui/screens.h"
#include "ui/toolkit.h"
#include "ui/designed_window.h"

#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

#include <memory>

using drill::ScreenId;
using drill::Trigger;

namespace {

// Designed units, converted here without the adapter so that a fault in its mapping shows.
int px(int twips)
{
    // There are 15 twips to a pixel, and integer division drops any remainder, so expected values
    // stay exact only for multiples of 15: 3000 gives 200 and 240 gives 16.
    return twips / 15;
}

// Position and size are divided separately: px(6720, 2760, 2415, 615) is the rectangle at (448,
// 184) that is 161 wide and 41 high.
QRect px(int x, int y, int width, int height)
{
    return {px(x), px(y), px(width), px(height)};
}

const QColor kBlack(0, 0, 0);
const QColor kRed(0xFF, 0, 0);
const QColor kBlue(0, 0, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0);
// The number in the note has blue in its high byte and red in its low one, so its FF is the third
// argument here, not the first.
const QColor kLavender(0x80, 0x80, 0xFF); // 0x00FF8080
// Alpha 0 keeps this unequal to kBlack, although red, green and blue are 0 in both.
const QColor kTransparent(Qt::transparent);

// What a label draws behind its text: its palette's colour, or nothing.
QColor backgroundOf(const QWidget* widget)
{
    // The palette has a Window colour even when it is not painted, so autoFillBackground decides
    // first whether that colour counts.
    return widget->autoFillBackground() ? widget->palette().color(QPalette::Window) : kTransparent;
}

QColor textColorOf(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The colour of the client area where no control lies.
QColor clientColorAt(ui::ScreenWindow& window, QPoint inClient)
{
    // The whole window is grabbed, menu bar included, so the client point is moved into window
    // coordinates first. With a bar of height h, the point (2, 2) is read at (2, h + 2).
    return window.grab().toImage().pixelColor(window.client()->mapTo(&window, inClient));
}

// The caller owns the window, so it is gone when the test function returns and before cleanup()
// looks for windows left open. A window that is not exposed only gives a warning here, because
// QVERIFY ends in a return without a value and cannot stand in a function that returns one.
std::unique_ptr<ui::ScreenWindow> shown(ScreenId screen)
{
    std::unique_ptr<ui::ScreenWindow> window(ui::createScreen(screen));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}

// The exercises stand in as empty windows: these tests are about the screens around them.
ui::ScreenWindow* screenWithPlainExercises(ScreenId screen)
{
    // A positive exercise number marks an exercise. The start, closing and version screens still
    // come from createScreen, so their real contents and connections are tested.
    if (drill::exerciseNumber(screen) > 0)
        return new ui::ScreenWindow(screen, "exercise", 3000, 2000, 0x00FFFFFF);
    return ui::createScreen(screen);
}

// Walks from the start screen through the twelve exercises to the closing screen.
void walkToClosing(ui::ScreenHost& host)
{
    // The order matters, since each step leaves the screen that the step before it opened: Start
    // opens exercise 1, Next on exercise 1 opens exercise 2, and Next on the last one opens the
    // closing screen.
    host.start();
    host.navigate(ScreenId::Start, Trigger::Start);
    for (int number = 1; number <= drill::kExerciseCount; ++number)
        host.navigate(drill::exerciseScreen(number), Trigger::Next);
}

QAction* menuItem(ui::ScreenWindow* window, const char* name)
{
    // The result is null when the window has no action of that name, and the callers use it
    // unchecked.
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

// Alt shortcuts reach a menu bar only in the active window, so tests call this before they send
// such a key. It waits for the activation and returns false when that times out.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

int visibleWindowsNamed(const QString& name)
{
    int count = 0;
    // Hidden top-level widgets are in this list too, hence the visibility test. The conditional
    // operator binds last, so both conditions together choose between 1 and 0.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && widget->objectName() == name ? 1 : 0;
    return count;
}

// Columns of a label table; a null text means "any one-line text".
void addLabelColumns()
{
    // Rows must stream their values in this order and with exactly these types, and verifyLabel
    // fetches them by these names. A row that streams directly therefore writes 12.0, because a
    // plain 12 would be an int in a double column.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("twips");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("textColor");
    QTest::addColumn<QColor>("background");
}

// Checks one label against the current data row. A failed check returns from this function only,
// not from the test that called it, so callers make the call their last statement.
void verifyLabel(ui::ScreenWindow& window)
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, twips);
    QFETCH(double, pointSize);
    QFETCH(bool, italic);
    QFETCH(QColor, textColor);
    QFETCH(QColor, background);

    // The search starts at the client area, so a label of that name placed elsewhere in the window
    // is not found.
    const auto* label = window.client()->findChild<QLabel*>(name);
    QVERIFY2(label, qPrintable(name));
    // Null and empty differ here: only a default-constructed QString skips the exact comparison,
    // and the label must even then hold a single line with something in it.
    if (text.isNull()) {
        QVERIFY(!label->text().isEmpty());
        QVERIFY(!label->text().contains(u'\n'));
    } else {
        QCOMPARE(label->text(), text);
    }
    // The position is relative to the label's parent: twips (3000, 240) must come out as pixel
    // (200, 16).
    QCOMPARE(label->pos(), QPoint(px(twips.x()), px(twips.y())));
    // An auto-sizing label takes the size of its one line, and that line fits in the window.
    QCOMPARE(label->size(), label->sizeHint());
    // QRect::right() is the last column inside the rectangle, so a label that ends flush with the
    // client's edge still passes.
    QVERIFY(label->geometry().right() < window.client()->width());
    // Sizes such as 20.25 and 14.25 need pointSizeF(), as pointSize() would round them to whole
    // points.
    QCOMPARE(label->font().pointSizeF(), pointSize);
    QCOMPARE(label->font().italic(), italic);
    // Bold has no column because the labels in these tables are all expected to be bold.
    QVERIFY(label->font().bold());
    QCOMPARE(textColorOf(label), textColor);
    QCOMPARE(backgroundOf(label), background);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row; initTestCase() runs once at
// the start and cleanup() after every run, so each row begins without windows from the one before.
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

    void closingScreenLabels_data();
    void closingScreenLabels();
    void closingScreenAddressesAreReserved();
    void closingScreenClientAreaLiesBelowTheMenuBar();
    void closeMenuEndsTheProgram();
    void aboutMenuTwiceShowsOneVersionScreen();
    void versionScreenOutlivesTheClosingScreen();
    void closingScreenIsInFrontWhenTheVersionScreenCloses_data();
    void closingScreenIsInFrontWhenTheVersionScreenCloses();

    void versionScreenLabels_data();
    void versionScreenLabels();
    void versionScreenFixedLines_data();
    void versionScreenFixedLines();
    void versionScreenWindow();
    void pictureDecodesFromTheProgram();
    void pictureShowsUnscaledAtTheTopLeft();
};

void OtherScreensTest::initTestCase()
{
    // The look the program sets up, so that sizes and colours come out as they do for the learner.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Tests close their last window again and again, and by default Qt would take that as a
    // request to quit. The end of the program is observed through the host's own lastWindowClosed
    // signal instead.
    QApplication::setQuitOnLastWindowClosed(false);
}

void OtherScreensTest::cleanup()
{
    // Objects given to deleteLater() wait for an event loop, and none runs between tests. Sending
    // the deferred deletions now destroys them before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            left << widget->objectName();
    // A window still showing fails the test that left it, and the message lists the object names.
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void OtherScreensTest::startScreenLabels_data()
{
    addLabelColumns();
    // The name serves twice, as the row's tag in the test output and as the object name to look
    // up. The double parameter also lets the rows below write a plain 12.
    const auto row = [](const char* name, const char* text, QPoint twips, double pointSize, bool italic,
                         QColor textColor, QColor background) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << twips << pointSize
                            << italic << textColor << background;
    };
    row("Label1", "１．ｂｅ動詞を使った文", {3000, 240}, 20.25, false, kBlack, kLavender);
    row("Label3", "これだけはおぼえようね！！", {3120, 960}, 14.25, true, kRed, kYellow);
    row("Label2", "＊be動詞の現在人称変化（（）内は主語）＊", {480, 1560}, 12, false, kBlack, kYellow);
    // From here twelve labels share y 2040, pixel row 136, and together read as one line: subjects
    // in black, verb forms in red. Each piece needs its own label because a row has one text
    // colour.
    row("Label5", "( Ｉ ）", {360, 2040}, 12, false, kBlack, kTransparent);
    // This label is filled with the same yellow as the client area, so the fill cannot be seen on
    // screen. It still differs from kTransparent, because backgroundOf() looks at
    // autoFillBackground and not at pixels.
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
    // The null text makes verifyLabel accept any single line. How the sentence ends and where it
    // must stop are checked in startScreenWindowAndButton().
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
    // Equal sizes mean that nothing, such as a menu bar, takes room beside the client area.
    QCOMPARE(window->size(), window->client()->size());
    QCOMPARE(clientColorAt(*window, {2, 2}), kYellow);

    auto* start = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(start);
    QCOMPARE(start->text(), QStringLiteral("Start!!"));
    QCOMPARE(start->geometry(), px(6720, 2760, 2415, 615));
    QCOMPARE(start->font().pointSizeF(), 15.75);
    QVERIFY(start->isDefault());
    QCOMPARE(window->defaultButton(), start);
    // The sample lies a few pixels in from the corner, past the button's frame and away from its
    // centred caption.
    QCOMPARE(start->grab().toImage().pixelColor(4, 4), kLavender);

    // "Start!!" is the only control that takes the focus, and it has it.
    QCOMPARE(window->focusWidget(), start);
    // The start button must be the only stop for the keyboard, so any other child that accepts
    // focus fails here under its object name.
    for (const QWidget* child : window->findChildren<QWidget*>())
        QVERIFY2(child == start || child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));

    // The instruction line's sentence runs on into the button: both fit on one line.
    const auto* instruction = window->findChild<QLabel*>(QStringLiteral("lblInstruction"));
    // The closing comma shows that the sentence is unfinished and goes on in the button's caption.
    QVERIFY(instruction->text().endsWith(u'、'));
    QVERIFY(instruction->geometry().right() < start->x());
}

void OtherScreensTest::enterOpensExercise1AndBackReturnsToAFreshStart()
{
    ui::ScreenHost host(&ui::createScreen);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    host.start();
    // QPointer turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<ui::ScreenWindow> start = host.window(ScreenId::Start);
    QVERIFY(start && start->isVisible());

    // The key is sent to the window, not to the button, so exercise 1 opens only if the window
    // hands Enter on to "Start!!".
    QTest::keyClick(start.data(), Qt::Key_Return);
    QVERIFY(host.window(ScreenId::Exercise1) && host.window(ScreenId::Exercise1)->isVisible());
    QVERIFY(!host.window(ScreenId::Start));
    // The host has already let go of the window, but its destruction may wait for the event loop,
    // which QTRY_VERIFY keeps running while it checks.
    QTRY_VERIFY(start.isNull());

    auto* back = host.window(ScreenId::Exercise1)->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    // The first start window is known to be destroyed by now, so this is a new one, and the focus
    // must be on its button again.
    QPointer<ui::ScreenWindow> again = host.window(ScreenId::Start);
    QVERIFY(again && again->isVisible());
    QCOMPARE(again->focusWidget(), again->findChild<QPushButton*>(QStringLiteral("Command1")));
    QVERIFY(!host.window(ScreenId::Exercise1));
    QCOMPARE(host.flow().openCount(), 1);
    // Changing screens must not count as the end of the program, even though each change closes a
    // window. The start screen is still open here, so cleanup() also requires that the host takes
    // its windows down with it.
    QCOMPARE(ended.count(), 0);
}

void OtherScreensTest::closingTheStartScreenEndsTheProgram()
{
    ui::ScreenHost host(&ui::createScreen);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    host.start();
    host.window(ScreenId::Start)->close();
    // The count is read with no event loop in between, so the signal has to come from within
    // close().
    QCOMPARE(ended.count(), 1);
}

void OtherScreensTest::closingScreenLabels_data()
{
    addLabelColumns();
    QTest::newRow("Label1") << QStringLiteral("Label1")
                            << QStringLiteral("Brisvaleオリジナル文型練習ゲームについて") << QPoint(1800, 240)
                            << 12.0 << false << kBlack << kLavender;

    // The backgrounds repeat every five lines from the top.
    const QColor cycle[] = {QColor(0xFF, 0xC0, 0xFF), QColor(0x80, 0xFF, 0xFF), QColor(0xFF, 0xC0, 0x80),
        QColor(0x80, 0xFF, 0x80), QColor(0xC0, 0xC0, 0xFF)};
    // Lines are 240 apart, with a double step after 2520 and after 3960 that leaves a blank line
    // between blocks.
    const int ys[] = {840, 1080, 1320, 1560, 1800, 2040, 2280, 2520, 3000, 3240, 3480, 3720, 3960, 4440, 4680,
        4920, 5160, 5400, 5640};
    // The colour follows the index and not the height, so the blank lines do not shift the cycle.
    // For i = 8 the row is lblNotice9 at y 3000 with cycle[3], the green.
    for (int i = 0; i < 19; ++i) {
        const QString name = QStringLiteral("lblNotice%1").arg(i + 1);
        QTest::newRow(qPrintable(name))
            << name << QString() << QPoint(480, ys[i]) << 11.25 << false << kBlack << cycle[i % 5];
    }

    QTest::newRow("Label14") << QStringLiteral("Label14") << QStringLiteral("◆BrisvaleEnglishSchool◆")
                             << QPoint(2880, 6000) << 11.25 << false << kBlue << kTransparent;
}

void OtherScreensTest::closingScreenLabels()
{
    auto window = shown(ScreenId::Closing);
    verifyLabel(*window);
}

void OtherScreensTest::closingScreenAddressesAreReserved()
{
    // The contact and the web pages name only domains reserved for examples.
    auto window = shown(ScreenId::Closing);
    const auto lineText = [&](int number) {
        return window->findChild<QLabel*>(QStringLiteral("lblNotice%1").arg(number))->text();
    };
    // Any number of subdomains may come first. The lookahead refuses a following letter, digit,
    // dot or hyphen, so a longer domain that merely begins with a reserved one does not match.
    const QString domain = QStringLiteral(R"(([\w-]+\.)*example\.(com|jp|org)(?![\w.-]))");
    QVERIFY(lineText(15).contains(QRegularExpression(QStringLiteral(R"([\w.+-]+@)") + domain)));
    for (int number : {18, 19})
        QVERIFY(lineText(number).contains(QRegularExpression("https?://" + domain + "/")));
}

void OtherScreensTest::closingScreenClientAreaLiesBelowTheMenuBar()
{
    auto window = shown(ScreenId::Closing);
    QCOMPARE(window->objectName(), QStringLiteral("Form14"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Brisvaleオリジナル文型練習ゲームについて"));

    auto* bar = window->findChild<QMenuBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
    // The bar is as tall as its items need, and the client area starts below it at its full size.
    QVERIFY(bar->height() >= bar->actionGeometry(bar->actions().front()).height());
    // The bar adds its height to the window and takes nothing from the client area, which stays
    // 604 by 472 pixels.
    QCOMPARE(window->client()->geometry(), QRect(0, bar->height(), px(9060), px(7080)));
    QCOMPARE(window->size(), QSize(px(9060), px(7080) + bar->height()));

    const auto* title = window->client()->findChild<QLabel*>(QStringLiteral("Label1"));
    // Measured from the window's corner, the title sits lower by the height of the bar: (120, h +
    // 16) for a bar of height h.
    QCOMPARE(title->mapTo(window.get(), QPoint(0, 0)), QPoint(px(1800), bar->height() + px(240)));
    QCOMPARE(clientColorAt(*window, {2, 2}), kYellow);
    // Near the right end the bar has no items, so this pixel shows its own background and proves
    // that the client's yellow does not run up behind it.
    QVERIFY(window->grab().toImage().pixelColor(bar->width() - 2, 2) != kYellow);

    // Two items in this order, each acting by itself with no menu below it.
    const QList<QAction*> items = bar->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuClose"));
    QCOMPARE(items[0]->text(), QStringLiteral("閉じる(&C)"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuAbout"));
    QCOMPARE(items[1]->text(), QStringLiteral("バージョン情報(&A)"));
    for (const QAction* item : items)
        QVERIFY(!item->menu());
}

void OtherScreensTest::closeMenuEndsTheProgram()
{
    ui::ScreenHost host(&screenWithPlainExercises);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    walkToClosing(host);
    ui::ScreenWindow* closing = host.window(ScreenId::Closing);
    QVERIFY(closing && closing->isVisible());
    QCOMPARE(host.flow().openCount(), 1);

    auto* bar = closing->findChild<QMenuBar*>();
    // A menu bar item is an action and not a widget, so the click goes to the bar itself, at the
    // centre of the rectangle where it draws that item.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuItem(closing, "mnuClose")).center());
    QVERIFY(!host.window(ScreenId::Closing));
    QVERIFY(!host.window(ScreenId::Version));
    QCOMPARE(ended.count(), 1);
}

void OtherScreensTest::aboutMenuTwiceShowsOneVersionScreen()
{
    ui::ScreenHost host(&screenWithPlainExercises);
    // The spy is set up before the walk and records those openings as well, so the count further
    // down picks out the version screen.
    QSignalSpy opened(&host, &ui::ScreenHost::screenOpened);
    walkToClosing(host);
    ui::ScreenWindow* closing = host.window(ScreenId::Closing);

    for (int time = 0; time < 2; ++time) {
        // After the first round the version screen may be in front, and Alt+A would then not reach
        // the closing screen's menu.
        QVERIFY(activate(closing));
        QTest::keyClick(closing, Qt::Key_A, Qt::AltModifier);
        QVERIFY(host.window(ScreenId::Version) && host.window(ScreenId::Version)->isVisible());
    }
    int versionOpenings = 0;
    for (const QList<QVariant>& arguments : opened)
        versionOpenings += arguments.at(0).value<ScreenId>() == ScreenId::Version ? 1 : 0;
    // The second choice must show the existing window again without a new screenOpened signal.
    QCOMPARE(versionOpenings, 1);
    QCOMPARE(visibleWindowsNamed(QStringLiteral("Form15")), 1);
    QVERIFY(host.window(ScreenId::Closing));
}

void OtherScreensTest::versionScreenOutlivesTheClosingScreen()
{
    ui::ScreenHost host(&screenWithPlainExercises);
    QSignalSpy ended(&host, &ui::ScreenHost::lastWindowClosed);
    walkToClosing(host);
    ui::ScreenWindow* closing = host.window(ScreenId::Closing);
    // trigger() runs the action without mouse or keyboard, since only the result matters here; the
    // ways to reach the item are tested elsewhere.
    menuItem(closing, "mnuAbout")->trigger();
    QVERIFY(host.window(ScreenId::Version));

    QVERIFY(activate(closing));
    QTest::keyClick(closing, Qt::Key_C, Qt::AltModifier);
    QVERIFY(!host.window(ScreenId::Closing));
    QVERIFY(host.window(ScreenId::Version) && host.window(ScreenId::Version)->isVisible());
    // The program ends with its last window, whichever that is, so losing the closing screen while
    // the version screen is open must not signal anything.
    QCOMPARE(ended.count(), 0);

    host.window(ScreenId::Version)->close();
    QCOMPARE(ended.count(), 1);
}

// The ways the closing screen's menu item バージョン情報 is chosen.
enum class AboutBy { Click, AltA, EnterOnTheItem };

void chooseAbout(ui::ScreenWindow* closing, AboutBy way)
{
    auto* bar = closing->findChild<QMenuBar*>();
    QAction* about = menuItem(closing, "mnuAbout");
    switch (way) {
    case AboutBy::Click:
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(about).center());
        break;
    case AboutBy::AltA:
        QTest::keyClick(closing, Qt::Key_A, Qt::AltModifier);
        break;
    case AboutBy::EnterOnTheItem:
        // Alt alone puts the menu bar under the keyboard, on its first item.
        QTest::keyClick(closing, Qt::Key_Alt);
        // One step to the right goes from mnuClose to mnuAbout, the second item. The check that
        // follows makes sure Return lands on the intended one.
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->activeAction(), about);
        QTest::keyClick(bar, Qt::Key_Return);
        break;
    }
}

// As in the page, where the title follows the window in front: the version screen, brought to the
// front a second time, closes by its close box while the closing screen has the focus; the closing
// screen is then the one window, active, with its own caption, and takes the keyboard.
void OtherScreensTest::closingScreenIsInFrontWhenTheVersionScreenCloses_data()
{
    // The way travels as an int, which Qt Test can store without AboutBy being known to the
    // meta-type system; the test casts it back.
    QTest::addColumn<int>("way");
    QTest::newRow("by a click on the menu item") << static_cast<int>(AboutBy::Click);
    QTest::newRow("by Alt+A") << static_cast<int>(AboutBy::AltA);
    QTest::newRow("by Enter on the menu item") << static_cast<int>(AboutBy::EnterOnTheItem);
}

void OtherScreensTest::closingScreenIsInFrontWhenTheVersionScreenCloses()
{
    QFETCH(int, way);
    ui::ScreenHost host(&screenWithPlainExercises);
    walkToClosing(host);
    ui::ScreenWindow* closing = host.window(ScreenId::Closing);
    QVERIFY(QTest::qWaitForWindowExposed(closing));
    // The first round opens the version screen and the second only brings it forward, which is why
    // the open count afterwards is 2: closing and version.
    for (int time = 0; time < 2; ++time) {
        QVERIFY(activate(closing));
        chooseAbout(closing, static_cast<AboutBy>(way));
        QVERIFY(host.window(ScreenId::Version) && host.window(ScreenId::Version)->isVisible());
    }
    QCOMPARE(host.flow().openCount(), 2);

    // The focus is moved to the closing screen first, so the version screen is not the active
    // window when it closes.
    QVERIFY(activate(closing));
    host.window(ScreenId::Version)->close();
    QVERIFY(!host.window(ScreenId::Version));
    QCOMPARE(visibleWindowsNamed(QStringLiteral("Form14")), 1);
    QCOMPARE(visibleWindowsNamed(QStringLiteral("Form15")), 0);
    QCOMPARE(QApplication::activeWindow(), closing);
    // This reads the title of the native window behind the widget, which is what the window system
    // is given, not the widget's own property.
    QCOMPARE(closing->windowHandle()->title(), QStringLiteral("Brisvaleオリジナル文型練習ゲームについて"));
    // No activate() comes before this key: the shortcut works only if the closing screen already
    // has the keyboard.
    QTest::keyClick(closing, Qt::Key_A, Qt::AltModifier);
    QVERIFY(host.window(ScreenId::Version));
    // Both windows are closed by hand so that the test leaves none visible.
    host.window(ScreenId::Version)->close();
    closing->close();
}

void OtherScreensTest::versionScreenLabels_data()
{
    addLabelColumns();
    QTest::newRow("Label1") << QStringLiteral("Label1")
                            << QStringLiteral("Brisvale オリジナル文型練習ゲーム\u3000Version1.02")
                            << QPoint(600, 240) << 12.0 << false << kBlack << QColor(0xFF, 0xFF, 0x80);
    QTest::newRow("Label2") << QStringLiteral("Label2") << QStringLiteral("作者のプロフィール")
                            << QPoint(1200, 1200) << 12.0 << false << kBlack << QColor(0xFF, 0xC0, 0x80);
}

void OtherScreensTest::versionScreenLabels()
{
    auto window = shown(ScreenId::Version);
    verifyLabel(*window);
}

void OtherScreensTest::versionScreenFixedLines_data()
{
    // These labels have a designed rectangle and do not size themselves to their text, so they
    // need a table of their own and cannot go through verifyLabel, which demands the size hint.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // null: the author's own words, any one line that fits
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QColor>("background");

    const QColor pink(0xFF, 0x80, 0xFF);
    const QColor blue(0xC0, 0xC0, 0xFF);
    const QColor green(0x80, 0xFF, 0x80);
    const QColor cream(0xFF, 0xFF, 0x80);
    const QColor orange(0xFF, 0xC0, 0x80);
    // In pixels this is (24, 112), 249 by 17. The next line starts 16 pixels lower, so the two
    // overlap by one pixel row.
    QTest::newRow("profile 1") << "lblProfile1" << QString() << px(360, 1680, 3735, 255) << blue;
    QTest::newRow("profile 2") << "lblProfile2" << QString() << px(360, 1920, 3735, 255) << cream;
    // At 225 twips this line is 15 pixels high, not 17. It covers rows 144 to 158 and the next one
    // starts at 160, so row 159 stays free between them.
    QTest::newRow("profile 3") << "lblProfile3" << QString() << px(360, 2160, 3735, 225) << green;
    QTest::newRow("profile 4") << "lblProfile4" << QString() << px(360, 2400, 3735, 255) << pink;
    QTest::newRow("profile 5") << "lblProfile5" << QString() << px(360, 2640, 3735, 255) << orange;
    QTest::newRow("closing 1") << "lblClosing1" << QStringLiteral("皆さんのご意見ご要望に応じて")
                               << px(360, 3120, 3735, 255) << blue;
    QTest::newRow("closing 2") << "lblClosing2" << QStringLiteral("バージョンアップするつもりですが")
                               << px(360, 3360, 3735, 255) << green;
    QTest::newRow("closing 3") << "lblClosing3"
                               << QStringLiteral("とりあえずバージョン１．０２です。どうぞよろしく！！")
                               << px(360, 3600, 6495, 255) << pink;
}

void OtherScreensTest::versionScreenFixedLines()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(QColor, background);

    auto window = shown(ScreenId::Version);
    const auto* label = window->client()->findChild<QLabel*>(name);
    QVERIFY(label);
    if (!text.isNull())
        QCOMPARE(label->text(), text);
    QVERIFY(!label->text().contains(u'\n'));
    // The size is fixed, so the line must fit in it.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    QCOMPARE(label->geometry(), rect);
    QCOMPARE(label->font().pointSizeF(), 12.0);
    QVERIFY(label->font().bold());
    QCOMPARE(textColorOf(label), kBlack);
    QCOMPARE(backgroundOf(label), background);
}

void OtherScreensTest::versionScreenWindow()
{
    auto window = shown(ScreenId::Version);
    QCOMPARE(window->objectName(), QStringLiteral("Form15"));
    QCOMPARE(window->windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(window->size(), QSize(px(7290), px(4335)));
    // Without a menu bar the client area fills the whole window, 486 by 289 pixels.
    QCOMPARE(window->client()->size(), window->size());
    QCOMPARE(clientColorAt(*window, {2, 2}), QColor(0, 0xC0, 0xC0));
    QVERIFY(!window->findChild<QMenuBar*>());
    QVERIFY(!window->findChild<QPushButton*>());

    const auto* picture = window->client()->findChild<QLabel*>(QStringLiteral("Picture1"));
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), px(4560, 1080, 2295, 2295));
}

void OtherScreensTest::pictureDecodesFromTheProgram()
{
    QImageReader reader(ui::resourcePath("author.jpg"));
    // Qt reads JPEG through an image plugin. If that plugin or the resource were absent, the
    // format would be empty and the test would stop here, before decoding.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(146, 154));
}

void OtherScreensTest::pictureShowsUnscaledAtTheTopLeft()
{
    auto window = shown(ScreenId::Version);
    auto* picture = window->client()->findChild<QLabel*>(QStringLiteral("Picture1"));
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), QSize(146, 154));

    // The box is one pixel shorter than the picture, which is cut off at its bottom edge.
    const QImage expected
        = QImage(ui::resourcePath("author.jpg")).convertToFormat(QImage::Format_RGB32);
    // Images in different pixel formats never compare equal, so both are brought to RGB32 before
    // their pixels are compared.
    const QImage drawn = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is 146 by 154 and the box 153 by 153, so they share 146 by 153. The box's free
    // strip on the right and the picture's last row stay out of the comparison.
    const QRect visible = QRect(QPoint(0, 0), expected.size()).intersected(drawn.rect());
    QCOMPARE(visible.size(), QSize(146, 153));
    QVERIFY(drawn.copy(visible) == expected.copy(visible));
}

// This supplies a main() that creates the QApplication the widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(OtherScreensTest)
#include "other_screens_test.moc"
