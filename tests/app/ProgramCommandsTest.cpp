#include "tests/WindowWait.h"
#include "tests/app/AtspiWalk.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <map>
#include <memory>

// The built program as a person runs it, on a real desktop: every command
// reached the ways people reach it (the menu bar by mouse and by keyboard,
// the right-click menu by mouse, Shift+F10, the Menu key and F10 in slim
// mode, the shortcuts, the controls themselves), in full and in slim mode.
// Input goes through the X server (xdotool); what the program shows is read
// from outside: its window's states from the window manager (xprop), its
// controls and listing over AT-SPI, its choices from the settings file it
// leaves behind.
using namespace ovel::test::atspi;

namespace {

constexpr int Wait = ovel::test::WindowWait;
const QString Title = QStringLiteral("Pelmar Ovel");
// The About dialog's title, trailing space and all.
const QString AboutTitle = QStringLiteral("About ");
// What the test types into the value field; a bit is a bit in every system.
const QString Typed = QStringLiteral("1536");

enum class Command {
    Slim,
    StayOnTop,
    UnitsBinary,
    UnitsIec,
    UnitsDecimal,
    FixedFormat,
    Clear,
    AboutClosedWithEnter,
    AboutClosedWithCloseBox,
    Help, // F1: Help is not available, so nothing happens
    Exit,
};

enum class Route {
    MenuBarMouse,
    MenuBarKeys,     // F10 and the mnemonics
    ContextMouse,    // a right click on the window
    ContextShiftF10, // Shift+F10, then arrows and Enter
    ContextMenuKey,  // the Menu key, then arrows and Enter
    ContextF10,      // F10 in slim mode, where there is no menu bar
    Shortcut,
    ControlMouse, // the check box or the button itself
    ControlKeys,  // Tab to it, then Space
};

struct Step
{
    Route route;
    Command command;
};

// What the program must show and keep, as the commands so far say.
struct Model
{
    bool slim = false;
    bool above = false;
    QString units = QStringLiteral("binary");
    bool fixed = true;
    bool cleared = false;
    bool exited = false;

