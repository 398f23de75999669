#include "shell/MainForm.h"
#include "tests/WindowWait.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Stay On Top through mode switches. Switching Slim unmaps and maps the
// window again, and a window manager drops a window's states when it is
// unmapped: the window must ask for its place above the others again.
class StayOnTopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsThroughSlimSwitches();

private:
    QTemporaryDir dir;
};

namespace {

using ovel::test::WindowWait;

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// What the window manager has recorded of the window's states, as xprop
// reads it from the X server.
QString windowStates(const QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(10000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

bool managedAbove(const QWidget &window)
{
    return windowStates(window).contains(QLatin1String("_NET_WM_STATE_ABOVE"));
}

// A click of the real pointer, through the X server, as a user makes it.
void realClick(const QWidget &window)
{
    const QPoint at = window.mapToGlobal(window.rect().center());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                  QString::number(at.y()), QStringLiteral("click"),
                                                  QStringLiteral("1")});
}

} // namespace

void StayOnTopTest::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Pelmar Ovel"));
    QVERIFY(dir.isValid());
}

void StayOnTopTest::holdsThroughSlimSwitches()
{
    TfrmMain host(dir.filePath(QStringLiteral("PelmarOvel")));
    host.setWinMinWidth(355);
    host.setWinMinHeight(390);
    host.setPrefsStayOnTop(true);
    host.move(40, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, WindowWait));

    // Another window, away from ours, for the pointer to click.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(300, 200);
    other.move(600, 300);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, WindowWait));
    // The window manager's own idea counts only where one manages the windows.
    const bool managed = onX11() && windowStates(host).contains(QLatin1String("_NET_WM_STATE("));
    if (managed)
        QTRY_VERIFY_WITH_TIMEOUT(managedAbove(host), WindowWait);

    for (int round = 1; round <= 20; ++round) {
        host.setPrefsSlim(round % 2 == 1);
        QVERIFY(QTest::qWaitForWindowExposed(&host, WindowWait));
        QVERIFY(host.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(host.actStayOnTop->isChecked() && host.pabStayOnTop->isChecked());
        if (!managed)
            continue;
        QTRY_VERIFY2_WITH_TIMEOUT(managedAbove(host), qPrintable(QStringLiteral("after switch %1").arg(round)),
                                  WindowWait);
        realClick(other);
        QTest::qWait(50);
        QVERIFY2(managedAbove(host), qPrintable(QStringLiteral("after a click elsewhere, switch %1").arg(round)));
    }
}

QTEST_MAIN(StayOnTopTest)
#include "StayOnTopTest.moc"
