#include "shell/MainForm.h"
#include "settings/ProfileFile.h"
#include "ui/ErrorBox.h"
#include "tests/WindowWait.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <signal.h>
#include <xcb/xcb.h>

using ovel::test::WindowWait;

// Start after start on a real desktop under load, in one mode and then the
// other: the window opens exactly at its saved place and saves it unchanged,
// with the heights of each mode, also when the window manager answers late,
// and scaled.
class WindowStartsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsKeepPlaceAndHeights_data();
    void startsKeepPlaceAndHeights();
    void switchesKeepPlaceAndHeights_data();
    void switchesKeepPlaceAndHeights();

private:
    QStringList boxes;
    std::vector<std::unique_ptr<QProcess>> busy;
    // The window manager's frame, measured on a window of our own: its
    // height and the width its two sides add.
    int frame = 0;
    int frameSides = 0;
};

namespace {

constexpr int Width = 355;
constexpr int FullHeight = 390;
// Long enough for a window manager on a loaded machine to settle a window,
// short enough that a window that never settles fails the row in time.
constexpr int Settle = 10000;

// Holds the window manager still, as a desktop too busy to answer does,
// until the time is up or the holder goes.
class PausedWindowManager
{
public:
    explicit PausedWindowManager(bool pause)
        : m_pid(pause ? qEnvironmentVariableIntValue("OVEL_TEST_WINDOW_MANAGER_PID") : 0)
    {
        if (m_pid <= 0)
            return;
        // Stopped while it holds the server, it would stop every client, this
        // test too, and nothing here could resume it: another process does,
        // in time.
        QProcess::startDetached(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("sleep 3; kill -CONT %1").arg(m_pid)});
        ::kill(m_pid, SIGSTOP);
    }
    ~PausedWindowManager() { resume(); }
    void resume()
    {
        if (m_pid > 0)
            ::kill(std::exchange(m_pid, 0), SIGCONT);
    }

private:
    pid_t m_pid;
};

// Whatever this process has asked of the X server is done, and the events
// that have come in are handled: a round trip, then the event loop.
void roundTrip()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (c)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A window manager that answers late answers after the window has done all
// it does without it: the window's requests are with the X server and its
// own events handled, while the paused manager holds them.
void leaveTheWindowManagerLate()
{
    for (int round = 0; round < 3; ++round)
        roundTrip();
}

QPoint savedPlace(const QString &ini)
{
    const std::string text = ovel::profile::readFileText(QFile::encodeName(ini).toStdString());
    return QPoint(ovel::profile::intValue(text, "Main", "Left").value_or(-1),
                  ovel::profile::intValue(text, "Main", "Top").value_or(-1));
}

// The settings a start finds: the mode and the place it was left in.
bool writeSettings(const QString &ini, bool slim, QPoint place)
{
    QFile file(ini);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QStringLiteral("[Main]\r\nSlim=%1\r\nLeft=%2\r\nTop=%3\r\n")
                          .arg(slim ? 1 : 0)
                          .arg(place.x())
                          .arg(place.y())
                          .toLatin1()) > 0;
}

} // namespace

void WindowStartsTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qEnvironmentVariableIsEmpty("OVEL_TEST_WINDOW_MANAGER"))
        QSKIP("needs a window manager that frames the window (the xcb tier)");
    QApplication::setApplicationName(QStringLiteral("Pelmar Ovel"));
    ovel::setErrorBoxRecorder([this](const QString &, const QString &text) { boxes << text; });

    // A loaded machine: both cores busy for as long as the test runs. Each
    // loop also ends when the test does, however it ends, so a test killed
    // on a timeout leaves no load behind for the runs after it.
    for (int core = 0; core < 2; ++core) {
        auto loop = std::make_unique<QProcess>();
        loop->start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("while kill -0 $PPID 2>/dev/null; do :; done")});
        QVERIFY(loop->waitForStarted());
        busy.push_back(std::move(loop));
    }

    // The frame this window manager draws, as Qt reports it at this scale.
    QWidget framed(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    framed.setFixedSize(Width, 200);
    framed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed, WindowWait));
    QTRY_VERIFY_WITH_TIMEOUT(framed.frameGeometry().height() > framed.height(), WindowWait);
    frame = framed.frameGeometry().height() - framed.height();
    frameSides = framed.frameGeometry().width() - framed.width();
}

void WindowStartsTest::cleanupTestCase()
{
    for (auto &loop : busy) {
        loop->kill();
        loop->waitForFinished();
    }
}

void WindowStartsTest::startsKeepPlaceAndHeights_data()
{
    QTest::addColumn<bool>("slimAtStart");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("lateWindowManager");

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The bottom-right corner of the screen, just wholly visible in both modes.
    const QPoint corner(screen.right() + 1 - Width - frameSides, screen.bottom() + 1 - FullHeight);
    QTest::newRow("slim start") << true << QPoint(100, 50) << false;
    QTest::newRow("framed start") << false << QPoint(100, 50) << false;
    QTest::newRow("slim start, window manager late") << true << QPoint(100, 50) << true;
    QTest::newRow("framed start, window manager late") << false << QPoint(100, 50) << true;
    QTest::newRow("slim start in the corner, window manager late") << true << corner << true;
    QTest::newRow("framed start in the corner, window manager late") << false << corner << true;
}

