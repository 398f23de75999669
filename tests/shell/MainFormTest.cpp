#include "shell/CloseButtonPictures.h"
#include "about/AboutForm.h"
#include "ui/Colours.h"
#include "shell/MainForm.h"
#include "ui/OvelStyle.h"
#include "ui/WindowsFonts.h"
#include "tests/WindowPointer.h"
#include "tests/WindowWait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using ovel::test::WindowWait;

namespace {

// The host with a window frame of a chosen height, since the offscreen
// platform has no window manager to draw one.
class FramedHost : public TfrmMain
{
public:
    using TfrmMain::TfrmMain;
    int frame = -1;

protected:
    int measureNonClientHeight() const override
    {
        return frame >= 0 ? frame : TfrmMain::measureNonClientHeight();
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// QTemporaryDir cannot remove names that are not UTF-8; this can.
struct RemovedAtEnd
{
    std::filesystem::path path;
    ~RemovedAtEnd()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True on a real desktop whose window manager moves and frames windows
// (the xcb tier started by scripts/xcb-desktop.sh).
bool underWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !qEnvironmentVariableIsEmpty("OVEL_TEST_WINDOW_MANAGER");
}

// Drives the real pointer and keyboard through the X server, as a person
// would; false when xdotool fails.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool xdotoolMoveTo(const QPoint &global)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y())});
}

// Where the X server has a window's client area, or (-1,-1).
QPoint xClientPosition(WId window)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info.waitForFinished(10000))
        return QPoint(-1, -1);
    QPoint at(-1, -1);
    for (const QByteArray &line : info.readAllStandardOutput().split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith("Absolute upper-left X:"))
            at.setX(text.mid(22).trimmed().toInt());
        else if (text.startsWith("Absolute upper-left Y:"))
            at.setY(text.mid(22).trimmed().toInt());
    }
    return at;
}

// xdotool's number for a mouse button.
QString xButton(Qt::MouseButton button)
{
    return QString::number(button == Qt::LeftButton ? 1 : button == Qt::MiddleButton ? 2 : 3);
}

// Counts the presses that reach one widget, wherever they are handled.
class PressSpy : public QObject
{
public:
    explicit PressSpy(QWidget *target) : m_target(target) { qApp->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }

private:
    QWidget *m_target;
};

QImage shown(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage expected(CloseButtonState state)
{
    return transparentByBottomLeft(closeButtonPicture(state)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void slimModeHeights();
    void frameDrawnLateKeepsTheHeights();
    void slimModeUsesTheMeasuredFrame();
    void closeButtonPictures();
    void closeButtonFollowsTheMouse();
    void menusAndActions();
    void exitShortcutWorksInSlimMode();
    void stayOnTopSwitches();
    void contextMenuOverTheTool();
    void toolPanelOwnedElsewhereMayGoFirst();
    void dragMoves_data();
    void dragMoves();
    void systemMoveEndsWithItsButton_data();
    void systemMoveEndsWithItsButton();
    void dropCollectsFullPaths();
    void dropNeedsAllowFileDrop();
    void dropKeepsTheBytesOfNamesNotInUtf8();
    void restartsKeepHeightsAndPlace_data();
    void restartsKeepHeightsAndPlace();
    void settingsRoundTrip();
    void settingsAreRead_data();
    void settingsAreRead();
    void saveErrorIsShownAndShutdownGoesOn();
    void settingsFileThatMustBeKeptIsReported_data();
    void settingsFileThatMustBeKeptIsReported();
    void settingsBesideAnExecutableInAFolderNotNamedInUtf8();
    void titleBandAndFonts();
    void menusMarkTheItemUnderTheMouseInGrey();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString exe;
    QStringList boxes;
    std::unique_ptr<FramedHost> host;

    void makeHost()
    {
        host = std::make_unique<FramedHost>(exe);
    }
    void attachTool(QWidget *panel = nullptr)
    {
        if (panel)
            host->setToolPanel(panel);
        host->setWinMinWidth(355);
        host->setWinMinHeight(390);
        host->setPrefsSlim(host->PrefsSlim());
    }
    void showHost()
    {
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get(), WindowWait));
    }
};

void MainFormTest::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Pelmar Ovel"));
    registerWindowsFonts();
    ovel::setErrorBoxRecorder([this](const QString &caption, const QString &text) {
        boxes << caption + QLatin1Char('|') + text;
    });
}

void MainFormTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    exe = dir->filePath(QStringLiteral("PelmarOvel"));
    boxes.clear();
}

void MainFormTest::cleanup()
{
    host.reset();
    dir.reset();
}

