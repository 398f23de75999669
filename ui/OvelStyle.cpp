#include "ui/OvelStyle.h"

#include "ui/DeferredIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

TOvelStyle::TOvelStyle() : QProxyStyle(QStringLiteral("Fusion"))
{
}

QIcon TOvelStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    const bool extensionArrow = standardIcon == SP_ToolBarHorizontalExtensionButton
                                || standardIcon == SP_ToolBarVerticalExtensionButton;
    if (!extensionArrow || option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);

    // Without an option the arrow points the application's way as it is now;
    // keep that for when it is loaded. The widget plays no part in it.
    QStyleOption direction;
    direction.direction = QGuiApplication::layoutDirection();
    const QPointer<QStyle> base = baseStyle();
    return deferredIcon([base, standardIcon, direction] {
        return base ? base->standardIcon(standardIcon, &direction, nullptr) : QIcon();
    });
}

void TOvelStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const auto *menuBarItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuBarItem && menuBarItem && (option->state & State_Selected)) {
        painter->fillRect(option->rect, option->palette.highlight());
        QStyleOptionMenuItem item = *menuBarItem;
        item.palette.setBrush(QPalette::ButtonText, option->palette.highlightedText());
        // The plain item: its text (or icon) alone, over the fill.
        QCommonStyle::drawControl(element, &item, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