    void apply(Command command)
    {
        switch (command) {
        case Command::Slim: slim = !slim; break;
        case Command::StayOnTop: above = !above; break;
        case Command::UnitsBinary: units = QStringLiteral("binary"); break;
        case Command::UnitsIec: units = QStringLiteral("iec"); break;
        case Command::UnitsDecimal: units = QStringLiteral("decimal"); break;
        case Command::FixedFormat: fixed = !fixed; break;
        case Command::Clear: cleared = true; break;
        case Command::Exit: exited = true; break;
        case Command::AboutClosedWithEnter:
        case Command::AboutClosedWithCloseBox:
        case Command::Help: break;
        }
    }
};

// Menu paths by name (as AT-SPI gives them: no mnemonic marks).
QStringList menuBarPath(Command command)
{
    switch (command) {
    case Command::Slim: return {QStringLiteral("File"), QStringLiteral("Slim")};
    case Command::StayOnTop: return {QStringLiteral("File"), QStringLiteral("Stay On Top")};
    case Command::UnitsBinary: return {QStringLiteral("File"), QStringLiteral("Units"), QStringLiteral("Binary (1024, KB)")};
    case Command::UnitsIec: return {QStringLiteral("File"), QStringLiteral("Units"), QStringLiteral("IEC (1024, KiB)")};
    case Command::UnitsDecimal: return {QStringLiteral("File"), QStringLiteral("Units"), QStringLiteral("Decimal (1000, kB)")};
    case Command::AboutClosedWithEnter:
    case Command::AboutClosedWithCloseBox: return {QStringLiteral("Help"), QStringLiteral("About...")};
    case Command::Exit: return {QStringLiteral("File"), QStringLiteral("Exit")};
    default: return {};
    }
}

// The same commands in the right-click menu.
QStringList contextPath(Command command)
{
    switch (command) {
    case Command::AboutClosedWithEnter:
    case Command::AboutClosedWithCloseBox: return {QStringLiteral("About...")};
    default: {
        QStringList path = menuBarPath(command);
        if (!path.isEmpty())
            path.removeFirst();
        return path;
    }
    }
}

// The keys after F10 (which opens File): the mnemonics as the menus mark them.
QStringList menuBarKeys(Command command)
{
    switch (command) {
    case Command::Slim: return {QStringLiteral("s")};
    case Command::StayOnTop: return {QStringLiteral("t")};
    case Command::UnitsBinary: return {QStringLiteral("u"), QStringLiteral("b")};
    case Command::UnitsIec: return {QStringLiteral("u"), QStringLiteral("i")};
    case Command::UnitsDecimal: return {QStringLiteral("u"), QStringLiteral("d")};
    case Command::AboutClosedWithEnter:
    case Command::AboutClosedWithCloseBox: return {QStringLiteral("Right"), QStringLiteral("a")};
    case Command::Exit: return {QStringLiteral("x")};
    default: return {};
    }
}

// The keys that walk the right-click menu, opened from the keyboard with
// nothing chosen yet: About..., (a separator), Slim, Stay On Top, Units,
// (a separator), Exit; a submenu opens with its first item chosen.
QStringList contextKeys(Command command)
{
    const QString down = QStringLiteral("Down"), right = QStringLiteral("Right"), enter = QStringLiteral("Return");
    switch (command) {
    case Command::AboutClosedWithEnter:
    case Command::AboutClosedWithCloseBox: return {down, enter};
    case Command::Slim: return {down, down, enter};
    case Command::StayOnTop: return {down, down, down, enter};
    case Command::UnitsBinary: return {down, down, down, down, right, enter};
    case Command::UnitsIec: return {down, down, down, down, right, down, enter};
    case Command::UnitsDecimal: return {down, down, down, down, right, down, down, enter};
    case Command::Exit: return {down, down, down, down, down, enter};
    default: return {};
    }
}

QString routeName(Route route)
{
    switch (route) {
    case Route::MenuBarMouse: return QStringLiteral("menu bar by mouse");
    case Route::MenuBarKeys: return QStringLiteral("F10 and mnemonics");
    case Route::ContextMouse: return QStringLiteral("right-click menu by mouse");
    case Route::ContextShiftF10: return QStringLiteral("Shift+F10 menu");
    case Route::ContextMenuKey: return QStringLiteral("Menu key menu");
    case Route::ContextF10: return QStringLiteral("F10 in slim mode");
    case Route::Shortcut: return QStringLiteral("shortcut");
    case Route::ControlMouse: return QStringLiteral("control by mouse");
    case Route::ControlKeys: return QStringLiteral("control by keyboard");
    }
    return {};
}

QString commandName(Command command)
{
    static const std::map<Command, QString> names{
        {Command::Slim, QStringLiteral("Slim")},
        {Command::StayOnTop, QStringLiteral("Stay On Top")},
        {Command::UnitsBinary, QStringLiteral("Units > Binary")},
        {Command::UnitsIec, QStringLiteral("Units > IEC")},
        {Command::UnitsDecimal, QStringLiteral("Units > Decimal")},
        {Command::FixedFormat, QStringLiteral("Fixed Format")},
        {Command::Clear, QStringLiteral("C")},
        {Command::AboutClosedWithEnter, QStringLiteral("About, closed with Enter")},
        {Command::AboutClosedWithCloseBox, QStringLiteral("About, closed with the close box")},
        {Command::Help, QStringLiteral("F1")},
        {Command::Exit, QStringLiteral("Exit")},
    };
    return names.at(command);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Wait))
        return {};
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

void key(const QString &keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void mouseAt(QPoint at, int button)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    if (button)
        xdotool({QStringLiteral("click"), QString::number(button)});
}

// A window's property as xprop prints it.
QString xProperty(const QString &window, const QString &name)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
}

// The four numbers of _NET_FRAME_EXTENTS (left, right, top, bottom), or
// none while the window manager has not set them.
QList<int> frameExtents(const QString &window)
{
    QList<int> numbers;
    const QString text = xProperty(window, QStringLiteral("_NET_FRAME_EXTENTS")).section(QLatin1Char('='), 1);
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << part.trimmed().toInt();
    return numbers.size() == 4 ? numbers : QList<int>();
}

