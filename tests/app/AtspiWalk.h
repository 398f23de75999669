#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>

// What a screen reader sees of a running program: the AT-SPI tree, read over
// the accessibility bus from another process, as Orca reads it.
namespace ovel::test::atspi {

// Role numbers as AT-SPI sends them (its AtspiRole enumeration).
enum Role : uint {
    CheckBox = 7,
    CheckMenuItem = 8,
    ComboBox = 11,
    Dialog = 16,
    Filler = 20,
    Frame = 23,
    Label = 29,
    List = 31,
    ListItem = 32,
    Menu = 33,
    MenuBar = 34,
    MenuItem = 35,
    PageTab = 37,
    PageTabList = 38,
    Panel = 39,
    PasswordText = 40,
    PopupMenu = 41,
    PushButton = 43,
    RadioButton = 44,
    RadioMenuItem = 45,
    ScrollBar = 48,
    Separator = 50,
    Slider = 51,
    SpinButton = 52,
    StatusBar = 54,
    Table = 55,
    Text = 61,
    ToggleButton = 62,
    Tree = 65,
    Application = 75,
    Entry = 79,
    Link = 88,
};

// The name AT-SPI gives a role (what atspi_role_get_name says and a bridge
// answers to GetRoleName), or nullptr for a role not listed above. The walk
// compares it with what the bridge says, so a wrong number above shows.
const char *roleName(uint role);

// Whether the role is one a menu's entry has: a plain item, or an item that
// can be checked, told as a check box or a radio button.
inline bool isMenuEntry(uint role)
{
    return role == MenuItem || role == CheckBox || role == RadioButton || role == CheckMenuItem ||
           role == RadioMenuItem;
}

// State bits as AT-SPI sends them (its AtspiStateType enumeration).
enum State : uint {
    Checked = 4,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
    Checkable = 41,
};

// One accessible object: the bus name of the program that serves it and its
// object path there.
struct Reference
{
    QString service;
    QString path;
};

// An object as the walk met it.
struct Node
{
    Reference reference;
    int parent = -1; // index in the walk, -1 for where it started
    int depth = 0;
    uint role = 0;
    QString roleName;
    QString name;
    std::bitset<64> states;
    QStringList interfaces;
    QStringList actions;
    // The names of the objects it is labelled by, which a screen reader
    // speaks before its own name.
    QStringList labels;

    bool has(State state) const { return states.test(state); }
    // One line of the walk's print-out: indent, role, name in quotes, and the
    // states a user's keyboard depends on.
    QString line() const;
};

// A change of an object's text as a screen reader hears of it: "insert" or
// "delete", where, how many characters, and which.
struct TextChange
{
    Reference source;
    QString detail;
    int start = 0;
    int length = 0;
    QString text;
};

// The accessibility bus of a private desktop session: its own D-Bus session
// bus, the AT-SPI bus launcher on it and the registry daemon that the
// launcher's bus starts on demand. Everything it starts ends with it.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Starts the buses and connects to the accessibility bus; returns an
    // empty string, or what went wrong in a sentence. The launcher is looked
    // for at launcherPath.
    QString start(const QString &launcherPath);

    // The session bus address a program needs to find the accessibility bus.
    QString sessionAddress() const { return address; }

    // The registry's desktop, whose children are the registered programs.
    static Reference desktop();

    // The programs registered with the registry now.
    QList<Reference> applications() const;
    // The application object of the program with this process id, or an
    // empty reference while it has not registered.
    Reference applicationOf(qint64 pid) const;

    QList<Reference> children(const Reference &object) const;
    uint role(const Reference &object) const;
    QString roleName(const Reference &object) const;
    QString name(const Reference &object) const;
    std::bitset<64> states(const Reference &object) const;
    QStringList interfaces(const Reference &object) const;
    // The objects that label this one (its labelled-by relation).
    QList<Reference> labelledBy(const Reference &object) const;
    // The names of the object's actions, in their order; empty for an object
    // without the Action interface.
    QStringList actions(const Reference &object) const;
    // Runs the action at index; true when the program says it ran.
    bool doAction(const Reference &object, int index) const;
    // The whole text of an object with the Text interface; empty otherwise.
    QString text(const Reference &object) const;
    // Replaces the text of an editable object, as a screen reader's user
    // may; true when the program says it did.
    bool setTextContents(const Reference &object, const QString &text) const;
    // Where the object is on the screen, in the screen's pixels; an empty
    // rectangle for an object without the Component interface.
    QRect extents(const Reference &object) const;

    // From now on, hears of each object that a program says begins to show,
    // as Orca hears of it: popup menus are reached that way only, never by a
    // walk from the application; and of each change of an object's text.
    // Programs started after this call tell; returns an empty string or
    // what went wrong.
    QString listenForShowing();
    // The objects heard of so far, oldest first.
    QList<Reference> heardShowing() const;
    // The text changes heard of since listening began or they were last
    // forgotten, oldest first.
    QList<TextChange> heardTextChanges() const;
    void forgetTextChanges();

    // Reads one object and all below it, depth first, at most limit objects.
    QList<Node> walk(const Reference &root, int limit = 2000) const;

    // The last call's D-Bus error, for failure messages.
    QString lastError() const { return error; }

private:
    QString address;
    QString connectionName;
    std::unique_ptr<QProcess> sessionBus;
    std::unique_ptr<QProcess> launcher;
    std::unique_ptr<QObject> listener;
    mutable QString error;

    QDBusConnection bus() const;
    QVariantList call(const Reference &object, const QString &face, const QString &method,
                      const QVariantList &arguments = {}) const;
    void stop();
};

} // namespace ovel::test::atspi
