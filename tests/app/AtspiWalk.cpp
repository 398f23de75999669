/*
 * Starts a private session bus and the AT-SPI bus launcher for a test, then reads and drives the
 * accessible objects of other programs over D-Bus. start() has to succeed before the queries are
 * of use: it leaves behind a named connection that bus() looks up for each call. Queries on
 * accessible objects go through call(), which gives the reply's arguments, or an empty list with
 * the reason in error, and walk() combines them into one flat list of nodes. listenForShowing()
 * adds a listener that gathers events, and stop() drops the connection before it ends the
 * processes.
 */
#include "tests/app/AtspiWalk.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace ovel::test::atspi {

namespace {

// Both are in milliseconds. CallWait bounds one blocking D-Bus call, StartWait the start of a
// process and the waits in start().
constexpr int CallWait = 10000;
constexpr int StartWait = 30000;

// These are D-Bus interface names. walk() also looks for ActionFace in an object's own interface
// list.
const QString AccessibleFace = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionFace = QStringLiteral("org.a11y.atspi.Action");
const QString TextFace = QStringLiteral("org.a11y.atspi.Text");
const QString ComponentFace = QStringLiteral("org.a11y.atspi.Component");
// AT-SPI's coordinate type for the screen's (its AtspiCoordType).
constexpr uint ScreenCoordinates = 0;
// Serves both as the launcher's bus name and as the interface that holds GetAddress.
const QString BusService = QStringLiteral("org.a11y.Bus");

// AT-SPI's relation number for "labelled by" (its AtspiRelationType).
constexpr uint LabelledBy = 2;

struct RoleEntry
{
    uint role;
    const char *name;
};

constexpr RoleEntry RoleNames[] = {
    {CheckBox, "check box"},
    {CheckMenuItem, "check menu item"},
    {ComboBox, "combo box"},
    {Dialog, "dialog"},
    {Filler, "filler"},
    {Frame, "frame"},
    {Label, "label"},
    {List, "list"},
    {ListItem, "list item"},
    {Menu, "menu"},
    {MenuBar, "menu bar"},
    {MenuItem, "menu item"},
    {PageTab, "page tab"},
    {PageTabList, "page tab list"},
    {Panel, "panel"},
    {PasswordText, "password text"},
    {PopupMenu, "popup menu"},
    {PushButton, "push button"},
    {RadioButton, "radio button"},
    {RadioMenuItem, "radio menu item"},
    {ScrollBar, "scroll bar"},
    {Separator, "separator"},
    {Slider, "slider"},
    {SpinButton, "spin button"},
    {StatusBar, "status bar"},
    {Table, "table"},
    {Text, "text"},
    {ToggleButton, "toggle button"},
    {Tree, "tree"},
    {Application, "application"},
    {Entry, "entry"},
    {Link, "link"},
};

// A child process ends when the test does, also when the test dies.
void endWithParent(QProcess &process)
{
    // Has to be set before start(), because the modifier runs in the child just before the new
    // program is executed. Linux sends this signal when the thread that created the child ends, so
    // the starting thread has to live as long as the session.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Asks with SIGTERM first and turns to SIGKILL after five seconds, so this can block for up to
// ten. A process that never started counts as NotRunning and returns at once.
void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// A property read arrives wrapped in a D-Bus variant. One layer is taken off, and a value of
// another type passes through unchanged.
QVariant unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// Gives a null pointer for a role that the table lacks, so test the result before making a string
// of it.
const char *roleName(uint role)
{
    for (const RoleEntry &entry : RoleNames)
        if (entry.role == role)
            return entry.name;
    return nullptr;
}

// A showing button "OK" at depth 1 that is focusable and focused, with the action Press, gives two
// blanks and then: push button "OK" [focusable; focused; actions: Press].
QString Node::line() const
{
    // One line each, whatever line breaks a name holds.
    const auto quoted = [](QString name) {
        // The pair CR LF goes first so that it becomes a single \n mark. In the other order its
        // carriage return would be left in the line.
        name.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return QLatin1Char('"') + name + QLatin1Char('"');
    };
    QString text = QString(depth * 2, QLatin1Char(' ')) + roleName + QLatin1Char(' ') + quoted(name);
    QStringList labelNames;
    for (const QString &label : labels)
        labelNames << quoted(label);
    if (!labelNames.isEmpty())
        text += QStringLiteral(" labelled ") + labelNames.join(QStringLiteral(", "));
    QStringList notes;
    if (has(Focusable))
        notes << QStringLiteral("focusable");
    if (has(Focused))
        notes << QStringLiteral("focused");
    if (has(Selected))
        notes << QStringLiteral("selected");
    // At most one of these two is noted: an object without Visible is just hidden, and "not
    // showing" is kept for one that is Visible but lacks Showing.
    if (!has(Visible))
        notes << QStringLiteral("hidden");
    else if (!has(Showing))
        notes << QStringLiteral("not showing");
    if (!actions.isEmpty())
        notes << QStringLiteral("actions: ") + actions.join(QStringLiteral(", "));
    if (!notes.isEmpty())
        text += QStringLiteral(" [") + notes.join(QStringLiteral("; ")) + QLatin1Char(']');
    return text;
}

namespace {

// Keeps the source of each "showing" state change on the bus, and each
// change of an object's text.
class ShowingListener : public QObject
{
    Q_OBJECT

public:
    // Holds one entry for each event, so an object that shows twice is listed twice.
    // forgetTextChanges() leaves this list alone.
    QList<Reference> heard;
    QList<TextChange> textChanges;

public slots:
    // The match lets every state through, so the name is checked here. The second argument is 1
    // when the state is gained and 0 when it is lost, and only a gain is kept.
    void stateChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() >= 2 && arguments[0].toString() == QLatin1String("showing") && arguments[1].toInt() == 1)
            heard.append({message.service(), message.path()});
    }
    // (detail, start, length, the text as a variant, ...), as the bridges send it.
    void textChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 4)
            return;
        // The text comes as a variant inside the message. Without unwrapping it, toString() would
        // give an empty string.
        QVariant text = arguments[3];
        if (text.canConvert<QDBusVariant>())
            text = text.value<QDBusVariant>().variant();
        textChanges.append({{message.service(), message.path()}, arguments[0].toString(), arguments[1].toInt(),
                            arguments[2].toInt(), text.toString()});
    }
};

} // namespace

