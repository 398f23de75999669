/*
 * Gives checkable menu actions an accessible interface of their own. Once the factory is
 * installed, Qt's query for an action reaches checkableMenuItemFactory(), which wraps it in a
 * TCheckableMenuItem. That object keeps no copy of the action's state: name, role, checked state
 * and position are read afresh from the action and from the menu that owner() picks, so they
 * follow changes without any notice.
 */
#include "ui/CheckableMenuItems.h"

#include "ui/AccessibleFactory.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// What the user reads, without the mnemonic's marks ("&Slim" is "Slim",
// "&&" one "&").
QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after a mark is copied unseen, so "Save && E&xit" becomes "Save & Exit". A
        // mark at the very end has nothing after it and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

class TCheckableMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit TCheckableMenuItem(QAction *action) : m_action(action) {}

    // The object is its own action interface; other kinds are answered with nullptr, meaning not
    // supported.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // The action's pointer clears itself when the action is destroyed, and an action taken out of
    // its menus has no owner. Role, state and text use the action without a check, so they need a
    // valid item.
    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *menu = owner();
        return menu ? menu->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QRect rect() const override
    {
        QRect place;
        QWidget *menu = owner();
        if (const auto *popup = qobject_cast<QMenu *>(menu))
            place = popup->actionGeometry(m_action);
        else if (const auto *bar = qobject_cast<QMenuBar *>(menu))
            place = bar->actionGeometry(m_action);
        // The menu gives the place in its own coordinates, but accessibility wants the screen's.
        // An item with no valid geometry gets an empty rectangle.
        return menu && place.isValid() ? QRect(menu->mapToGlobal(place.topLeft()), place.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        const QActionGroup *group = m_action->actionGroup();
        // In an exclusive group checking one item unchecks the others, which is what a radio
        // button promises; a group that allows several stays with check boxes.
        return group && group->isExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget *menu = owner();
        if (!menu || !menu->isVisible() || !m_action->isVisible())
            state.invisible = true;
        if (m_action->isEnabled())
            state.focusable = true;
        else
            state.disabled = true;
        // Only a popup menu is asked for its active item; an item sitting directly in a menu bar
        // is not reported as focused.
        if (const auto *popup = qobject_cast<QMenu *>(menu); popup && popup->activeAction() == m_action)
            state.focused = true;
        state.checkable = true;
        state.checked = m_action->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonic(m_action->text());
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString &name) override
    {
        // Both names do the same thing. trigger() runs the action as a user's choice would, so the
        // checked item of an exclusive group stays checked when pressed again.
        if (m_action->isEnabled() && (name == pressAction() || name == toggleAction()))
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        // The shortcut is listed under press alone, although toggle has the same effect.
        if (name != pressAction() || m_action->shortcut().isEmpty())
            return {};
        return {m_action->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    QPointer<QAction> m_action;

    // The menu that shows the item: an action may sit in several (the menu
    // bar's and a right-click menu), and the one open is the one read.
    QWidget *owner() const
    {
        if (!m_action)
            return nullptr;
        QWidget *first = nullptr;
        for (QObject *object : m_action->associatedObjects()) {
            auto *menu = qobject_cast<QWidget *>(object);
            // Actions can also belong to other objects, such as tool bars. The first cast gives
            // nullptr for what is no widget, and both casts here then fail too, so it is skipped.
            if (!qobject_cast<QMenu *>(menu) && !qobject_cast<QMenuBar *>(menu))
                continue;
            if (menu->isVisible())
                return menu;
            // Used when no menu is visible, so that an item of a closed menu still has a parent
            // and counts as valid.
            if (!first)
                first = menu;
        }
        return first;
    }
};

QAccessibleInterface *checkableMenuItemFactory(const QString &, QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    // Plain commands and items that open a submenu are left to Qt. The test is made once, when the
    // interface is created.
    if (!action || !action->isCheckable() || action->menu())
        return nullptr;
    return new TCheckableMenuItem(action);
}

} // namespace

void exposeCheckableMenuItems()
{
    installAccessibleFactoryOnce<checkableMenuItemFactory>();
}
