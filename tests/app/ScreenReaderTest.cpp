#include "base/Contact.h"
#include "tests/WindowWait.h"
#include "tests/app/AtspiWalk.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// The real program as a screen reader meets it: started on a desktop with an
// accessibility bus, read over D-Bus from this process through the AT-SPI
// registry, the way Orca reads it.
using namespace ovel::test::atspi;

namespace {

constexpr int Wait = ovel::test::WindowWait;
const QString Title = QStringLiteral("Pelmar Ovel");
// The About dialog's title, trailing space and all.
const QString AboutTitle = QStringLiteral("About ");

// Roles a user operates, and so hears by name.
bool interactive(uint role)
{
    switch (role) {
    case CheckBox:
    case CheckMenuItem:
    case ComboBox:
    case Entry:
    case Link:
    case List:
    case ListItem:
    case Menu:
    case MenuItem:
    case PageTab:
    case PasswordText:
    case PushButton:
    case RadioButton:
    case RadioMenuItem:
    case Slider:
    case SpinButton:
    case Table:
    case Text:
    case ToggleButton:
    case Tree:
        return true;
    default:
        return false;
    }
}

// Whether a user can meet each walked object: it shows, or it sits in a
// menu or a drop-down list that opens from one that shows. Hidden controls
// (the value field's unused up-down) are met by nobody.
QList<bool> metByUser(const QList<Node> &nodes)
{
    QList<bool> met(nodes.size());
    QList<bool> inPopup(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes[i];
        const int up = node.parent;
        const bool popupRoot = node.role == PopupMenu || (up >= 0 && nodes[up].role == ComboBox);
        inPopup[i] = popupRoot || (up >= 0 && inPopup[up]);
        met[i] = node.has(Showing) || (up >= 0 && met[up] && inPopup[i]);
    }
    return met;
}

// Where a walked object sits, from the window down, for failure messages.
QString trail(const QList<Node> &nodes, qsizetype index)
{
    QStringList steps;
    for (qsizetype at = index; at >= 0; at = nodes[at].parent)
        steps.prepend(QStringLiteral("%1 \"%2\"").arg(nodes[at].roleName, nodes[at].name));
    return steps.join(QStringLiteral(" > "));
}

// The controls a user can meet that a screen reader could name only by
// their role: no name, and no label that names them.
QStringList unnamedControls(const QList<Node> &nodes)
{
    const QList<bool> met = metByUser(nodes);
    QStringList unnamed;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes[i];
        // A drop-down list is spoken as its combo box; its items are checked.
        const bool dropDown = node.parent >= 0 && nodes[node.parent].role == ComboBox;
        if (met[i] && interactive(node.role) && !dropDown && node.name.trimmed().isEmpty() && node.labels.isEmpty())
            unnamed << trail(nodes, i);
    }
    return unnamed;
}

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// A control the walk must meet: its role, its name, and whether it must be
// on the screen now (menu items of a closed menu are not).
struct Control
{
    uint role;
    QString name;
    bool showing;
};

} // namespace

Q_DECLARE_METATYPE(Control)

class ScreenReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void slimCloseButtonIsOperable();
    void aNewListingIsOneTextChange();
    void checkableItemsSayWhetherTheyAreChecked_data();
    void checkableItemsSayWhetherTheyAreChecked();
    void aboutDialogIsNamedAndOperable();
    void aboutActionsOpenWhatTheyName_data();
    void aboutActionsOpenWhatTheyName();

private:
    std::unique_ptr<Session> session;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
    Reference application;

    QString opened() const { return dir->filePath(QStringLiteral("opened")); }

    // Starts a copy of the program in a folder of its own; with no settings
    // it is a first start, which shows the About dialog.
    void start(const QByteArray &settings);
    // The program's top-level window of this role and name, once it shows.
    void window(uint role, const QString &name, Reference *found);
    // Reads a window and everything in it, prints it as a screen reader
    // would speak it, and checks each role name against the bridge's.
    void walk(const Reference &root, QList<Node> *nodes);
    // Starts the program with these settings and walks its top-level window
    // of this role and title once it shows, as Orca meets it.
    void startAndWalk(const QByteArray &settings, uint role, const QString &title, QList<Node> *nodes,
                      Reference *found = nullptr);
};