Session::Session() = default;

Session::~Session()
{
    stop();
}

// Copes with a start() that failed halfway and with a second call, since each part is tested
// before it is touched. What the listener has heard stays readable.
void Session::stop()
{
    if (!connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(connectionName);
        connectionName.clear();
    }
    // The launcher takes its bus with it; the registry leaves with the
    // session bus.
    if (launcher)
        end(*launcher);
    if (sessionBus)
        end(*sessionBus);
}

// Returns an empty string on success, otherwise a sentence on the step that failed. Processes
// started before a failure run on until stop() or the destructor ends them.
QString Session::start(const QString &launcherPath)
{
    sessionBus = std::make_unique<QProcess>();
    endWithParent(*sessionBus);
    // Its address comes on its output; what it says goes to the test's log,
    // never into a pipe that nobody reads.
    sessionBus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon a direct child, so that terminate() and the parent-death signal
    // reach it. --print-address=1 writes the address to standard output.
    sessionBus->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!sessionBus->waitForStarted(StartWait))
        return QStringLiteral("dbus-daemon did not start (%1); scripts/setup.sh installs it")
            .arg(sessionBus->errorString());
    // One deadline covers both the wait for the address and the later wait for the launcher's
    // name, so a slow daemon leaves the launcher less time.
    QDeadlineTimer deadline(StartWait);
    while (!sessionBus->canReadLine() && !deadline.hasExpired() && sessionBus->state() == QProcess::Running)
        sessionBus->waitForReadyRead(100);
    address = QString::fromLocal8Bit(sessionBus->readLine()).trimmed();
    if (address.isEmpty())
        return QStringLiteral("dbus-daemon gave no address (its own words are above)");

    const QString sessionName = QStringLiteral("ovel-test-session");
    // This connection serves the startup only. Its own name keeps it apart from the default
    // session bus connection of the test process.
    QDBusConnection session = QDBusConnection::connectToBus(address, sessionName);
    // Releases the name on every way out of start(), early returns included. If the name stayed,
    // connectToBus() in a later start() would hand back the old connection instead of opening one
    // to the new address.
    struct Disconnect
    {
        QString name;
        ~Disconnect() { QDBusConnection::disconnectFromBus(name); }
    } disconnect{sessionName};
    if (!session.isConnected())
        return QStringLiteral("the session bus at %1 refused a connection: %2")
            .arg(address, session.lastError().message());

    launcher = std::make_unique<QProcess>();
    endWithParent(*launcher);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the launcher is pointed at the private bus; the environment of the test process stays
    // as it was.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    launcher->setProcessEnvironment(environment);
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    // The flag makes the launcher bring up the accessibility bus at once instead of waiting for a
    // first request.
    launcher->start(launcherPath, {QStringLiteral("--launch-immediately")});
    if (!launcher->waitForStarted(StartWait))
        return QStringLiteral("%1 did not start (%2); scripts/setup.sh installs at-spi2-core")
            .arg(launcherPath, launcher->errorString());

    // The launcher owns its name on the session bus once its own bus runs.
    while (!session.interface()->isServiceRegistered(BusService) && !deadline.hasExpired()) {
        if (launcher->state() != QProcess::Running)
            return QStringLiteral("the AT-SPI bus launcher ended with status %1").arg(launcher->exitCode());
        QThread::msleep(50);
    }
    // This also settles a wait that ran out: the loop above then ends without an error of its own,
    // and the reply decides.
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(BusService, QStringLiteral("/org/a11y/bus"), BusService,
                                       QStringLiteral("GetAddress")),
        QDBus::Block, CallWait);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("the AT-SPI bus launcher gave no bus address: ") + reply.errorMessage();
    const QString accessibilityAddress = reply.arguments().constFirst().toString();

    // Set before connecting, so that the failure message below can use bus() and stop() can drop
    // the connection. The name is fixed, so sessions running at once in one process would share a
    // single connection.
    connectionName = QStringLiteral("ovel-test-accessibility");
    if (!QDBusConnection::connectToBus(accessibilityAddress, connectionName).isConnected())
        return QStringLiteral("the accessibility bus at %1 refused a connection: %2")
            .arg(accessibilityAddress, bus().lastError().message());

    // Asking the registry for its desktop starts it.
    const QVariantList answer = call(desktop(), AccessibleFace, QStringLiteral("GetChildren"));
    // A desktop without programs still answers with one argument, an empty array. No arguments at
    // all means that the call failed.
    if (answer.isEmpty())
        return QStringLiteral("the AT-SPI registry did not answer: ") + error;
    return {};
}