void MainFormTest::slimModeHeights()
{
    makeHost();
    host->frame = 30;
    attachTool();
    showHost();
    QCOMPARE(host->NonClientHeight(), 30);
    QCOMPARE(host->MenuBarHeight(), 24);
    QCOMPARE(host->FullMinHeight(), 390);

    for (int round = 0; round < 3; ++round) {
        // Alternate between the property and the menu item.
        if (round % 2)
            host->actSlim->trigger();
        else
            host->setPrefsSlim(true);
        QVERIFY(host->PrefsSlim());
        QVERIFY(host->actSlim->isChecked() && host->pabSlim->isChecked());
        QCOMPARE(host->WindowHeight(), 317);
        QCOMPARE(host->height(), 317);
        QCOMPARE(host->MinHeightConstraint(), 317);
        QVERIFY(host->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(host->isVisible());
        QVERIFY(!host->mbMain->isVisible());
        QVERIFY(!host->StatusBar->isVisible());
        QVERIFY(host->imgClose->isVisible());
        QCOMPARE(host->width(), 355);
        QCOMPARE(host->imgClose->parentWidget(), static_cast<QWidget *>(host->cabtTitle));
        QCOMPARE(host->imgClose->geometry(), QRect(329, 2, 21, 21));

        if (round % 2)
            host->pabSlim->trigger();
        else
            host->setPrefsSlim(false);
        QVERIFY(!host->actSlim->isChecked() && !host->pabSlim->isChecked());
        QCOMPARE(host->WindowHeight(), 390);
        QCOMPARE(host->height(), 360);
        QCOMPARE(host->MinHeightConstraint(), 390);
        QVERIFY(!(host->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(host->isVisible());
        QVERIFY(host->mbMain->isVisible());
        QVERIFY(host->StatusBar->isVisible());
        QVERIFY(!host->imgClose->isVisible());
    }

    // The frame is measured again each time slim mode ends.
    host->frame = 28;
    host->setPrefsSlim(false);
    QCOMPARE(host->height(), 362);
    host->setPrefsSlim(true);
    QCOMPARE(host->height(), 390 - 28 - 24 - 19);
}

void MainFormTest::frameDrawnLateKeepsTheHeights()
{
    // A window manager frames the window some time after it is shown.
    makeHost();
    host->frame = 0;
    attachTool();
    showHost();
    QCOMPARE(host->height(), 390);

    // The frame appears and the window system reports the client area moved
    // into it.
    host->frame = 30;
    QMoveEvent moved(host->pos() + QPoint(0, 30), host->pos());
    QCoreApplication::sendEvent(host.get(), &moved);
    QCOMPARE(host->NonClientHeight(), 30);
    QCOMPARE(host->height(), 360);

    // Leaving slim mode, the frame is not drawn yet when measured: the
    // known one stands, so the heights stay the same round after round.
    for (int round = 0; round < 2; ++round) {
        host->setPrefsSlim(true);
        QCOMPARE(host->height(), 317);
        host->frame = 0;
        host->setPrefsSlim(false);
        QCOMPARE(host->NonClientHeight(), 30);
        QCOMPARE(host->height(), 360);
        host->frame = 30;
    }
}

void MainFormTest::slimModeUsesTheMeasuredFrame()
{
    makeHost();
    attachTool();
    showHost();
    host->setPrefsSlim(false);
    const int frame = host->frameGeometry().height() - host->geometry().height();
    QCOMPARE(host->NonClientHeight(), frame);
    QCOMPARE(host->height(), 390 - frame);
    host->setPrefsSlim(true);
    QCOMPARE(host->height(), 390 - frame - 24 - 19);
}

void MainFormTest::closeButtonPictures()
{
    const QImage normal = closeButtonPicture(CloseButtonState::Normal);
    const QImage hover = closeButtonPicture(CloseButtonState::Hover);
    const QImage pressed = closeButtonPicture(CloseButtonState::Pressed);
    for (const QImage &picture : {normal, hover, pressed}) {
        QCOMPARE(picture.size(), QSize(21, 21));
        QCOMPARE(QColor(picture.pixel(0, 20)), QColor(Qt::white));
    }
    // Light at the top, dark at the bottom; the pressed picture is the hover
    // picture turned half a circle.
    QVERIFY(qGray(normal.pixel(10, 2)) > qGray(normal.pixel(10, 18)) + 60);
    QVERIFY(qGray(pressed.pixel(10, 2)) + 60 < qGray(pressed.pixel(10, 18)));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            QCOMPARE(pressed.pixel(x, y), hover.pixel(20 - x, 20 - y));

    const QImage clearNormal = expected(CloseButtonState::Normal);
    const QImage clearHover = expected(CloseButtonState::Hover);
    for (const QPoint corner : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 20), QPoint(20, 20)}) {
        QCOMPARE(qAlpha(clearNormal.pixel(corner)), 0);
        QCOMPARE(qAlpha(clearHover.pixel(corner)), 0);
    }
    // The normal cross is white, so the band shows through it; the hover
    // cross is bright yellow; the square itself stays opaque.
    QCOMPARE(qAlpha(clearNormal.pixel(10, 10)), 0);
    QCOMPARE(qAlpha(clearNormal.pixel(10, 3)), 255);
    const QColor yellow = QColor::fromRgba(clearHover.pixel(10, 10));
    QVERIFY(yellow.alpha() == 255 && yellow.red() > 230 && yellow.green() > 220 && yellow.blue() < 40);
}

void MainFormTest::closeButtonFollowsTheMouse()
{
    makeHost();
    attachTool();
    host->setPrefsSlim(true);
    showHost();
    QCOMPARE(shown(host->imgClose), expected(CloseButtonState::Normal));

    QEnterEvent enter(QPointF(5, 5), host->imgClose->mapTo(host.get(), QPointF(5, 5)),
                      host->imgClose->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(host->imgClose, &enter);
    QCOMPARE(shown(host->imgClose), expected(CloseButtonState::Hover));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(host->imgClose, &leave);
    QCOMPARE(shown(host->imgClose), expected(CloseButtonState::Normal));

    const QPoint start = host->pos();
    ovel::test::press(host->imgClose, Qt::LeftButton, QPoint(10, 10));
    QCOMPARE(shown(host->imgClose), expected(CloseButtonState::Pressed));
    QCOMPARE(host->pos(), start); // pressing the button does not move the window
    QVERIFY(host->isVisible());
    ovel::test::release(host->imgClose, Qt::LeftButton, QPoint(10, 10));
    QVERIFY(!host->isVisible());
}

void MainFormTest::menusAndActions()
{
    makeHost();
    auto texts = [](const QMenu *menu) {
        QStringList list;
        for (const QAction *a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };
    QCOMPARE(host->mbMain->height(), 24);
    QCOMPARE(texts(host->miFile), (QStringList{"Options", "&Slim", "S&tay On Top", "-", "E&xit"}));
    QCOMPARE(texts(host->miHelp), (QStringList{"&Help", "-", "&About..."}));
    QCOMPARE(texts(host->pabMain),
             (QStringList{"&About...", "-", "Options", "Slim", "Stay On Top", "-", "E&xit"}));
    QCOMPARE(host->miFile->title(), QStringLiteral("&File"));
    QCOMPARE(host->miHelp->title(), QStringLiteral("&Help"));
    QVERIFY(!host->actOptions->isVisible());
    QCOMPARE(host->actExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The right-click menu's Exit is the same command and shows the same shortcut.
    QCOMPARE(host->pabExit->shortcut(), host->actExit->shortcut());
    QCOMPARE(host->actHelp->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(!host->actHelp->isEnabled());
    QVERIFY(host->actSlim->isCheckable() && host->actStayOnTop->isCheckable());

    QList<QObject *> senders;
    host->setOnOptionsExecute([&](QObject *sender) { senders << sender; });
    host->actOptions->trigger();
    QCOMPARE(senders, (QList<QObject *>{host.get()}));

    // The menu bar shows glyphs; the right-click menu shows none.
    for (QAction *glyphed : {host->actHelp, host->actExit, host->actAbout})
        QVERIFY(!glyphed->icon().isNull());
    for (const QAction *plain : host->pabMain->actions())
        QVERIFY(plain->icon().isNull());

    // About, from either menu, shows the dialog modally and in English.
    for (QAction *about : {host->actAbout, host->pabAbout}) {
        host->AboutForm->setLanguage(1);
        int shownLanguage = -1;
        QTimer::singleShot(0, this, [&] {
            if (QApplication::activeModalWidget() == host->AboutForm)
                shownLanguage = host->AboutForm->Language();
            host->AboutForm->accept();
        });
        about->trigger();
        QCOMPARE(shownLanguage, 0);
        QVERIFY(!host->AboutForm->isVisible());
    }
}

void MainFormTest::exitShortcutWorksInSlimMode()
{
    makeHost();
    attachTool();
    host->setPrefsSlim(true);
    showHost();
    host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.get(), WindowWait));
    QTest::keyClick(host.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!host->isVisible());
}

void MainFormTest::stayOnTopSwitches()
{
    makeHost();
    attachTool();
    showHost();
    const QPoint at = host->pos();
    host->pabStayOnTop->trigger();
    QVERIFY(host->PrefsStayOnTop());
    QVERIFY(host->actStayOnTop->isChecked());
    QVERIFY(host->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(host->isVisible());
    QCOMPARE(host->pos(), at);
    host->actStayOnTop->trigger();
    QVERIFY(!host->PrefsStayOnTop());
    QVERIFY(!host->pabStayOnTop->isChecked());
    QVERIFY(!(host->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(host->isVisible());
}

void MainFormTest::contextMenuOverTheTool()
{
    makeHost();
    auto *panel = new QWidget;
    attachTool(panel);
    showHost();
    for (bool slim : {false, true}) {
        host->setPrefsSlim(slim);
        QContextMenuEvent overTitle(QContextMenuEvent::Mouse, QPoint(40, 10),
                                    host->cabtTitle->mapToGlobal(QPoint(40, 10)));
        QApplication::sendEvent(host->cabtTitle, &overTitle);
        QVERIFY(!host->pabMain->isVisible());

        QContextMenuEvent overTool(QContextMenuEvent::Mouse, QPoint(40, 40), panel->mapToGlobal(QPoint(40, 40)));
        QApplication::sendEvent(panel, &overTool);
        QTRY_VERIFY(host->pabMain->isVisible());
        host->pabMain->close();
    }
    delete panel;
}

void MainFormTest::toolPanelOwnedElsewhereMayGoFirst()
{
    // The tool owns its panel and frees it before the host goes.
    makeHost();
    auto *panel = new QWidget;
    attachTool(panel);
    QCOMPARE(host->ToolPanel(), panel);
    delete panel;
    QCOMPARE(host->ToolPanel(), static_cast<QWidget *>(nullptr));

    // Another tool can take the area afterwards.
    QWidget next;
    host->setToolPanel(&next);
    QCOMPARE(host->ToolPanel(), &next);
    QCOMPARE(next.parentWidget(), host->ToolArea());
    QCOMPARE(host->ToolArea()->layout()->count(), 1);
    host->setToolPanel(nullptr);
    QCOMPARE(host->ToolArea()->layout()->count(), 0);
}

namespace {

// Where a drag starts: the widget and a point in it.
QPair<QWidget *, QPoint> dragStart(TfrmMain *host, const QString &where)
{
    if (where == QLatin1String("menu"))
        return {host->mbMain, QPoint(300, 10)};
    if (where == QLatin1String("menutitle"))
        return {host->mbMain, host->mbMain->actionGeometry(host->miFile->menuAction()).center()};
    if (where == QLatin1String("surface"))
        return {host->ToolArea(), QPoint(100, 100)};
    return {host->cabtTitle, QPoint(60, 10)};
}

} // namespace

void MainFormTest::dragMoves_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("title band, left") << "title" << Qt::LeftButton;
    QTest::newRow("title band, right") << "title" << Qt::RightButton;
    QTest::newRow("title band, middle") << "title" << Qt::MiddleButton;
    QTest::newRow("bare menu bar") << "menu" << Qt::LeftButton;
    QTest::newRow("bare menu bar, right") << "menu" << Qt::RightButton;
    QTest::newRow("bare window surface") << "surface" << Qt::LeftButton;
    QTest::newRow("menu title does not move") << "menutitle" << Qt::LeftButton;
}

// The window following the mouse by itself: every drag where there is no
// window manager, and drags with another button than the left one.
void MainFormTest::dragMoves()
{
    QFETCH(QString, where);
    QFETCH(Qt::MouseButton, button);
    // Under a window manager the real pointer drives the same drags
    // (systemMoveEndsWithItsButton); events made up inside the process would
    // bypass the window manager's own move.
    if (underWindowManager())
        QSKIP("the real pointer drives these under a window manager (systemMoveEndsWithItsButton)");
    makeHost();
    attachTool();
    showHost();
    QTRY_VERIFY(!host->SettlingPlace());
    host->move(200, 150);
    QTRY_COMPARE(host->pos(), QPoint(200, 150));

    const auto [target, at] = dragStart(host.get(), where);
    QWindow *window = host->windowHandle();
    const QPoint startGlobal = target->mapToGlobal(at);
    // Events go to the window at a point, so whatever lies there takes them.
    QTest::mousePress(window, button, {}, target->mapTo(host.get(), at));
    if (where == QLatin1String("menutitle"))
        QTRY_VERIFY(host->miFile->isVisible());
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, host->mapFromGlobal(startGlobal + QPoint(10 * step, 5 * step)));
    const QPoint released = host->mapFromGlobal(startGlobal + QPoint(40, 20));
    QTest::mouseRelease(window, button, {}, released);

    if (where == QLatin1String("menutitle")) {
        // The release lands on a menu item, which may switch the mode: the
        // window's place stays all the same.
        QTRY_COMPARE(host->pos(), QPoint(200, 150));
        host->miFile->close();
        return;
    }
    QTRY_COMPARE(host->pos(), QPoint(240, 170));
    // Once the button is up, the mouse goes on alone.
    QTest::mouseMove(window, released + QPoint(50, 50));
    QTest::mouseMove(window, released + QPoint(90, 90));
    QCoreApplication::processEvents();
    QCOMPARE(host->pos(), QPoint(240, 170));
}

void MainFormTest::systemMoveEndsWithItsButton_data()
{
    dragMoves_data();
}

// A drag made with the real pointer on a desktop with a window manager: the
// window follows while the button is held and stops when that button is
// released, and the keyboard is the window's again at once.
void MainFormTest::systemMoveEndsWithItsButton()
{
    QFETCH(QString, where);
    QFETCH(Qt::MouseButton, button);
    if (!underWindowManager())
        QSKIP("needs a real desktop with a window manager (the xcb tier)");
    makeHost();
    attachTool();
    host->move(200, 150);
    showHost();
    host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.get(), WindowWait));
    QTRY_COMPARE(host->pos(), QPoint(200, 150));

    const auto [target, at] = dragStart(host.get(), where);
    const QPoint startGlobal = target->mapToGlobal(at);
    PressSpy spy(target);
    QVERIFY(xdotoolMoveTo(startGlobal));
    QVERIFY(xdotool({QStringLiteral("mousedown"), xButton(button)}));
    // A failed check must not leave the button held for the next test.
    const auto release = qScopeGuard([&] { xdotool({QStringLiteral("mouseup"), xButton(button)}); });
    QTRY_COMPARE(spy.presses, 1);

    const QPoint delta(40, 20);
    const bool moves = where != QLatin1String("menutitle");
    if (moves) {
        for (int step = 1; step <= 4; ++step)
            QVERIFY(xdotoolMoveTo(startGlobal + delta * step / 4));
        // The window manager may take the pointer only after the first steps,
        // and tells the window where it is only at the end: nudge the pointer
        // until the X server has the window where the pointer says.
        const QPoint clientThere = host->geometry().topLeft() + delta;
        QVERIFY(QTest::qWaitFor([&] {
            if (xClientPosition(host->winId()) == clientThere)
                return true;
            xdotoolMoveTo(startGlobal + delta + QPoint(1, 0));
            xdotoolMoveTo(startGlobal + delta);
            return false;
        }, 20000));
    }
    QVERIFY(xdotool({QStringLiteral("mouseup"), xButton(button)}));
    if (moves)
        QTRY_COMPARE(host->pos(), QPoint(200, 150) + delta);
    if (!moves) {
        QTRY_VERIFY(host->miFile->isVisible());
        host->miFile->close();
        QTRY_VERIFY(!host->miFile->isVisible());
    }
    const QPoint released = host->pos();
    QCOMPARE(released, moves ? QPoint(200, 150) + delta : QPoint(200, 150));

    // After the release the pointer goes on alone, and Ctrl+Q reaches the window.
    QVERIFY(xdotoolMoveTo(startGlobal + delta + QPoint(60, 45)));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    QTRY_VERIFY_WITH_TIMEOUT(!host->isVisible(), 20000);
    QCOMPARE(host->pos(), released);
}

void MainFormTest::dropCollectsFullPaths()
{
    // A path well over 258 characters, and a name outside Latin-1.
    QString deep = dir->path();
    while (deep.size() < 300)
        deep += QStringLiteral("/folder-with-a-rather-long-name-to-make-the-path-long");
    QVERIFY(QDir().mkpath(deep));
    const QStringList first = {dir->filePath(QStringLiteral("a.bin")), deep + QStringLiteral("/deep.bin"),
                               dir->filePath(QString::fromUtf8("данные ☃.bin"))};
    const QString second = dir->filePath(QStringLiteral("b.bin"));
    for (const QString &path : first + QStringList{second})
        writeAll(path, "x");
    QVERIFY(first[1].size() > 258);

    makeHost();
    attachTool(new QWidget);
    int calls = 0;
    QObject *sender = nullptr;
    QStringList seen;
    host->setAllowFileDrop(true);
    host->setOnAfterFileDrop([&](QObject *s) {
        ++calls;
        sender = s;
        seen = host->DroppedFiles();
    });
    showHost();

    auto drop = [&](const QStringList &paths) {
        return ovel::test::dropFiles(host.get(), host->ToolPanel()->geometry().center(), paths);
    };

    QVERIFY(drop(first));
    QCOMPARE(calls, 1);
    QCOMPARE(sender, host.get());
    QCOMPARE(seen, first);
    QCOMPARE(host->DroppedFiles()[1], first[1]);

    QVERIFY(drop({second}));
    QCOMPARE(calls, 2);
    QCOMPARE(host->DroppedFiles(), QStringList{second});

    // Mode switches keep the window a drop target.
    host->setPrefsSlim(true);
    QVERIFY(host->acceptDrops());
    QVERIFY(drop(first));
    host->setPrefsStayOnTop(true);
    host->setPrefsSlim(false);
    QVERIFY(host->acceptDrops());
    QVERIFY(drop({second}));
    QCOMPARE(calls, 4);
    QCOMPARE(host->DroppedFiles(), QStringList{second});
}

void MainFormTest::dropNeedsAllowFileDrop()
{
    makeHost();
    attachTool();
    showHost();
    int calls = 0;
    host->setOnAfterFileDrop([&](QObject *) { ++calls; });
    QVERIFY(!host->AllowFileDrop());
    QVERIFY(!host->acceptDrops());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(exe)});
    QDragEnterEvent enter(QPoint(50, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.get(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent dropped(QPoint(50, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.get(), &dropped);
    QCOMPARE(calls, 0);

    // Allowed, but only web addresses: nothing to take.
    host->setAllowFileDrop(true);
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/file"))});
    QDragEnterEvent webEnter(QPoint(50, 100), Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(host.get(), &webEnter);
    QVERIFY(!webEnter.isAccepted());

    host->setAllowFileDrop(false);
    QVERIFY(!host->acceptDrops());
}

void MainFormTest::dropKeepsTheBytesOfNamesNotInUtf8()
{
    // "café 1%.bin" in Latin-1, as a file manager lists it in a URL.
    const std::filesystem::path folder = QFile::encodeName(dir->path()).toStdString();
    const std::filesystem::path file = folder / "caf\xe9 1%.bin";
    const RemovedAtEnd removed{file};
    writeBytes(file, "12345");
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "file://" + QUrl::toPercentEncoding(dir->path(), "/") + "/caf%E9%201%25.bin\r\n");
    QCOMPARE(data.urls().size(), 1);

    makeHost();
    attachTool(new QWidget);
    host->setAllowFileDrop(true);
    int calls = 0;
    host->setOnAfterFileDrop([&](QObject *) { ++calls; });
    showHost();
    const QPoint at = host->ToolPanel()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.get(), &dropped);

    QCOMPARE(calls, 1);
    QCOMPARE(host->DroppedPaths(), std::vector<std::filesystem::path>{file});
    QCOMPARE(host->DroppedFiles().size(), 1);
    QVERIFY(std::filesystem::is_regular_file(host->DroppedPaths()[0]));
}

void MainFormTest::restartsKeepHeightsAndPlace_data()
{
    QTest::addColumn<bool>("slimAtStart");
    QTest::newRow("first start slim") << true;
    QTest::newRow("first start framed") << false;
}

// Sessions one after the other, each switching the mode once, as a user
// does: the window always opens where it was closed, and the two heights are
// the same in every session, whichever mode it started in.
void MainFormTest::restartsKeepHeightsAndPlace()
{
    QFETCH(bool, slimAtStart);
    if (!underWindowManager())
        QSKIP("needs a window manager that frames the window (the xcb tier)");
    writeAll(dir->filePath(QStringLiteral("PelmarOvel.ini")),
             QByteArray("[Main]\r\nSlim=") + (slimAtStart ? "1" : "0") + "\r\nLeft=100\r\nTop=50\r\n");
    QPoint place(100, 50);
    int frame = -1; // the window manager's, learnt the first time it shows
    bool slim = slimAtStart;
    for (int session = 0; session < 4; ++session) {
        makeHost();
        attachTool();
        QCOMPARE(host->PrefsSlim(), slim);
        showHost();
        for (int round = 0; round < 2; ++round) {
            if (!slim) {
                QTRY_VERIFY(host->frameGeometry().height() > host->height());
                const int measured = host->frameGeometry().height() - host->height();
                if (frame < 0)
                    frame = measured;
                QCOMPARE(measured, frame);
            }
            const int outer = slim ? 390 - frame - 24 - 19 : 390;
            if (frame >= 0) {
                QTRY_COMPARE(host->frameGeometry().height(), outer);
                QCOMPARE(host->height(), slim ? outer : 390 - frame);
            }
            if (round == 0) {
                QTRY_COMPARE(host->frameGeometry().topLeft(), place);
                slim = !slim;
                host->setPrefsSlim(slim);
            }
        }
        // Closed here, it must open here next time.
        QTRY_VERIFY(host->frameGeometry().height() == (slim ? 390 - frame - 43 : 390));
        place = host->frameGeometry().topLeft();
        host.reset();
    }
    QVERIFY(boxes.isEmpty());
}

void MainFormTest::settingsRoundTrip()
{
    const QString ini = dir->filePath(QStringLiteral("PelmarOvel.ini"));
    makeHost();
    QCOMPARE(host->SettingsFile(), ini);
    QVERIFY(!QFile::exists(ini));
    QVERIFY(!host->PrefsSlim());
    QVERIFY(!host->PrefsStayOnTop());
    attachTool();
    host->setPrefsSlim(true);
    host->move(100, 200);
    host.reset();
    QCOMPARE(readAll(ini), QByteArray("[Main]\r\nSlim=1\r\nStayOnTop=0\r\nLeft=100\r\nTop=200\r\n"));

    makeHost();
    QVERIFY(host->PrefsSlim());
    QVERIFY(host->actSlim->isChecked());
    QVERIFY(!host->PrefsStayOnTop());
    QCOMPARE(host->pos(), QPoint(100, 200));
    host->setPrefsSlim(false);
    host->setPrefsStayOnTop(true);
    host->move(-20, 5);
    host.reset();
    QCOMPARE(readAll(ini), QByteArray("[Main]\r\nSlim=0\r\nStayOnTop=1\r\nLeft=-20\r\nTop=5\r\n"));
    QVERIFY(boxes.isEmpty());
}

void MainFormTest::settingsAreRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("slim");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QPoint>("pos"); // -9999 on an axis: where the system puts a new window

    const QPoint unplaced(-9999, -9999);
    QTest::newRow("two is on, yes is off") << QByteArray("[Main]\nSlim=2\nStayOnTop=yes\nLeft=0x10\nTop=$10\n")
                                           << true << false << QPoint(16, 16);
    QTest::newRow("x prefix, negative left") << QByteArray("[main]\r\nLEFT=-20\r\ntop=x10\r\n") << false << false
                                            << QPoint(-20, 16);
    QTest::newRow("bad left counts as missing") << QByteArray("[Main]\nLeft=12abc\nTop=7\nStayOnTop=1\n")
                                                << false << true << QPoint(-9999, 7);
    QTest::newRow("left only") << QByteArray("[Main]\nLeft=300\n") << false << false << QPoint(300, -9999);
    QTest::newRow("top only, slim") << QByteArray("[Main]\nSlim=1\nTop=40\n") << true << false << QPoint(-9999, 40);
    QTest::newRow("out of range") << QByteArray("[Main]\nSlim=4294967296\nLeft=2147483648\n") << false << false
                                  << unplaced;
    QTest::newRow("other sections only") << QByteArray("[Other]\nSlim=1\nLeft=5\n") << false << false << unplaced;
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe[\n=\n\x01\x02", 9) << false << false << unplaced;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Main]\nSlim=1\nLeft=1\nTop=2\n") << true << false
                                     << QPoint(1, 2);
    QTest::newRow("cr alone ends lines") << QByteArray("[Main]\rSlim=1\rLeft=200\rTop=201\r\r") << true << false
                                         << QPoint(200, 201);
    QTest::newRow("first of duplicate sections")
        << QByteArray("[Main]\nSlim=1\n[Other]\n[MAIN]\nLeft=50\nTop=60\nStayOnTop=1\n") << true << false << unplaced;
    QTest::newRow("header without bracket") << QByteArray("[Main\nSlim=1\nLeft=3\n") << false << false << unplaced;
}

void MainFormTest::settingsAreRead()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, slim);
    QFETCH(bool, onTop);
    QFETCH(QPoint, pos);

    // Where the window system puts a window that has no saved place, in the
    // same mode.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("fresh")));
    QPoint fresh;
    {
        TfrmMain unplaced(dir->filePath(QStringLiteral("fresh/PelmarOvel")));
        unplaced.setWinMinWidth(355);
        unplaced.setWinMinHeight(390);
        unplaced.setPrefsSlim(slim);
        unplaced.show();
        QVERIFY(QTest::qWaitForWindowExposed(&unplaced, WindowWait));
        fresh = unplaced.pos();
    }
    const QPoint expected(pos.x() == -9999 ? fresh.x() : pos.x(), pos.y() == -9999 ? fresh.y() : pos.y());
    const QString ini = dir->filePath(QStringLiteral("PelmarOvel.ini"));
    const QByteArray foreign = "\n[Foreign]\nkeep=this line\n";
    writeAll(ini, file + foreign);
    makeHost();
    QCOMPARE(host->PrefsSlim(), slim);
    QCOMPARE(host->PrefsStayOnTop(), onTop);
    // A whole saved place is taken before the window shows.
    if (pos.x() != -9999 && pos.y() != -9999)
        QCOMPARE(host->pos(), pos);
    attachTool();
    showHost();
    // (The offscreen platform pushes a window that would start off the
    // screen back onto it.)
    const bool offscreenNudges =
        QGuiApplication::platformName() == QLatin1String("offscreen") && (expected.x() < 0 || expected.y() < 0);
    if (!offscreenNudges)
        QTRY_COMPARE(host->pos(), expected);
    host.reset();

    // Saving keeps the foreign section, and the window opens again where it was.
    QVERIFY(readAll(ini).contains(foreign));
    makeHost();
    QCOMPARE(host->PrefsSlim(), slim);
    QCOMPARE(host->PrefsStayOnTop(), onTop);
    attachTool();
    showHost();
    if (!offscreenNudges)
        QTRY_COMPARE(host->pos(), expected);
    QVERIFY(boxes.isEmpty());
}