void ScreenReaderTest::initTestCase()
{
    // Qt's AT-SPI bridge belongs to its xcb and Wayland platforms; the
    // offscreen platform has no accessibility bus to speak to.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("The AT-SPI bridge is part of the desktop platforms only.");
    session = std::make_unique<Session>();
    const QString failure = session->start(QStringLiteral(OVEL_ATSPI_BUS_LAUNCHER));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void ScreenReaderTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    application = {};
    // Links open through xdg-open; this one notes the address instead of
    // starting a browser or a mail program.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("bin")));
    QFile opener(dir->filePath(QStringLiteral("bin/xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$OVEL_TEST_OPENED\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void ScreenReaderTest::cleanup()
{
    const auto forget = qScopeGuard([this] {
        process.reset();
        dir.reset();
    });
    if (!process)
        return;
    // Ended as a session ends it. Being read by a screen reader leaves the
    // program whole: it is still running, and ends cleanly (also under the
    // sanitizers).
    QVERIFY2(process->state() != QProcess::NotRunning, "the program ended by itself");
    process->terminate();
    const bool ended = process->waitForFinished(Wait);
    if (!ended) {
        process->kill();
        process->waitForFinished(Wait);
    }
    QVERIFY2(ended, "the program did not end on SIGTERM");
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
}

void ScreenReaderTest::start(const QByteArray &settings)
{
    const QString program = dir->filePath(QStringLiteral("PelmarOvel"));
    QVERIFY(QFile::copy(QStringLiteral(OVEL_PROGRAM), program));
    if (!settings.isEmpty()) {
        QFile file(dir->filePath(QStringLiteral("PelmarOvel.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session->sessionAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PATH"),
                       dir->filePath(QStringLiteral("bin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("OVEL_TEST_OPENED"), opened());
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, {});
    QVERIFY(process->waitForStarted(Wait));
    QTRY_VERIFY2_WITH_TIMEOUT(!(application = session->applicationOf(process->processId())).service.isEmpty(),
                              "the program never registered with the AT-SPI registry", Wait);
}

void ScreenReaderTest::window(uint role, const QString &name, Reference *found)
{
    QStringList seen;
    const auto find = [&]() -> Reference {
        seen.clear();
        for (const Reference &child : session->children(application)) {
            const QString childName = session->name(child);
            const bool showing = session->states(child).test(Showing);
            seen << QStringLiteral("%1 \"%2\"%3").arg(session->roleName(child), childName,
                                                     showing ? QString() : QStringLiteral(" (not showing)"));
            if (session->role(child) == role && childName == name && showing)
                return child;
        }
        return {};
    };
    QTRY_VERIFY2_WITH_TIMEOUT(!(*found = find()).service.isEmpty(),
                              qPrintable(QStringLiteral("no %1 \"%2\" shows; the program has: %3")
                                             .arg(QLatin1String(roleName(role)), name, seen.join(QStringLiteral(", ")))),
                              Wait);
}

void ScreenReaderTest::walk(const Reference &root, QList<Node> *nodes)
{
    *nodes = session->walk(root);
    QStringList mismatched;
    for (const Node &node : *nodes) {
        qInfo().noquote() << node.line();
        if (const char *expected = roleName(node.role); expected && node.roleName != QLatin1String(expected))
            mismatched << QStringLiteral("%1 is \"%2\", not \"%3\"").arg(node.role).arg(node.roleName, expected);
    }
    QVERIFY2(mismatched.isEmpty(), qPrintable(QStringLiteral("role numbers disagree with the bridge: ") +
                                              mismatched.join(QStringLiteral("; "))));
}

void ScreenReaderTest::startAndWalk(const QByteArray &settings, uint role, const QString &title, QList<Node> *nodes,
                                    Reference *found)
{
    start(settings);
    if (QTest::currentTestFailed())
        return;
    Reference shown;
    window(role, title, &shown);
    if (QTest::currentTestFailed())
        return;
    if (found)
        *found = shown;
    walk(shown, nodes);
}

void ScreenReaderTest::everyControlIsNamed_data()
{
    QTest::addColumn<QByteArray>("slim");
    QTest::addColumn<QList<Control>>("controls");
    const QList<Control> panel{
        {MenuBar, {}, false}, // named or not, its items are
        {MenuItem, QStringLiteral("File"), false},
        {CheckBox, QStringLiteral("Slim"), false},
        {CheckBox, QStringLiteral("Stay On Top"), false},
        {RadioButton, QStringLiteral("Binary (1024, KB)"), false},
        {RadioButton, QStringLiteral("IEC (1024, KiB)"), false},
        {RadioButton, QStringLiteral("Decimal (1000, kB)"), false},
        {MenuItem, QStringLiteral("Exit"), false},
        {MenuItem, QStringLiteral("Help"), false},
        {MenuItem, QStringLiteral("About..."), false},
        {Label, QStringLiteral("Ovel - Tamrisk"), true}, // the title band's caption
        {ComboBox, QStringLiteral("Unit"), true},
        {CheckBox, QStringLiteral("Fixed Format"), true},
        {Text, QStringLiteral("Value"), true},
        {Text, QStringLiteral("Conversions"), true},
    };
    QList<Control> slim = panel;
    slim.append({PushButton, QStringLiteral("Close"), true});
    QTest::newRow("full window") << QByteArray("0") << panel;
    QTest::newRow("slim window") << QByteArray("1") << slim;
}

void ScreenReaderTest::everyControlIsNamed()
{
    QFETCH(QByteArray, slim);
    QFETCH(QList<Control>, controls);
    // Orca announces the window by its role and title.
    QList<Node> nodes;
    startAndWalk("[Main]\r\nSlim=" + slim + "\r\nLeft=40\r\nTop=40\r\n", Frame, Title, &nodes);
    if (QTest::currentTestFailed())
        return;

    const QStringList unnamed = unnamedControls(nodes);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral(", "))));

    QStringList missing;
    for (const Control &control : controls) {
        const bool met = std::any_of(nodes.cbegin(), nodes.cend(), [&](const Node &node) {
            return node.role == control.role &&
                   (control.name.isEmpty() || node.name == control.name || node.labels.contains(control.name)) &&
                   (!control.showing || node.has(Showing));
        });
        if (!met)
            missing << QStringLiteral("%1 \"%2\"").arg(QLatin1String(roleName(control.role)), control.name);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not met: ") + missing.join(QStringLiteral(", "))));
}

// Options in the menus are check boxes and radio buttons that say whether
// they are checked, not commands that sound alike.
void ScreenReaderTest::checkableItemsSayWhetherTheyAreChecked_data()
{
    QTest::addColumn<QByteArray>("slim");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("full window") << QByteArray("0") << QStringList{QStringLiteral("Binary (1024, KB)")};
    QTest::newRow("slim window") << QByteArray("1")
                                 << QStringList{QStringLiteral("Slim"), QStringLiteral("Binary (1024, KB)")};
}

void ScreenReaderTest::checkableItemsSayWhetherTheyAreChecked()
{
    QFETCH(QByteArray, slim);
    QFETCH(QStringList, checked);
    QList<Node> nodes;
    startAndWalk("[Main]\r\nSlim=" + slim + "\r\nLeft=40\r\nTop=40\r\n", Frame, Title, &nodes);
    if (QTest::currentTestFailed())
        return;
    const QList<std::pair<uint, QString>> options{
        {CheckBox, QStringLiteral("Slim")},
        {CheckBox, QStringLiteral("Stay On Top")},
        {RadioButton, QStringLiteral("Binary (1024, KB)")},
        {RadioButton, QStringLiteral("IEC (1024, KiB)")},
        {RadioButton, QStringLiteral("Decimal (1000, kB)")},
    };
    QStringList heard, expected;
    for (const auto &[role, name] : options) {
        const auto at = std::find_if(nodes.cbegin(), nodes.cend(), [&](const Node &node) { return node.name == name; });
        QVERIFY2(at != nodes.cend(), qPrintable(name));
        heard << QStringLiteral("%1 \"%2\" %3").arg(at->roleName, name, at->has(Checked) ? "checked" : "not checked");
        expected << QStringLiteral("%1 \"%2\" %3")
                        .arg(QLatin1String(roleName(role)), name, checked.contains(name) ? "checked" : "not checked");
    }
    QCOMPARE(heard, expected);
}

// Each new listing reaches a screen reader as one change: the old listing
// deleted with its real text, the new one inserted, nothing else.
void ScreenReaderTest::aNewListingIsOneTextChange()
{
    const QString deaf = session->listenForShowing();
    QVERIFY2(deaf.isEmpty(), qPrintable(deaf));
    QList<Node> nodes;
    startAndWalk("[Main]\r\nSlim=0\r\nLeft=40\r\nTop=40\r\n", Frame, Title, &nodes);
    if (QTest::currentTestFailed())
        return;
    const auto find = [&](const QString &name) {
        const auto at = std::find_if(nodes.cbegin(), nodes.cend(),
                                     [&](const Node &node) { return node.role == Text && node.name == name; });
        return at == nodes.cend() ? Reference() : at->reference;
    };
    const Reference field = find(QStringLiteral("Value")), listing = find(QStringLiteral("Conversions"));
    QVERIFY(!field.path.isEmpty() && !listing.path.isEmpty());

    QString before;
    for (const QString &value : {QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("15e3"), QString()}) {
        session->forgetTextChanges();
        QVERIFY2(session->setTextContents(field, value), qPrintable(session->lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(session->text(listing) != before, Wait);
        const QString after = session->text(listing);
        // The program sent its events before it answered for the text above;
        // they wait here to be delivered.
        QCoreApplication::processEvents();
        QStringList heard, expected;
        for (const TextChange &change : session->heardTextChanges())
            if (change.source.path == listing.path && change.source.service == listing.service)
                heard << QStringLiteral("%1 %2 %3 \"%4\"")
                             .arg(change.detail)
                             .arg(change.start)
                             .arg(change.length)
                             .arg(change.text);
        if (!before.isEmpty())
            expected << QStringLiteral("delete 0 %1 \"%2\"").arg(before.size()).arg(before);
        if (!after.isEmpty())
            expected << QStringLiteral("insert 0 %1 \"%2\"").arg(after.size()).arg(after);
        QCOMPARE(heard, expected);
        before = after;
    }
}

void ScreenReaderTest::slimCloseButtonIsOperable()
{
    start("[Main]\r\nSlim=0\r\nLeft=40\r\nTop=40\r\n");
    if (QTest::currentTestFailed())
        return;
    Reference frame;
    window(Frame, Title, &frame);
    if (QTest::currentTestFailed())
        return;
    const auto find = [&](uint role, const QString &name) {
        const QList<Node> nodes = session->walk(frame);
        const auto node = std::find_if(nodes.cbegin(), nodes.cend(), [&](const Node &candidate) {
            return candidate.role == role && candidate.name == name;
        });
        return node == nodes.cend() ? Node() : *node;
    };
    const auto press = [&](const Node &node) {
        const int index = int(node.actions.indexOf(QStringLiteral("Press")));
        return index >= 0 && session->doAction(node.reference, index);
    };

    // File > Slim, chosen through its accessible action as a screen reader
    // user chooses it; then the close button shows, and closes the window.
    const Node slim = find(CheckBox, QStringLiteral("Slim"));
    QVERIFY2(press(slim), qPrintable(slim.line() + session->lastError()));
    Node close;
    QTRY_VERIFY_WITH_TIMEOUT((close = find(PushButton, QStringLiteral("Close"))).has(Showing), Wait);
    QVERIFY2(press(close), qPrintable(close.line() + session->lastError()));
    QVERIFY(process->waitForFinished(Wait));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    process.reset();
    QFile file(dir->filePath(QStringLiteral("PelmarOvel.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains("Slim=1"), "the closed window did not save its slim mode");
}

void ScreenReaderTest::aboutDialogIsNamedAndOperable()
{
    // A first start shows the About dialog before the window.
    QList<Node> nodes;
    Reference dialog;
    startAndWalk({}, Dialog, AboutTitle, &nodes, &dialog);
    if (QTest::currentTestFailed())
        return;

    QList<Node> links;
    QList<Node> tabs;
    const Node *pay = nullptr;
    const Node *ok = nullptr;
    for (const Node &node : nodes) {
        if (node.role == Link)
            links << node;
        if (node.role == PageTab)
            tabs << node;
        if (node.role == PushButton && node.name == QLatin1String("Pay"))
            pay = &node;
        if (node.role == PushButton && node.name == QLatin1String("OK"))
            ok = &node;
    }
    QVERIFY2(pay, "no push button named Pay");
    QVERIFY(pay->has(Focusable));
    QVERIFY2(ok, "no push button named OK");

    // The mail and home-page links: reached with Tab, and operable.
    QStringList linkNames;
    for (const Node &link : links) {
        linkNames << link.name;
        QVERIFY2(link.has(Focusable), qPrintable(link.line()));
        QVERIFY2(link.actions.contains(QStringLiteral("Press")), qPrintable(link.line()));
    }
    linkNames.sort();
    QStringList expected{text(ovel::contact::EMail), text(ovel::contact::HomePage)};
    expected.sort();
    QCOMPARE(linkNames, expected);

    // Each page as a user reaches it: its tab pressed, then read again.
    QStringList unnamed = unnamedControls(nodes);
    QCOMPARE(tabs.size(), 3);
    for (const Node &tab : tabs) {
        const int press = int(tab.actions.indexOf(QStringLiteral("Press")));
        QVERIFY2(press >= 0, qPrintable(tab.line()));
        QVERIFY2(session->doAction(tab.reference, press), qPrintable(session->lastError()));
        // Qt marks the current tab focused; AT-SPI's own word is selected.
        const auto chosen = [&] {
            const std::bitset<64> states = session->states(tab.reference);
            return states.test(Selected) || states.test(Focused);
        };
        QTRY_VERIFY_WITH_TIMEOUT(chosen(), Wait);
        qInfo().noquote() << "with the page" << tab.name << "chosen:";
        QList<Node> page;
        walk(dialog, &page);
        if (QTest::currentTestFailed())
            return;
        unnamed << unnamedControls(page);
    }
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral(", "))));

    // OK closes the dialog, and the window comes.
    const int press = int(ok->actions.indexOf(QStringLiteral("Press")));
    QVERIFY2(press >= 0, qPrintable(ok->line()));
    QVERIFY2(session->doAction(ok->reference, press), qPrintable(session->lastError()));
    Reference frame;
    window(Frame, Title, &frame);
    if (QTest::currentTestFailed())
        return;
    const auto dialogShows = [&] {
        for (const Reference &child : session->children(application))
            if (session->role(child) == Dialog && session->states(child).test(Showing))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!dialogShows(), Wait);
    // Nothing was opened on the way.
    QVERIFY(!QFile::exists(opened()));
}

void ScreenReaderTest::aboutActionsOpenWhatTheyName_data()
{
    QTest::addColumn<uint>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("mail link") << uint(Link) << text(ovel::contact::EMail) << text(ovel::contact::mailToAddress());
    QTest::newRow("home page link") << uint(Link) << text(ovel::contact::HomePage)
                                    << text(ovel::contact::homePageUrl());
    QTest::newRow("pay button") << uint(PushButton) << QStringLiteral("Pay") << text(ovel::contact::paymentUrl());
}

void ScreenReaderTest::aboutActionsOpenWhatTheyName()
{
    QFETCH(uint, role);
    QFETCH(QString, name);
    QFETCH(QString, address);
    start({});
    if (QTest::currentTestFailed())
        return;
    Reference dialog;
    window(Dialog, AboutTitle, &dialog);
    if (QTest::currentTestFailed())
        return;
    const QList<Node> nodes = session->walk(dialog);
    const auto control = std::find_if(nodes.cbegin(), nodes.cend(),
                                      [&](const Node &node) { return node.role == role && node.name == name; });
    QVERIFY2(control != nodes.cend(), qPrintable(name));
    const int press = int(control->actions.indexOf(QStringLiteral("Press")));
    QVERIFY2(press >= 0, qPrintable(control->line()));
    QVERIFY2(session->doAction(control->reference, press), qPrintable(session->lastError()));

    // What the desktop was asked to open, one address a line.
    QFile file(opened());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened()) && QFileInfo(opened()).size() > 0, Wait);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QCOMPARE(QUrl::fromEncoded(lines.first()), QUrl(address));
    // The dialog stays, as after a click.
    QVERIFY(session->states(dialog).test(Showing));
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
