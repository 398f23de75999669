/*
 * Lets a widget carry its accessible role in dynamic properties, from which an accessible
 * interface is made when Qt asks for one. setAccessibleRole() installs the factory and stores the
 * properties; roleFactory() answers for widgets that have a role; TRoleAccessible then reports the
 * role and, if allowed, plays a mouse click for the press action.
 */
#include "ui/AccessibleRole.h"

#include "ui/AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr const char *RoleProperty = "ovelAccessibleRole";
constexpr const char *PressableProperty = "ovelAccessiblePressable";

class TRoleAccessible : public QAccessibleWidget
{
public:
    TRoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // A label's own text names it unless a name is given.
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                text = label->text();
        return text;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->property(PressableProperty).toBool())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Other actions, and press on a widget not marked pressable, keep the behaviour of the
        // base class.
        if (actionName != pressAction() || !widget()->property(PressableProperty).toBool()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        QWidget *target = widget();
        if (!target->isEnabled())
            return;
        const QPointF centre = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(centre);
        // The press reports the left button as held and the release reports none, as in a real
        // click. Both are sent directly, so the widget has handled them when doAction() returns.
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
};

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Without the property the answer is nullptr, which leaves the widget to Qt's other factories.
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new TRoleAccessible(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role, bool pressable)
{
    installAccessibleFactoryOnce<roleFactory>();
    // The role is read once, when the interface is made, while pressable is read on each request.
    // Set the role before anything asks for the widget's interface.
    widget->setProperty(RoleProperty, int(role));
    widget->setProperty(PressableProperty, pressable);
}