void MainFormTest::saveErrorIsShownAndShutdownGoesOn()
{
    const QString notAFolder = dir->filePath(QStringLiteral("plain-file"));
    writeAll(notAFolder, "x");
    exe = notAFolder + QStringLiteral("/PelmarOvel");
    makeHost();
    QVERIFY(!host->PrefsSlim());
    host.reset();
    QCOMPARE(boxes, QStringList{QStringLiteral("Pelmar Ovel|Unable to write to ") + notAFolder +
                                QStringLiteral("/PelmarOvel.ini.")});
}

void MainFormTest::settingsFileThatMustBeKeptIsReported_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("size"); // grown to this size with NUL bytes, if larger
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("no write bits") << QByteArray("[Main]\r\nSlim=1\r\n") << qint64(0) << true;
    QTest::newRow("larger than settings are") << QByteArray("[Main]\r\nSlim=1\r\n") << qint64(64 << 20) << false;
}

// Such a file is left as it is and the exit says so; an oversized one is not
// even read, so the defaults apply.
void MainFormTest::settingsFileThatMustBeKeptIsReported()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, size);
    QFETCH(bool, readOnly);

    const QString ini = dir->filePath(QStringLiteral("PelmarOvel.ini"));
    writeAll(ini, file);
    if (size > 0)
        QVERIFY(QFile::resize(ini, size));
    if (readOnly)
        QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    makeHost();
    QCOMPARE(host->PrefsSlim(), size == 0);
    host->setPrefsSlim(!host->PrefsSlim());
    host.reset();
    QCOMPARE(boxes, QStringList{QStringLiteral("Pelmar Ovel|Unable to write to ") + ini + QLatin1Char('.')});
    QCOMPARE(QFileInfo(ini).size(), size > 0 ? size : file.size());
    QVERIFY(readAll(ini).startsWith(file));
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("PelmarOvel.ini")});
}

