#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The program's olive accent: listing text, title band, the About dialog's
// name, links and copyright line.
inline const QColor AccentColour(191, 189, 15);

// Where the title band's gradient ends, at the right edge.
inline const QColor TitleGradientEnd(55, 53, 7);

inline QColor accentWithAlpha(int alpha)
{
    QColor colour = AccentColour;
    colour.setAlpha(alpha);
    return colour;
}

// The menus' pale grey under the mouse.
inline const QColor MenuSelectionColour(242, 242, 242);

// The frame around the highlighted menu item: the pale grey alone is all but
// invisible on the menus' ground, and a keyboard user has nothing else to
// go by. Dark enough for 3:1 and more against any light menu ground.
inline const QColor MenuSelectionFrameColour(96, 96, 96);

// Gives one role of the widget's palette its own colour; the other roles
// keep following the parent.
inline void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Menus and the menu bar write in black in every state, not in the window's
// accent, and mark the item under the mouse in pale grey with black text.
inline void setMenuColours(QWidget *menu)
{
    QPalette palette = menu->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Highlight, MenuSelectionColour);
    menu->setPalette(palette);
}