// The client area as the X server has it: absolute place and size.
QRect clientArea(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto number = [&](const char *label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return line.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

std::optional<QString> savedValue(const QByteArray &ini, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*?)\\r?$").arg(key), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(ini));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class ProgramCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyCommandByEveryRoute_data();
    void everyCommandByEveryRoute();
    void nativeWaylandKeepsThePlace();

private:
    std::unique_ptr<Session> session;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
    Reference application;
    // Each mode's client height as first seen in this run; every later
    // sight of the mode must agree.
    std::map<bool, int> heights;
    // The program's popup menus heard of so far, and how far the heard
    // objects have been read.
    QList<Reference> popups;
    qsizetype heardRead = 0;

    QString ini() const { return dir->filePath(QStringLiteral("PelmarOvel.ini")); }
    // Starts a copy of the program in the test's folder with these settings,
    // until its value field shows over AT-SPI.
    void launch(const QByteArray &settings, QProcessEnvironment environment);
    // A start in the model's modes, with the value typed.
    void start(const Model &model);
    // The program's main window as the X server has it now (Qt replaces
    // it on some changes), once it shows; empty if it does not.
    QString mainWindow() const;
    // The first showing object of this role and name anywhere in the
    // program; an empty reference while none shows.
    Reference showing(uint role, const QString &name);
    Reference showingBelow(const Reference &object, uint role, const QString &name, int depth) const;
    void waitShowing(uint role, const QString &name, Reference *found);
    void waitForKeyboard();
    void openMenuItems(const QStringList &path, int firstButton, QPoint firstAt);
    void perform(const Step &step);
    void closeAbout(Command command);
    void verify(const Model &model, const QString &after);
    void verifySaved(const Model &model);
};

void ProgramCommandsTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("The program is driven through a real X server and read over its AT-SPI bridge.");
    session = std::make_unique<Session>();
    const QString failure = session->start(QStringLiteral(OVEL_ATSPI_BUS_LAUNCHER));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString deaf = session->listenForShowing();
    QVERIFY2(deaf.isEmpty(), qPrintable(deaf));
}

void ProgramCommandsTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    application = {};
    heights.clear();
    popups.clear();
    heardRead = session->heardShowing().size();
}

void ProgramCommandsTest::cleanup()
{
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(Wait);
    }
    process.reset();
    dir.reset();
}

void ProgramCommandsTest::launch(const QByteArray &settings, QProcessEnvironment environment)
{
    const QString program = dir->filePath(QStringLiteral("PelmarOvel"));
    QVERIFY(QFile::copy(QStringLiteral(OVEL_PROGRAM), program));
    QFile file(ini());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session->sessionAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // English texts and plain separators, whoever runs the suite.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, {});
    QVERIFY(process->waitForStarted(Wait));
    QTRY_VERIFY2_WITH_TIMEOUT(!(application = session->applicationOf(process->processId())).service.isEmpty(),
                              "the program never registered with the AT-SPI registry", Wait);
    Reference field;
    waitShowing(Text, QStringLiteral("Value"), &field);
}

void ProgramCommandsTest::start(const Model &model)
{
    launch(QStringLiteral("[Main]\r\nSlim=%1\r\nStayOnTop=%2\r\nLeft=60\r\nTop=60\r\n")
               .arg(int(model.slim))
               .arg(int(model.above))
               .toLatin1(),
           QProcessEnvironment::systemEnvironment());
    if (QTest::currentTestFailed())
        return;
    waitForKeyboard();
    if (QTest::currentTestFailed())
        return;
    // The value field has the keyboard at start.
    xdotool({QStringLiteral("type"), Typed});
}

QString ProgramCommandsTest::mainWindow() const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(process->processId()), QStringLiteral("--name"),
                    QStringLiteral("^%1$").arg(Title)})
        .section(QLatin1Char('\n'), 0, 0);
}

Reference ProgramCommandsTest::showingBelow(const Reference &object, uint role, const QString &name, int depth) const
{
    if (depth > 12)
        return {};
    for (const Reference &child : session->children(object)) {
        if (!session->states(child).test(Showing))
            continue;
        // A menu's entry is met whether it can be checked or not.
        const uint met = session->role(child);
        if ((met == role || (role == MenuItem && isMenuEntry(met))) && (name.isNull() || session->name(child) == name))
            return child;
        if (const Reference found = showingBelow(child, role, name, depth + 1); !found.service.isEmpty())
            return found;
    }
    return {};
}

