#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The real program, started as a process in a folder of its own (its
// settings file lives beside it), ended the ways a session ends.
namespace {

constexpr int Wait = 30000;

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Wait))
        return {};
    return QString::fromLatin1(process.readAllStandardOutput());
}

// The program's visible top-level window, once it is mapped.
QString windowOf(qint64 pid)
{
    const QString found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                          QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                          QString::number(pid)});
    return found.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Where the window manager has framed the window, the outer top-left corner
// of its frame as the X server has it; nothing before the frame is drawn.
std::optional<QPoint> framePlace(const QString &window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!extents.hasMatch())
        return std::nullopt;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto number = [&](const char *label) {
        return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label))).match(info).captured(1).toInt();
    };
    return QPoint(number("Absolute upper-left X") - extents.captured(1).toInt(),
                  number("Absolute upper-left Y") - extents.captured(3).toInt());
}

std::optional<int> savedValue(const QByteArray &ini, const char *key)
{
    const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)\\r?$").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(ini));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace

class SessionEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void signalsCloseAndSave_data();
    void signalsCloseAndSave();
    void windowDestroyedFromOutsideSavesAndEnds();
    void movedPlaceIsSavedWithoutAnExit();
    void placeOffTheScreenOpensVisible_data();
    void placeOffTheScreenOpensVisible();
    void shrunkScreenLeavesTheWindowGrabbable_data();
    void shrunkScreenLeavesTheWindowGrabbable();
    void endDuringFirstStartAboutKeepsNoPlace();
    void secondSignalDuringTheExitSaveIsIgnored();
    void fileSizeLimitIsAWriteError();
    void heldFolderNeitherFreezesNorSilences();
    void lowOpenFilesLimitIsRaisedWhereItMayBe();
    void endMidDragSavesWhereTheWindowStands();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString program;
    std::unique_ptr<QProcess> process;

    QString ini() const { return dir->filePath(QStringLiteral("PelmarOvel.ini")); }
    QByteArray settings() const
    {
        QFile file(ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void start(const QByteArray &place = "Left=40\r\nTop=40\r\n", const QByteArray &slim = "0")
    {
        writeSettings(place, slim);
        launch();
    }
    void writeSettings(const QByteArray &place = "Left=40\r\nTop=40\r\n", const QByteArray &slim = "0")
    {
        QFile file(ini());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // No StayOnTop key: only a save writes one.
        file.write("[Main]\r\nSlim=" + slim + "\r\n" + place);
        file.close();
    }
    // Holds the settings folder's lock as a saver of ours stalled in the
    // middle of its save would, until holder ends.
    void holdFolder(QProcess &holder)
    {
        // -o: the lock is flock's own, not its command's, and goes with it.
        holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("-o"), dir->path(),
                                               QStringLiteral("sleep"), QStringLiteral("600")});
        QVERIFY(holder.waitForStarted(Wait));
        QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), dir->path(),
                                                                             QStringLiteral("true")}) == 1,
                                 Wait);
    }
    // Ends the program where its save at exit cannot write: it says so in a
    // box, which the session's next signal closes, and the file stays.
    void verifyEndSaysItCouldNotSave(const QString &window, const QByteArray &before)
    {
        QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
        QTRY_VERIFY2_WITH_TIMEOUT(process->state() != QProcess::Running ||
                                      (shownWindows().size() == 1 && shownWindows().constFirst() != window),
                                  "no error box", Wait);
        QVERIFY2(process->state() == QProcess::Running, "the program ended without saying why it could not save");
        QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
        QVERIFY(process->waitForFinished(Wait));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(settings(), before);
        QCOMPARE(leftovers(), QStringList());
    }
    // Starts the program as it is, through a shell command that ends in
    // exec "$0" when one is given.
    void launch(const QString &shell = {})
    {
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        if (shell.isEmpty())
            process->start(program, {});
        else
            process->start(QStringLiteral("sh"), {QStringLiteral("-c"), shell, program});
        QVERIFY(process->waitForStarted(Wait));
    }
    // The system call the program waits in, by number, as /proc has it.
    int waitingIn() const
    {
        QFile call(QStringLiteral("/proc/%1/syscall").arg(process->processId()));
        return call.open(QIODevice::ReadOnly) ? call.readAll().split(' ').value(0).toInt() : -1;
    }
    // Read from /proc, which answers at once where QProcess learns of an
    // end only from its event loop.
    bool alive() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process->processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        return state > 1 && state < line.size() && line.at(state) != 'Z';
    }
    bool signalPending(int number) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process->processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const quint64 bit = quint64(1) << (number - 1);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
                if (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit)
                    return true;
        return false;
    }
    // Windows of the program's own that show now.
    QStringList shownWindows() const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(process->processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList leftovers() const
    {
        return QDir(dir->path()).entryList({QStringLiteral(".PelmarOvel.ini.*")}, QDir::Files | QDir::Hidden);
    }
    // Moves the window of a program started at the default place as a window
    // manager or a user would, from outside; returns the X window's id, or
    // an empty string on the offscreen tier.
    QString moveTo(int left, int top)
    {
        if (!onX()) {
            // Nothing shows the window's state from outside: the program is
            // up once it waits for events in its event loop (poll, as the
            // system calls are numbered on x86-64).
            constexpr int Poll = 7;
            QTest::qVerify(QTest::qWaitFor([this] { return waitingIn() == Poll; }, Wait),
                           "waitingIn() == Poll", "the program never waited for events", __FILE__, __LINE__);
            return {};
        }
        const QString id = windowOf(process->processId());
        if (id.isEmpty())
            return {};
        // The program puts itself at its saved place once the window
        // manager has framed it; a person's move comes after that.
        if (!QTest::qVerify(QTest::qWaitFor([&] { return framePlace(id) == QPoint(40, 40); }, Wait),
                            "framePlace(id) == QPoint(40, 40)", "never framed at its saved place", __FILE__, __LINE__))
            return {};
        run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), id,
                                        QString::number(left), QString::number(top)});
        return id;
    }
    void verifyMovedPlaceSaved(int left, int top)
    {
        const QByteArray saved = settings();
        QVERIFY2(savedValue(saved, "StayOnTop").has_value(), saved.constData());
        if (!onX())
            return;
        // The window manager places the frame; the client lands within it.
        QVERIFY2(qAbs(*savedValue(saved, "Left") - left) <= 40, saved.constData());
        QVERIFY2(qAbs(*savedValue(saved, "Top") - top) <= 40, saved.constData());
    }
};

void SessionEndTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // A copy of its own, so that the settings file beside it is this test's.
    program = dir->filePath(QStringLiteral("PelmarOvel"));
    QVERIFY(QFile::copy(QStringLiteral(OVEL_PROGRAM), program));
}

void SessionEndTest::signalsCloseAndSave_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM, the session's logout") << int(SIGTERM);
    QTest::newRow("SIGHUP, the terminal closed") << int(SIGHUP);
    QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
}

void SessionEndTest::signalsCloseAndSave()
{
    QFETCH(int, number);
    start();
    moveTo(420, 310);
    QVERIFY(::kill(pid_t(process->processId()), number) == 0);
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    verifyMovedPlaceSaved(420, 310);
}

void SessionEndTest::windowDestroyedFromOutsideSavesAndEnds()
{
    if (!onX())
        QSKIP("Only an X server destroys a window from outside.");
    start();
    const QString id = moveTo(300, 220);
    QVERIFY(!id.isEmpty());
    run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), id});
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitCode(), 0);
    verifyMovedPlaceSaved(300, 220);
}

void SessionEndTest::movedPlaceIsSavedWithoutAnExit()
{
    if (!onX())
        QSKIP("The offscreen platform has nothing to move the window from outside.");
    start();
    QVERIFY(!moveTo(500, 400).isEmpty());
    // A broken X connection ends the program with no save at exit: what the
    // file holds then is what was saved when the move ended.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(savedValue(settings(), "Left").value_or(0) - 500) <= 40 &&
                                 qAbs(savedValue(settings(), "Top").value_or(0) - 400) <= 40,
                             Wait);
    process->kill();
    QVERIFY(process->waitForFinished(Wait));
    verifyMovedPlaceSaved(500, 400);
}

void SessionEndTest::placeOffTheScreenOpensVisible_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QByteArray>("slim");
    QTest::newRow("below and right") << QByteArray("Left=5000\r\nTop=4000\r\n") << QByteArray("0");
    QTest::newRow("above and left") << QByteArray("Left=-2000\r\nTop=-2000\r\n") << QByteArray("0");
    QTest::newRow("slim, below and right") << QByteArray("Left=5000\r\nTop=4000\r\n") << QByteArray("1");
    QTest::newRow("left alone, far off") << QByteArray("Left=9000\r\n") << QByteArray("0");
}