// While connectionName is empty, before start() or after stop(), this gives an unconnected
// connection, and calls on it fail with an error reply.
QDBusConnection Session::bus() const
{
    return QDBusConnection(connectionName);
}

Reference Session::desktop()
{
    return {QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")};
}

// An empty list can mean a failed call or a method that returns nothing. Success does not reset
// error, so a caller that has to tell them apart clears error first, as listenForShowing() does.
QVariantList Session::call(const Reference &object, const QString &face, const QString &method,
                           const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, face, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus().call(message, QDBus::Block, CallWait);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = QStringLiteral("%1.%2 on %3 %4: %5")
                    .arg(face, method, object.service, object.path, reply.errorMessage());
        return {};
    }
    return reply.arguments();
}

// A failed call and an object without children both give an empty list.
QList<Reference> Session::children(const Reference &object) const
{
    QList<Reference> found;
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetChildren"));
    if (answer.isEmpty())
        return found;
    // The reply is an array of (bus name, object path) structures, read here piece by piece. The
    // argument has to be const, because beginStructure() on a non-const one is the overload that
    // writes.
    const QDBusArgument list = answer.constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        found.append({service, path.path()});
    }
    list.endArray();
    return found;
}

QList<Reference> Session::applications() const
{
    return children(desktop());
}

// The bus daemon knows the process behind each connection, so it is asked about each application
// in turn. A lookup that fails, as when a program has just left, is passed over without touching
// error. No match gives a default Reference.
Reference Session::applicationOf(qint64 pid) const
{
    for (const Reference &application : applications()) {
        const QDBusMessage reply = bus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"),
                                           QStringLiteral("GetConnectionUnixProcessID"))
                << application.service,
            QDBus::Block, CallWait);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
            reply.arguments().constFirst().toLongLong() == pid)
            return application;
    }
    return {};
}

// A failed call gives 0, AT-SPI's number for an invalid role.
uint Session::role(const Reference &object) const
{
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetRole"));
    return answer.isEmpty() ? 0 : answer.constFirst().toUInt();
}