Reference ProgramCommandsTest::showing(uint role, const QString &name)
{
    if (const Reference found = showingBelow(application, role, name, 0); !found.service.isEmpty())
        return found;
    // Popup menus hang below no window; they are heard of when they show.
    const QList<Reference> heard = session->heardShowing();
    for (; heardRead < heard.size(); ++heardRead)
        if (heard[heardRead].service == application.service && session->role(heard[heardRead]) == PopupMenu)
            popups.append(heard[heardRead]);
    for (const Reference &popup : std::as_const(popups)) {
        if (!session->states(popup).test(Showing))
            continue;
        if (const Reference found = showingBelow(popup, role, name, 0); !found.service.isEmpty())
            return found;
    }
    return {};
}

void ProgramCommandsTest::waitShowing(uint role, const QString &name, Reference *found)
{
    const auto dump = qScopeGuard([this] {
        if (!QTest::currentTestFailed())
            return;
        for (const Reference &root : QList<Reference>{application} + popups)
            for (const Node &node : session->walk(root, 400))
                qInfo().noquote() << node.line();
    });
    QTRY_VERIFY2_WITH_TIMEOUT(!(*found = showing(role, name)).service.isEmpty(),
                              qPrintable(QStringLiteral("no %1 \"%2\" shows").arg(QLatin1String(roleName(role)), name)),
                              Wait);
}

void ProgramCommandsTest::waitForKeyboard()
{
    // Keys go to the active window; after any command the program's window
    // must have the keyboard again, as a person typing on expects.
    QString active, window;
    QTRY_VERIFY2_WITH_TIMEOUT(!(window = mainWindow()).isEmpty() &&
                                  (active = xdotool({QStringLiteral("getactivewindow")})) == window,
                              qPrintable(QStringLiteral("the active window is %1, not the program's %2").arg(active, window)),
                              Wait);
}

void ProgramCommandsTest::openMenuItems(const QStringList &path, int firstButton, QPoint firstAt)
{
    // The first click opens a menu: the menu bar's title, or the right-click
    // menu wherever the pointer is. A submenu opens when the pointer rests
    // on it; the last item is clicked.
    qsizetype next = 0;
    if (firstButton == 1) {
        Reference title;
        waitShowing(MenuItem, path.first(), &title);
        if (QTest::currentTestFailed())
            return;
        mouseAt(session->extents(title).center(), 1);
        next = 1;
    } else {
        mouseAt(firstAt, firstButton);
    }
    for (; next < path.size(); ++next) {
        Reference item;
        const bool last = next == path.size() - 1;
        if (firstButton == 3 && path[next] == QLatin1String("Units")) {
            // The Units submenu is the menu bar's own, added to this menu too,
            // and the bridge reads its entry as the menu bar's (hidden in slim
            // mode, placed there). It follows Stay On Top, with its height.
            waitShowing(MenuItem, QStringLiteral("Stay On Top"), &item);
            if (QTest::currentTestFailed())
                return;
            const QRect above = session->extents(item);
            mouseAt(above.center() + QPoint(0, above.height()), 0);
            continue;
        }
        waitShowing(MenuItem, path[next], &item);
        if (QTest::currentTestFailed())
            return;
        mouseAt(session->extents(item).center(), last ? 1 : 0);
    }
}