void SessionEndTest::placeOffTheScreenOpensVisible()
{
    QFETCH(QByteArray, place);
    QFETCH(QByteArray, slim);
    if (!onX())
        QSKIP("Screens and places are the X server's.");
    start(place, slim);
    const QString id = windowOf(process->processId());
    QVERIFY(!id.isEmpty());
    // Wholly on the screen, as the X server has the window once it is framed
    // and the program has put it there.
    const QRegularExpression numbers(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QString geometry;
    const auto grabbable = [&] {
        geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        const QRegularExpressionMatch match = numbers.match(geometry);
        const QRect window(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                           match.captured(4).toInt());
        // The client's top 50 pixels (menu bar and title band) lie on the
        // screen across their whole width, so the window can be grabbed there.
        return framePlace(id) && match.hasMatch() && screen.contains(QRect(window.topLeft(), QSize(window.width(), 50))) &&
               screen.intersects(window);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(grabbable(), qPrintable(geometry), Wait);
    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
}

void SessionEndTest::shrunkScreenLeavesTheWindowGrabbable_data()
{
    QTest::addColumn<QByteArray>("slim");
    QTest::newRow("full") << QByteArray("0");
    QTest::newRow("slim") << QByteArray("1");
}

void SessionEndTest::shrunkScreenLeavesTheWindowGrabbable()
{
    QFETCH(QByteArray, slim);
    if (!onX())
        QSKIP("Screens are the X server's.");
    const auto xrandr = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("xrandr"), arguments);
        return process.waitForFinished(Wait) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    const QRect whole = QGuiApplication::primaryScreen()->geometry();
    const QString output = run(QStringLiteral("xrandr"), {}).section(QLatin1Char('\n'), 1, 1).section(QLatin1Char(' '), 0, 0);
    QVERIFY2(!output.isEmpty(), "xrandr names no output");
    // A smaller mode of the test's own; the screen's size comes back however
    // the test ends.
    const QString small = QStringLiteral("ovel-800x600");
    xrandr({QStringLiteral("--newmode"), small, QStringLiteral("0"), QStringLiteral("800"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("600"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0")});
    QVERIFY(xrandr({QStringLiteral("--addmode"), output, small}));
    const auto restore = qScopeGuard([&] {
        xrandr({QStringLiteral("--output"), output, QStringLiteral("--mode"),
                QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height())});
        // The next test reads the screen as this process sees it.
        if (!QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->geometry() == whole; }, Wait))
            qWarning("the screen did not come back to its size");
    });

    // Wholly on the large screen, mostly off the small one.
    start(QByteArrayLiteral("Left=") + QByteArray::number(whole.width() - 400) + "\r\nTop=" +
              QByteArray::number(whole.height() - 450) + "\r\n",
          slim);
    const QString id = windowOf(process->processId());
    QVERIFY(!id.isEmpty());
    const auto client = [&] {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto number = [&](const char *label) {
            return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)))
                .match(info)
                .captured(1)
                .toInt();
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(client().right() > 800, Wait);

    QVERIFY(xrandr({QStringLiteral("--output"), output, QStringLiteral("--mode"), small}));
    const QRect screen(0, 0, 800, 600);
    QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(client()),
                              qPrintable(QStringLiteral("the client area stays at %1,%2 %3x%4")
                                             .arg(client().x())
                                             .arg(client().y())
                                             .arg(client().width())
                                             .arg(client().height())),
                              Wait);
    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
}

// A first start shows the About dialog before the window; a session that
// ends meanwhile has no place of the window's to keep, and the next start
// is placed by the system, not in a corner.
void SessionEndTest::endDuringFirstStartAboutKeepsNoPlace()
{
    if (!onX())
        QSKIP("The About dialog is seen from outside on X.");
    launch();
    QTRY_VERIFY_WITH_TIMEOUT(!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--pid"), QString::number(process->processId()),
                                                              QStringLiteral("--name"), QStringLiteral("^About $")})
                                  .isEmpty(),
                             Wait);
    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitCode(), 0);
    const QByteArray saved = settings();
    QVERIFY2(savedValue(saved, "Slim").has_value(), saved.constData());
    QVERIFY2(!savedValue(saved, "Left") && !savedValue(saved, "Top"), saved.constData());
}