// This name comes from the program itself, not from the RoleNames table, so it also covers roles
// which the table lacks.
QString Session::roleName(const Reference &object) const
{
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetRoleName"));
    return answer.isEmpty() ? QString() : answer.constFirst().toString();
}

// The name is a D-Bus property, not a method, hence the Get call and the unwrapping.
QString Session::name(const Reference &object) const
{
    const QVariantList answer = call({object.service, object.path}, QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("Get"), {AccessibleFace, QStringLiteral("Name")});
    return answer.isEmpty() ? QString() : unwrapped(answer.constFirst()).toString();
}

// State n is bit n % 32 of word n / 32, so state 40 is bit 8 of the second word. A failed call
// gives no states, which Node::line() would show as hidden.
std::bitset<64> Session::states(const Reference &object) const
{
    std::bitset<64> bits;
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetState"));
    if (answer.isEmpty())
        return bits;
    const QList<uint> words = qdbus_cast<QList<uint>>(answer.constFirst());
    // Words after the second are ignored, because set() throws for a position beyond the 64 bits.
    for (qsizetype word = 0; word < words.size() && word < 2; ++word)
        for (uint bit = 0; bit < 32; ++bit)
            if (words[word] & (1u << bit))
                bits.set(size_t(word * 32 + bit));
    return bits;
}

// Needs a started session and returns an empty string on success. Events are delivered through the
// event loop, so let it run before reading what was heard. Both matches are in place before the
// registry is asked, so that events sent right after it agrees are not missed.
QString Session::listenForShowing()
{
    // Held locally until both matches stand, so a failure leaves the earlier listener in place.
    // Success replaces that listener, and what it had heard goes with it.
    auto heard = std::make_unique<ShowingListener>();
    // The empty service and path match signals from any sender and any object.
    if (!bus().connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                       QStringLiteral("StateChanged"), heard.get(), SLOT(stateChanged(QDBusMessage))))
        return QStringLiteral("no match on the accessibility bus: ") + bus().lastError().message();
    if (!bus().connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                       QStringLiteral("TextChanged"), heard.get(), SLOT(textChanged(QDBusMessage))))
        return QStringLiteral("no match on the accessibility bus: ") + bus().lastError().message();
    listener = std::move(heard);
    // A program's bridge sends only the events some listener has asked the
    // registry for; "object:" asks for all of an object's.
    const Reference registry{QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry")};
    const QString face = QStringLiteral("org.a11y.atspi.Registry");
    // RegisterEvent may succeed without returning anything, so only an error cleared beforehand
    // shows whether it failed.
    error.clear();
    if (call(registry, face, QStringLiteral("RegisterEvent"), {QStringLiteral("object:")}).isEmpty() &&
        !error.isEmpty()) {
        // Newer registries take the properties to send along and a bus name.
        const QString first = error;
        error.clear();
        call(registry, face, QStringLiteral("RegisterEvent"),
             {QStringLiteral("object:"), QStringList(), bus().baseService()});
        if (!error.isEmpty())
            return first + QStringLiteral("; ") + error;
    }
    return {};
}

// Returns a copy, which later events do not change, and an empty list before listenForShowing()
// has succeeded.
QList<Reference> Session::heardShowing() const
{
    const auto *heard = static_cast<const ShowingListener *>(listener.get());
    return heard ? heard->heard : QList<Reference>();
}

QList<TextChange> Session::heardTextChanges() const
{
    const auto *heard = static_cast<const ShowingListener *>(listener.get());
    return heard ? heard->textChanges : QList<TextChange>();
}

// Call it before an action to see only the text changes that come after; the heard showing events
// are kept.
void Session::forgetTextChanges()
{
    if (auto *heard = static_cast<ShowingListener *>(listener.get()))
        heard->textChanges.clear();
}

// False covers both a refusal by the object and a failed call; only the failed call sets error.
bool Session::setTextContents(const Reference &object, const QString &text) const
{
    const QVariantList answer =
        call(object, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("SetTextContents"), {text});
    return !answer.isEmpty() && answer.constFirst().toBool();
}

// The range 0 to -1 asks for the whole text, -1 standing for its end.
QString Session::text(const Reference &object) const
{
    const QVariantList answer = call(object, TextFace, QStringLiteral("GetText"), {0, -1});
    return answer.isEmpty() ? QString() : answer.constFirst().toString();
}