void ProgramCommandsTest::perform(const Step &step)
{
    const Command command = step.command;
    switch (step.route) {
    case Route::MenuBarMouse:
        openMenuItems(menuBarPath(command), 1, {});
        break;
    case Route::ContextMouse: {
        // On the panel, between the check box and the unit selector: a place
        // of the window itself, not of a control with a menu of its own.
        Reference selector;
        // Named by the unit it shows; the only one.
        waitShowing(ComboBox, QString(), &selector);
        if (QTest::currentTestFailed())
            return;
        const QRect box = session->extents(selector);
        openMenuItems(contextPath(command), 3, QPoint(box.left() - 30, box.center().y()));
        break;
    }
    case Route::MenuBarKeys:
    case Route::ContextShiftF10:
    case Route::ContextMenuKey:
    case Route::ContextF10: {
        waitForKeyboard();
        if (QTest::currentTestFailed())
            return;
        const bool menuBar = step.route == Route::MenuBarKeys;
        key(step.route == Route::ContextShiftF10  ? QStringLiteral("shift+F10")
            : step.route == Route::ContextMenuKey ? QStringLiteral("Menu")
                                                  : QStringLiteral("F10"));
        // The keys go to the menu once it shows.
        Reference first;
        waitShowing(MenuItem, menuBar ? QStringLiteral("Slim") : QStringLiteral("About..."), &first);
        if (QTest::currentTestFailed())
            return;
        const QStringList keys = menuBar ? menuBarKeys(command) : contextKeys(command);
        for (const QString &name : keys) {
            if (name == QLatin1String("a") && menuBar) {
                // Right has moved to the Help menu; About... shows there.
                Reference about;
                waitShowing(MenuItem, QStringLiteral("About..."), &about);
                if (QTest::currentTestFailed())
                    return;
            }
            key(name);
        }
        break;
    }
    case Route::Shortcut:
        waitForKeyboard();
        if (QTest::currentTestFailed())
            return;
        key(command == Command::Exit ? QStringLiteral("ctrl+q") : QStringLiteral("F1"));
        break;
    case Route::ControlMouse: {
        Reference control;
        if (command == Command::FixedFormat)
            waitShowing(CheckBox, QStringLiteral("Fixed Format"), &control);
        else
            waitShowing(PushButton, QStringLiteral("Clear value"), &control);
        if (QTest::currentTestFailed())
            return;
        mouseAt(session->extents(control).center(), 1);
        break;
    }
    case Route::ControlKeys:
        waitForKeyboard();
        if (QTest::currentTestFailed())
            return;
        // From the value field, where the keyboard is at start and after C:
        // back to Fixed Format, or on to C.
        key(command == Command::FixedFormat ? QStringLiteral("shift+Tab") : QStringLiteral("Tab"));
        key(QStringLiteral("space"));
        break;
    }
    if (QTest::currentTestFailed())
        return;
    if (command == Command::AboutClosedWithEnter || command == Command::AboutClosedWithCloseBox)
        closeAbout(command);
}

void ProgramCommandsTest::closeAbout(Command command)
{
    Reference dialog;
    waitShowing(Dialog, AboutTitle, &dialog);
    if (QTest::currentTestFailed())
        return;
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                                                 QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                 QString::number(process->processId()), QStringLiteral("--name"),
                                                 QStringLiteral("^%1$").arg(AboutTitle)}))
                                  .isEmpty(),
                             Wait);
    window = window.section(QLatin1Char('\n'), 0, 0);
    if (command == Command::AboutClosedWithEnter) {
        QString active;
        QTRY_VERIFY2_WITH_TIMEOUT((active = xdotool({QStringLiteral("getactivewindow")})) == window,
                                  "the About dialog never had the keyboard", Wait);
        key(QStringLiteral("Return"));
    } else {
        // The window manager's close box: the right end of the title bar.
        QList<int> frame;
        QTRY_VERIFY_WITH_TIMEOUT(!(frame = frameExtents(window)).isEmpty() && frame[2] > 0, Wait);
        const QRect client = clientArea(window);
        mouseAt(QPoint(client.right() + frame[1] - 10, client.top() - frame[2] / 2), 1);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(showing(Dialog, AboutTitle).service.isEmpty(), "the About dialog stayed open", Wait);
}