// A session manager sends TERM and then HUP. The second signal comes while
// the save at exit waits for another saver's lock on the folder: it is
// taken and ignored, and the save ends whole once the lock is free.
void SessionEndTest::secondSignalDuringTheExitSaveIsIgnored()
{
    // The system calls' numbers on x86-64: the lock is tried, and waited
    // for between tries.
    constexpr int Flock = 73, Sleep = 230;
    const auto waitingForTheLock = [this] { return waitingIn() == Flock || waitingIn() == Sleep; };
    start();
    moveTo(360, 270);
    QProcess holder;
    const auto release = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished(Wait);
    });
    holdFolder(holder);

    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QTRY_VERIFY2_WITH_TIMEOUT(waitingForTheLock(), "the save at exit never waited for the lock", Wait);
    QVERIFY(::kill(pid_t(process->processId()), SIGHUP) == 0);
    // Taken, and the wait goes on where it was. Checked in short steps: the
    // save gives the lock up after a few seconds, and the holder must go
    // before that for the save to end well on a busy machine too.
    QVERIFY2(QTest::qWaitFor([&] { return !signalPending(SIGHUP); }, Wait), "the second signal was never taken");
    QVERIFY2(QTest::qWaitFor([&] { return !alive() || waitingForTheLock(); }, Wait),
             "the save stopped waiting for the lock");
    QVERIFY2(alive(), "the second signal ended the program mid-save");

    holder.kill();
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    verifyMovedPlaceSaved(360, 270);
    QCOMPARE(leftovers(), QStringList());
}

// Under a file-size limit (ulimit -f) a save fails as a write fails; the
// limit's signal must not end the program with a temporary file left.
void SessionEndTest::fileSizeLimitIsAWriteError()
{
    if (!onX())
        QSKIP("The error box is seen from outside on X.");
    writeSettings();
    const QByteArray before = settings();
    launch(QStringLiteral("ulimit -f 0 && exec \"$0\""));
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = windowOf(process->processId())).isEmpty(), Wait);
    verifyEndSaysItCouldNotSave(window, before);
}

// Another saver that stalls holding the settings folder (stopped in the
// middle of its save) neither freezes this one nor takes its signals away:
// the save at exit waits for its turn a while, then says it could not save.
void SessionEndTest::heldFolderNeitherFreezesNorSilences()
{
    if (!onX())
        QSKIP("The error box is seen from outside on X.");
    start();
    const QByteArray before = settings();
    QProcess holder;
    const auto release = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished(Wait);
    });
    holdFolder(holder);
    // A move while the folder is held: its save has to wait for a turn.
    const QString window = moveTo(200, 150);
    QVERIFY(!window.isEmpty());
    verifyEndSaysItCouldNotSave(window, before);
}

// A soft limit on open files below what the toolkit needs, under a hard one
// that allows more: the program raises it, then runs and saves as ever.
void SessionEndTest::lowOpenFilesLimitIsRaisedWhereItMayBe()
{
    writeSettings();
    launch(QStringLiteral("ulimit -S -n 8 && exec \"$0\""));
    moveTo(420, 310);
    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    verifyMovedPlaceSaved(420, 310);
}

// The session ends while the user drags the slim window by its title band:
// the window manager has moved it, but tells only when the button goes up.
// What is saved is where the window stands, as a person sees it.
void SessionEndTest::endMidDragSavesWhereTheWindowStands()
{
    if (!onX())
        QSKIP("Only a window manager drags a window.");
    start("Left=100\r\nTop=100\r\n", "1");
    const QString window = windowOf(process->processId());
    QVERIFY(!window.isEmpty());
    const auto place = [&] {
        const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
        const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(geometry);
        return at.hasMatch() ? QPoint(at.captured(1).toInt(), at.captured(2).toInt()) : QPoint(-1, -1);
    };
    QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), Wait);
    const auto xdotool = [](const QStringList &arguments) { run(QStringLiteral("xdotool"), arguments); };
    // Into the title band, then down and away.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("160"), QStringLiteral("110"), QStringLiteral("mousedown"),
             QStringLiteral("1")});
    const auto release = qScopeGuard([&] { xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); });
    for (int step = 1; step <= 10; ++step)
        xdotool({QStringLiteral("mousemove"), QString::number(160 + step * 20), QString::number(110 + step * 15)});
    QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(300, 250), Wait);

    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitCode(), 0);
    const QByteArray saved = settings();
    QCOMPARE(savedValue(saved, "Left"), std::optional<int>(300));
    QCOMPARE(savedValue(saved, "Top"), std::optional<int>(250));
}

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