// The four numbers come as one structure, not as four arguments. A failed call gives an empty
// rectangle.
QRect Session::extents(const Reference &object) const
{
    const QVariantList answer = call(object, ComponentFace, QStringLiteral("GetExtents"), {ScreenCoordinates});
    if (answer.isEmpty())
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const QDBusArgument box = answer.constFirst().value<QDBusArgument>();
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return {x, y, width, height};
}

QStringList Session::interfaces(const Reference &object) const
{
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetInterfaces"));
    return answer.isEmpty() ? QStringList() : qdbus_cast<QStringList>(answer.constFirst());
}

// A name's position in this list is the index that doAction() takes.
QStringList Session::actions(const Reference &object) const
{
    QStringList names;
    const QVariantList answer = call(object, ActionFace, QStringLiteral("GetActions"));
    if (answer.isEmpty())
        return names;
    // Each action is (name, description, key binding).
    const QDBusArgument list = answer.constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString name, description, keys;
        list.beginStructure();
        list >> name >> description >> keys;
        list.endStructure();
        names << name;
    }
    list.endArray();
    return names;
}

QList<Reference> Session::labelledBy(const Reference &object) const
{
    QList<Reference> found;
    const QVariantList answer = call(object, AccessibleFace, QStringLiteral("GetRelationSet"));
    if (answer.isEmpty())
        return found;
    // Each relation is (type, the objects it points to).
    const QDBusArgument relations = answer.constFirst().value<QDBusArgument>();
    relations.beginArray();
    while (!relations.atEnd()) {
        uint type = 0;
        relations.beginStructure();
        relations >> type;
        relations.beginArray();
        while (!relations.atEnd()) {
            QString service;
            QDBusObjectPath path;
            relations.beginStructure();
            relations >> service >> path;
            relations.endStructure();
            // Targets of other relations are read too and then dropped, since the reader has to
            // pass them before it can reach the next relation.
            if (type == LabelledBy)
                found.append({service, path.path()});
        }
        relations.endArray();
        relations.endStructure();
    }
    relations.endArray();
    return found;
}

// True means that the object accepted the action, not that its effect can already be seen.
bool Session::doAction(const Reference &object, int index) const
{
    const QVariantList answer = call(object, ActionFace, QStringLiteral("DoAction"), {index});
    return !answer.isEmpty() && answer.constFirst().toBool();
}

// Parents come before their children, and a node's parent is its index in the returned list, -1
// for the root. The limit caps the number of nodes and also ends a walk through objects that list
// each other as children. Each node takes several blocking calls, so the result is no snapshot of
// a tree that changes meanwhile.
QList<Node> Session::walk(const Reference &root, int limit) const
{
    QList<Node> nodes;
    // Depth first with an explicit stack, children in their order.
    struct Pending
    {
        Reference reference;
        // An index instead of a pointer, since appending to nodes can move its elements.
        int parent;
    };
    QList<Pending> stack{{root, -1}};
    while (!stack.isEmpty() && nodes.size() < limit) {
        const Pending next = stack.takeLast();
        Node node;
        node.reference = next.reference;
        node.parent = next.parent;
        // The parent is already in nodes, because children are stacked only after their parent has
        // been appended.
        node.depth = next.parent < 0 ? 0 : nodes[next.parent].depth + 1;
        const Reference &reference = node.reference;
        node.role = role(reference);
        node.roleName = roleName(reference);
        node.name = name(reference);
        node.states = states(reference);
        node.interfaces = interfaces(reference);
        // Asking an object without this interface would only bring a failed call and overwrite
        // error.
        if (node.interfaces.contains(ActionFace))
            node.actions = actions(reference);
        for (const Reference &label : labelledBy(reference))
            node.labels << name(label);
        const int index = int(nodes.size());
        nodes.append(node);
        const QList<Reference> below = children(reference);
        // Stacked last child first, since takeLast() takes from the end: A, B, C go on as C, B, A,
        // and the whole of A's subtree is walked before B.
        for (auto child = below.crbegin(); child != below.crend(); ++child)
            stack.append({*child, index});
    }
    return nodes;
}

} // namespace ovel::test::atspi

#include "AtspiWalk.moc"