void ProgramCommandsTest::verify(const Model &model, const QString &after)
{
    const QByteArray context = after.toUtf8();
    if (model.exited) {
        QVERIFY2(process->waitForFinished(Wait), context.constData());
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        return;
    }
    // The program lives on, its window shown.
    QString window;
    QTRY_VERIFY2_WITH_TIMEOUT(process->state() == QProcess::Running && !(window = mainWindow()).isEmpty(),
                              qPrintable(after + QStringLiteral(": the program or its window is gone")), Wait);

    // Above the others exactly when asked, as the window manager has it.
    const auto above = [&] {
        return xProperty(mainWindow(), QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE"));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(above() == model.above, qPrintable(after + QStringLiteral(": above is not %1").arg(model.above)),
                              Wait);

    // A frame in full mode, none in slim mode; each mode keeps its height.
    const auto framed = [&] {
        const QList<int> frame = frameExtents(mainWindow());
        return !frame.isEmpty() && frame[2] > 0;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(framed() == !model.slim, qPrintable(after + QStringLiteral(": the frame is wrong")), Wait);
    const int height = clientArea(mainWindow()).height();
    const auto seen = heights.try_emplace(model.slim, height).first->second;
    QTRY_VERIFY2_WITH_TIMEOUT(clientArea(mainWindow()).height() == seen,
                              qPrintable(after + QStringLiteral(": height %1, was %2 in this mode")
                                                     .arg(clientArea(mainWindow()).height())
                                                     .arg(seen)),
                              Wait);
    if (heights.size() == 2)
        QVERIFY2(heights[true] < heights[false], qPrintable(after + QStringLiteral(": slim is not lower than full")));

    // The listing, in the system and format chosen, or empty after C.
    Reference listing;
    waitShowing(Text, QStringLiteral("Conversions"), &listing);
    if (QTest::currentTestFailed())
        return;
    const auto listed = [&] {
        const QString text = session->text(listing);
        if (model.cleared)
            return text.trimmed().isEmpty();
        const bool iec = text.contains(QLatin1String(" KiB")), decimal = text.contains(QLatin1String(" kB")),
                   binary = text.contains(QLatin1String(" KB"));
        const bool system = model.units == QLatin1String("iec")       ? iec && !decimal && !binary
                            : model.units == QLatin1String("decimal") ? decimal && !iec && !binary
                                                                      : binary && !iec && !decimal;
        return system && text.contains(Typed + QStringLiteral(".00")) == model.fixed;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(listed(), qPrintable(after + QStringLiteral(": the listing reads\n") + session->text(listing)),
                              Wait);
}

void ProgramCommandsTest::verifySaved(const Model &model)
{
    QFile file(ini());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(savedValue(saved, QStringLiteral("Slim")), std::optional(QString::number(int(model.slim))));
    QCOMPARE(savedValue(saved, QStringLiteral("StayOnTop")), std::optional(QString::number(int(model.above))));
    QCOMPARE(savedValue(saved, QStringLiteral("Units")).value_or(QStringLiteral("binary")), model.units);
}

void ProgramCommandsTest::everyCommandByEveryRoute_data()
{
    QTest::addColumn<bool>("slim");
    QTest::addColumn<QList<Step>>("steps");
    using C = Command;
    using R = Route;
    QTest::newRow("menu bar by mouse, then the right-click menu in slim mode")
        << false
        << QList<Step>{{R::MenuBarMouse, C::StayOnTop},    {R::MenuBarMouse, C::StayOnTop},
                       {R::MenuBarMouse, C::UnitsIec},     {R::MenuBarMouse, C::UnitsDecimal},
                       {R::MenuBarMouse, C::UnitsBinary},  {R::MenuBarMouse, C::AboutClosedWithCloseBox},
                       {R::MenuBarMouse, C::Slim},         {R::ContextMouse, C::StayOnTop},
                       {R::ContextMouse, C::UnitsIec},     {R::ContextMouse, C::AboutClosedWithEnter},
                       {R::ContextMouse, C::StayOnTop},    {R::ContextMouse, C::Slim},
                       {R::MenuBarMouse, C::Exit}};
    QTest::newRow("F10 and mnemonics, then F10 in slim mode")
        << false
        << QList<Step>{{R::MenuBarKeys, C::StayOnTop},   {R::MenuBarKeys, C::StayOnTop},
                       {R::MenuBarKeys, C::UnitsIec},    {R::MenuBarKeys, C::UnitsDecimal},
                       {R::MenuBarKeys, C::UnitsBinary}, {R::MenuBarKeys, C::AboutClosedWithEnter},
                       {R::Shortcut, C::Help},           {R::MenuBarKeys, C::Slim},
                       {R::ContextF10, C::StayOnTop},    {R::ContextF10, C::UnitsDecimal},
                       {R::ContextF10, C::Slim},         {R::MenuBarKeys, C::Exit}};
    QTest::newRow("Shift+F10 and the Menu key, from slim mode")
        << true
        << QList<Step>{{R::ContextShiftF10, C::StayOnTop},  {R::ContextMenuKey, C::StayOnTop},
                       {R::ContextShiftF10, C::UnitsIec},   {R::ContextMenuKey, C::AboutClosedWithCloseBox},
                       {R::ContextShiftF10, C::Slim},       {R::ContextMenuKey, C::StayOnTop},
                       {R::ContextShiftF10, C::UnitsBinary}, {R::ContextMenuKey, C::Slim},
                       {R::Shortcut, C::Help},              {R::ContextShiftF10, C::Exit}};
    QTest::newRow("the controls by mouse and by keyboard, in both modes")
        << false
        << QList<Step>{{R::ControlKeys, C::FixedFormat}, {R::ControlMouse, C::FixedFormat},
                       {R::MenuBarKeys, C::Slim},        {R::ControlMouse, C::FixedFormat},
                       {R::ControlMouse, C::Clear},      {R::ContextMenuKey, C::StayOnTop},
                       {R::ContextMouse, C::Exit}};
    QTest::newRow("Ctrl+Q in slim mode, above the others")
        << true << QList<Step>{{R::ContextMouse, C::StayOnTop}, {R::ControlKeys, C::Clear}, {R::Shortcut, C::Exit}};
}

void ProgramCommandsTest::everyCommandByEveryRoute()
{
    QFETCH(bool, slim);
    QFETCH(QList<Step>, steps);
    Model model;
    model.slim = slim;
    start(model);
    if (QTest::currentTestFailed())
        return;
    verify(model, QStringLiteral("the start"));
    if (QTest::currentTestFailed())
        return;
    for (const Step &step : steps) {
        const QString after = QStringLiteral("%1 by %2").arg(commandName(step.command), routeName(step.route));
        perform(step);
        if (QTest::currentTestFailed()) {
            qWarning("while doing %s", qPrintable(after));
            return;
        }
        model.apply(step.command);
        verify(model, after);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(model.exited, "each row ends with Exit");
    verifySaved(model);
}

void ProgramCommandsTest::nativeWaylandKeepsThePlace()
{
    // A compositor of the test's own, with no screen and no X: the program
    // is a native Wayland client there, which can neither know its place
    // nor keep itself on top.
    QDir(dir->path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir->filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = QStringLiteral("wayland-ovel-test");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->filePath(QStringLiteral("runtime")));
    QProcess weston;
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                            QStringLiteral("--socket=") + socket, QStringLiteral("--use-pixman"),
                                            QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                                            QStringLiteral("--idle-time=0")});
    QVERIFY2(weston.waitForStarted(Wait), "weston did not start; scripts/setup.sh installs it");
    const auto stopWeston = qScopeGuard([&] {
        weston.terminate();
        if (!weston.waitForFinished(Wait))
            weston.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir->filePath(QStringLiteral("runtime/")) + socket), Wait);

    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Under the sanitizers: Qt's Wayland plug-in and libwayland leave
    // allocations at exit, some in the plug-in already unloaded, where no
    // suppression can name them. The same code of ours is leak-checked on X.
    if (const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS")); !sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral(":detect_leaks=0"));
    // The place an X session saved.
    launch("[Main]\r\nSlim=0\r\nStayOnTop=0\r\nLeft=300\r\nTop=200\r\n", environment);
    if (QTest::currentTestFailed())
        return;

    // The commands as a screen reader gives them: there is no pointer or
    // keyboard to drive on a compositor without a seat.
    const auto press = [&](const QString &name) {
        const QList<Node> nodes = session->walk(application);
        const auto item = std::find_if(nodes.begin(), nodes.end(), [&](const Node &node) {
            return isMenuEntry(node.role) && node.name == name;
        });
        return item != nodes.end() && session->doAction(item->reference, 0);
    };
    QVERIFY(press(QStringLiteral("Stay On Top")));
    // Said once, in the status bar; the menu keeps what was asked.
    Reference note;
    waitShowing(Label, QStringLiteral("Staying on top is up to the compositor here."), &note);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(QStringLiteral("Slim")));
    QVERIFY(press(QStringLiteral("Slim")));
    QVERIFY(press(QStringLiteral("Slim")));
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::Running, Wait);

    QVERIFY(::kill(pid_t(process->processId()), SIGTERM) == 0);
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitCode(), 0);
    QFile file(ini());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(savedValue(saved, QStringLiteral("Left")), std::optional(QStringLiteral("300")));
    QCOMPARE(savedValue(saved, QStringLiteral("Top")), std::optional(QStringLiteral("200")));
    QCOMPARE(savedValue(saved, QStringLiteral("StayOnTop")), std::optional(QStringLiteral("1")));
    QCOMPARE(savedValue(saved, QStringLiteral("Slim")), std::optional(QStringLiteral("1")));
}

QTEST_MAIN(ProgramCommandsTest)
#include "ProgramCommandsTest.moc"