void MainFormTest::settingsBesideAnExecutableInAFolderNotNamedInUtf8()
{
    // The second half runs in a copy of this program placed in such a
    // folder: a host built without a path finds the settings beside it.
    if (qEnvironmentVariableIsSet("OVEL_RUNNING_AS_COPY")) {
        TfrmMain own;
        QVERIFY(own.PrefsSlim());
        QCOMPARE(own.pos(), QPoint(12, 34));
        own.move(56, 78);
        return; // and saves on its way out
    }

    const std::filesystem::path work = QFile::encodeName(dir->path()).toStdString();
    const std::filesystem::path folder = work / "caf\xe9";
    const RemovedAtEnd removed{folder};
    std::filesystem::create_directory(folder);
    const std::filesystem::path copy = folder / "PelmarOvel";
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    writeBytes(folder / "PelmarOvel.ini", "[Main]\r\nSlim=1\r\nLeft=12\r\nTop=34\r\n");

    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.emplace_back("OVEL_RUNNING_AS_COPY=1");
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child != -1);
    if (child == 0) {
        // From the test folder, where a lost path would put its ".ini".
        if (::chdir(work.c_str()) == 0)
            ::execle(copy.c_str(), copy.c_str(), "settingsBesideAnExecutableInAFolderNotNamedInUtf8", nullptr,
                     envp.data());
        ::_exit(127);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readBytes(folder / "PelmarOvel.ini"), std::string("[Main]\r\nSlim=1\r\nLeft=56\r\nTop=78\r\nStayOnTop=0\r\n"));
    std::vector<std::filesystem::path> inWork;
    for (const auto &entry : std::filesystem::directory_iterator(work))
        inWork.push_back(entry.path());
    QCOMPARE(inWork, std::vector<std::filesystem::path>{folder});
}