void WindowStartsTest::startsKeepPlaceAndHeights()
{
    QFETCH(bool, slimAtStart);
    QFETCH(QPoint, place);
    QFETCH(bool, lateWindowManager);
    if (lateWindowManager && qEnvironmentVariableIntValue("OVEL_TEST_WINDOW_MANAGER_PID") <= 0)
        QSKIP("needs the window manager's process to pause it");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("PelmarOvel"));
    const QString ini = exe + QStringLiteral(".ini");
    const int slimHeight = FullHeight - frame - 24 - TfrmMain::StatusBarHeight;

    bool slim = slimAtStart;
    for (int start = 0; start < 4; ++start, slim = !slim) {
        // The other mode each time, as a user who switched it last time
        // left it, at the place the last start saved.
        QVERIFY(writeSettings(ini, slim, place));
        PausedWindowManager paused(lateWindowManager);
        auto host = std::make_unique<TfrmMain>(exe);
        host->setWinMinWidth(Width);
        host->setWinMinHeight(FullHeight);
        host->setPrefsSlim(host->PrefsSlim());
        QCOMPARE(host->PrefsSlim(), slim);
        host->show();
        if (lateWindowManager)
            leaveTheWindowManagerLate();
        paused.resume();
        QVERIFY(QTest::qWaitForWindowExposed(host.get(), WindowWait));

        const QString where = QStringLiteral("start %1, %2").arg(start).arg(slim ? "slim" : "framed");
        QTRY_COMPARE_WITH_TIMEOUT(host->frameGeometry().height(), slim ? slimHeight : FullHeight, Settle);
        QVERIFY2(host->height() == (slim ? slimHeight : FullHeight - frame), qPrintable(where));
        QTRY_COMPARE_WITH_TIMEOUT(host->frameGeometry().topLeft(), place, Settle);
        host.reset();
        QCOMPARE(savedPlace(ini), place);
    }
    QVERIFY(boxes.isEmpty());
}

void WindowStartsTest::switchesKeepPlaceAndHeights_data()
{
    startsKeepPlaceAndHeights_data();
    // A place that falls between two pixels of the screen at a fractional scale.
    QTest::newRow("slim start at an odd place") << true << QPoint(101, 151) << false;
    QTest::newRow("framed start at an odd place") << false << QPoint(101, 151) << false;
}

void WindowStartsTest::switchesKeepPlaceAndHeights()
{
    QFETCH(bool, slimAtStart);
    QFETCH(QPoint, place);
    QFETCH(bool, lateWindowManager);
    if (lateWindowManager && qEnvironmentVariableIntValue("OVEL_TEST_WINDOW_MANAGER_PID") <= 0)
        QSKIP("needs the window manager's process to pause it");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("PelmarOvel"));
    const QString ini = exe + QStringLiteral(".ini");
    QVERIFY(writeSettings(ini, slimAtStart, place));
    const int slimHeight = FullHeight - frame - 24 - TfrmMain::StatusBarHeight;
    auto host = std::make_unique<TfrmMain>(exe);
    host->setWinMinWidth(Width);
    host->setWinMinHeight(FullHeight);
    host->setPrefsSlim(host->PrefsSlim());
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get(), WindowWait));

    // The user switches the mode back and forth, the window manager late
    // to frame the window each time where the row says so.
    bool slim = slimAtStart;
    for (int turn = 0; turn < 5; ++turn, slim = !slim) {
        const QString where = QStringLiteral("turn %1, %2").arg(turn).arg(slim ? "slim" : "framed");
        if (turn > 0) {
            PausedWindowManager paused(lateWindowManager);
            host->setPrefsSlim(slim);
            if (lateWindowManager)
                leaveTheWindowManagerLate();
        }
        QTRY_COMPARE_WITH_TIMEOUT(host->frameGeometry().height(), slim ? slimHeight : FullHeight, Settle);
        QVERIFY2(host->height() == (slim ? slimHeight : FullHeight - frame), qPrintable(where));
        QTRY_COMPARE_WITH_TIMEOUT(host->frameGeometry().topLeft(), place, Settle);
        // Settled: nothing moves it afterwards. The frame can meet the place
        // for a moment before the window's own correction moves it, so a few
        // round trips do not tell; the window calls itself settled only
        // after a second in place, three times as long as this hold.
        QTest::qWait(300);
        QVERIFY2(host->frameGeometry().topLeft() == place, qPrintable(where));
    }
    host.reset();
    QCOMPARE(savedPlace(ini), place);
    QVERIFY(boxes.isEmpty());
}

QTEST_MAIN(WindowStartsTest)
#include "WindowStartsTest.moc"
