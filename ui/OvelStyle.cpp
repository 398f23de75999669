#include "ui/OvelStyle.h"

#include "ui/Colours.h"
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

namespace {
void frameSelection(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setPen(MenuSelectionFrameColour);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
} // namespace

void TOvelStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    const bool selected = menuItem && (option->state & State_Selected);
    if (element == CE_MenuBarItem && selected) {
        painter->fillRect(option->rect, option->palette.highlight());
        frameSelection(painter, option->rect);
        QStyleOptionMenuItem item = *menuItem;
        item.palette.setBrush(QPalette::ButtonText, option->palette.highlightedText());
        // The plain item: its text (or icon) alone, over the fill.
        QCommonStyle::drawControl(element, &item, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // One pixel in, clear of the menu's own border, which the first and last
    // items touch.
    if (element == CE_MenuItem && selected && menuItem->menuItemType != QStyleOptionMenuItem::Separator)
        frameSelection(painter, option->rect.adjusted(1, 1, -1, -1));
}