void MainFormTest::titleBandAndFonts()
{
    const auto family = [](const char *name) { return QFontInfo(QFont(QString::fromLatin1(name))).family(); };
    QVERIFY(QStringList({"Tahoma", "Liberation Sans"}).contains(family("Tahoma")));
    QVERIFY(QStringList({"Courier New", "Liberation Mono"}).contains(family("Courier New")));
    QVERIFY(QStringList({"Comic Sans MS", "Comic Neue"}).contains(family("Comic Sans MS")));
    QCOMPARE(family("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QCOMPARE(family("Tahoma"), QStringLiteral("Tahoma"));

    makeHost();
    attachTool();
    host->setTitleCaption(QStringLiteral("Ovel - Tamrisk"));
    host->setStatusText(QStringLiteral("Ready"));
    showHost();
    QCOMPARE(host->TitleCaption(), QStringLiteral("Ovel - Tamrisk"));
    QCOMPARE(host->StatusText(), QStringLiteral("Ready"));
    // The status text keeps the system colours while the window takes the accent.
    const QLabel *status = host->StatusBar->findChild<QLabel *>();
    QVERIFY(status);
    QCOMPARE(status->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(host->pnTitle->height(), 26);
    QCOMPARE(host->StatusBar->height(), 19);
    QCOMPARE(host->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(host->font().pointSize(), 8);
    QCOMPARE(host->palette().color(QPalette::WindowText), QColor(191, 189, 15));
    const QFont caption = host->cabtTitle->font();
    QCOMPARE(caption.family(), QStringLiteral("Comic Sans MS"));
    QVERIFY(caption.bold());
    QCOMPARE(caption.pointSize(), 10);

    // The band runs from the accent colour on the left to dark olive on the right.
    const QImage band = host->cabtTitle->grab().toImage();
    const QColor left = band.pixelColor(0, 22);
    const QColor right = band.pixelColor(band.width() - 1, 22);
    QVERIFY2(qAbs(left.red() - 191) < 6 && qAbs(left.green() - 189) < 6 && qAbs(left.blue() - 15) < 6,
             qPrintable(left.name()));
    QVERIFY2(qAbs(right.red() - 55) < 6 && qAbs(right.green() - 53) < 6 && qAbs(right.blue() - 7) < 6,
             qPrintable(right.name()));
}

namespace {

// The darkest pixel of an area, where text is drawn at full strength.
QColor darkestIn(const QImage &image, const QRect &area)
{
    QColor darkest(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = image.pixelColor(x, y);
    return darkest;
}

// Black text reads as a dark neutral grey at worst; the accent is olive.
// The WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isBlackText(const QColor &colour)
{
    return colour.red() < 70 && qAbs(colour.red() - colour.blue()) < 12;
}

} // namespace

void MainFormTest::menusMarkTheItemUnderTheMouseInGrey()
{
    TOvelStyle style;
    makeHost();
    attachTool();
    for (QWidget *styled : {static_cast<QWidget *>(host->mbMain), static_cast<QWidget *>(host->miFile),
                            static_cast<QWidget *>(host->miHelp), static_cast<QWidget *>(host->pabMain)})
        styled->setStyle(&style);
    showHost();

    // The menu bar writes in black although the window takes the accent.
    const QRect help = host->mbMain->actionGeometry(host->miHelp->menuAction());
    QVERIFY2(isBlackText(darkestIn(host->mbMain->grab().toImage(), help)), "menu bar text");

    // An open menu's title is filled flat with the pale grey inside a dark
    // frame at its edges, and stays black.
    host->mbMain->setActiveAction(host->miFile->menuAction());
    QVERIFY(QTest::qWaitForWindowExposed(host->miFile, WindowWait));
    const QRect file = host->mbMain->actionGeometry(host->miFile->menuAction());
    const QImage bar = host->mbMain->grab().toImage();
    QCOMPARE(bar.pixelColor(file.topLeft()), MenuSelectionFrameColour);
    QCOMPARE(bar.pixelColor(file.bottomRight()), MenuSelectionFrameColour);
    QCOMPARE(bar.pixelColor(file.topLeft() + QPoint(1, 1)), MenuSelectionColour);
    QCOMPARE(bar.pixelColor(file.bottomRight() - QPoint(1, 1)), MenuSelectionColour);
    QVERIFY2(isBlackText(darkestIn(bar, file)), "open menu's title");
    host->miFile->hide();

    // In each menu the item under the mouse is pale grey with black text, and
    // the others, disabled Help included, are black on the menu's ground.
    for (QMenu *menu : {host->miFile, host->miHelp, host->pabMain}) {
        menu->popup(host->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu, WindowWait));
        QAction *last = menu->actions().constLast();
        menu->setActiveAction(last);
        const QImage picture = menu->grab().toImage();
        const QRect selected = menu->actionGeometry(last);

        QCOMPARE(picture.pixelColor(selected.right() - 2, selected.top() + 2), MenuSelectionColour);
        // Framed, so that the keyboard's place shows: at least 3:1 against
        // the menu's ground beside it.
        for (const QPoint edge : {QPoint(selected.center().x(), selected.top() + 1),
                                  QPoint(selected.center().x(), selected.bottom() - 1),
                                  QPoint(selected.left() + 1, selected.center().y()),
                                  QPoint(selected.right() - 1, selected.center().y())})
            QVERIFY2(picture.pixelColor(edge) == MenuSelectionFrameColour,
                     qPrintable(QStringLiteral("%1,%2 in %3: %4").arg(edge.x()).arg(edge.y()).arg(menu->title(), picture.pixelColor(edge).name())));
        QAction *first = menu->actions().constFirst();
        const QColor ground = picture.pixelColor(menu->actionGeometry(first).right() - 2,
                                                 menu->actionGeometry(first).top() + 2);
        QVERIFY2(contrast(picture.pixelColor(selected.center().x(), selected.top() + 1), ground) >= 3.0,
                 qPrintable(ground.name()));
        QVERIFY2(isBlackText(darkestIn(picture, selected.adjusted(selected.height(), 1, -1, -1))),
                 qPrintable(menu->title()));
        for (QAction *other : menu->actions()) {
            if (other == last || other->isSeparator() || !other->isVisible())
                continue;
            const QRect area = menu->actionGeometry(other);
            QVERIFY(picture.pixelColor(area.right() - 2, area.top() + 2) != MenuSelectionColour);
            QVERIFY2(isBlackText(darkestIn(picture, area.adjusted(area.height(), 1, -1, -1))),
                     qPrintable(other->text()));
        }
        menu->hide();
    }
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
